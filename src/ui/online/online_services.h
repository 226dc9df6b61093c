#pragma once

#include "core/session.h"
#include "online/update_check.h"
#include "ui/main/command_registry.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

namespace pinvara {

class AboutWindow;
class Form0;
class HelpCentreWindow;
class TipWindow;

// The online services and help of the main window: the version check when the window has loaded
// and on request, the update status text of the side panel, the manual, the tips, about, help
// centre and feedback windows and the site pages they open. Lives as long as the main window.
class OnlineServices : public QObject {
    Q_OBJECT
public:
    explicit OnlineServices(Form0& window);

    static OnlineServices* of(const Form0& window);
    // The hours in which the scheduler may ask for feedback: from 10:00 to before 20:00.
    static constexpr int kFeedbackFirstHour = 10;
    static constexpr int kFeedbackLastHour = 20;
    static bool feedbackHourAllows(const QDateTime& now);

    // The commands of the help menu and the version check.
    QList<Command> commands();

    // Runs the check for a newer version; a forced run reports its outcome in every case.
    void checkForUpdates(bool forced);
    void openManual();
    TipWindow* showTips();
    AboutWindow* showAbout();
    HelpCentreWindow* showHelpCentre();
    void showFeedback();
    void offerTutorial();
    UpdateCheck& updateCheck() { return check_; }

signals:
    // A check has ended and the side panel shows its outcome.
    void updateCheckDone(const pinvara::UpdateOutcome& outcome);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onLoaded(const SessionStart& start);
    void onCheckFinished(const UpdateOutcome& outcome);
    void refreshUpdateStatus();
    QByteArray statisticsForTheCheck();
    // The first start asks whether to send the usage figures (No unless the user says Yes); true
    // when the question comes now.
    bool askAboutUsageFiguresOnce();
    void askAboutUsageFigures();

    Form0& window_;
    UpdateCheck check_;
    bool waitingForFirstShow_ = false;
    bool askWhenShown_ = false;
    bool askingAboutUsageFigures_ = false;
    bool tipsAfterTheAnswer_ = false;
    bool checkedThisRun_ = false;
    bool tipsShownThisRun_ = false;
    QPointer<TipWindow> tips_;
    QPointer<AboutWindow> about_;
    QPointer<HelpCentreWindow> helpCentre_;
};

} // namespace pinvara
