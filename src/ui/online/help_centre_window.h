#pragma once

#include <QDialog>

#include <functional>

class QButtonGroup;

namespace pinvara {

// The help centre: seven options, on this computer and on the site; the button carries out the
// one chosen.
class HelpCentreWindow : public QDialog {
    Q_OBJECT
public:
    enum Option { Manual, Tip, Tutorial, Question, Suggest, Bug, Tell };
    explicit HelpCentreWindow(std::function<void(Option)> run, QWidget* parent = nullptr);

    void choose(Option option);
    // Carries out the chosen option.
    void go();

private:
    std::function<void(Option)> run_;
    QButtonGroup* options_;
};

} // namespace pinvara
