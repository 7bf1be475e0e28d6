// SPDX-License-Identifier: MIT
#include "platform/living/SystemLivingSignals.h"

#include "platform/PlatformLogging.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMutex>
#include <QSet>
#include <QSocketNotifier>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

// X headers last: they define macros that clash with Qt's names.
#include <xcb/dpms.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

using namespace Qt::StringLiterals;

namespace brivel {

namespace {

// Reads happen on the main thread whenever something changes, so a service that hangs must not
// hold the app up for the bus's default 25 seconds.
constexpr int kLivingCallTimeoutMs = 250;

const QString kPropertiesInterface = u"org.freedesktop.DBus.Properties"_s;
const QString kUPowerService = u"org.freedesktop.UPower"_s;
const QString kUPowerPath = u"/org/freedesktop/UPower"_s;
const QString kProfilesService = u"net.hadess.PowerProfiles"_s;
const QString kProfilesPath = u"/net/hadess/PowerProfiles"_s;
const QString kLogindService = u"org.freedesktop.login1"_s;
const QString kLogindPath = u"/org/freedesktop/login1"_s;
const QString kLogindManager = u"org.freedesktop.login1.Manager"_s;
const QString kLogindSession = u"org.freedesktop.login1.Session"_s;
const QString kScreenSaverPath = u"/org/freedesktop/ScreenSaver"_s;
const QString kScreenSaverInterface = u"org.freedesktop.ScreenSaver"_s;
const QString kPortalService = u"org.freedesktop.portal.Desktop"_s;
const QString kPortalPath = u"/org/freedesktop/portal/desktop"_s;
const QString kPortalSettings = u"org.freedesktop.portal.Settings"_s;
const QString kInterfaceSettings = u"org.gnome.desktop.interface"_s;
const QString kAnimationsKey = u"enable-animations"_s;

// The properties whose changes can change a reading; other property changes of the same
// objects (logind's idle hint, UPower's lid) are not worth a fresh read.
const QStringList kWatchedProperties{u"OnBattery"_s, u"ActiveProfile"_s, u"LockedHint"_s};

// Variants arrive wrapped once per `v` in the signature, and the portal's older Read wraps twice.
QVariant livingUnwrapped(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

// The first value of the reply, or none when the bus or the service does not answer in time.
// Services are not started on demand: starting one can take longer than a read may.
std::optional<QVariant> livingCall(const QDBusConnection &bus, QDBusMessage message)
{
    if (!bus.isConnected())
        return std::nullopt;
    message.setAutoStartService(false);
    const QDBusMessage reply = bus.call(message, QDBus::Block, kLivingCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        // Asked again at every change of the active window: a service that is not there (no
        // portal, no power daemon) is told once, not at every reading.
        static QMutex mutex;
        static QSet<QString> told;
        const QString what = message.service() + u' ' + message.member() + u' ' + reply.errorName();
        const QMutexLocker lock(&mutex);
        if (!told.contains(what)) {
            told.insert(what);
            qCDebug(lcPlatform) << "living signals:" << message.service() << message.member()
                                << "did not answer:" << reply.errorName() << "(not told again)";
        }
        return std::nullopt;
    }
    return livingUnwrapped(reply.arguments().constFirst());
}

std::optional<QVariant> livingProperty(const QDBusConnection &bus, const QString &service,
                                       const QString &path, const QString &interface,
                                       const QString &name)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, kPropertiesInterface,
                                                          u"Get"_s);
    message << interface << name;
    return livingCall(bus, message);
}

// Only a real Boolean counts: a service that answers something else tells nothing.
bool livingIs(const std::optional<QVariant> &value, bool expected)
{
    return value && value->metaType() == QMetaType::fromType<bool>() && value->toBool() == expected;
}

} // namespace

struct SystemLivingSignals::Private
{
    QDBusConnection systemBus;
    QDBusConnection sessionBus;
    QString sessionPath; // logind's object of this session; empty when logind did not say
    bool screenSaverActive = false;
    bool preparingForSleep = false;
    std::function<void()> onChange;
    bool observing = false;

    xcb_connection_t *connection = nullptr;
    xcb_ewmh_connection_t ewmh{};
    bool hasEwmh = false;
    bool hasDpms = false;
    int screen = 0;
    xcb_window_t root = XCB_NONE;
    xcb_window_t watchedWindow = XCB_NONE;
    QSocketNotifier *notifier = nullptr;

    Private(const QDBusConnection &system, const QDBusConnection &session)
        : systemBus(system)
        , sessionBus(session)
    {
    }

