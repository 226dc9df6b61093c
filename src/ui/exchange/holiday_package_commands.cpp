/*
 * Writes every holiday of the database into a package file, and adds the holidays of a package
 * file to the database. The export asks for a title and a path, exports with the configured code
 * page, and reports each outcome in its own message. The import checks the file and loads it, then
 * lets the user preview it at a chosen code page. After it adds the holidays it announces the
 * change. With noMsg the import shows no message and no preview; failures are still logged.
 */
#include "holiday_package_commands.h"

#include "archive_dialogs.h"
#include "package_preview_dialog.h"

#include "app/data_changes.h"
#include "app/hand_over.h"
#include "core/language.h"
#include "core/log.h"
#include "core/settings.h"
#include "engine/dates.h"
#include "exchange/holiday_package_file.h"
#include "exchange/input_file.h"
#include "store/connection.h"
#include "ui/main/file_dialog.h"
#include "ui/main/message_box.h"
#include <QWidget>

#include <QDir>

namespace pinvara {

namespace {

const QString kPackageFilter = QStringLiteral("Pinvara holidays (*.pvh)");

QString shownName(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

void salveaza_pvh(QWidget& window)
{
    const QString title = ArchiveDialogs::askText(&window, lang("msg_intro_titlul_pachetului"));
    if (title.isEmpty())
        return;
    // The file is asked after the title, so an empty title ends the command before any dialog for
    // the file.
    QString path = FileDialog::saveFileName(&window, QString(), kPackageFilter);
    if (path.isEmpty())
        return;
    // The extension check ignores case: "x.PVH" is kept as is, while "x" becomes "x.pvh".
    if (!path.endsWith(QLatin1String(".pvh"), Qt::CaseInsensitive))
        path += QLatin1String(".pvh");
    // The result starts as WriteFailed, so a database error caught below is reported with the
    // write-failure message.
    PackageExport result = PackageExport::WriteFailed;
    QString unencodable;
    try {
        // Only DatabaseError is caught here; other exceptions pass to the caller.
        result = export_holiday_package(open_database(), path, title, settings().code_page, &unencodable);
    } catch (const DatabaseError& error) {
        log(log_line(QStringLiteral("Eroare la export pvh: ") + QString::fromUtf8(error.what())));
    }
    switch (result) {
    case PackageExport::Written:
        MessageBox::information(&window, text_cu_numar("msg_export_pvh", shownName(path)));
        break;
    case PackageExport::NoHolidays:
        break; // nothing to carry: no file and no message
    case PackageExport::Unencodable:
        // The message carries the characters the code page could not hold, as the export reported
        // them.
        MessageBox::critical(&window, text_cu_numar("err_pvh_caractere_sarb", unencodable));
        break;
    case PackageExport::WriteFailed:
        MessageBox::critical(&window, text_cu_numar("err_pvh_scriere", shownName(path)));
        break;
    }
}

bool importa_pvh(QWidget* window, const QString& nume_pvh, bool noMsg)
{
    QString path = nume_pvh;
    if (path.isEmpty()) {
        path = FileDialog::openFileName(window, kPackageFilter);
        if (path.isEmpty())
            return false;
    }
    // A path that is not a regular file (missing, or a folder) is refused before any reading.
    if (!is_regular_file(path)) {
        if (!noMsg)
            MessageBox::critical(window, text_cu_numar("err_fisier_neregulat", shownName(path)));
        return false;
    }
    std::optional<HolidayPackage> package = load_holiday_package(path, settings().code_page);
    if (!package) {
        if (!noMsg)
            MessageBox::critical(window, text_cu_numar("err_pvh_invalid", shownName(path)));
        // An invalid package is logged even when noMsg silences the message.
        log(log_line(QStringLiteral("Pachet pvh invalid: ") + loggable_text(path)));
        return false;
    }
    if (!noMsg) {
        // A package from another installation may count its characters in another code page: the
        // user sees the names as they read and picks the code page before anything is written.
        package = PackagePreviewDialog::ask(
            window, [path](int codePage) { return load_holiday_package(path, codePage); },
            settings().code_page);
        if (!package)
            return false;
    }
    try {
        add_holiday_package(open_database(), *package);
    } catch (const DatabaseError& error) {
        log(log_line(QStringLiteral("Eroare la import pvh: ") + QString::fromUtf8(error.what())));
        if (!noMsg)
            MessageBox::critical(window, text_cu_numar("err_pvh_import", shownName(path)));
        return false;
    }
    // At the first start there is no window yet: its load builds everything afresh.
    if (window)
        announce_data_change(DataKind::Holidays);
    return true;
}

} // namespace pinvara
