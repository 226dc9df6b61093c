// The command dispatcher of the main window, the window's own commands and the side panel's item
// handler.
#include "ui/main/form0.h"

#include "core/clock.h"
#include "core/language.h"
#include "core/log.h"
#include "engine/dates.h"
#include "notify/notices.h"
#include "notify/scheduler.h"
#include "records/contact.h"
#include "store/connection.h"
#include "ui/main/command_table.h"
#include "ui/main/contact_details_panel.h"
#include "ui/main/form0_private.h"
#include "ui/main/list_content.h"
#include "ui/main/list_host.h"
#include "ui/main/mail_link.h"
#include "ui/main/message_box.h"
#include "ui/main/month_calendar.h"
#include "ui/main/one_window.h"
#include "ui/main/search_area.h"
#include "ui/main/site_commands.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>

namespace pinvara {

void Form0::execute(int id, const QString& parameter)
{
    // A command no feature of this build carries out (a context menu, a hand-over) does nothing.
    d->commands.execute(id, parameter);
}

const CommandRegistry& Form0::commands() const
{
    return d->commands;
}

void Form0::declareCommands()
{
    d->commands.add(windowCommands());
    d->commands.add(site_commands());
    d->search->registerCommands(d->commands);
    d->calendar->registerCommands(d->commands);
    // Deletions, clipboard copies, task status changes and going to an item act on the lists.
    d->list->registerCommands(d->commands);
    // The features built above the window (editors, exchange formats, online services).
    for (const WindowFeature& feature : window_features())
        d->commands.add(feature(*this));
}

QList<Command> Form0::windowCommands()
{
    return {
        {.id = cmd::Mute,
         .caption = "taci_din_gura",
         .menu = {Menu::File, 100},
         .checkable = true,
         .run = [this] { toggleMute(); }},
        {.id = cmd::OnTop,
         .caption = "on_top",
         .icon = "pin.ico",
         .menu = {Menu::File, 110},
         .keys = QKeySequence(Qt::Key_F11),
         .checkable = true,
         .run = [this] { toggleOnTop(); }},
        {.id = cmd::HideWindow,
         .caption = "mn_ascu",
         .menu = {Menu::File, 120},
         .keys = QKeySequence(Qt::ALT | Qt::Key_F4),
         .run = [this] { hideMainWindow(); }},
        {.id = cmd::Exit,
         .caption = "mn_iesire",
         .icon = "close.ico",
         .menu = {Menu::File, 300},
         .keys = QKeySequence(Qt::CTRL | Qt::Key_X),
         .run = [this] { exitProgram(); }},
        {.id = cmd::ShowProgram,
         .caption = "afis_program",
         .icon = "show_program.ico",
         .run = [this] { showFromTray(); }},
        {.id = cmd::ShowCurrentPopup,
         .caption = "arata_evenimente_curente",
         .run = [this] { d->notices->showCurrentEvents(); }},
        {.id = cmd::MailToContact,
         .icon = "plic.ico",
         .keys = QKeySequence(Qt::CTRL | Qt::Key_M),
         .run = [this] { mailToContact(); }},
        {.id = cmd::MailProfile, .icon = "send_profile_mail.ico", .run = [this] { mailProfile(); }},
    };
}

void Form0::executePanelItem(const QString& key)
{
    static const QHash<QString, int> tabs{{QStringLiteral("TCONT"), 1}, {QStringLiteral("TANIV"), 2},
                                          {QStringLiteral("TSARB"), 3}, {QStringLiteral("TEV"), 4},
                                          {QStringLiteral("TTSK"), 5},  {QStringLiteral("TNOT"), 6}};
    static const QHash<QString, int> commands{
        {QStringLiteral("ACON"), cmd::NewContact}, {QStringLiteral("AEVE"), cmd::NewEvent},
        {QStringLiteral("AHOL"), cmd::NewHoliday}, {QStringLiteral("ATSK"), cmd::NewTask},
        {QStringLiteral("ANOT"), cmd::NewNote},    {QStringLiteral("HOME"), cmd::WebPage}};
    if (tabs.contains(key))
        selectTab(tabs.value(key));
    else if (commands.contains(key))
        execute(commands.value(key));
}

void Form0::toggleMute()
{
    muted_ = !muted_;
    d->actions[cmd::Mute]->setChecked(muted_);
    d->scheduler->setQuiet(muted_);
    emit mutedChanged(muted_);
}

void Form0::toggleOnTop()
{
    onTop_ = !onTop_;
    d->actions[cmd::OnTop]->setChecked(onTop_);
    // Changing the flag re-creates the native window: keep its place and size, and its visibility.
    const QRect kept = geometry();
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop_);
    setGeometry(kept);
    if (wasVisible)
        show();
}

