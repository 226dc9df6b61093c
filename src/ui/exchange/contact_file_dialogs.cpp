/*
 * Both dialogs open at the user's home folder. The folder chooser is titled from a language key,
 * and the file chooser filters vCard and CSV files with an all-files fallback.
 */
#include "contact_file_dialogs.h"

#include "core/language.h"
#include "ui/main/file_dialog.h"

#include <QDir>

namespace pinvara {

QString choose_export_folder(QWidget* parent)
{
    return FileDialog::existingFolder(parent, lang("html_sel_fold"), QDir::homePath());
}

QStringList choose_address_book_files(QWidget* parent)
{
    return FileDialog::openFileNames(parent, QStringLiteral("vCard, CSV (*.vcf *.vcard *.csv);;* (*)"),
                                     lang("lb_alege_fisiere_agenda"), QDir::homePath());
}

} // namespace pinvara
