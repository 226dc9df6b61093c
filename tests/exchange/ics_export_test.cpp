/*
 * Checks the iCalendar text that export_ics builds from the database and the file that
 * save_ics_file writes. Each test fills a fresh TestEnvironment database through the record insert
 * functions and exports with a fixed choice: all parts by default, the years 2026 to 2028 and a
 * fixed DTSTAMP. Framing and folding are checked on the raw bytes. Content is checked on single
 * components, found by UID after the folding is undone. UIDs are taken from calendar_uid, so the
 * expectations follow the identity the database keeps for each row rather than a literal.
 */
#include "exchange/ics_export.h"

#include "core/language.h"
#include "exchange/ics_holiday_rule.h"
#include "records/calendar_identity.h"
#include "records/contact.h"
#include "records/event.h"
#include "records/holiday.h"
#include "records/note.h"
#include "records/task.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

#include <QStringDecoder>
#include <QTemporaryDir>

using namespace pinvara;

namespace {

// A fixed stamp lets DTSTAMP be matched exactly and lets two exports be compared byte for byte.
const QDateTime kStamp(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);

// Only the parts vary between tests; the year range and the stamp are the same everywhere.
IcsExportChoice choice(unsigned parts = kIcsAllParts)
{
    IcsExportChoice c;
    c.parts = parts;
    c.fromYear = 2026;
    c.toYear = 2028;
    c.stamp = kStamp;
    return c;
}

// The content lines with their folding undone.
QStringList unfolded(const QByteArray& text)
{
    QByteArray joined = text;
    // A fold is CRLF followed by one space inside a line, so removing that three-byte sequence
    // rejoins the line.
    joined.replace("\r\n ", "");
    QStringList lines = QString::fromUtf8(joined).split("\r\n");
    // The closing CRLF leaves an empty string after the split, and it is removed here.
    lines.removeAll(QString());
    return lines;
}

// The unfolded lines of the component whose UID is `uid`, from its BEGIN to its END.
QStringList componentOf(const QByteArray& text, const QString& uid)
{
    // Only these three kinds restart the collection, so a nested VALARM stays inside the component
    // that holds it.
    static const QStringList kinds{"VEVENT", "VTODO", "VJOURNAL"};
    QStringList current;
    for (const QString& line : unfolded(text)) {
        // A new component's BEGIN clears whatever was gathered before it, including the lines of
        // an earlier component that did not match.
        if (line.startsWith("BEGIN:") && kinds.contains(line.mid(6)))
            current.clear();
        current << line;
        // The gathered lines are returned at the matching END only if they include this UID line;
        // otherwise collection goes on to the next component.
        if (line.startsWith("END:") && kinds.contains(line.mid(4)) && current.contains("UID:" + uid))
            return current;
    }
    // With no component of that UID the list is empty, and every contains check on it fails.
    return {};
}

class IcsExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        // Expectations such as the birthday summary are English text, so the English language file
        // must load before each test; ASSERT stops the test otherwise.
        ASSERT_TRUE(load_language("english.xml", &error)) << error.toStdString();
    }
    QString uid(CalendarItemKind kind, qint64 id) { return calendar_uid(env_.db(), kind, id); }

    // Every event starts on 31 January 2026, which the monthly rule check depends on; the
    // description defaults to "-".
    qint64 addEvent(const QString& name, EventKind kind, int alarma, const QString& description = "-")
    {
        Event e;
        e.denumire = name;
        e.data = QDate(2026, 1, 31);
        e.tip = kind;
        e.alarma = alarma;
        e.descriere = description;
        return insert_event(env_.db(), e);
    }

    test::TestEnvironment env_;
};

} // namespace

