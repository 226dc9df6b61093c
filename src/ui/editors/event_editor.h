#pragma once

#include "records/event.h"
#include "ui/editors/editor_dialog.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pinvara {

class DateLists;

// frm_evcomplex: one event of eveniment_tx, new or edited, with the sentence that describes it
// rebuilt on every change.
class EventEditor : public EditorDialog {
    Q_OBJECT
public:
    explicit EventEditor(QWidget* parent = nullptr);

    // Edit mode: false (and the log line of a missing row) when there is no such event.
    bool loadEvent(qint64 id);
    // New mode on a chosen day (the calendar's "add on this date").
    void presetDate(const QDate& date);

    qint64 eventId() const { return id_; }
    // The record the controls describe now (before the checks of saving).
    Event eventFromControls() const;
    QString summaryText() const;

    // Checks and writes the row; false when a message refused it.
    bool save();

signals:
    void saved(qint64 id);

private:
    void applyRule();
    void refreshSummary();
    void setYearSpanFor(const QList<int>& storedYears);

    qint64 id_ = 0;
    QLineEdit* name_ = nullptr;
    DateLists* date_ = nullptr;
    QCheckBox* repeats_ = nullptr;
    QComboBox* rule_ = nullptr;
    QLineEdit* interval_ = nullptr;
    QLabel* unit_ = nullptr;
    QComboBox* alarm_ = nullptr;
    QCheckBox* until_ = nullptr;
    DateLists* untilDate_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* saveButton_ = nullptr;
};

} // namespace pinvara
