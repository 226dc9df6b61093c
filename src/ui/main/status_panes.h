#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QLabel;
class QWidget;

namespace pinvara {

// The status bar's panes by id. A pane's label is touched only when its text changes, and not at
// all while the window is hidden: the texts wait and are put in when it is shown again. A pane of
// fixed size keeps it while its text fits, so a changing clock repaints that pane and not the bar.
class StatusPanes : public QObject {
    Q_OBJECT
public:
    explicit StatusPanes(QWidget* window);

    void add(int id, QLabel* label);
    // Holds the pane at the size the bar first gives it, so that a new text that fits does not lay
    // the bar out again (a label of fixed size asks for no new layout).
    void holdSize(int id);
    void setText(int id, const QString& text);
    // The text the pane shows.
    QString shownText(int id) const;
    QLabel* label(int id) const;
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
    QHash<int, Pane> panes_;
    int labelUpdates_ = 0;
};

} // namespace pinvara
