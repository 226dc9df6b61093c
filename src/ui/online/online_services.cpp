/*
 * Ties the online services to the main window as its QObject child. It reacts to the window's
 * loaded signal, the tray's tip request, the update check's finished signal and the scheduler's
 * feedback request. On load it asks the usage-figures question once, then schedules the tips and
 * the version check. When the window starts hidden, the question and the check wait for its first
 * Show event, caught by an event filter. Flags on the object keep the check, the tips and the
 * question to their count per run. commands() gives the menu entries that lead into these methods.
 */
#include "ui/online/online_services.h"

#include "core/clock.h"
#include "core/language.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/version.h"
#include "notify/tray_icon.h"
#include "online/help_manual.h"
#include "online/statistics.h"
#include "online/url_safe.h"
#include "store/connection.h"
#include "ui/main/command_registry.h"
#include "ui/main/command_table.h"
#include "ui/main/form0.h"
#include "ui/main/mail_link.h"
#include "ui/main/message_box.h"
#include "ui/main/one_window.h"
#include "ui/main/side_panel.h"
#include "ui/main/splash_window.h"
#include "ui/main/status_texts.h"
#include "ui/online/about_window.h"
#include "ui/online/feedback_window.h"
#include "ui/online/help_centre_window.h"
#include "ui/online/last_version_window.h"
#include "ui/online/tip_window.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QUuid>

#include <utility>

