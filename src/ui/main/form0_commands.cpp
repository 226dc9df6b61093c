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
#include "ui/main/form0_private.h"
#include "ui/main/list_host.h"
#include "ui/main/mail_link.h"
#include "ui/main/message_box.h"
#include "ui/main/month_calendar.h"
#include "ui/main/search_area.h"
#include "ui/main/site_commands.h"
#include "ui/main/window_feature.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

namespace pinvara {

void Form0::execute(int id, const QString& parameter)
{
    // Commands whose feature this build does not have yet are disabled everywhere they appear;
    // one that still arrives (a context menu, a hand-over) is ignored rather than half done.
    if (!command_available(id))
        return;
    d->commands.execute(id, parameter);
}

const CommandRegistry& Form0::commands() const
{
    return d->commands;
}

void Form0::registerCommands()
{
    registerWindowCommands();
    register_site_commands(d->commands);
    d->search->registerCommands(d->commands);
    d->calendar->registerCommands(d->commands);
    // Deletions, clipboard copies, task status changes and going to an item act on the lists.
    d->list->registerCommands(d->commands);
    // The features built above the window (editors, exchange formats, online services).
    for (const WindowFeature& feature : window_features())
        feature.install(*this, d->commands);
}

void Form0::registerWindowCommands()
{
    CommandRegistry& commands = d->commands;
    commands.add(cmd::HideWindow, [this] { hideMainWindow(); });
    commands.add(cmd::ShowProgram, [this] { showFromTray(); });
    commands.add(cmd::MailToContact, [this] { mailToContact(); });
    commands.add(cmd::MailProfile, [this] { mailProfile(); });
    commands.add(cmd::Mute, [this] { toggleMute(); });
    commands.add(cmd::ShowCurrentPopup, [this] { d->notices->showCurrentEvents(); });
    commands.add(cmd::Exit, [this] { exitProgram(); });
    commands.add(cmd::OnTop, [this] { toggleOnTop(); });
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

// The selected contact of the contact or anniversary list; 0 when the list shows none.
qint64 selected_contact(const ListHost* list)
{
    if (list->currentTab() != kTabContacts && list->currentTab() != kTabAnniversaries)
        return 0;
    return list->selectedId();
}

} // namespace

void Form0::mailToContact()
{
    const qint64 id = selected_contact(d->list);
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
    const qint64 id = selected_contact(d->list);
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
