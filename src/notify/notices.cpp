/*
 * Builds every notice the program raises and decides where each one goes: to the desktop's
 * notification service or to the program's own NoticeWindow. Each show method first offers its
 * notice to holdOrSend, which holds it while the desktop is inhibited or still being asked, sends
 * it, or declines. A declined notice waits behind a window notice that stays until closed;
 * otherwise it is laid out as pixel items on the window. Held notices, one per kind, move to a
 * released queue that the window drains one at a time as each notice closes. Sent notification ids
 * are kept with their kind and reminder rows, so desktop answers and window clicks end in the same
 * signals.
 */
#include "notices.h"

#include "core/clock.h"
#include "core/language.h"
#include "core/log.h"
#include "core/settings.h"
#include "engine/dates.h"
#include "engine/upcoming.h"
#include "notify/current_events.h"
#include "notify/desktop_notifications.h"
#include "notify/icon_source.h"
#include "notify/notice_style.h"
#include "notify/notice_window.h"
#include "store/connection.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>

#include <utility>

namespace pinvara {

namespace {

// Pixel layout of the list notices: a header band from y 25 to 45, then 15-pixel lines from y 47,
// each with a 16-pixel icon at x 30 and its text at x 50.
constexpr int kCurrentEventsWidth = 300;
constexpr int kHeaderTop = 25;
constexpr int kHeaderBottom = 45;
constexpr int kFirstLineTop = 47;
constexpr int kLineHeight = 15;
constexpr int kLineIconX = 30;
constexpr int kLineTextX = 50;
constexpr int kAnswerLineHeight = 18;
// The full-hour notice has a fixed size, since its one line of text never grows.
constexpr int kFixedHourWidth = 200;
constexpr int kFixedHourHeight = 70;
// Text notices: the program icon at the left, the text beside it.
constexpr int kTextLeft = 50;
constexpr int kTextTop = 27;
constexpr int kMinimumTextNoticeHeight = 90;

// The background picture is looked up by this file name and drawn at its own size.
const QString kBackground = QStringLiteral("x.pvb");

// A desktop notification is a small bubble: a few lines, then "and N more".
constexpr int kDesktopLines = 8;
constexpr int kDesktopIconSize = 48;
// Sent notifications remembered for their answers; the service forgets old ones too.
constexpr int kMaxSent = 64;
// The answer of the screen-too-small notification that switches it off for good.
const QString kNeverAgainKey = QStringLiteral("never-again");

// Lines the screen can hold under the header, so a long list never runs off the screen.
int linesThatFit()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return kMaxNoticeLines;
    // One line is kept for the "and N more" line, and room for the answers.
    const int fit = (screen->availableGeometry().height() - 60 - kAnswerLineHeight) / kLineHeight - 1;
    return qBound(1, fit, kMaxNoticeLines);
}

// The header and lines of a list notice; the line without an icon ("and N more") gets moreId
// (0: not clickable).
void addListItems(NoticeWindow& window, const IconSource& icons, const CurrentEventsContent& content,
                  int moreId)
{
    NoticeItem header;
    header.rect = QRect(QPoint(15, kHeaderTop), QPoint(kCurrentEventsWidth - 10, kHeaderBottom));
    header.text = content.header;
    header.bold = true;
    window.addItem(header);

    for (int i = 0; i < content.lines.size(); ++i) {
        // Line i's top is 47 + 15i. The third line (i = 2) spans y 77 to 91, with its icon at (30,
        // 77).
        const int top = kFirstLineTop + i * kLineHeight;
        NoticeItem line;
        line.rect = QRect(QPoint(kLineTextX, top), QPoint(kCurrentEventsWidth - 6, top + kLineHeight - 1));
        line.text = content.lines[i].text;
        if (!content.lines[i].icon.isEmpty()) {
            line.icon = icons.pixmap(content.lines[i].icon, 16);
            line.iconRect = QRect(kLineIconX, top, 16, 16);
        } else if (moreId != 0) {
            line.hyperlink = true;
            line.id = moreId;
        }
        window.addItem(line);
    }
}

} // namespace

