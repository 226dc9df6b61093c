#include "ui/editors/contact_editor_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>

#include <optional>

namespace pinvara {

namespace {
std::optional<QStringList>& next_files()
{
    static std::optional<QStringList> files;
    return files;
}
std::optional<QColor>& next_colour()
{
    static std::optional<QColor> colour;
    return colour;
}
} // namespace

QString picture_file_filter()
{
    return QStringLiteral("All image files (.bmp, .jpg, .gif) (*.bmp *.jpg *.jpeg *.gif)");
}

QStringList choose_files_to_open(QWidget* parent, const QString& filter, bool many)
{
    if (next_files()) {
        const QStringList answer = *next_files();
        next_files().reset();
        return answer;
    }
    if (many)
        return QFileDialog::getOpenFileNames(parent, QString(), QString(), filter);
    const QString file = QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    return file.isEmpty() ? QStringList() : QStringList{file};
}

QColor choose_colour(QWidget* parent, const QColor& initial)
{
    if (next_colour()) {
        const QColor answer = *next_colour();
        next_colour().reset();
        return answer;
    }
    return QColorDialog::getColor(initial, parent);
}

void set_next_chosen_files(const QStringList& files)
{
    next_files() = files;
}

void set_next_chosen_colour(const QColor& colour)
{
    next_colour() = colour;
}

} // namespace pinvara