TEST_F(IcsExport, OneCalendarWithCrLfFoldedBetweenWholeCharacters)
{
    // Long enough to be folded several times, with two- and four-byte characters everywhere.
    const QString name =
        QString::fromUtf8("Întâlnire la școală ăîâșț — ") + QString::fromUtf8("ȘȚ😀ă").repeated(30);
    addEvent(name, EventKind::kMonthly, 3, QString::fromUtf8("Line one\nline two; with, marks"));
    const QByteArray text = export_ics(env_.db(), choice());

    ASSERT_TRUE(text.startsWith("BEGIN:VCALENDAR\r\n"));
    EXPECT_TRUE(text.endsWith("END:VCALENDAR\r\n"));
    EXPECT_EQ(text.count("BEGIN:VCALENDAR"), 1);
    EXPECT_TRUE(text.contains("\r\nVERSION:2.0\r\n"));
    EXPECT_TRUE(text.contains("\r\nPRODID:-//Pinvara//Pinvara "));
    // Equal counts of LF and CRLF mean that every line ends with CR before its LF.
    EXPECT_EQ(text.count('\n'), text.count("\r\n")) << "a line ends without CR";
    int folded = 0;
    for (const QByteArray& line : text.split('\n')) {
        // Splitting on LF leaves the CR on each piece, so the limit is 76 bytes: 75 octets of
        // content and the CR.
        EXPECT_LE(line.size(), 76) << line.constData(); // 75 octets and the CR
        // A fresh decoder for each line: a fold inside a multi-byte character leaves stray
        // continuation bytes at the start of the next line, which the decoder reports as an error.
        QStringDecoder decoder(QStringDecoder::Utf8);
        (void)QString(decoder(line));
        EXPECT_FALSE(decoder.hasError()) << "a character split by the folding: " << line.toHex().constData();
        // Continuation lines begin with one space; more than three shows the long name was folded
        // several times.
        folded += line.startsWith(' ');
    }
    EXPECT_GT(folded, 3);
    const QStringList lines = unfolded(text);
    EXPECT_TRUE(lines.contains("SUMMARY:" + name));
    // A newline, a semicolon and a comma in a TEXT value must come out escaped as \n, \; and \,.
    EXPECT_TRUE(lines.contains("DESCRIPTION:Line one\\nline two\\; with\\, marks"));
    EXPECT_TRUE(lines.contains("DTSTART;VALUE=DATE:20260131"));
    // Day 31 becomes the last of the days 28 to 31, which keeps the event in every month shorter
    // than 31 days.
    EXPECT_TRUE(lines.contains("RRULE:FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1"));
    EXPECT_TRUE(lines.contains("DTSTAMP:20260301T100000Z"));
}

TEST_F(IcsExport, UidsAreKeptPerRowAcrossExports)
{
    const qint64 first = addEvent("First", EventKind::kWeekly, 1);
    const qint64 second = addEvent("Second", EventKind::kOnce, 1);
    Note note;
    note.titlu = "A note";
    note.textnota = "Text";
    note.datainreg = QDateTime(QDate(2026, 2, 2), QTime(9, 30));
    const qint64 noteId = insert_note(env_.db(), note);

    const QByteArray once = export_ics(env_.db(), choice());
    const QString firstUid = uid(CalendarItemKind::kEvent, first);
    // Two events get two different UIDs.
    EXPECT_NE(firstUid, uid(CalendarItemKind::kEvent, second));
    EXPECT_TRUE(unfolded(once).contains("UID:" + firstUid));
    EXPECT_TRUE(unfolded(once).contains("UID:" + uid(CalendarItemKind::kNote, noteId)));
    // A second export of the unchanged database must give the same bytes, so each row's UID stays
    // the same from one export to the next.
    EXPECT_EQ(export_ics(env_.db(), choice()), once);
}

TEST_F(IcsExport, NoticeAsAnAlarmWholeDaysBefore)
{
    const struct {
        int alarma;
        const char* trigger;
    } cases[] = {{0, "TRIGGER:PT0S"}, {1, "TRIGGER:-P1D"}, {7, "TRIGGER:-P7D"}};
    for (const auto& c : cases) {
        const qint64 id = addEvent(QString("Notice %1").arg(c.alarma), EventKind::kOnce, c.alarma);
        const QStringList lines =
            componentOf(export_ics(env_.db(), choice()), uid(CalendarItemKind::kEvent, id));
        EXPECT_TRUE(lines.contains(c.trigger)) << c.alarma << lines.join(" | ").toStdString();
        EXPECT_TRUE(lines.contains("ACTION:DISPLAY"));
    }
}

