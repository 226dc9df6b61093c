#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QLabel;
class QWidget;

namespace pinvara {

// The status bar's panes, left to right after the message; their labels are named "pane_<id>".
enum class StatusPane {
    Message = 0, // how many items are coming up; it takes the room the others leave
    Work = 5006, // the features' work in the background: a sync's progress and summary
    BeforeClock = 5005,
    Clock = 5004, // the running time
    AfterClock = 5000,
    Popups = 5001,    // "POP" while the popup notices are on
    TrayBlink = 5002, // "ICO" while the tray icon blinks for today's items
    Wallpaper = 5003, // "WALL" while the wallpaper calendar is on
    Corner = 45454,
};

// The status bar's panes by id. A pane's label is touched only when its text changes, and not at
// all while the window is hidden: the texts wait and are put in when it is shown again. A pane of
// fixed size keeps it while its text fits, so a changing clock repaints that pane and not the bar.
class StatusPanes : public QObject {
    Q_OBJECT
public:
    explicit StatusPanes(QWidget* window);

    void add(StatusPane id, QLabel* label);
    // Holds the pane at the size the bar first gives it, so that a new text that fits does not lay
    // the bar out again (a label of fixed size asks for no new layout).
    void holdSize(StatusPane id);
    void setText(StatusPane id, const QString& text);
    // The text the pane shows.
    QString shownText(StatusPane id) const;
    QLabel* label(StatusPane id) const;
    // How many times a label was given a new text (tests count repaints with it).
    int labelUpdates() const { return labelUpdates_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Pane {
        QLabel* label = nullptr;
        QString text;
        bool pending = false;
        bool holdSize = false;
    };
    void apply(Pane& pane);

    QWidget* window_;
    QHash<int, Pane> panes_; // by the pane's id
    int labelUpdates_ = 0;
};

} // namespace pinvara
