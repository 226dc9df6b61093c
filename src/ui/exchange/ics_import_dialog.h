#pragma once

#include "exchange/ics_import.h"

#include <QDialog>

#include <functional>

class QTableWidget;

namespace pinvara {

// The preview of an iCalendar import: one line per row to add (kind, name, date, rhythm and what
// was converted to fit), the count of items already present, and Import / Cancel. Nothing is
// written here; the caller imports when the dialog is accepted.
class IcsImportDialog : public QDialog {
    Q_OBJECT

public:
    enum Column { Kind, Name, Date, Rhythm, Note, ColumnCount };

    explicit IcsImportDialog(const IcsImportPlan& plan, QWidget* parent = nullptr);

    QTableWidget* grid() const { return grid_; }

    // Shows the dialog and tells whether the user chose Import. A test answers in advance: the next
    // dialog is handed to `answer` instead of being shown.
    bool ask();
    static void setNextAnswer(std::function<bool(IcsImportDialog&)> answer);

private:
    QTableWidget* grid_ = nullptr;
};

// The notes of a row in the loaded language, one sentence after another.
QString ics_row_notes(const IcsImportRow& row);

} // namespace pinvara