TEST_F(IcsExport, WritesBackWhatPinvaraDoesNotModelUnchanged)
{
    // The event's stored identity is given extra text that the export must write back into the
    // component as it stands.
    const qint64 id = addEvent("Imported", EventKind::kOnce, 2);
    // Escapes that libical would lose on the way through (the commas of an X- value, a category
    // holding a comma), a long line to fold, and what cannot be read at all.
    const QString longLine = "X-NOTE:" + QString::fromUtf8("ăîșț").repeated(40);
    // The extra text is raw content lines separated by CRLF: escaped values, a line without a
    // colon and a whole VALARM block.
    write_calendar_identity(env_.db(),
                            {CalendarItemKind::kEvent, id, "imported-1@example.com",
                             "LOCATION:Town hall\\, east wing\r\nX-OTHER-APP;X-P=1:a\\,b\\;c\r\n"
                             "CATEGORIES:One,Two\\,Three\r\n" +
                                 longLine +
                                 "\r\nno colon on this line\r\n"
                                 "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"});
    const QByteArray text = export_ics(env_.db(), choice());
    const QStringList lines = componentOf(text, "imported-1@example.com");
    // Each extra line must come back unchanged, next to the -P2D alarm made from alarma 2.
    for (const QString& line : {QString("LOCATION:Town hall\\, east wing"),
                                QString("X-OTHER-APP;X-P=1:a\\,b\\;c"), QString("CATEGORIES:One,Two\\,Three"),
                                longLine, QString("TRIGGER:-PT15M"), QString("TRIGGER:-P2D")})
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << " in " << lines.join(" | ").toStdString();
    // Two alarms: the stored AUDIO one and the one made from alarma.
    EXPECT_EQ(lines.count("BEGIN:VALARM"), 2);
    // The line without a colon is dropped rather than written out.
    EXPECT_FALSE(text.contains("no colon"));
    // The extra lines are placed before the component's END, inside the event.
    EXPECT_EQ(lines.last(), "END:VEVENT");
    // The X-NOTE line, 40 repeats of four two-byte characters, is 320 bytes of value and must be
    // folded like every other line.
    for (const QByteArray& line : text.split('\n'))
        EXPECT_LE(line.size(), 76);
}

TEST_F(IcsExport, HolidaysCarryTheirKindAndARuleTheStandardCannotSay)
{
    Holiday christmas;
    christmas.denumire = "Christmas";
    christmas.data = QDate(2000, 12, 25);
    // Each id is stored back so a later holiday can name it in extra_t4_id and its UID can be
    // looked up.
    christmas.id = insert_holiday(env_.db(), christmas);
    Holiday after;
    after.denumire = "Ten days after Christmas";
    after.tip = 2;
    after.t1 = 0;
    after.extra_t1 = 10;
    after.t2 = 8;
    after.t3 = 3;
    after.t4 = 13;
    after.extra_t4_id = christmas.id;
    after.extra_t4_data = QDate(2000, 1, 1);
    after.id = insert_holiday(env_.db(), after);
    // Pentecost copies the rule of the holiday above and changes only its name, extra_t1, t4 and
    // the anchor.
    Holiday pentecost = after;
    pentecost.denumire = "Pentecost";
    pentecost.extra_t1 = 49;
    pentecost.t4 = 16; // orthodox Easter
    pentecost.extra_t4_id = 0;
    pentecost.id = insert_holiday(env_.db(), pentecost);

    const QByteArray text = export_ics(env_.db(), choice(kIcsHolidays));
    const QStringList fixed = componentOf(text, uid(CalendarItemKind::kHoliday, christmas.id));
    // Christmas, given only a date, must export as a yearly rule that starts on its day in the
    // first exported year.
    EXPECT_TRUE(fixed.contains("X-PINVARA-KIND:HOLIDAY"));
    EXPECT_TRUE(fixed.contains("RRULE:FREQ=YEARLY"));
    EXPECT_TRUE(fixed.contains("DTSTART;VALUE=DATE:20261225"));

    const QStringList counted = componentOf(text, uid(CalendarItemKind::kHoliday, after.id));
    EXPECT_TRUE(counted.contains("X-PINVARA-KIND:HOLIDAY"));
    // Ten days after each exported year's Christmas falls in January of the following year, so the
    // dates run from 2027 to 2029 although the range ends in 2028; they are listed as dates, with
    // no RRULE.
    EXPECT_TRUE(counted.contains("DTSTART;VALUE=DATE:20270104"));
    EXPECT_TRUE(counted.contains("RDATE;VALUE=DATE:20280104"));
    EXPECT_TRUE(counted.contains("RDATE;VALUE=DATE:20290104"));
    // The anchor is named by the anchored holiday's UID, not by its row id.
    EXPECT_TRUE(counted.contains("X-PINVARA-ANCHOR:" + uid(CalendarItemKind::kHoliday, christmas.id)));
    EXPECT_FALSE(counted.join('\n').contains("RRULE"));

    // The rules read back exactly, Easter's anchors included.
    for (const Holiday& h : {after, pentecost}) {
        const QStringList lines = componentOf(text, uid(CalendarItemKind::kHoliday, h.id));
        const auto ruleLine = std::find_if(lines.begin(), lines.end(),
                                           [](const QString& l) { return l.startsWith("X-PINVARA-RULE:"); });
        ASSERT_NE(ruleLine, lines.end()) << h.denumire.toStdString();
        // mid(15) drops the 15-character prefix "X-PINVARA-RULE:".
        const std::optional<Holiday> back = parse_holiday_rule_text(ruleLine->mid(15));
        ASSERT_TRUE(back.has_value()) << ruleLine->toStdString();
        // Comparing the rule texts checks every rule field at once.
        EXPECT_EQ(holiday_rule_text(*back), holiday_rule_text(h));
    }
}

