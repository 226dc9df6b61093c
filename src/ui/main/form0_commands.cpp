// The command dispatcher of the main window and the side panel's item handler.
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

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

namespace pinvara {

void Form0::execute(int id, const QString& parameter)
{
    // Commands whose feature this build does not have yet are disabled everywhere they appear;
    // one that still arrives (a context menu, a hand-over) is ignored rather than half done.
    if (!command_available(id))
        return;
    if (id == cmd::SearchNext || id == cmd::SearchPrevious) {
        const QString text = d->searchBox->text().trimmed();
        if (text.isEmpty())
            return;
        d->searchResult->setText(d->list->search(text, id == cmd::SearchNext ? 1 : -1).text());
        return;
    }
    switch (id) {
    case cmd::HideWindow:
        hideMainWindow();
        break;
    case cmd::ShowProgram:
        showFromTray();
        break;
    case cmd::MailToContact:
        mailToContact();
        break;
    case cmd::MailProfile:
        mailProfile();
        break;
    case cmd::Mute:
        toggleMute();
        break;
    case cmd::ShowCurrentPopup:
        d->notices->showCurrentEvents();
        break;
    case cmd::Exit:
        exitProgram();
        break;
    case cmd::DownloadPvh:
        openPage(QStringLiteral("pvh/"));
        break;
    case cmd::GoToItem:
        focus_obiect(parameter);
        break;
    case cmd::CurrentMonth:
        d->calendar->showCurrentMonth();
        break;
    case cmd::SetMonth: {
        bool ok = false;
        const int month = parameter.toInt(&ok);
        if (ok && month >= 1 && month <= 12)
            d->calendar->showMonth(month, d->calendar->displayedYear());
        break;
    }
    case cmd::SetYear: {
        bool ok = false;
        const int year = parameter.toInt(&ok);
        if (ok && year >= 1753 && year <= 9999)
            d->calendar->showMonth(d->calendar->displayedMonth(), year);
        break;
    }
    case cmd::WebPage:
        openPage(QString());
        break;
    case cmd::OnTop:
        toggleOnTop();
        break;
    case cmd::VideoTutorial:
        openPage(QStringLiteral("get_started.php"));
        break;
    default:
        // Deletions, clipboard copies and task status changes act on the list host's selection.
        if (ListHost::handlesCommand(id))
            d->list->executeCommand(id, parameter);
        break;
    }
}

void Form0::executePanelItem(const QString& key)
{
    static const QHash<QString, int> tabs{{QStringLiteral("TCONT"), 1}, {QStringLiteral("TANIV"), 2},
                                          {QStringLiteral("TSARB"), 3}, {QStringLiteral("TEV"), 4},
                                          {QStringLiteral("TTSK"), 5},  {QStringLiteral("TNOT"), 6}};
    static const QHash<QString, int> editors{{QStringLiteral("ACON"), cmd::NewContact},
                                             {QStringLiteral("AEVE"), cmd::NewEvent},
                                             {QStringLiteral("AHOL"), cmd::NewHoliday},
                                             {QStringLiteral("ATSK"), cmd::NewTask},
                                             {QStringLiteral("ANOT"), cmd::NewNote}};
    if (tabs.contains(key)) {
        selectTab(tabs.value(key));
    } else if (editors.contains(key)) {
        execute(editors.value(key));
    } else if (key == QLatin1String("HOME")) {
        openPage(QString());
    }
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

void Form0::openPage(const QString& page)
{
    open_link(site_page(page));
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
