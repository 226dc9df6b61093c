#pragma once

#include "notify/blink_state.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>

class QMenu;

namespace pinvara {

class Clock;
class IconSource;
class TrayHost;

// Commands of the tray menu, in menu order (the main window's dispatcher runs them).
enum TrayCommand {
    kTrayShowProgram = 20,   // "afis_program", bold default entry
    kTrayNewNote = 51,       // "mn_adauga_nota"
    kTrayQuiet = 33,         // "taci_din_gura", checked while quiet
    kTrayCurrentEvents = 34, // "arata_evenimente_curente"
    kTraySyncNow = 97,       // "sync_now", disabled while no sync account exists
    kTrayExit = 41           // "inchide_prg", in a group of its own
};

// The program's icon in the notification area: blinks between the black and the red picture while
// items are due, names the program in its tooltip, opens the main window on a double click and a
// short menu on a right click. Where the desktop has no tray the program says so once (trayMissing)
// and the main window stays reachable: callers ask isAvailable() before hiding into the tray.
class TrayIcon : public QObject {
    Q_OBJECT

public:
    static inline const QString kNormalPicture = QStringLiteral("ico_negru_final.ico");
    static inline const QString kAlternatePicture = QStringLiteral("ico_rosu_final.ico");

    // trayAvailable tells whether the desktop has a tray; by default QSystemTrayIcon's answer.
    TrayIcon(const IconSource& icons, TrayHost& host, QObject* parent = nullptr,
             std::function<bool()> trayAvailable = {});
    ~TrayIcon() override;

    // Registers the icon (the host form's load step). Emits trayMissing once when there is no tray.
    void load(const QString& applicationTitle);
    bool isAvailable() const { return available_; }

    // Scans the upcoming list and sets the blink (called whenever the list has been rebuilt).
    // The first form reads the user's database.
    void ref_lst(const QDate& today);
    void ref_lst(const QList<CurentRow>& rows, const QDate& today);
    const BlinkDecision& blink() const { return decision_; }
    int itemCount() const { return decision_.itemCount; }

    // One blink: tooltip to the application title and the other picture.
    void toggle();
    int blinkPhase() const { return phase_; }

    // The normal picture, whatever the blink was showing (the blink has stopped).
    void showNormalPicture();

    // Takes up a tray that appeared since start; where periodic renewal is on, also removes and
    // re-creates the icon with the normal picture, so that an icon lost by a restarted shell comes
    // back.
    void renew();
    // Whether renew() re-registers the icon (on by default). Desktops whose tray keeps its icons
    // across restarts of the shell switch it off: there renewing only makes the icon flicker.
    void setPeriodicRenewal(bool on) { periodicRenewal_ = on; }
    bool renewsPeriodically() const { return periodicRenewal_; }

    // The double click's work. Trays that report a single click (and none for the double click)
    // open the window on the single click; the double click that follows a single click on the
    // other trays does not open it twice.
    void doubleClick();
    // The right-click menu (shown by the tray itself; exposed for tests).
    QMenu* menu() const { return menu_; }
    QSystemTrayIcon* systemTrayIcon() const { return tray_; }

signals:
    // A menu command was chosen: 20, 51, 33, 34, 97 or 41.
    void commandTriggered(int id);
    // The blink interval changed (milliseconds, 0 stops the blink).
    void blinkIntervalChanged(int milliseconds);
    // The desktop has no tray; emitted once per run.
    void trayMissing();
    // A tray appeared after start (the main window may hide into it again).
    void trayAppeared();

private:
    void buildMenu();
    void createTrayIcon();
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void updateMenuState();

    const IconSource& icons_;
    TrayHost& host_;
    std::function<bool()> trayAvailable_;
    QString title_;
    QSystemTrayIcon* tray_ = nullptr;
    QMenu* menu_ = nullptr;
    QIcon normal_;
    QIcon alternate_;
    BlinkDecision decision_;
    int phase_ = 0;
    bool available_ = false;
    bool missingReported_ = false;
    bool tipShown_ = false;
    bool periodicRenewal_ = true;
    QElapsedTimer lastSingleClick_;
};

} // namespace pinvara
