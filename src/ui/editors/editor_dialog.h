#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QDate;
class QPushButton;

namespace pinvara {

class CalendarWindow;
class Database;

// What every editor window shares: it opens with the focus on its first box, Enter outside the
// multi-line boxes presses the save button, Esc or the close box cancels, and an edited window
// asks before throwing its changes away.
class EditorDialog : public QDialog {
    Q_OBJECT

public:
    explicit EditorDialog(QWidget* parent = nullptr);

    // The box that has the focus when the window opens (the name or title box).
    void setInitialFocus(QWidget* widget);
    // The button that Enter presses.
    void setSaveButton(QPushButton* button);

    // Watches every input box of the window from now on: a change by the user marks the window
    // edited. Call it after the stored values are loaded, so loading is not a change.
    void watchForChanges();
    bool isEdited() const { return edited_; }
    void setEdited(bool edited) { edited_ = edited; }

    // Writes the record through `write` on the program's database. `write` returns false when
    // the row has gone meanwhile (logged). A database error goes to the log with its own text
    // after `logPrefix`; the user sees the translated `messageKey` instead, which says the changes
    // were not saved. False when nothing was saved.
    bool storeRecord(const QString& logPrefix, const std::function<bool(Database&)>& write,
                     const char* messageKey = "msg_err_salvare");
    // The usual write: a new record (`id` 0) is inserted and `id` takes its id; an existing one is
    // updated.
    template <typename Record>
    bool storeRecord(const QString& logPrefix, qint64& id, const Record& record,
                     qint64 (*insert)(Database&, const Record&), bool (*update)(Database&, const Record&))
    {
        return storeRecord(logPrefix, [&](Database& db) {
            if (id != 0)
                return update(db, record);
            id = insert(db, record);
            return true;
        });
    }

    // Closes after a successful save: nothing is left to ask about.
    void acceptSaved();

    // Esc, the close box and the cancel button: an edited window asks first
    // ("msg_renunti_modificari"); answering No keeps it open.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    // The month calendar beside the editor, one at a time: a day chosen in it (in `mode`, the
    // editor's letter) goes to `chosen`.
    void showDatePicker(QChar mode, const std::function<void(const QDate&)>& chosen);

private:
    void watch(QWidget* widget);

    QPointer<CalendarWindow> datePicker_;
    QWidget* initialFocus_ = nullptr;
    bool edited_ = false;
};

} // namespace pinvara