Notices::Notices(Clock& clock, const IconSource& icons, QObject* parent)
    : QObject(parent), clock_(clock), icons_(icons), window_(new NoticeWindow)
{
    connect(window_, &NoticeWindow::itemClicked, this, &Notices::handleClick);
    connect(window_, &NoticeWindow::closed, this, &Notices::showWaitingNotice);
    connect(window_, &NoticeWindow::closed, this, &Notices::showNextReleased);
}

Notices::~Notices()
{
    delete window_;
}

void Notices::setDesktopNotifications(DesktopNotifications* desktop)
{
    // Disconnecting the old service first keeps its signals, and the lambdas below, from reaching
    // this object from a service no longer in use or twice from the same one.
    if (desktop_)
        disconnect(desktop_, nullptr, this, nullptr);
    desktop_ = desktop;
    if (!desktop_)
        return;
    connect(desktop_, &DesktopNotifications::availabilityChanged, this, &Notices::releaseHeld);
    connect(desktop_, &DesktopNotifications::inhibitedChanged, this, &Notices::releaseHeld);
    connect(desktop_, &DesktopNotifications::actionInvoked, this, &Notices::handleDesktopAction);
    connect(desktop_, &DesktopNotifications::activationToken, this,
            [this](unsigned int id, const QString& token) {
                // Only a token for one of this program's notifications is kept; the next Open
                // answer spends it.
                if (sent_.contains(id))
                    activationToken_ = token;
            });
    connect(desktop_, &DesktopNotifications::notificationClosed, this, [this](unsigned int id, unsigned int) {
        // Once the list notification is gone, the next list is sent as a new notification instead
        // of replacing an id the service no longer has.
        sent_.remove(id);
        if (id == currentEventsId_)
            currentEventsId_ = 0;
    });
}

bool Notices::goesToDesktop() const
{
    if (!desktop_)
        return false;
    // Without a service object the window is always used. serviceMissing is true only for Absent,
    // so a service still being asked counts as present here.
    return notices_go_to_desktop(
        notice_style_from_setting(settings().notice_style),
        desktop_->availability() == DesktopNotifications::Availability::Absent,
        wayland_session(QGuiApplication::platformName(), qEnvironmentVariable("XDG_SESSION_TYPE")));
}

bool Notices::holdOrSend(Kind kind, const std::function<void()>& show,
                         const std::function<DesktopNotice()>& desktopNotice, QList<ReminderRef> items)
{
    // true means the notice is dealt with (held or sent); false means the caller shows it on the
    // window. windowOnly_ is set only during a failed send's fallback, so the show method called
    // again takes the window path instead of sending again.
    if (windowOnly_ || !desktop_)
        return false;
    if (holding()) {
        hold(kind, show);
        return true;
    }
    if (!goesToDesktop())
        return false;

    DesktopNotice notice = desktopNotice();
    notice.iconName = DesktopNotifications::kDesktopEntry;
    // A new list replaces the list notification already open by passing its id; currentEventsId_
    // is 0 when none is open.
    if (kind == Kind::CurrentEvents)
        notice.replacesId = currentEventsId_;
    // The answer may come after these notices are gone.
    desktop_->notify(notice, [this, self = QPointer<Notices>(this), kind, show,
                              items = std::move(items)](unsigned int id) {
        // self is a QPointer and turns null once this object is destroyed, so a late answer
        // touches nothing. Everything else the callback uses is captured by value for the same
        // reason.
        if (!self)
            return;
        if (id == 0) {
            // The service failed or did not answer in time: the window shows the notice.
            const QScopedValueRollback windowOnly(windowOnly_, true);
            show();
            return;
        }
        sent_.insert(id, Sent{kind, items});
        if (kind == Kind::CurrentEvents)
            currentEventsId_ = id;
        // The list is kept to 64 entries; entries at the start of sent_ go until no more than 64
        // remain.
        while (sent_.size() > kMaxSent)
            sent_.erase(sent_.begin());
    });
    return true;
}

