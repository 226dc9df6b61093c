#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace pinvara {

// The folder the contact exports write into, asked with the prompt of "html_sel_fold"; empty when
// the user cancels. Tests answer in advance with set_next_export_folder (an empty text cancels).
QString choose_export_folder(QWidget* parent);
void set_next_export_folder(const QString& folder);

// The address-book files (vCard or CSV) to import; empty when the user cancels. Tests answer in
// advance with set_next_address_book_files.
QStringList choose_address_book_files(QWidget* parent);
void set_next_address_book_files(const QStringList& files);

} // namespace pinvara