namespace pinvara {

OnlineServices::OnlineServices(Form0& window)
    : QObject(&window), window_(window), check_(appClock(), app_version())
{
    setObjectName(QStringLiteral("online_services"));
    connect(&window, &Form0::loaded, this, &OnlineServices::onLoaded);
    // The tray offers the tips once per run: not again when they were shown at start.
    connect(&window, &Form0::tipWindowRequested, this, [this] {
        if (!tipsShownThisRun_)
            showTips();
    });
    // Every finished check goes to onCheckFinished, whether it was forced or started on load.
    connect(&check_, &UpdateCheck::finished, this, &OnlineServices::onCheckFinished);
    // The scheduler asks for feedback now and then; after its tick, so that the modal window does
    // not run inside the timer.
    window.setFeedbackRequest({&OnlineServices::feedbackHourAllows,
                               [this] { QTimer::singleShot(0, this, &OnlineServices::showFeedback); }});
}

bool OnlineServices::feedbackHourAllows(const QDateTime& now)
{
    // Daytime only: a question at night or first thing at login is unwelcome.
    const int hour = now.time().hour();
    // Half-open range: with 10 and 20, 9:59 is refused, 10:00 and 19:59 pass, and 20:00 is
    // refused.
    return hour >= kFeedbackFirstHour && hour < kFeedbackLastHour;
}

OnlineServices* OnlineServices::of(const Form0& window)
{
    // Looked up by the object name set in the constructor, among direct children only; null when
    // the window has no such child.
    return window.findChild<OnlineServices*>(QStringLiteral("online_services"), Qt::FindDirectChildrenOnly);
}

QList<Command> OnlineServices::commands()
{
    // Each menu pair gives the menu and an order number within it. The lambdas capture this, which
    // lives as long as the window.
    return {
        {.id = cmd::HelpFile,
         .caption = "mn_pv_help",
         .icon = "help.ico",
         .menu = {Menu::Help, 100},
         .keys = QKeySequence(Qt::Key_F1),
         .run = [this] { openManual(); }},
        {.id = cmd::HelpCentre,
         .caption = "mn_helpcenter",
         .icon = "helpcenter.ico",
         .menu = {Menu::Help, 110},
         .keys = QKeySequence(Qt::CTRL | Qt::Key_F1),
         .run = [this] { showHelpCentre(); }},
        {.id = cmd::Tips,
         .caption = "mn_tips",
         .icon = "tip.ico",
         .menu = {Menu::Help, 130},
         .keys = QKeySequence(Qt::ALT | Qt::Key_F1),
         .run = [this] { showTips(); }},
        {.id = cmd::Feedback,
         .caption = "mn_feedback",
         .icon = "feedback.ico",
         .menu = {Menu::Help, 150},
         .run = [this] { showFeedback(); }},
        {.id = cmd::BugReport,
         .text = "Bug report",
         .icon = "bug.ico",
         .menu = {Menu::Help, 160},
         .run =
             [] {
                 // The installation id is made URL-safe before it goes into the query string.
                 open_link(site_page(QStringLiteral("bug/bug.php?h=") +
                                     QString::fromLatin1(url_safe_text(installation_id()))));
             }},
        {.id = cmd::About,
         .caption = "mn_about",
         .icon = "ico_negru_final_32.ico",
         .menu = {Menu::Help, 200},
         .run = [this] { showAbout(); }},
        {.id = cmd::CheckUpdates,
         .caption = "mn_check_updates",
         .icon = "glob.ico",
         .menu = {Menu::Settings, 130},
         .run = [this] { checkForUpdates(true); }},
    };
}

// --- the version check --------------------------------------------------------------------------

void OnlineServices::onLoaded(const SessionStart& start)
{
    // Runs first, because its result decides whether the tips must wait for the answer.
    const bool asking = askAboutUsageFiguresOnce();
    // The tips stay on top: they wait until the question is answered, so they do not hide it.
    if (settings().afiseaza_tooltip && window_.isVisible()) {
        if (asking)
            tipsAfterTheAnswer_ = true;
        else
            QTimer::singleShot(0, this, [this] { showTips(); });
    }
    // With the version check turned off nothing more happens on load; the question and the tips
    // above are already scheduled.
    if (!settings().verifica_vers_noua)
        return;
    // Started with the desktop and kept in the tray: the check waits until the user first opens
    // the window, so that a login does not reach for the network.
    if (start.startupWord && !window_.isVisible()) {
        // The filter stays until the first Show; eventFilter removes it once no deferred step is
        // left.
        waitingForFirstShow_ = true;
        window_.installEventFilter(this);
        return;
    }
    // The splash step shows now, while the check itself runs only after the load step returns.
    SplashWindow::showStep(lang(QStringLiteral("splash_verific_updateuri")));
    // After the load step has returned: the check never holds up the start.
    QTimer::singleShot(0, this, [this] { checkForUpdates(false); });
}

bool OnlineServices::eventFilter(QObject* watched, QEvent* event)
{
    // Both deferred steps may be pending at once; each is cleared, then posted with a zero timer
    // so it runs after the show event has been handled.
    if (watched == &window_ && event->type() == QEvent::Show) {
        if (askWhenShown_) {
            askWhenShown_ = false;
            QTimer::singleShot(0, this, &OnlineServices::askAboutUsageFigures);
        }
        if (waitingForFirstShow_) {
            waitingForFirstShow_ = false;
            QTimer::singleShot(0, this, [this] { checkForUpdates(false); });
        }
        // Removed only when neither step still waits, so a filter that both steps rely on is not
        // dropped early.
        if (!askWhenShown_ && !waitingForFirstShow_)
            window_.removeEventFilter(this);
    }
    // The event is never consumed, so the window shows as usual.
    return QObject::eventFilter(watched, event);
}

// --- the usage figures question -------------------------------------------------------------------

bool OnlineServices::askAboutUsageFiguresOnce()
{
    // Already answered in an earlier run: no question, so the tips need not wait.
    if (statistics_question_answered())
        return false;
    // Asked over the window, not at a login that keeps the program in the tray.
    if (window_.isVisible()) {
        QTimer::singleShot(0, this, &OnlineServices::askAboutUsageFigures);
        return true;
    }
    // Window hidden: the question waits for the first Show, and false is returned because it does
    // not come now.
    askWhenShown_ = true;
    window_.installEventFilter(this);
    return false;
}

void OnlineServices::askAboutUsageFigures()
{
    // A posted call may arrive after the answer or while a box is still open; both cases return
    // without asking.
    if (statistics_question_answered() || askingAboutUsageFigures_)
        return;
    askingAboutUsageFigures_ = true;
    // Not waited for: the program runs on (and can be stopped) while the question is open.
    MessageBox::ask(window_.isVisible() ? &window_ : nullptr,
                    lang(QStringLiteral("msg_statistici_intrebare")), QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::Question, QMessageBox::No, [this](QMessageBox::StandardButton answer) {
                        // Cleared first, whatever the answer, so a later call can ask again.
                        askingAboutUsageFigures_ = false;
                        // The program ended while the question was open (the box was closed with
                        // the other windows): no answer, it is asked again next time.
                        if (window_.isExiting())
                            return;
                        const bool send = answer == QMessageBox::Yes;
                        // The answer is kept in the settings, in the registry and in the answered
                        // mark; statisticsForTheCheck reads the settings value and the mark.
                        settings().trimite_statisitici = send;
                        write_registry(QStringLiteral("trimite_statisitici"), bool_text(send));
                        mark_statistics_question_answered();
                        log(log_line(QStringLiteral("Statistici anonime: ") +
                                     (send ? QStringLiteral("da") : QStringLiteral("nu"))));
                        // exchange reads and clears the waiting flag in one step, so the tips come
                        // at most once from here, and not at all if they were already shown this
                        // run.
                        if (std::exchange(tipsAfterTheAnswer_, false) && !tipsShownThisRun_)
                            showTips();
                    });
}

QByteArray OnlineServices::statisticsForTheCheck()
{
    // Nothing is sent before the user has answered the question.
    if (!settings().trimite_statisitici || !statistics_question_answered())
        return QByteArray();
    try {
        // The figures are read from the database and made URL-safe; any std::exception is logged
        // and nothing is sent.
        return url_safe_text(statistics_text(open_database()));
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la citirea statisticilor: ") + QString::fromUtf8(error.what())));
        return QByteArray();
    }
}

void OnlineServices::checkForUpdates(bool forced)
{
    // A check already under way is never started a second time, forced or not.
    if (check_.running())
        return;
    // Once per run unless the user asks.
    if (!forced && checkedThisRun_)
        return;
    // Not yet due: it still counts as this run's check, so only a forced check can run again
    // before the program restarts.
    if (!forced && !check_.due()) {
        checkedThisRun_ = true;
        return;
    }
    checkedThisRun_ = true;
    // Gathered before the cursor changes; the array is empty when sending is not allowed.
    const QByteArray statistics = statisticsForTheCheck();
    if (forced)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // When start returns false the cursor is restored here; otherwise onCheckFinished restores it
    // for a forced run.
    if (!check_.start(forced, statistics) && forced)
        QApplication::restoreOverrideCursor();
}

void OnlineServices::onCheckFinished(const UpdateOutcome& outcome)
{
    // Pairs with the override cursor that checkForUpdates sets for forced runs.
    if (outcome.forced)
        QApplication::restoreOverrideCursor();
    refreshUpdateStatus();
    // A hidden window is not used as a parent, so the dialogs show as top-level windows.
    QWidget* parent = window_.isVisible() ? &window_ : nullptr;
    // A newer version always opens its window; the failure and no-update messages come only for a
    // forced run, so a background check stays silent.
    if (outcome.kind == UpdateOutcome::Newer) {
        auto* window = new LastVersionWindow(outcome.latest, app_version(), outcome.download, parent);
        window->show();
    } else if (outcome.forced && outcome.kind == UpdateOutcome::Failed) {
        MessageBox::information(parent, lang(QStringLiteral("msg_err_verificare_fortata")));
    } else if (outcome.forced) {
        MessageBox::information(parent, lang(QStringLiteral("msg_noup_verificare_fortata")));
    }
    // Emitted after the side panel is refreshed and any window has opened.
    emit updateCheckDone(outcome);
}

void OnlineServices::refreshUpdateStatus()
{
    // The TXUP text is derived from the check setting and the last available version kept in the
    // settings.
    window_.sidePanel()->setItemText(
        QStringLiteral("TXUP"),
        update_status_text(settings().verifica_vers_noua, settings().ultima_versiune_disp));
}

// --- help and the small windows -----------------------------------------------------------------

void OnlineServices::openManual()
{
    const QUrl page = help_page();
    // An empty page means no manual; the user is told instead of an empty link being opened.
    if (page.isEmpty()) {
        MessageBox::information(window_.isVisible() ? &window_ : nullptr,
                                lang(QStringLiteral("msg_help_lipsa")));
        return;
    }
    open_link(page);
}

void OnlineServices::offerTutorial()
{
    // The get-started page opens only when the question returns true.
    if (MessageBox::question(window_.isVisible() ? &window_ : nullptr,
                             lang(QStringLiteral("msg_video_tutor")), QStringLiteral("48_video.ico")))
        open_link(site_page(QStringLiteral("get_started.php")));
}

TipWindow* OnlineServices::showTips()
{
    // Set before the window is built, so the tray request and the answer path see that the tips
    // have already come this run.
    tipsShownThisRun_ = true;
    return show_one(tips_, [this] {
        TipWindow::Actions actions;
        actions.help = [this] { openManual(); };
        actions.site = [] { open_link(site_page(QString())); };
        actions.tutorial = [this] { offerTutorial(); };
        // Evaluated each time it is called, so the tray state counts as it is when the tip window
        // asks.
        actions.trayAvailable = [this] { return window_.trayIcon() && window_.trayIcon()->isAvailable(); };
        return new TipWindow(actions, window_.isVisible() ? &window_ : nullptr);
    });
}

AboutWindow* OnlineServices::showAbout()
{
    // The main window hides while about is open; the finished connection below brings it back.
    window_.hide();
    return show_one(about_, [this] {
        // Top-level, without a parent, because the main window is hidden while it shows.
        auto* about = new AboutWindow(nullptr);
        // Closing the about window brings the main window back.
        connect(about, &QDialog::finished, this, [this] { window_.showMainWindow(); });
        return about;
    });
}

HelpCentreWindow* OnlineServices::showHelpCentre()
{
    return show_one(helpCentre_, [this] {
        return new HelpCentreWindow(
            [this](HelpCentreWindow::Option option) {
                switch (option) {
                case HelpCentreWindow::Manual:
                    openManual();
                    break;
                case HelpCentreWindow::Tip:
                    showTips();
                    break;
                case HelpCentreWindow::Tutorial:
                    offerTutorial();
                    break;
                case HelpCentreWindow::Question:
                    open_link(site_page(QStringLiteral("feedback")));
                    break;
                case HelpCentreWindow::Suggest:
                    // A fresh UUID without braces is the sessid value for each suggestion.
                    open_link(site_page(QStringLiteral("fb.php?sessid=") +
                                        QUuid::createUuid().toString(QUuid::WithoutBraces)));
                    break;
                case HelpCentreWindow::Bug:
                    // Goes through the window's command dispatch, so it runs the same BugReport
                    // entry as the menu.
                    window_.execute(cmd::BugReport);
                    break;
                case HelpCentreWindow::Tell:
                    open_link(site_page(QStringLiteral("friend.php")));
                    break;
                }
            },
            window_.isVisible() ? &window_ : nullptr);
    });
}

void OnlineServices::showFeedback()
{
    // Remembered before hiding, so a window that was already hidden, as one kept in the tray,
    // stays hidden afterwards.
    const bool wasVisible = window_.isVisible();
    window_.hide();
    // A stack dialog with no parent: exec blocks here until it is answered, and the dialog is
    // destroyed at the end of this method.
    FeedbackWindow feedback([] {
        open_link(
            site_page(QStringLiteral("fb.php?sessid=") + QUuid::createUuid().toString(QUuid::WithoutBraces)));
    });
    feedback.exec();
    if (wasVisible)
        window_.showMainWindow();
}

} // namespace pinvara