bool Notices::holding() const
{
    // Holding lasts while the desktop inhibits notifications or its availability is still being
    // asked. It never applies without a service or during a fallback.
    return !windowOnly_ && desktop_ &&
           (desktop_->inhibited() || desktop_->availability() == DesktopNotifications::Availability::Asking);
}

void Notices::hold(Kind kind, const std::function<void()>& show)
{
    // The full hour is past by the time the desktop lets notices through again.
    if (kind == Kind::FixedHour && desktop_->inhibited())
        return;
    // One of each kind waits: the latest, in the place of the first.
    for (auto& [heldKind, heldShow] : held_) {
        // Two Message notices held in turn leave one entry: the second one's show, in the first
        // one's place in held_.
        if (heldKind == kind) {
            heldShow = show;
            return;
        }
    }
    held_.append({kind, show});
}

DesktopNotice Notices::listNotification(const CurrentEventsContent& content) const
{
    DesktopNotice notice;
    notice.summary = content.header;
    QStringList lines;
    for (const NoticeLine& line : content.lines)
        lines.append(line.text);
    notice.body = lines.join(QLatin1Char('\n'));
    // The bubble's image is the first line's icon at 48 pixels, when that line has one.
    if (!content.lines.isEmpty() && !content.lines[0].icon.isEmpty())
        notice.image = icons_.pixmap(content.lines[0].icon, kDesktopIconSize).toImage();
    notice.actions.append({reminder_action_key(ReminderAction::Open), lang("notice_action_open")});
    return notice;
}

DesktopNotice Notices::textNotification(const QString& text) const
{
    DesktopNotice notice;
    notice.summary = QStringLiteral("Pinvara");
    notice.body = text;
    notice.actions.append({reminder_action_key(ReminderAction::Open), lang("notice_action_open")});
    return notice;
}

void Notices::releaseHeld()
{
    // Both the availability and the inhibition signals land here, and notices go out only once
    // neither still holds them.
    if (!desktop_ || desktop_->inhibited() ||
        desktop_->availability() == DesktopNotifications::Availability::Asking)
        return;
    // held_ is emptied before any show runs, so a show that is held again goes into a fresh list,
    // not the one being walked.
    for (auto& [kind, show] : std::exchange(held_, {}))
        released_.append(std::move(show));
    showNextReleased();
}

void Notices::showNextReleased()
{
    // On the window the notices come one after the other; the desktop takes them all at once.
    while (!released_.isEmpty() && !window_->isVisible()) {
        // Each show is taken off the queue before it runs. A notice sent to the desktop leaves the
        // window hidden, so the loop goes on; a window notice stops the loop until its closed
        // signal calls back here.
        const std::function<void()> show = released_.takeFirst();
        show();
    }
}

void Notices::handleDesktopAction(unsigned int id, const QString& key)
{
    const auto found = sent_.constFind(id);
    if (found == sent_.constEnd())
        return; // another program's notification
    const Sent sent = *found;
    // The never-again answer counts only on the low-resolution notification, where it does what
    // the window's link does: the warning setting is switched off and saved.
    if (key == kNeverAgainKey && sent.kind == Kind::LowResolution) {
        settings().afiseaza_warning_rezolutie = false;
        save_settings_record();
        log(log_line("Dezactivat warning rezolutie"));
        return;
    }
    const std::optional<ReminderAction> action = reminder_action_from_key(key);
    if (!action)
        return;
    // Every recognised answer, Open included, reaches the reminder handler when one is set and the
    // notification carried rows.
    if (reminderActions_ && !sent.items.isEmpty())
        reminderActions_->apply(*action, sent.items);
    if (*action == ReminderAction::Open) {
        // The desktop lets the window that the click raises take the focus with this token.
        if (!activationToken_.isEmpty())
            qputenv("XDG_ACTIVATION_TOKEN", std::exchange(activationToken_, {}).toUtf8());
        // An Away list opens the upcoming list; every other kind opens the program.
        if (sent.kind == Kind::Away)
            emit showUpcomingRequested();
        else
            emit showProgramRequested();
    }
}

