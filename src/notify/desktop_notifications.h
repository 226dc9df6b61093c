#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class QDBusServiceWatcher;

namespace pinvara {

// One notification for the desktop's notification service. Texts are plain: they are escaped on
// the way when the service reads markup.
struct DesktopNotice {
    QString summary;
    QString body;
    // (key, label) pairs; "default" is a click on the notification itself.
    QList<QPair<QString, QString>> actions;
    QImage image;                // sent as "image-data" when not null
    QString iconName;            // the icon of the notification's app
    unsigned char urgency = 1;   // 0 low, 1 normal, 2 critical
    int expireMs = -1;           // -1: the service decides, 0: until the user closes it
    unsigned int replacesId = 0; // a notification of ours still showing that this one replaces
};

// The session bus's org.freedesktop.Notifications service, asked without ever blocking the caller:
// every call is asynchronous and gives up after a timeout, so a hung service cannot freeze the
// windows. On creation (and whenever the service comes on the bus) it asks for the service's
// capabilities and its do-not-disturb state ("Inhibited", where the service has it), and follows
// that state's changes.
class DesktopNotifications : public QObject {
    Q_OBJECT

public:
    enum class Availability { Asking, Present, Absent };

    static inline const QString kService = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString kDesktopEntry = QStringLiteral("org.pinvara.Pinvara");
    static constexpr int kDefaultTimeoutMs = 5000;

    explicit DesktopNotifications(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                                  QObject* parent = nullptr, int timeoutMs = kDefaultTimeoutMs);

    Availability availability() const { return availability_; }
    bool inhibited() const { return inhibited_; }
    bool supportsActions() const { return capabilities_.contains(QStringLiteral("actions")); }
    bool supportsBodyMarkup() const { return capabilities_.contains(QStringLiteral("body-markup")); }

    // Sends the notification; `done` gets the service's id for it, or 0 when the call failed or
    // timed out. Actions are left out when the service cannot show them.
    void notify(const DesktopNotice& notice, std::function<void(unsigned int id)> done);
    void close(unsigned int id);

    // The text as the service should get it: escaped when it reads markup.
    QString bodyText(const QString& plain) const;

signals:
    // The service answered the question of its capabilities, or it is known to be missing.
    void availabilityChanged();
    void inhibitedChanged(bool inhibited);
    void actionInvoked(unsigned int id, const QString& key);
    void notificationClosed(unsigned int id, unsigned int reason);
    void activationToken(unsigned int id, const QString& token);

private slots:
    void onActionInvoked(unsigned int id, const QString& key);
    void onNotificationClosed(unsigned int id, unsigned int reason);
    void onActivationToken(unsigned int id, const QString& token);
    void onPropertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                             const QStringList& invalidated);

private:
    void ask();
    void askInhibited();
    void setInhibited(bool inhibited);
    void setAvailability(Availability availability);

    QDBusConnection bus_;
    int timeoutMs_;
    Availability availability_ = Availability::Asking;
    bool inhibited_ = false;
    QStringList capabilities_;
    QDBusServiceWatcher* watcher_ = nullptr;
};

} // namespace pinvara