namespace {

// The lists that show records of one kind by the records' own ids.
QList<int> lists_of(DataKind kind)
{
    switch (kind) {
    case DataKind::Contacts:
        return {kTabContacts, kTabAnniversaries};
    case DataKind::Holidays:
        return {kTabHolidays};
    case DataKind::Events:
        return {kTabEvents};
    case DataKind::Tasks:
        return {kTabTasks};
    case DataKind::Notes:
        return {kTabNotes};
    default:
        return {};
    }
}

} // namespace

qint64 Form0::commandRecord(DataKind kind, const QString& parameter) const
{
    bool ok = false;
    const qint64 id = parameter.toLongLong(&ok);
    if (ok && id > 0)
        return id;
    return lists_of(kind).contains(d->list->currentTab()) ? d->list->selectedId() : 0;
}

void Form0::announceChange(DataKind kind, qint64 selectId)
{
    // The soon list shows the events, holidays and tasks that come due by their own ids too.
    const bool inSoonList = kind == DataKind::Events || kind == DataKind::Holidays || kind == DataKind::Tasks;
    const int shown = d->list->currentTab();
    if (lists_of(kind).contains(shown) || (inSoonList && shown == kTabSoon))
        d->list->selectAfterChange(selectId);
    announce_data_change(kind);
}

const ListContent* Form0::shownList(int tab) const
{
    const ListContent& shown = d->list->content();
    return d->list->currentTab() == tab && shown.tab == tab ? &shown : nullptr;
}

ContactDetailsPanel& Form0::contactDetails()
{
    return *d->list->contactDetails();
}

void Form0::whenLoaded(std::function<void()> run)
{
    connect(this, &Form0::loaded, this, [run = std::move(run)](const SessionStart&) { run(); });
}

void Form0::showOver(QDialog* window)
{
    // Deleted when it closes, so every opening starts afresh.
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &QDialog::finished, this, &Form0::showMainWindow);
    hide();
    bring_forward(window);
}

void Form0::mailToContact()
{
    const qint64 id = commandRecord(DataKind::Contacts, QString());
    if (id == 0)
        return;
    QString address;
    try {
        address = read_contact(open_database(), id).mail.trimmed();
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la citirea adresei de mail: ") +
                     QString::fromUtf8(error.what())));
        return;
    }
    if (address.isEmpty() || address == QLatin1String("-"))
        return;
    const QUrl link = mail_link(address);
    if (!link.isValid()) {
        // A stored address that would add headers or break the link is not handed to the mailer.
        MessageBox::information(this, lang(QStringLiteral("err_adresa_mail_invalida")));
        return;
    }
    open_link(link);
}

void Form0::mailProfile()
{
    const qint64 id = commandRecord(DataKind::Contacts, QString());
    if (id == 0)
        return;
    QString name;
    try {
        name = contact_name(open_database(), id);
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la citirea contactului: ") + QString::fromUtf8(error.what())));
        return;
    }
    const QString profile = d->list->toate_datele_user();
    QGuiApplication::clipboard()->setText(profile);
    // The profile travels in the link's body instead of keystrokes sent to the mail program's
    // window; the clipboard copy stays for mail programs that ignore the body.
    open_link(mail_link(QString(), text_cu_numar(QStringLiteral("profilul_lui_x"), name), profile));
}

void Form0::focus_obiect(const QString& reference)
{
    if (reference.size() < 2)
        return;
    d->list->focus_obiect(reference);
}

} // namespace pinvara