bool Notices::waitForStayingNotice(std::function<void()> show)
{
    // A notice waits only behind a visible notice without a display time; a timed one is simply
    // replaced.
    if (!window_->isVisible() || !window_->staysUntilClosed())
        return false;
    // Only the last one waits: showing a notice replaces the one before anyway.
    waiting_ = std::move(show);
    return true;
}

void Notices::showWaitingNotice()
{
    if (!waiting_)
        return;
    // waiting_ is cleared before show runs, so a show that has to wait again can store itself
    // anew.
    const std::function<void()> show = std::exchange(waiting_, {});
    show();
}

void Notices::addCloseItem(int width)
{
    NoticeItem close;
    // For a 300-wide notice the cross covers x 282 to 295 and y 10 to 23.
    close.rect = QRect(QPoint(width - 18, 10), QPoint(width - 5, 23));
    close.closeGlyph = true;
    close.id = kNoticeCloseItem;
    window_->addItem(close);
}

void Notices::showCurrentEvents()
{
    // Read when it shows: the list may change while the desktop holds notices back.
    if (holding()) {
        hold(Kind::CurrentEvents, [this] { showCurrentEvents(); });
        return;
    }
    // When the rows cannot be read, nothing is shown.
    if (const std::optional<QList<CurentRow>> rows = read_current_rows())
        showCurrentEvents(*rows);
}

void Notices::showCurrentEvents(const QList<CurentRow>& rows)
{
    QList<ReminderRef> items;
    for (const CurentRow& row : rows)
        items.append(ReminderRef{row.tip, row.id, row.data});
    // rows is captured by reference because holdOrSend calls this before it returns, while rows is
    // still alive.
    const auto desktopNotice = [this, &rows] {
        DesktopNotice notice = listNotification(current_events_content(rows, clock_.today(), kDesktopLines));
        // Answers nobody would carry out are not offered.
        if (reminderActions_) {
            for (const auto& [action, label] :
                 {std::pair{ReminderAction::SnoozeTenMinutes, "notice_action_snooze_10"},
                  std::pair{ReminderAction::SnoozeHour, "notice_action_snooze_60"},
                  std::pair{ReminderAction::SnoozeUntilMorning, "notice_action_snooze_morning"},
                  std::pair{ReminderAction::Done, "notice_action_done"}})
                notice.actions.append({reminder_action_key(action), lang(QString::fromLatin1(label))});
        }
        notice.expireMs = settings().popup_evenimente_timp * 1000;
        return notice;
    };
    if (holdOrSend(
            Kind::CurrentEvents, [this, rows] { showCurrentEvents(rows); }, desktopNotice, items))
        return;
    if (waitForStayingNotice([this, rows] { showCurrentEvents(rows); }))
        return;
    // The window list takes as many lines as the screen holds, while the desktop bubble gets 8.
    const CurrentEventsContent content = current_events_content(rows, clock_.today(), linesThatFit());
    window_->clearItems();
    window_->setTiming(1000, settings().popup_evenimente_timp * 1000);

    addListItems(*window_, icons_, content, 0);
    addCloseItem(kCurrentEventsWidth);
    // The rows are kept for handleClick, since a window answer applies to the rows of the list on
    // screen.
    answeredItems_.clear();
    for (const CurentRow& row : rows)
        answeredItems_.append(ReminderRef{row.tip, row.id, row.data});
    // With 3 lines the height is 60 + 45 = 105. The answers' row then starts at 92, just below the
    // last line, which ends at 91, and the window grows to 123.
    int height = 60 + kLineHeight * int(content.lines.size());
    if (!rows.isEmpty()) {
        addAnswerItems(height - 13, kCurrentEventsWidth);
        height += kAnswerLineHeight;
    }
    window_->setBackground(icons_.pixmap(kBackground, 0));
    window_->setNoticeSize(QSize(kCurrentEventsWidth, height));
    window_->showNotice();
    currentEventsShown_ = true;
    log(log_line("Creat popup evenimente curente"));
}