    ~Private()
    {
        delete notifier; // before its socket goes away with the connection
        if (hasEwmh)
            xcb_ewmh_connection_wipe(&ewmh);
        if (connection)
            xcb_disconnect(connection);
    }

    bool isXUp() const
    {
        return hasEwmh && root != XCB_NONE && !xcb_connection_has_error(connection);
    }

    void connectX()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        connection = xcb_connect(nullptr, &screen);
        if (xcb_connection_has_error(connection))
            return;
        xcb_intern_atom_cookie_t *cookies = xcb_ewmh_init_atoms(connection, &ewmh);
        hasEwmh = xcb_ewmh_init_atoms_replies(&ewmh, cookies, nullptr);
        if (!hasEwmh || screen < 0 || screen >= ewmh.nb_screens)
            return;
        root = ewmh.screens[screen]->root;
        const xcb_query_extension_reply_t *dpms = xcb_get_extension_data(connection, &xcb_dpms_id);
        hasDpms = dpms && dpms->present;
    }

    xcb_window_t activeWindow()
    {
        xcb_window_t window = XCB_NONE;
        if (!xcb_ewmh_get_active_window_reply(&ewmh, xcb_ewmh_get_active_window(&ewmh, screen),
                                              &window, nullptr))
            return XCB_NONE;
        return window;
    }

    bool isFullScreen()
    {
        if (!isXUp())
            return false;
        const xcb_window_t window = activeWindow();
        if (window == XCB_NONE)
            return false;
        xcb_ewmh_get_atoms_reply_t state{};
        if (!xcb_ewmh_get_wm_state_reply(&ewmh, xcb_ewmh_get_wm_state(&ewmh, window), &state,
                                         nullptr))
            return false;
        const bool fullScreen = std::find(state.atoms, state.atoms + state.atoms_len,
                                          ewmh._NET_WM_STATE_FULLSCREEN)
                                != state.atoms + state.atoms_len;
        xcb_ewmh_get_atoms_reply_wipe(&state);
        return fullScreen;
    }

    // DPMS reports the monitors' power level; standby, suspend and off all mean dark screens.
    bool areMonitorsOff()
    {
        if (!isXUp() || !hasDpms)
            return false;
        xcb_dpms_info_reply_t *info = xcb_dpms_info_reply(connection, xcb_dpms_info(connection),
                                                          nullptr);
        const bool off = info && info->state && info->power_level != XCB_DPMS_DPMS_MODE_ON;
        std::free(info);
        return off;
    }

    // Full screen is a state of the active window, so its property changes are watched too;
    // the window watched before is let go.
    void watchActiveWindow()
    {
        const xcb_window_t window = activeWindow();
        if (window == watchedWindow)
            return;
        const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        const uint32_t property = XCB_EVENT_MASK_PROPERTY_CHANGE;
        if (watchedWindow != XCB_NONE && watchedWindow != root)
            xcb_change_window_attributes(connection, watchedWindow, XCB_CW_EVENT_MASK, &none);
        watchedWindow = window;
        if (window != XCB_NONE && window != root)
            xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &property);
        xcb_flush(connection);
    }
};

SystemLivingSignals::SystemLivingSignals(QObject *parent)
    : SystemLivingSignals(QDBusConnection::systemBus(), QDBusConnection::sessionBus(), parent)
{
}

SystemLivingSignals::SystemLivingSignals(const QDBusConnection &systemBus,
                                         const QDBusConnection &sessionBus, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(systemBus, sessionBus))
{
    // "auto" is this process's session, or the user's graphical one when the process runs
    // outside any; change signals name the session's own path, so it is looked up once.
    QDBusMessage getSession = QDBusMessage::createMethodCall(kLogindService, kLogindPath,
                                                             kLogindManager, u"GetSession"_s);
    getSession << u"auto"_s;
    if (const auto path = livingCall(d->systemBus, getSession))
        d->sessionPath = path->value<QDBusObjectPath>().path();
    d->connectX();
}

SystemLivingSignals::~SystemLivingSignals() = default;

