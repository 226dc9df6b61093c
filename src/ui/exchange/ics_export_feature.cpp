/*
 * Exports the calendar to an .ics file. exportCalendar decides the parts from the parameter and
 * asks for the file. Then save_ics_file runs through run_off_ui_thread on a database connection of
 * its own, opened from the path and key read beforehand on the window's thread. Progress callbacks
 * from that thread are queued back to a progress dialog through a QPointer, and the Outcome struct
 * carries the result back once the work returns. The failure or the saved path is then reported in
 * a message box.
 */
#include "ics_export_feature.h"

#include "background_work.h"

#include "core/clock.h"
#include "core/language.h"
#include "core/log.h"
#include "core/settings.h"
#include "exchange/ics_export.h"
#include "store/connection.h"
#include "store/database.h"
#include "ui/main/command_table.h"
#include "ui/main/file_dialog.h"
#include "ui/main/message_box.h"
#include "ui/main/window_feature.h"

#include <QDir>
#include <QPointer>
#include <QProgressDialog>

#include <memory>

namespace pinvara {

namespace {

QString withExtension(const QString& path)
{
    // An empty path stays empty, so a cancelled dialog is still seen as a cancel. "cal.ICS" is
    // kept and "cal" becomes "cal.ics".
    return path.isEmpty() || path.endsWith(QStringLiteral(".ics"), Qt::CaseInsensitive)
               ? path
               : path + QStringLiteral(".ics");
}

// What one export did, told back to the window's thread.
struct Outcome {
    // False until save_ics_file reports success; it stays false when an exception cuts the work
    // short.
    bool saved = false;
    // Set only when an exception is thrown, which picks the database message over the
    // write-failure message.
    bool databaseFailed = false;
    QString error;
};

void exportCalendar(QWidget& window, const QString& parameter)
{
    // No parameter exports every part. A parameter that yields no part (0) ends the command
    // silently, before any dialog.
    const unsigned parts = parameter.isEmpty() ? unsigned(kIcsAllParts) : ics_parts_from_text(parameter);
    if (parts == 0)
        return;
    const QString path = withExtension(choose_ics_file(&window));
    if (path.isEmpty())
        return;
    IcsExportChoice choice = default_ics_choice(appClock().now());
    choice.parts = parts;
    // The work reads the language table (birthday summaries) off this thread; nothing changes it meanwhile.
    const QString databasePath = database_path();
    const QString key = settings().db_key;

    // A 0..0 range shows a busy bar until the first callback sets the real maximum.
    QProgressDialog progress(lang("lb_salvez_calendar"), QString(), 0, 0, &window);
    progress.setObjectName(QStringLiteral("ics_progress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300); // a small export finishes before the window would flash
    progress.setCancelButton(nullptr);
    // The guard turns null if the dialog is destroyed. A callback still queued after that does
    // nothing.
    QPointer<QProgressDialog> shown(&progress);
    Outcome outcome;
    run_off_ui_thread([&] {
        try {
            // A connection of its own: the window's belongs to the window's thread.
            const std::unique_ptr<Database> db = Database::open(databasePath, key, KeyCache::Untouched);
            outcome.saved =
                save_ics_file(*db, choice, path, nullptr, &outcome.error, [shown](int done, int total) {
                    // The callback runs on the worker thread. Queueing hands the widget change to
                    // the window's thread, whose event loop keeps running while run_off_ui_thread
                    // waits.
                    QMetaObject::invokeMethod(
                        shown.data(),
                        [shown, done, total] {
                            if (!shown)
                                return;
                            shown->setMaximum(total);
                            shown->setValue(done);
                        },
                        Qt::QueuedConnection);
                });
        } catch (const std::exception& error) {
            outcome.databaseFailed = true;
            outcome.error = QString::fromUtf8(error.what());
        }
    });
    // The dialog is closed before any message box, so the two are never up together.
    progress.close();
    if (outcome.databaseFailed) {
        log(log_line(QStringLiteral("Eroare la citirea calendarului pentru export: ") + outcome.error));
        MessageBox::critical(&window, lang_with_value("err_export_ics_baza", outcome.error));
    } else if (!outcome.saved) {
        MessageBox::critical(&window, lang_with_value("err_export_scriere", QDir::toNativeSeparators(path) +
                                                                                " (" + outcome.error + ")"));
    } else {
        MessageBox::information(&window, lang_with_value("msg_export_ics", QDir::toNativeSeparators(path)));
    }
}

} // namespace

QString choose_ics_file(QWidget* parent)
{
    // The save dialog proposes "Pinvara.ics" in the home folder.
    return FileDialog::saveFileName(parent, QDir::home().filePath(QStringLiteral("Pinvara.ics")),
                                    lang("ics_filtru_fisier"), lang("ics_titlu_salvare"));
}

void install_ics_export_feature()
{
    add_window_feature([](FeatureWindow& window) -> QList<Command> {
        // One command under File at position 210; it takes the parts as its parameter.
        return {{.id = cmd::ExportIcs,
                 .caption = "mn_export_ics",
                 .icon = "export.ico",
                 .menu = {Menu::File, 210},
                 .run = [w = &window.widget()](const QString& parameter) { exportCalendar(*w, parameter); }}};
    });
}

} // namespace pinvara