void Notices::addAnswerItems(int top, int width)
{
    static constexpr std::pair<int, const char*> kAnswers[] = {
        {kNoticeSnoozeTenMinutes, "rem_amana_10_min"},
        {kNoticeSnoozeHour, "rem_amana_o_ora"},
        {kNoticeSnoozeUntilMorning, "rem_amana_dimineata"},
        {kNoticeReminderDone, "rem_gata"},
    };
    const QFontMetrics metrics(window_->font());
    int left = 15;
    for (const auto& [id, key] : kAnswers) {
        NoticeItem answer;
        answer.text = lang(key);
        // Each answer is as wide as its text plus 4, but never runs past width - 10. At left 15 in
        // a 300-wide notice the first may take up to 275 pixels; the next starts 10 pixels after
        // it. No room gives a zero-width rectangle.
        const int textWidth = qMin(metrics.horizontalAdvance(answer.text) + 4, width - 10 - left);
        answer.rect = QRect(left, top, qMax(0, textWidth), kLineHeight);
        answer.hyperlink = true;
        answer.id = id;
        window_->addItem(answer);
        left += textWidth + 10;
    }
}

void Notices::showAway(const QList<CurentRow>& rows)
{
    const auto desktopNotice = [this, &rows] {
        DesktopNotice notice = listNotification(away_content(rows, clock_.today(), kDesktopLines));
        // Like the window's notice, it stays until the user has seen it; a click opens the list.
        notice.expireMs = 0;
        return notice;
    };
    if (holdOrSend(
            Kind::Away, [this, rows] { showAway(rows); }, desktopNotice))
        return;
    if (waitForStayingNotice([this, rows] { showAway(rows); }))
        return;
    const CurrentEventsContent content = away_content(rows, clock_.today(), linesThatFit());
    // The away list is not the current list, so followUpcomingList leaves it alone.
    currentEventsShown_ = false;
    window_->clearItems();
    window_->setTiming(1000, NoticeWindow::kUntilClosed);

    // The "and N more" line opens the whole list.
    addListItems(*window_, icons_, content, kNoticeShowUpcoming);
    addCloseItem(kCurrentEventsWidth);
    window_->setBackground(icons_.pixmap(kBackground, 0));
    // The away list has no answer row, so its height is only the header and the lines.
    window_->setNoticeSize(QSize(kCurrentEventsWidth, 60 + kLineHeight * int(content.lines.size())));
    window_->showNotice();
    log(log_line("Creat popup cat timp ati lipsit"));
}

bool Notices::showsCurrentEvents() const
{
    return currentEventsShown_ && window_->isVisible();
}

void Notices::followUpcomingList()
{
    // A visible window list is rebuilt from the database.
    if (currentEventsShown_ && window_->isVisible())
        showCurrentEvents();
    if (currentEventsId_ == 0 || !desktop_)
        return;
    // A desktop notification whose items are all dealt with goes, and its answers with it.
    int left = -1;
    try {
        // left stays -1 when the count fails, so the notification is kept.
        left = count_curent(open_database());
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la citirea listei curente: ") + QString::fromUtf8(error.what())));
    }
    if (left == 0) {
        desktop_->close(currentEventsId_);
        sent_.remove(currentEventsId_);
        currentEventsId_ = 0;
    }
}

