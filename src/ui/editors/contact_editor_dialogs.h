#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QWidget;

namespace pinvara {

// The picture choice's filter and the colour choice of the contact editor's windows.

// The filter of the picture choice.
QString picture_file_filter();
// A colour dialog; invalid when cancelled. A test answers in advance with set_next_chosen_colour
// (the dialog is then not shown).
QColor choose_colour(QWidget* parent, const QColor& initial);
void set_next_chosen_colour(const QColor& colour);

} // namespace pinvara
