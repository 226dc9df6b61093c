#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace pinvara {

// The folder the contact exports write into, asked with the prompt of "html_sel_fold"; empty when
// the user cancels. Tests answer through FileDialog::setNextAnswer.
QString choose_export_folder(QWidget* parent);

// The address-book files (vCard or CSV) to import; empty when the user cancels.
QStringList choose_address_book_files(QWidget* parent);

} // namespace pinvara
