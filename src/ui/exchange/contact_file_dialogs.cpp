#include "contact_file_dialogs.h"

#include "core/language.h"

#include <QDir>
#include <QFileDialog>

#include <optional>

namespace pinvara {

namespace {

std::optional<QString>& nextFolder()
{
    static std::optional<QString> folder;
    return folder;
}

std::optional<QStringList>& nextFiles()
{
    static std::optional<QStringList> files;
    return files;
}

} // namespace

QString choose_export_folder(QWidget* parent)
{
    if (nextFolder()) {
        const QString folder = *nextFolder();
        nextFolder().reset();
        return folder;
    }
    return QFileDialog::getExistingDirectory(parent, lang("html_sel_fold"), QDir::homePath());
}

void set_next_export_folder(const QString& folder)
{
    nextFolder() = folder;
}

QStringList choose_address_book_files(QWidget* parent)
{
    if (nextFiles()) {
        const QStringList files = *nextFiles();
        nextFiles().reset();
        return files;
    }
    return QFileDialog::getOpenFileNames(parent, lang("lb_alege_fisiere_agenda"), QDir::homePath(),
                                         QStringLiteral("vCard, CSV (*.vcf *.vcard *.csv);;* (*)"));
}

void set_next_address_book_files(const QStringList& files)
{
    nextFiles() = files;
}

} // namespace pinvara