TEST_F(IcsExport, BirthdaysWithTheYearOfBirthAndTheirNotice)
{
    Contact ann;
    ann.nume = "Ann";
    ann.aniversare = true;
    ann.data = QDate(2000, 2, 29);
    ann.alarma = QDate(2000, 2, 26);
    ann.an = "1992";
    ann.id = insert_contact(env_.db(), ann);
    Contact bob = ann;
    bob.nume = "Bob";
    bob.data = QDate(2000, 1, 2);
    bob.alarma = QDate(1999, 12, 28);
    bob.an = "0";
    bob.id = insert_contact(env_.db(), bob);
    Contact quiet = bob;
    quiet.nume = "Not reminded";
    quiet.aniversare = false;
    quiet.id = insert_contact(env_.db(), quiet);

    // counts receives how many items of each kind were written; only the two contacts with
    // aniversare set may count.
    IcsExportCounts counts;
    const QByteArray text = export_ics(env_.db(), choice(kIcsBirthdays), &counts);
    EXPECT_EQ(counts.birthdays, 2);
    const QStringList a = componentOf(text, uid(CalendarItemKind::kBirthday, ann.id));
    EXPECT_TRUE(a.contains("SUMMARY:Ann (born in 1992)"));
    // With an set to "1992" the summary and DTSTART carry 1992, while Bob's "0" gives neither and
    // his series starts in the first exported year, 2026.
    EXPECT_TRUE(a.contains("DTSTART;VALUE=DATE:19920229"));
    // 29 February becomes the last of 28 and 29 February, so the birthday falls on the 28th in the
    // years that have no 29th.
    EXPECT_TRUE(a.contains("RRULE:FREQ=YEARLY;BYMONTHDAY=28,29;BYMONTH=2;BYSETPOS=-1"))
        << a.join(" | ").toStdString();
    EXPECT_TRUE(a.contains("X-PINVARA-KIND:BIRTHDAY"));
    // The notice is the distance from alarma to data: 26 to 29 February is 3 days, and 28 December
    // to 2 January is 5 days across the turn of the year.
    EXPECT_TRUE(a.contains("TRIGGER:-P3D"));
    const QStringList b = componentOf(text, uid(CalendarItemKind::kBirthday, bob.id));
    EXPECT_TRUE(b.contains("SUMMARY:Bob"));
    EXPECT_TRUE(b.contains("DTSTART;VALUE=DATE:20260102"));
    EXPECT_TRUE(b.contains("TRIGGER:-P5D"));
    // A contact without aniversare gets no component at all.
    EXPECT_FALSE(text.contains("Not reminded"));
}