LivingSignalsReading SystemLivingSignals::read()
{
    LivingSignalsReading reading;
    reading.isOnBattery = livingIs(
        livingProperty(d->systemBus, kUPowerService, kUPowerPath, kUPowerService, u"OnBattery"_s),
        true);
    const auto profile = livingProperty(d->systemBus, kProfilesService, kProfilesPath,
                                        kProfilesService, u"ActiveProfile"_s);
    reading.isLowPowerMode = profile && profile->toString() == "power-saver"_L1;
    reading.areDisplaysAsleep = d->screenSaverActive || d->preparingForSleep || d->areMonitorsOff();

    QDBusMessage animations = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                             kPortalSettings, u"Read"_s);
    animations << kInterfaceSettings << kAnimationsKey;
    reading.reducesMotion = livingIs(livingCall(d->sessionBus, animations), false);

    reading.isFullScreenSpace = d->isFullScreen();
    if (!d->sessionPath.isEmpty()) {
        reading.isSessionLocked = livingIs(livingProperty(d->systemBus, kLogindService,
                                                          d->sessionPath, kLogindSession,
                                                          u"LockedHint"_s),
                                           true);
    }
    // Replies read from X may have pulled events into xcb's queue without waking the notifier.
    if (d->observing && d->isXUp())
        QMetaObject::invokeMethod(
            this, [this] { drainX11Events(); }, Qt::QueuedConnection);
    return reading;
}

void SystemLivingSignals::startObserving(std::function<void()> onChange)
{
    d->onChange = std::move(onChange);
    if (std::exchange(d->observing, true))
        return;

    const auto propertiesChanged = SLOT(onPropertiesChanged(QDBusMessage));
    d->systemBus.connect(kUPowerService, kUPowerPath, kPropertiesInterface, u"PropertiesChanged"_s,
                         this, propertiesChanged);
    d->systemBus.connect(kProfilesService, kProfilesPath, kPropertiesInterface,
                         u"PropertiesChanged"_s, this, propertiesChanged);
    if (!d->sessionPath.isEmpty()) {
        d->systemBus.connect(kLogindService, d->sessionPath, kPropertiesInterface,
                             u"PropertiesChanged"_s, this, propertiesChanged);
    }
    d->systemBus.connect(kLogindService, kLogindPath, kLogindManager, u"PrepareForSleep"_s, this,
                         SLOT(onPrepareForSleep(bool)));
    // Any sender: the screensaver is whichever program owns the name in this desktop.
    d->sessionBus.connect(QString(), kScreenSaverPath, kScreenSaverInterface, u"ActiveChanged"_s,
                          this, SLOT(onScreenSaverActiveChanged(bool)));
    d->sessionBus.connect(kPortalService, kPortalPath, kPortalSettings, u"SettingChanged"_s, this,
                          SLOT(onSettingChanged(QString, QString, QDBusVariant)));

    if (!d->isXUp())
        return;
    // Activations show up as changes of the root's _NET_ACTIVE_WINDOW. Other clients' selections
    // on the same windows are not affected: each client has its own event mask.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(d->connection, d->root, XCB_CW_EVENT_MASK, &mask);
    d->watchActiveWindow();
    d->notifier = new QSocketNotifier(xcb_get_file_descriptor(d->connection), QSocketNotifier::Read,
                                      this);
    connect(d->notifier, &QSocketNotifier::activated, this, [this] { drainX11Events(); });
}

void SystemLivingSignals::onPropertiesChanged(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 3)
        return;
    const QVariantMap changed = qdbus_cast<QVariantMap>(arguments.at(1));
    const QStringList invalidated = arguments.at(2).toStringList();
    const bool matters = std::any_of(
        kWatchedProperties.cbegin(), kWatchedProperties.cend(),
        [&](const QString &name) { return changed.contains(name) || invalidated.contains(name); });
    if (matters)
        notifyChange();
}

void SystemLivingSignals::onScreenSaverActiveChanged(bool active)
{
    d->screenSaverActive = active;
    notifyChange();
}

void SystemLivingSignals::onPrepareForSleep(bool sleeping)
{
    d->preparingForSleep = sleeping;
    notifyChange();
}

void SystemLivingSignals::onSettingChanged(const QString &group, const QString &key,
                                           const QDBusVariant &)
{
    if (group == kInterfaceSettings && key == kAnimationsKey)
        notifyChange();
}

void SystemLivingSignals::notifyChange()
{
    if (d->onChange)
        d->onChange();
}

void SystemLivingSignals::drainX11Events()
{
    if (!d->isXUp()) {
        if (d->notifier)
            d->notifier->setEnabled(false);
        return;
    }
    bool activeChanged = false;
    bool stateChanged = false;
    while (xcb_generic_event_t *event = xcb_poll_for_event(d->connection)) {
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            activeChanged |= notify->window == d->root
                             && notify->atom == d->ewmh._NET_ACTIVE_WINDOW;
            stateChanged |= notify->window == d->watchedWindow
                            && notify->atom == d->ewmh._NET_WM_STATE;
        }
        std::free(event); // errors about windows that went away end here too
    }
    if (activeChanged)
        d->watchActiveWindow();
    if (activeChanged || stateChanged)
        notifyChange();
}

} // namespace brivel
