#pragma once

#include "engine/editor_values.h"
#include "records/holiday.h"
#include "ui/editors/editor_dialog.h"

#include <QDate>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace pinvara {

class DateLists;

// frm_detalii_sarbatoare: one holiday of sarbatori, new or edited: a fixed day, a rule, or a list
// of dates with one date per year.
class HolidayEditor : public EditorDialog {
    Q_OBJECT
public:
    explicit HolidayEditor(QWidget* parent = nullptr);

    // Edit mode: false (and the log line of a missing row) when there is no such holiday.
    bool loadHoliday(qint64 id);
    // New mode with a fixed date (the calendar's "add on this date").
    void presetFixedDate(const QDate& date);

    qint64 holidayId() const { return id_; }
    // The row the controls describe now, over the row that was loaded.
    Holiday holidayFromControls() const;
    const HolidayDateTable& dateTable() const { return dates_; }

    // The date-list buttons.
    void addListedDate();
    void removeListedDate();
    void clearListedDates();

    // Checks and writes the row; false when a message refused it.
    bool save();

signals:
    void saved(qint64 id);

private:
    void fillAnchorHolidays();
    void applyKind();
    void refreshDateList();
    void updateSaveButton();

    qint64 id_ = 0;
    Holiday loaded_;
    HolidayDateTable dates_;
    QLineEdit* name_ = nullptr;
    QRadioButton* kindFixed_ = nullptr;
    QRadioButton* kindRule_ = nullptr;
    QRadioButton* kindList_ = nullptr;
    DateLists* fixed_ = nullptr;
    QComboBox* t1_ = nullptr;
    QLineEdit* nth_ = nullptr;
    QComboBox* t2_ = nullptr;
    QComboBox* t3_ = nullptr;
    QComboBox* t4_ = nullptr;
    QComboBox* anchorHoliday_ = nullptr;
    DateLists* anchorDate_ = nullptr;
    QRadioButton* everyYear_ = nullptr;
    QRadioButton* everyNYears_ = nullptr;
    QComboBox* n_ = nullptr;
    QLineEdit* startYear_ = nullptr;
    QGroupBox* ruleBox_ = nullptr;
    QGroupBox* listBox_ = nullptr;
    QListWidget* listed_ = nullptr;
    DateLists* listDate_ = nullptr;
    QPushButton* saveButton_ = nullptr;
};

} // namespace pinvara