void Notices::showTextNotice(const QString& text, int animationMs, int displayMs, int width,
                             const QString& linkText)
{
    currentEventsShown_ = false;
    window_->clearItems();
    window_->setTiming(animationMs, displayMs);

    const int textWidth = width - kTextLeft - 12;
    const QFontMetrics metrics(window_->font());
    // The text is measured wrapped at the text width in a box too tall to cut it, plus one
    // descent.
    const int textHeight =
        metrics.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, text).height() +
        metrics.descent();
    int bottom = kTextTop + textHeight;

    NoticeItem icon;
    icon.iconRect = QRect(10, 24, 32, 32);
    icon.icon = icons_.pixmap(QStringLiteral("ico_negru_final.ico"), 32);
    window_->addItem(icon);

    NoticeItem body;
    // The body is at least two lines tall, so NoticeWindow wraps it instead of cutting it to one
    // line.
    body.rect = QRect(kTextLeft, kTextTop, textWidth, qMax(textHeight, 2 * metrics.lineSpacing()));
    body.text = text;
    window_->addItem(body);

    if (!linkText.isEmpty()) {
        NoticeItem link;
        // The link sits 8 pixels below the measured text, and the notice's bottom moves to the
        // link's bottom.
        link.rect = QRect(kTextLeft, bottom + 8, textWidth, metrics.lineSpacing() + 2);
        link.text = linkText;
        link.hyperlink = true;
        link.id = kNoticeStopResolutionWarning;
        window_->addItem(link);
        bottom = link.rect.bottom();
    }
    addCloseItem(width);
    window_->setBackground(icons_.pixmap(kBackground, 0));
    // If the measured text height is 16, bottom is 27 + 16 = 43 and 43 + 16 = 59, so the 90-pixel
    // minimum applies.
    window_->setNoticeSize(QSize(width, qMax(kMinimumTextNoticeHeight, bottom + 16)));
    window_->showNotice();
}

void Notices::showWelcome()
{
    if (holdOrSend(
            Kind::Welcome, [this] { showWelcome(); },
            [this] { return textNotification(lang("pop_bine_ati_venit")); }))
        return;
    if (waitForStayingNotice([this] { showWelcome(); }))
        return;
    // The welcome fades in over 700 ms, stays 14 seconds and is 315 pixels wide.
    showTextNotice(lang("pop_bine_ati_venit"), 700, 14000, 315);
    log(log_line("Creat popup bun venit"));
}

void Notices::showIdle()
{
    if (holdOrSend(
            Kind::Idle, [this] { showIdle(); }, [this] { return textNotification(lang("msg_idle")); }))
        return;
    if (waitForStayingNotice([this] { showIdle(); }))
        return;
    showTextNotice(lang("msg_idle"), 300, 14000, 310);
    log(log_line("Creat popup bun venit"));
}

void Notices::showLowResolution()
{
    const auto desktopNotice = [this] {
        DesktopNotice notice = textNotification(lang("pop_rez_800"));
        notice.actions.append({kNeverAgainKey, lang("lb_inchide_si_nu_mai_afisa")});
        return notice;
    };
    if (holdOrSend(
            Kind::LowResolution, [this] { showLowResolution(); }, desktopNotice))
        return;
    if (waitForStayingNotice([this] { showLowResolution(); }))
        return;
    showTextNotice(lang("pop_rez_800"), 700, 8000, 400, lang("lb_inchide_si_nu_mai_afisa"));
    log(log_line("Creat popup rezolutie prea mica"));
}

void Notices::showImportDone()
{
    if (holdOrSend(
            Kind::ImportDone, [this] { showImportDone(); },
            [this] { return textNotification(lang("pop_succes_import")); }))
        return;
    if (waitForStayingNotice([this] { showImportDone(); }))
        return;
    showTextNotice(lang("pop_succes_import"), 700, 10000, 310);
    log(log_line("Creat popup import realizat cu succes"));
}

void Notices::showMessage(const QString& text, int width, int displayMs)
{
    const auto desktopNotice = [this, text, displayMs] {
        DesktopNotice notice = textNotification(text);
        notice.expireMs = displayMs == NoticeWindow::kUntilClosed ? 0 : displayMs;
        return notice;
    };
    if (holdOrSend(
            Kind::Message, [this, text, width, displayMs] { showMessage(text, width, displayMs); },
            desktopNotice))
        return;
    if (waitForStayingNotice([this, text, width, displayMs] { showMessage(text, width, displayMs); }))
        return;
    showTextNotice(text, 700, displayMs, width);
}

