#pragma once

#include "records/task.h"
#include "ui/editors/editor_dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pinvara {

// frm_todo: one task of todo, new or edited, with its list, its rhythm and its reminder.
class TaskEditor : public EditorDialog {
    Q_OBJECT
public:
    explicit TaskEditor(QWidget* parent = nullptr);

    // Edit mode: false (and the log line of a missing row) when there is no such task.
    bool loadTask(qint64 id);
    qint64 taskId() const { return id_; }

    // The row the controls describe at the clock's present moment.
    Task taskFromControls() const;

    // "bt_salveaza": writes the task; false when there was nothing to write.
    bool save();
    // "bt_salveaza_si_adauga": writes the task like save, then starts a new task of the same list.
    bool saveAndAdd();

signals:
    void saved(qint64 id);

private:
    void fillDetails();
    void updateState();
    int detailForEngine() const;
    QDate chosenDay() const;

    qint64 id_ = 0;
    Task loaded_;
    QLineEdit* text_ = nullptr;
    QRadioButton* newList_ = nullptr;
    QRadioButton* existingList_ = nullptr;
    QLineEdit* listName_ = nullptr;
    QComboBox* lists_ = nullptr;
    QCheckBox* recurring_ = nullptr;
    QComboBox* rhythm_ = nullptr;
    QComboBox* detail_ = nullptr;
    QCheckBox* alert_ = nullptr;
    QRadioButton* alertUntilDone_ = nullptr;
    QRadioButton* alertUntilStarted_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* saveAndAddButton_ = nullptr;
};

} // namespace pinvara
