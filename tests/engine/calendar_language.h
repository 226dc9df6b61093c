/*
 * Builds a language file from a fixed list of key and text pairs in a temporary folder. It loads
 * that file into the program's languageTable() for as long as a CalendarLanguage object lives.
 * calendarTexts() supplies the pairs, xmlEscaped() makes each text fit inside an XML element, and
 * the constructor writes and loads the file; the destructor empties the table again. Besides
 * calendar keys, the list holds ordinal, single, two_stars, plain and a doubled dup key for the
 * formatting tests. The PrintTo overloads make googletest show QDate and QString values readably
 * in failure messages.
 */
#pragma once

// A small language table with known texts for the calendar engine's tests, so that expected
// strings do not change when the shipped language files are reworded.

#include "core/language.h"

#include <QDate>
#include <QFile>
#include <QList>
#include <QPair>
#include <QTemporaryDir>

#include <ostream>

#include <gtest/gtest.h>

// Readable failure messages for the Qt values the engine returns.
inline void PrintTo(const QDate& date, std::ostream* os)
{
    *os << (date.isValid() ? date.toString(Qt::ISODate).toStdString() : std::string("(invalid date)"));
}
// Quotes the text so that leading or trailing blanks are visible in a failure message.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace pinvara::test {

// A list of pairs rather than a map, so both dup entries reach the file in this order; the engine
// tests expect the first one to be read. Only three zodiac signs are listed, so the other signs
// read as empty text.
inline QList<QPair<QString, QString>> calendarTexts()
{
    return {
        {"ln_ian", "January"},
        {"ln_feb", "February"},
        {"ln_mar", "March"},
        {"ln_apr", "April"},
        {"ln_mai", "May"},
        {"ln_iun", "June"},
        {"ln_iul", "July"},
        {"ln_aug", "August"},
        {"ln_sep", "September"},
        {"ln_oct", "October"},
        {"ln_nov", "November"},
        {"ln_dec", "December"},
        {"duminica", "Sunday"},
        {"luni", "Monday"},
        {"marti", "Tuesday"},
        {"miercuri", "Wednesday"},
        {"joi", "Thursday"},
        {"vineri", "Friday"},
        {"sambata", "Saturday"},
        {"z_berbec", "Aries"},
        {"z_taur", "Taurus"},
        {"z_capricorn", "Capricorn"},
        {"azi", "Today"},
        {"maine", "Tomorrow"},
        {"peste_x_zile", "in * days"},
        {"acum_x_zile", "* days ago"},
        {"urm_aniv_azi", "next: today"},
        {"urm_aniv_maine", "next: tomorrow"},
        {"urm_aniv_peste_x_zile", "next: in * days"},
        {"ani", "years"},
        {"luni_calendaristice", "months"},
        {"si", "and"},
        {"zile", "days"},
        {"zi", "day"},
        {"ordinal", "the *th time"},
        {"single", "value <*> here"},
        {"plain", "no placeholder"},
        {"two_stars", "* and *"},
        {"dup", "first entry"},
        {"dup", "second entry"},
        {"sm_ev_rep_zi_sapt", "Every *"},
        {"sm_ev_rep_zi_luna", "On the *th"},
        {"sm_ev_rep_zi_an", "Yearly on *"},
        {"sm_ev_rep_la_x_zile", "Every * days"},
        {"sm_ev_rep_la_x_sapt", "Every * weeks"},
        {"sm_ev_rep_la_x_luni", "Every * months"},
        {"sm_ev_nu_rep", "Once."},
        {"sm_ev_va_avea_loc", " [*] on"},
        {"ev_tx_panala", "until"},
        {"sm_atentionat", "Notice:"},
        {"war_intro_numele", "Enter a name"},
    };
}

// '&' is replaced first; done later, it would also rewrite the '&' of each &lt; and &gt; just
// written. Texts such as value <*> here need this to stay inside their element.
inline QString xmlEscaped(QString text)
{
    return text.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
}

// Loads calendarTexts() as the program's language for the lifetime of the object.
class CalendarLanguage {
public:
    CalendarLanguage()
    {
        // Keys are written unescaped; every key in the list is plain letters, digits and
        // underscores.
        QString xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<languagefile><language><name>T</name>"
                      "</language><strings>\n";
        for (const auto& [key, text] : calendarTexts())
            xml += "<item><k>" + key + "</k><t>" + xmlEscaped(text) + "</t></item>\n";
        xml += "</strings></languagefile>\n";
        // The file lives in dir_, which is created before the constructor body runs and removed
        // together with the object.
        const QString path = dir_.filePath("calendar.xml");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml.toUtf8());
        file.close();
        QString error;
        // EXPECT rather than ASSERT: a failed write or load is recorded, and the object is still
        // built.
        EXPECT_TRUE(languageTable().load(path, &error)) << error.toStdString();
    }
    // Undoes the load into the global table so these texts do not reach tests that run without
    // this object.
    ~CalendarLanguage() { languageTable() = LanguageTable(); }

private:
    QTemporaryDir dir_;
};

} // namespace pinvara::test
