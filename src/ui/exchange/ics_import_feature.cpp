/*
 * Registers the File menu command that imports an iCalendar file, and carries out the import. The
 * steps are: take or choose the file, check that it is a readable regular file within
 * kIcsMaxFileBytes, read the items already known, plan the import off the GUI thread, show the
 * preview, then apply the plan and announce the change. A failing step shows an error and stops.
 * Nothing is written before the user accepts the preview.
 */
#include "ics_import_feature.h"

#include "background_work.h"
#include "ics_import_dialog.h"

#include "app/data_changes.h"
#include "app/hand_over.h"
#include "core/language.h"
#include "core/log.h"
#include "exchange/ics_import.h"
#include "exchange/input_file.h"
#include "store/connection.h"
#include "store/database.h"
#include "ui/main/command_table.h"
#include "ui/main/file_dialog.h"
#include "ui/main/message_box.h"
#include "ui/main/window_feature.h"

#include <QDir>
#include <QFile>

namespace pinvara {

namespace {

void importCalendar(QWidget& window, const QString& parameter)
{
    // A non-empty parameter (a dropped or handed-over file) skips the open dialog. Cancelling that
    // dialog ends quietly.
    QString path = parameter;
    if (path.isEmpty()) {
        path = FileDialog::openFileName(&window, lang("ics_filtru"));
        if (path.isEmpty())
            return;
    }
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!is_regular_file(path) || !file.open(QIODevice::ReadOnly)) {
        MessageBox::critical(&window, lang_with_value("err_fisier_neregulat", shown));
        return;
    }
    // The size is checked before reading. The message gives the limit in whole megabytes, rounded
    // down by integer division, e.g. a limit of 8 MiB shows 8.
    if (file.size() > kIcsMaxFileBytes) {
        MessageBox::critical(
            &window, lang_with_value("ics_err_prea_mare", QString::number(kIcsMaxFileBytes / (1024 * 1024))));
        return;
    }
    const QByteArray bytes = file.read(kIcsMaxFileBytes + 1);
    file.close();

    IcsDatabaseView known;
    try {
        // The known items are read here, on the GUI thread, before the worker starts. A
        // DatabaseError ends the import with its message.
        known = read_ics_database_view(open_database());
    } catch (const DatabaseError& error) {
        MessageBox::critical(&window, lang_with_value("ics_err_baza", QString::fromUtf8(error.what())));
        return;
    }
    // The file is read on a thread of its own; the database only on this one.
    IcsImportPlan plan;
    const QString defaultList = lang("ics_lista_importata");
    const QString untitled = lang("ics_fara_titlu");
    // The lambda captures plan and the inputs by reference, and plan is used right after the call,
    // so the work has to be finished when run_contact_work returns.
    run_contact_work(&window, lang("ics_se_citeste"),
                     [&] { plan = plan_ics_import(known, bytes, defaultList, untitled); });
    if (!plan.error.isEmpty()) {
        // The log gets the path and the error key; the user gets the translated text with its
        // value.
        log(log_line(QStringLiteral("Import iCalendar refuzat: ") + loggable_text(path) +
                     QStringLiteral(" (") + plan.error.key + QLatin1Char(')')));
        MessageBox::critical(&window, lang_with_value(plan.error.key, plan.error.value));
        return;
    }
    IcsImportDialog dialog(plan, &window);
    if (!dialog.ask())
        return;
    // The database is opened again for writing, only after the user chose Import.
    const IcsImportResult result = apply_ics_import(open_database(), plan);
    if (!result.ok) {
        log(log_line(QStringLiteral("Eroare la import iCalendar: ") + result.error.value));
        MessageBox::critical(&window, lang_with_value(result.error.key, result.error.value));
        return;
    }
    log(log_line(QStringLiteral("Import iCalendar: ") + QString::number(result.added)));
    // Every kind the import can add is announced, contacts included.
    announce_data_change(DataKind::Events | DataKind::Holidays | DataKind::Tasks | DataKind::Notes |
                         DataKind::Contacts);
}

} // namespace

void install_ics_import_feature()
{
    add_window_feature([](FeatureWindow& window) -> QList<Command> {
        return {{.id = cmd::ImportIcs,
                 .caption = "mn_import_ics",
                 .icon = "import.ico",
                 .menu = {Menu::File, 200},
                 .run = [w = &window.widget()](const QString& parameter) { importCalendar(*w, parameter); }}};
    });
}

} // namespace pinvara
