#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QWidget;

namespace pinvara {

// The file and colour choices of the contact editor's windows, each through one call a test can
// answer in advance (the dialog is then not shown).

// The filter of the picture choice.
QString picture_file_filter();
// An open dialog; several files when `many`. Empty when cancelled.
QStringList choose_files_to_open(QWidget* parent, const QString& filter, bool many);
// A colour dialog; invalid when cancelled.
QColor choose_colour(QWidget* parent, const QColor& initial);

// Test seams: the next call returns this answer.
void set_next_chosen_files(const QStringList& files);
void set_next_chosen_colour(const QColor& colour);

} // namespace pinvara