void Notices::showNoTray()
{
    const auto desktopNotice = [this] {
        DesktopNotice notice = textNotification(lang("msg_no_tray"));
        notice.expireMs = 0; // stays until the user closes it, as on the window
        notice.urgency = 2;
        return notice;
    };
    if (holdOrSend(
            Kind::NoTray, [this] { showNoTray(); }, desktopNotice))
        return;
    showTextNotice(lang("msg_no_tray"), 700, NoticeWindow::kUntilClosed, 340);
    log(log_line("Creat popup zona de notificare lipsa"));
}

void Notices::showFixedHour()
{
    // Each language says the hour its own way: "3 PM" in English, "15" in Romanian.
    QString format = lang("este_x_fix_format");
    // An empty translation falls back to "h AP", the hour on a 12-hour clock with AM or PM.
    if (format.isEmpty())
        format = QStringLiteral("h AP");
    const QString hour = QLocale::c().toString(clock_.now().time(), format);
    const auto desktopNotice = [this, hour] {
        DesktopNotice notice;
        notice.summary = text_cu_numar("este_x_fix", hour) + "!";
        notice.image = icons_.pixmap(QStringLiteral("32_ceas.ico"), 32).toImage();
        notice.actions.append({reminder_action_key(ReminderAction::Open), lang("notice_action_open")});
        notice.urgency = 0;
        notice.expireMs = settings().popup_ora_fixa_timp * 1000;
        return notice;
    };
    if (holdOrSend(
            Kind::FixedHour, [this] { showFixedHour(); }, desktopNotice))
        return;
    if (waitForStayingNotice([this] { showFixedHour(); }))
        return;
    currentEventsShown_ = false;
    window_->clearItems();
    window_->setTiming(1000, settings().popup_ora_fixa_timp * 1000);

    NoticeItem clock;
    clock.iconRect = QRect(10, 20, 32, 32);
    clock.icon = icons_.pixmap(QStringLiteral("32_ceas.ico"), 32);
    window_->addItem(clock);

    NoticeItem text;
    text.rect = QRect(QPoint(50, 27), QPoint(190, 45));
    text.text = text_cu_numar("este_x_fix", hour) + "! ";
    // Clicking the hour's text opens the program.
    text.id = kNoticeShowProgram;
    window_->addItem(text);

    addCloseItem(kFixedHourWidth);
    window_->setBackground(icons_.pixmap(kBackground, 0));
    window_->setNoticeSize(QSize(kFixedHourWidth, kFixedHourHeight));
    window_->showNotice();
    log(log_line("Creat popup ora fixa"));
}

void Notices::handleClick(int id)
{
    switch (id) {
    case kNoticeCloseItem:
        // The window has closed itself (and may already show a notice that was waiting).
        break;
    case kNoticeStopResolutionWarning:
        // The window is closed first; its closed signal may already show the next notice before
        // the setting is saved.
        window_->dismiss();
        settings().afiseaza_warning_rezolutie = false;
        save_settings_record();
        log(log_line("Dezactivat warning rezolutie"));
        break;
    case kNoticeShowProgram:
        window_->dismiss();
        emit showProgramRequested();
        break;
    case kNoticeShowUpcoming:
        window_->dismiss();
        emit showUpcomingRequested();
        break;
    case kNoticeSnoozeTenMinutes:
    case kNoticeSnoozeHour:
    case kNoticeSnoozeUntilMorning:
    case kNoticeReminderDone: {
        // The four answer ids map, in order, onto the snooze and done actions.
        const ReminderAction action = id == kNoticeSnoozeTenMinutes     ? ReminderAction::SnoozeTenMinutes
                                      : id == kNoticeSnoozeHour         ? ReminderAction::SnoozeHour
                                      : id == kNoticeSnoozeUntilMorning ? ReminderAction::SnoozeUntilMorning
                                                                        : ReminderAction::Done;
        // Answered: the notice has done its work (and must not come back with the rebuilt list).
        const QList<ReminderRef> items = std::exchange(answeredItems_, {});
        // This is cleared before dismiss, whose closed signal may show a waiting or released
        // notice at once.
        currentEventsShown_ = false;
        window_->dismiss();
        emit reminderAnswered(action, items);
        break;
    }
    default:
        break;
    }
}

} // namespace pinvara
