/*
 * Holds the contact editor's picture filter and colour choice. A colour stored by
 * set_next_chosen_colour answers the next choose_colour once, in place of the dialog.
 */
#include "ui/editors/contact_editor_dialogs.h"

#include <QColorDialog>

#include <optional>

namespace pinvara {

namespace {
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

QColor choose_colour(QWidget* parent, const QColor& initial)
{
    if (next_colour()) {
        const QColor answer = *next_colour();
        // Reset so that only one call is answered in advance.
        next_colour().reset();
        return answer;
    }
    return QColorDialog::getColor(initial, parent);
}

void set_next_chosen_colour(const QColor& colour)
{
    next_colour() = colour;
}

} // namespace pinvara
