#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;

namespace pinvara {

// The tips window: one short tip at a time, picked at random when it opens. Its check box says
// whether tips are shown when the program starts (`afiseaza_tooltip`), saved when it closes.
class TipWindow : public QDialog {
    Q_OBJECT
public:
    // The handlers of the help, site and tutorial buttons.
    struct Actions {
        std::function<void()> help;
        std::function<void()> site;
        std::function<void()> tutorial;
        // Whether the desktop has a notification area (none: assumed to have one).
        std::function<bool()> trayAvailable;
    };
    explicit TipWindow(Actions actions, QWidget* parent = nullptr);

    // The number of tips ("tip_total") and the key of tip i ("tip_01" ... "tip_09", "tip_10" ...).
    static int tipCount();
    static QString tipKey(int number);
    // The text of tip i; without a notification area, the variant that does not send the user to
    // one ("tip_01_fara_tray") where the tip has one.
    static QString tipText(int number, bool trayAvailable);

    int shownTip() const { return tip_; }
    void showTip(int number);
    void nextTip();

protected:
    void done(int result) override;

private:
    void saveChoice();

    Actions actions_;
    qint16 tip_ = 1;
    QLabel* text_;
    QCheckBox* dontShow_;
    bool saved_ = false;
};

} // namespace pinvara