TEST_F(IcsExport, TasksAndNotes)
{
    Task done;
    done.nume = "File the taxes";
    done.nume_lista = "Home; garden, shed";
    // status 3 with completed 100 is expected as STATUS:COMPLETED, with the COMPLETED time taken
    // from ultima_data at midnight UTC.
    done.status = 3;
    done.completed = 100;
    done.ultima_data = QDate(2026, 2, 20);
    done.datainreg = QDateTime(QDate(2026, 2, 1), QTime(8, 0));
    done.repetare = true;
    // The test expects tip_repetare 4 with repetare set to come out as a yearly rule.
    done.tip_repetare = 4;
    done.id = insert_task(env_.db(), done);
    Task delayed = done;
    delayed.nume = "Paint the fence";
    delayed.status = 4;
    delayed.completed = 30;
    delayed.repetare = false;
    delayed.id = insert_task(env_.db(), delayed);
    Note note;
    note.titlu = "Recipe";
    note.textnota = "-";
    note.datainreg = QDateTime(QDate(2026, 2, 2), QTime(9, 30));
    note.id = insert_note(env_.db(), note);

    IcsExportCounts counts;
    const QByteArray text = export_ics(env_.db(), choice(kIcsTasks | kIcsNotes), &counts);
    EXPECT_EQ(counts.tasks, 2);
    EXPECT_EQ(counts.notes, 1);
    EXPECT_EQ(counts.events + counts.holidays + counts.birthdays, 0);
    const QStringList t = componentOf(text, uid(CalendarItemKind::kTask, done.id));
    EXPECT_EQ(t.value(0), "BEGIN:VTODO");
    // The list name becomes CATEGORIES with its ; and , escaped as text, and datainreg becomes a
    // local DTSTART without Z.
    for (const char* line :
         {"STATUS:COMPLETED", "PERCENT-COMPLETE:100", "COMPLETED:20260220T000000Z",
          "CATEGORIES:Home\\; garden\\, shed", "RRULE:FREQ=YEARLY", "DTSTART:20260201T080000"})
        EXPECT_TRUE(t.contains(line)) << line << " in " << t.join(" | ").toStdString();
    const QStringList d = componentOf(text, uid(CalendarItemKind::kTask, delayed.id));
    // status 4 has no standard counterpart: it is written as NEEDS-ACTION plus a private status
    // line, and no COMPLETED time is given even though ultima_data is set.
    EXPECT_TRUE(d.contains("STATUS:NEEDS-ACTION"));
    EXPECT_TRUE(d.contains("X-PINVARA-STATUS:DELAYED"));
    EXPECT_FALSE(d.join('\n').contains("COMPLETED:"));
    const QStringList n = componentOf(text, uid(CalendarItemKind::kNote, note.id));
    EXPECT_EQ(n.value(0), "BEGIN:VJOURNAL");
    EXPECT_TRUE(n.contains("SUMMARY:Recipe"));
    // A note whose text is "-" gets no DESCRIPTION.
    EXPECT_FALSE(n.join('\n').contains("DESCRIPTION"));
}

TEST_F(IcsExport, PartsNamedInText)
{
    // Part names match without regard to case and with spaces after commas ignored; one unknown
    // name makes the whole result 0, and so does an empty text.
    EXPECT_EQ(ics_parts_from_text("events,holidays"), unsigned(kIcsEvents | kIcsHolidays));
    EXPECT_EQ(ics_parts_from_text("birthdays, tasks,NOTES"), unsigned(kIcsBirthdays | kIcsTasks | kIcsNotes));
    EXPECT_EQ(ics_parts_from_text("events,meetings"), 0u);
    EXPECT_EQ(ics_parts_from_text(""), 0u);
}

TEST_F(IcsExport, AFileThatCannotBeWrittenIsToldAndNothingIsLeft)
{
    addEvent("Any", EventKind::kOnce, 0);
    QTemporaryDir dir;
    const QString path = dir.filePath("missing folder/out.ics");
    QString error;
    // No counts are asked for; the folder does not exist, so the save fails, sets an error text
    // and leaves no file behind.
    EXPECT_FALSE(save_ics_file(env_.db(), choice(), path, nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
}
