/*
 * Speaks to the desktop's notification service over the bus. The constructor subscribes to the
 * service's signals and watches who owns its name, then runs ask(). ask() calls GetCapabilities,
 * then askInhibited() calls Get for Inhibited, and only then does the state become Present. So
 * do-not-disturb is known before availabilityChanged is emitted. Every call is asynchronous,
 * limited by timeoutMs_, and its watcher deletes itself when it finishes. The service's signals
 * are emitted again as signals of this object.
 */
#include "desktop_notifications.h"

#include "core/log.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace pinvara {

namespace {

const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kInhibited = QStringLiteral("Inhibited");

// The picture as the service reads it: width, height, row stride, alpha, bits per sample,
// channels and the bytes (iiibiiay).
QDBusArgument image_data(const QImage& image)
{
    // Converting to RGBA8888 makes the bytes match the 8 bits per sample and 4 channels with alpha
    // that are declared. The row stride is taken from bytesPerLine because lines may be padded.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    QDBusArgument argument;
    argument.beginStructure();
    argument << rgba.width() << rgba.height() << int(rgba.bytesPerLine()) << true << 8 << 4
             << QByteArray(reinterpret_cast<const char*>(rgba.constBits()), rgba.sizeInBytes());
    argument.endStructure();
    return argument;
}

} // namespace

DesktopNotifications::DesktopNotifications(const QDBusConnection& bus, QObject* parent, int timeoutMs)
    : QObject(parent), bus_(bus), timeoutMs_(timeoutMs)
{
    // With no connection nothing is subscribed or asked, and notify answers 0 at once.
    if (!bus_.isConnected()) {
        availability_ = Availability::Absent;
        return;
    }
    bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(onNotificationClosed(uint, uint)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("ActivationToken"), this,
                 SLOT(onActivationToken(uint, QString)));
    bus_.connect(kService, kPath, kPropertiesInterface, QStringLiteral("PropertiesChanged"), this,
                 SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));

    // A new owner means the service started or restarted after this object was made, so it is
    // asked again from the start.
    watcher_ = new QDBusServiceWatcher(kService, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                if (newOwner.isEmpty()) {
                    // The service left; its do-not-disturb went with it. It may come back by
                    // activation, so it is not taken for missing.
                    setInhibited(false);
                    return;
                }
                ask();
            });
    ask();
}

void DesktopNotifications::ask()
{
    const QDBusMessage message =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
    // The watcher is a child of this object, so it goes with it if the call never ends; otherwise
    // deleteLater frees it.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message, timeoutMs_), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QStringList> reply = *call;
        if (reply.isError()) {
            log(log_line(QStringLiteral("Serviciul de notificari al desktopului lipseste: ") +
                         reply.error().message()));
            // Clearing the list makes supportsActions and supportsBodyMarkup false while the
            // service is absent.
            capabilities_.clear();
            setAvailability(Availability::Absent);
            return;
        }
        capabilities_ = reply.value();
        // Known before anyone hears of the service, so that nothing shows while it says
        // "do not disturb".
        askInhibited();
    });
}

void DesktopNotifications::askInhibited()
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(kService, kPath, kPropertiesInterface, QStringLiteral("Get"));
    message << kInterface << kInhibited;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message, timeoutMs_), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        // Most services have no such property: they never hold notices back.
        setInhibited(!reply.isError() && reply.value().variant().toBool());
        setAvailability(Availability::Present);
    });
}

void DesktopNotifications::setAvailability(Availability availability)
{
    // Present is always announced, so a service that returns is reported again; Absent is reported
    // only when it is a change.
    const bool changed = availability != availability_;
    availability_ = availability;
    // A service that came back is announced again: it was asked afresh.
    if (changed || availability == Availability::Present)
        emit availabilityChanged();
}

void DesktopNotifications::setInhibited(bool inhibited)
{
    // Only a real change is emitted, so repeated false values from a departing service stay
    // silent.
    if (inhibited == inhibited_)
        return;
    inhibited_ = inhibited;
    emit inhibitedChanged(inhibited_);
}

QString DesktopNotifications::bodyText(const QString& plain) const
{
    // A service that reads markup would take '<' or '&' as tags, so escaping keeps the text
    // literal.
    return supportsBodyMarkup() ? plain.toHtmlEscaped() : plain;
}

void DesktopNotifications::notify(const DesktopNotice& notice, std::function<void(unsigned int id)> done)
{
    // Here done runs before notify returns, not later from the event loop.
    if (!bus_.isConnected()) {
        done(0);
        return;
    }
    QStringList actions;
    // Actions are also sent while the answer is still unknown (Asking) or the service is Absent.
    // Only a Present service without "actions" gets none.
    if (supportsActions() || availability_ != Availability::Present) {
        for (const auto& [key, label] : notice.actions)
            actions << key << label;
    }
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), kDesktopEntry);
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(notice.urgency));
    if (!notice.image.isNull())
        hints.insert(QStringLiteral("image-data"), QVariant::fromValue(image_data(notice.image)));

    QDBusMessage message =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The arguments follow Notify's order: app name, replaced id, icon, summary, body, actions,
    // hints, expire timeout.
    message << QStringLiteral("Pinvara") << uint(notice.replacesId) << notice.iconName << notice.summary
            << bodyText(notice.body) << actions << hints << qint32(notice.expireMs);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message, timeoutMs_), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this,
        [done = std::move(done)](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            const QDBusPendingReply<uint> reply = *call;
            if (reply.isError()) {
                log(log_line(QStringLiteral("Notificarea desktopului a esuat: ") + reply.error().message()));
                done(0);
                return;
            }
            done(reply.value());
        });
}

void DesktopNotifications::close(unsigned int id)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    message << uint(id);
    // Nothing waits for the reply, so a failed close is not noticed.
    bus_.asyncCall(message, timeoutMs_);
}

void DesktopNotifications::onActionInvoked(unsigned int id, const QString& key)
{
    emit actionInvoked(id, key);
}

void DesktopNotifications::onNotificationClosed(unsigned int id, unsigned int reason)
{
    emit notificationClosed(id, reason);
}

void DesktopNotifications::onActivationToken(unsigned int id, const QString& token)
{
    emit activationToken(id, token);
}

void DesktopNotifications::onPropertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                                               const QStringList& invalidated)
{
    // Only the notification interface matters. A changed value comes with the signal, while an
    // invalidated one has no value and is fetched again.
    if (interfaceName != kInterface)
        return;
    if (changed.contains(kInhibited))
        setInhibited(changed.value(kInhibited).toBool());
    else if (invalidated.contains(kInhibited))
        askInhibited();
}

} // namespace pinvara
