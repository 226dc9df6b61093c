/*
 * Wraps a QSystemTrayIcon with its context menu, two pictures for blinking and the current blink
 * decision. The scheduler calls toggle, renew and showNormalPicture, and listens to
 * blinkIntervalChanged. The menu is built once in the constructor; the icon itself is created in
 * load(), or later in renew() when the desktop tray appears late. Menu actions carry their ids and
 * emit commandTriggered. Clicking the icon opens the main window, or the password window when a
 * password is set and the window is hidden.
 */
#include "tray_icon.h"

#include "core/language.h"
#include "core/log.h"
#include "core/settings.h"
#include "notify/icon_source.h"
#include "notify/tray_host.h"
#include "store/connection.h"

#include <QApplication>
#include <QMenu>

namespace pinvara {

TrayIcon::TrayIcon(const IconSource& icons, TrayHost& host, QObject* parent,
                   std::function<bool()> trayAvailable)
    : QObject(parent), icons_(icons), host_(host), trayAvailable_(std::move(trayAvailable))
{
    if (!trayAvailable_)
        trayAvailable_ = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    normal_ = icons_.icon(kNormalPicture);
    alternate_ = icons_.icon(kAlternatePicture);
    buildMenu();
}

TrayIcon::~TrayIcon()
{
    // The tray goes first because it still holds the unparented menu as its context menu.
    delete tray_;
    delete menu_;
}

void TrayIcon::buildMenu()
{
    menu_ = new QMenu;
    menu_->setObjectName("Popup");
    auto add = [this](int id, const QString& key, const QString& icon) {
        QAction* action = menu_->addAction(lang(key));
        action->setData(id);
        if (!icon.isEmpty())
            action->setIcon(icons_.icon(icon));
        connect(action, &QAction::triggered, this, [this, id] { emit commandTriggered(id); });
        return action;
    };
    QAction* show = add(kTrayShowProgram, "afis_program", "show_program.ico");
    QFont bold = show->font();
    bold.setBold(true);
    show->setFont(bold);
    menu_->setDefaultAction(show);
    add(kTrayNewNote, "mn_adauga_nota", "note32.ico");
    add(kTrayQuiet, "taci_din_gura", QString())->setCheckable(true);
    add(kTrayCurrentEvents, "arata_evenimente_curente", QString());
    add(kTraySyncNow, "sync_now", "glob.ico");
    menu_->addSeparator();
    add(kTrayExit, "inchide_prg", "close.ico");
    connect(menu_, &QMenu::aboutToShow, this, &TrayIcon::updateMenuState);
}

void TrayIcon::updateMenuState()
{
    for (QAction* action : menu_->actions()) {
        // The separator carries no data and reads as 0, so it is left alone.
        const int id = action->data().toInt();
        if (id == kTrayQuiet)
            action->setChecked(host_.quietMode());
        else if (id != 0)
            action->setEnabled(host_.commandAvailable(id));
    }
}

void TrayIcon::createTrayIcon()
{
    tray_ = new QSystemTrayIcon;
    tray_->setContextMenu(menu_);
    tray_->setIcon(normal_);
    tray_->setToolTip(title_);
    connect(tray_, &QSystemTrayIcon::activated, this, &TrayIcon::onActivated);
    // A new icon starts on the normal picture, so the blink phase restarts from 0.
    phase_ = 0;
    tray_->show();
}

void TrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        // Some trays send only this for a click; the others send it before their double click.
        lastSingleClick_.start();
        doubleClick();
        break;
    case QSystemTrayIcon::DoubleClick:
        // A double click within the double-click interval of a Trigger is ignored, so the window
        // is not opened twice.
        if (lastSingleClick_.isValid() && lastSingleClick_.elapsed() <= QApplication::doubleClickInterval())
            break;
        doubleClick();
        break;
    case QSystemTrayIcon::Context:
        updateMenuState();
        break;
    default:
        break;
    }
}

void TrayIcon::load(const QString& applicationTitle)
{
    title_ = applicationTitle;
    // Availability is read again on every load, but the icon is created only once.
    available_ = trayAvailable_();
    if (available_) {
        if (!tray_)
            createTrayIcon();
        return;
    }
    // A missing tray is reported only once per object.
    if (!missingReported_) {
        missingReported_ = true;
        log(log_line("Zona de notificare lipseste; fereastra principala ramane accesibila"));
        emit trayMissing();
    }
}

void TrayIcon::ref_lst(const QDate& today)
{
    QList<CurentRow> rows;
    try {
        rows = read_curent(open_database());
    } catch (const std::exception& error) {
        // A failed read is logged, and the decision is then made on an empty list.
        log(log_line(QStringLiteral("Eroare la citirea listei curente: ") + QString::fromUtf8(error.what())));
    }
    ref_lst(rows, today);
}

void TrayIcon::ref_lst(const QList<CurentRow>& rows, const QDate& today)
{
    const int before = decision_.intervalMs;
    decision_ = decide_blink(rows, today);
    if (tray_)
        tray_->setToolTip(title_);
    // A stopped blink shows the normal picture rather than whichever was showing.
    if (decision_.intervalMs == 0)
        showNormalPicture();
    // The signal fires only on a change, so an unchanged decision leaves the blink timer alone.
    if (decision_.intervalMs != before)
        emit blinkIntervalChanged(decision_.intervalMs);
}

void TrayIcon::toggle()
{
    // The phase flips even without an icon; createTrayIcon later resets it to 0.
    phase_ = phase_ == 0 ? 1 : 0;
    if (!tray_)
        return;
    tray_->setToolTip(title_);
    tray_->setIcon(phase_ == 1 ? alternate_ : normal_);
}

void TrayIcon::showNormalPicture()
{
    if (phase_ == 0)
        return;
    phase_ = 0;
    if (tray_)
        tray_->setIcon(normal_);
}

void TrayIcon::renew()
{
    if (!available_) {
        // A tray may come up late after login.
        if (!trayAvailable_())
            return;
        available_ = true;
        createTrayIcon();
        log(log_line("Zona de notificare a aparut; pictograma programului este afisata"));
        emit trayAppeared();
        return;
    }
    // Renewal re-shows the icon on its normal picture and resets the phase, which is why blinkTick
    // pauses during it.
    if (!tray_ || !periodicRenewal_)
        return;
    tray_->hide();
    tray_->setToolTip(title_);
    tray_->setIcon(normal_);
    phase_ = 0;
    tray_->show();
}

void TrayIcon::doubleClick()
{
    // Read before showMainWindow, so the click is saved only when a hidden window was opened.
    const bool wasVisible = host_.mainWindowVisible();
    if (host_.userPasswordSet() && !wasVisible) {
        host_.showPasswordWindow();
        return;
    }
    host_.showMainWindow();
    if (!wasVisible)
        save_click();
    // The tips window is offered at most once per run.
    if (settings().afiseaza_tooltip && !tipShown_) {
        tipShown_ = true;
        host_.showTipWindow();
    }
}

} // namespace pinvara
