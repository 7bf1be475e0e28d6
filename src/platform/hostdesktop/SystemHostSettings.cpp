// SPDX-License-Identifier: MIT
#include "platform/hostdesktop/SystemHostSettings.h"

#include "platform/PlatformLogging.h"
#include "platform/hostdesktop/HostDesktop.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QThread>
#include <QRegularExpression>

#include <dconf.h>
#include <gio/gio.h>

#include <memory>

#include <csignal>

namespace brivel {
namespace {

const QString kXfconfService = QStringLiteral("org.xfce.Xfconf");
const QString kXfconfPath = QStringLiteral("/org/xfce/Xfconf");
const QString kXfconfInterface = QStringLiteral("org.xfce.Xfconf");
// Long enough for xfconfd to start; short enough that a hung service cannot hold quitting up.
constexpr int kXfconfTimeoutMs = 5000;

// PCManFM-Qt's single instance, which its own --desktop-off and --desktop options reach too.
const QString kPcmanfmQt = QStringLiteral("pcmanfm-qt");
const QString kPcmanfmQtService = QStringLiteral("org.pcmanfm.PCManFM");
const QString kPcmanfmQtPath = QStringLiteral("/Application");
const QString kPcmanfmQtInterface = QStringLiteral("org.pcmanfm.Application");
const QString kDesktopMode = QStringLiteral("desktop");
// Caja's single instance; started for the desktop alone, it quits once its desktop is off.
const QString kCaja = QStringLiteral("caja");
const QString kCajaService = QStringLiteral("org.mate.Caja");
// xfdesktop draws Xfce's desktop icons as its xfconf property says. Version 4.18 may drop its bus
// name and its icons after they are turned off and on a few times in one run, while its process
// (and the wallpaper it draws) stays: when they are turned back on, it is watched a moment, and
// one that has dropped its name is replaced.
const QString kXfdesktop = QStringLiteral("xfdesktop");
const QString kXfdesktopService = QStringLiteral("org.xfce.xfdesktop");
const QString kXfdesktopChannel = QStringLiteral("xfce4-desktop");
const QString kXfdesktopIconStyle = QStringLiteral("/desktop-icons/style");
const QString kXfdesktopNoIcons = QStringLiteral("int32 0");
constexpr int kXfdesktopWatchMs = 1000;

struct GUnref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct GVariantUnref
{
    void operator()(GVariant *value) const { g_variant_unref(value); }
};
struct SchemaUnref
{
    void operator()(GSettingsSchema *schema) const { g_settings_schema_unref(schema); }
};
struct SchemaKeyUnref
{
    void operator()(GSettingsSchemaKey *key) const { g_settings_schema_key_unref(key); }
};
using VariantPtr = std::unique_ptr<GVariant, GVariantUnref>;

QString printed(GVariant *value)
{
    gchar *text = g_variant_print(value, TRUE);
    const QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

VariantPtr parsed(const QString &text, const GVariantType *type)
{
    GError *error = nullptr;
    GVariant *value = g_variant_parse(type, text.toUtf8().constData(), nullptr, nullptr, &error);
    if (error)
        g_error_free(error);
    return VariantPtr(value ? g_variant_ref_sink(value) : nullptr);
}

// A stored path (from a record) reaches g_settings_new_full, which aborts the process on a
// malformed one: only "/a/b/" shapes pass, and no component is "." or "..", which dconf would
// take as a name of its own.
bool isValidPath(const QString &path)
{
    static const QRegularExpression shape(QStringLiteral("^/((?!\\.\\.?/)[A-Za-z0-9_.-]+/)+$"));
    return shape.match(path).hasMatch();
}

// GIO takes names as C strings: a NUL inside one would name a shorter, other setting.
bool hasNul(const HostSettingAddress &address)
{
    return address.schema.contains(QChar(0)) || address.path.contains(QChar(0))
           || address.key.contains(QChar(0));
}

// One GSettings object per schema and path, kept for the process's life. Each new one starts
// watching its path over the session bus and stops again when it goes, which made reading a
// desktop's hundreds of key bindings take a good part of a second; a kept one reads as fresh as
// a new one, as dconf looks for changes at every read. Main thread.
GSettings *settingsFor(GSettingsSchema *schema, const QByteArray &path)
{
    static auto *const kept = new QHash<QByteArray, GSettings *>;
    const QByteArray key = QByteArray(g_settings_schema_get_id(schema)) + '\n' + path;
    if (GSettings *settings = kept->value(key))
        return settings;
    GSettings *settings = g_settings_new_full(schema, nullptr,
                                              path.isEmpty() ? nullptr : path.constData());
    kept->insert(key, settings);
    return settings;
}

// One GSettings key, opened only when its schema and key are installed.
struct OpenedKey
{
    GSettings *settings = nullptr; // kept by settingsFor
    std::unique_ptr<GSettingsSchemaKey, SchemaKeyUnref> key;
    QByteArray name;
};

std::optional<OpenedKey> openKey(const HostSettingAddress &address)
{
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    if (!source || hasNul(address))
        return std::nullopt;
    std::unique_ptr<GSettingsSchema, SchemaUnref> schema(
        g_settings_schema_source_lookup(source, address.schema.toUtf8().constData(), TRUE));
    const QByteArray name = address.key.toUtf8();
    if (!schema || !g_settings_schema_has_key(schema.get(), name.constData()))
        return std::nullopt;
    const bool relocatable = g_settings_schema_get_path(schema.get()) == nullptr;
    if (relocatable && !isValidPath(address.path))
        return std::nullopt;
    OpenedKey opened;
    opened.settings = settingsFor(schema.get(), relocatable ? address.path.toUtf8() : QByteArray());
    opened.key.reset(g_settings_schema_get_key(schema.get(), name.constData()));
    opened.name = name;
    return opened;
}

std::optional<HostSettingValue> readGSettings(const HostSettingAddress &address)
{
    const std::optional<OpenedKey> opened = openKey(address);
    if (!opened)
        return std::nullopt;
    const VariantPtr user(g_settings_get_user_value(opened->settings, opened->name));
    const VariantPtr value(g_settings_get_value(opened->settings, opened->name));
    return HostSettingValue{user != nullptr, printed(value.get())};
}

// `text` as a value of the key's type within its range; null when it is not one.
VariantPtr keyValue(const OpenedKey &opened, const QString &text)
{
    VariantPtr value = parsed(text, g_settings_schema_key_get_value_type(opened.key.get()));
    if (!value || !g_settings_schema_key_range_check(opened.key.get(), value.get()))
        return nullptr;
    return value;
}

bool writeGSettings(const HostSettingAddress &address, const std::optional<QString> &text)
{
    const std::optional<OpenedKey> opened = openKey(address);
    if (!opened)
        return false;
    GSettings *settings = opened->settings;
    if (!text) {
        g_settings_reset(settings, opened->name);
    } else {
        const VariantPtr value = keyValue(*opened, *text);
        if (!value)
            return false;
        if (!g_settings_set_value(settings, opened->name, value.get()))
            return false;
    }
    // dconf takes writes asynchronously; wait until the service has them before reading back.
    g_settings_sync();
    const std::optional<HostSettingValue> back = readGSettings(address);
    if (!back)
        return false;
    if (!text)
        return !back->isSet;
    const VariantPtr asked = parsed(*text, nullptr);
    const VariantPtr now = parsed(back->value, nullptr);
    return back->isSet && asked && now && g_variant_equal(asked.get(), now.get());
}

// xfconf keeps plain D-Bus values; their GVariant text form carries the type ("uint32 2").
std::optional<QString> variantText(const QVariant &value)
{
    GVariant *v = nullptr;
    switch (value.typeId()) {
    case QMetaType::Bool:
        v = g_variant_new_boolean(value.toBool());
        break;
    case QMetaType::UChar:
        v = g_variant_new_byte(static_cast<guchar>(value.toUInt()));
        break;
    case QMetaType::Short:
        v = g_variant_new_int16(static_cast<gint16>(value.toInt()));
        break;
    case QMetaType::UShort:
        v = g_variant_new_uint16(static_cast<guint16>(value.toUInt()));
        break;
    case QMetaType::Int:
        v = g_variant_new_int32(value.toInt());
        break;
    case QMetaType::UInt:
        v = g_variant_new_uint32(value.toUInt());
        break;
    case QMetaType::LongLong:
        v = g_variant_new_int64(value.toLongLong());
        break;
    case QMetaType::ULongLong:
        v = g_variant_new_uint64(value.toULongLong());
        break;
    case QMetaType::Double:
        v = g_variant_new_double(value.toDouble());
        break;
    case QMetaType::QString:
        v = g_variant_new_string(value.toString().toUtf8().constData());
        break;
    default:
        return std::nullopt; // arrays and structures are not values Brivel takes over
    }
    const VariantPtr held(g_variant_ref_sink(v));
    return printed(held.get());
}

std::optional<QVariant> variantFromText(const QString &text)
{
    const VariantPtr v = parsed(text, nullptr);
    if (!v)
        return std::nullopt;
    GVariant *p = v.get();
    switch (g_variant_classify(p)) {
    case G_VARIANT_CLASS_BOOLEAN:
        return QVariant(bool(g_variant_get_boolean(p)));
    case G_VARIANT_CLASS_BYTE:
        return QVariant::fromValue<uchar>(g_variant_get_byte(p));
    case G_VARIANT_CLASS_INT16:
        return QVariant::fromValue<short>(g_variant_get_int16(p));
    case G_VARIANT_CLASS_UINT16:
        return QVariant::fromValue<ushort>(g_variant_get_uint16(p));
    case G_VARIANT_CLASS_INT32:
        return QVariant(int(g_variant_get_int32(p)));
    case G_VARIANT_CLASS_UINT32:
        return QVariant(uint(g_variant_get_uint32(p)));
    case G_VARIANT_CLASS_INT64:
        return QVariant(qlonglong(g_variant_get_int64(p)));
    case G_VARIANT_CLASS_UINT64:
        return QVariant(qulonglong(g_variant_get_uint64(p)));
    case G_VARIANT_CLASS_DOUBLE:
        return QVariant(g_variant_get_double(p));
    case G_VARIANT_CLASS_STRING:
        return QVariant(QString::fromUtf8(g_variant_get_string(p, nullptr)));
    default:
        return std::nullopt;
    }
}

QString hostBusId(const QDBusConnection &bus)
{
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, kXfconfTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().toString();
}

// A profile is a plain name, never "." or "..": it is handed to a new start, which makes a
// folder of that name.
const QString kProfilePattern = QStringLiteral("(?!\\.\\.?(?:/|$))[A-Za-z0-9_.-]+");

// A PCManFM-Qt's instance: "<bus id>/<profile>", and "/daemon" after it when it ran as a daemon,
// which stays when its desktop goes off.
struct PcmanfmInstance
{
    QString busId;
    QString profile;
    bool daemon = false;
};

std::optional<PcmanfmInstance> pcmanfmInstance(const QString &path)
{
    static const QRegularExpression shape(
        QStringLiteral("^([0-9a-f]{32})/(%1)(/daemon)?$").arg(kProfilePattern));
    const QRegularExpressionMatch match = shape.match(path);
    if (!match.hasMatch())
        return std::nullopt;
    return PcmanfmInstance{match.captured(1), match.captured(2), match.hasCaptured(3)};
}

// The settings profile a PCManFM-Qt was started with ("--profile=lxqt", "-p lxqt"); "default"
// when none was named. Only a plain name is taken, as it is handed back to a new start.
QString pcmanfmProfile(const QStringList &arguments)
{
    static const QRegularExpression plainName(QRegularExpression::anchoredPattern(kProfilePattern));
    QString profile = QStringLiteral("default");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument.startsWith(QLatin1String("--profile=")))
            profile = argument.mid(10);
        else if ((argument == QLatin1String("--profile") || argument == QLatin1String("-p"))
                 && i + 1 < arguments.size())
            profile = arguments.at(++i);
    }
    return plainName.match(profile).hasMatch() ? profile : QString();
}

bool pcmanfmIsDaemon(const QStringList &arguments)
{
    return arguments.mid(1).contains(QLatin1String("--daemon-mode"))
           || arguments.mid(1).contains(QLatin1String("-d"));
}

QStringList pcmanfmCommandLine(uint pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments;
    for (const QByteArray &argument : file.readAll().split('\0'))
        arguments.append(QString::fromLocal8Bit(argument));
    return arguments;
}

} // namespace

SystemHostSettings::SystemHostSettings(QDBusConnection bus)
    : m_bus(std::move(bus))
{
}

std::optional<HostSettingValue> SystemHostSettings::read(const HostSettingAddress &address)
{
    if (address.backend == HostBackend::GSettings)
        return readGSettings(address);
    if (address.backend == HostBackend::RunningProgram)
        return readProgram(address);

    QDBusMessage exists = QDBusMessage::createMethodCall(
        kXfconfService, kXfconfPath, kXfconfInterface, QStringLiteral("PropertyExists"));
    exists << address.schema << address.key;
    const QDBusMessage existsReply = m_bus.call(exists, QDBus::Block, kXfconfTimeoutMs);
    if (existsReply.type() != QDBusMessage::ReplyMessage || existsReply.arguments().isEmpty())
        return std::nullopt;
    if (!existsReply.arguments().constFirst().toBool())
        return HostSettingValue{false, QString()};

    QDBusMessage get = QDBusMessage::createMethodCall(kXfconfService, kXfconfPath, kXfconfInterface,
                                                      QStringLiteral("GetProperty"));
    get << address.schema << address.key;
    const QDBusMessage reply = m_bus.call(get, QDBus::Block, kXfconfTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    const std::optional<QString> text = variantText(value);
    if (!text)
        return std::nullopt;
    return HostSettingValue{true, *text};
}

bool SystemHostSettings::write(const HostSettingAddress &address,
                               const std::optional<QString> &value)
{
    if (address.backend == HostBackend::GSettings)
        return writeGSettings(address, value);
    if (address.backend == HostBackend::RunningProgram)
        return writeProgram(address, value);

    QDBusMessage call;
    if (value) {
        const std::optional<QVariant> plain = variantFromText(*value);
        if (!plain)
            return false;
        call = QDBusMessage::createMethodCall(kXfconfService, kXfconfPath, kXfconfInterface,
                                              QStringLiteral("SetProperty"));
        call << address.schema << address.key << QVariant::fromValue(QDBusVariant(*plain));
    } else {
        call = QDBusMessage::createMethodCall(kXfconfService, kXfconfPath, kXfconfInterface,
                                              QStringLiteral("ResetProperty"));
        call << address.schema << address.key << false;
    }
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, kXfconfTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return false;
    const std::optional<HostSettingValue> back = read(address);
    if (!back)
        return false;
    const bool written = value ? back->isSet
                                     && variantFromText(back->value) == variantFromText(*value)
                               : !back->isSet;
    if (written && address.schema == kXfdesktopChannel && address.key == kXfdesktopIconStyle
        && value != kXfdesktopNoIcons)
        keepXfdesktopServing();
    return written;
}

void SystemHostSettings::keepXfdesktopServing()
{
    QDBusConnectionInterface *bus = m_bus.interface();
    const auto serves = [&] { return bus && bus->isServiceRegistered(kXfdesktopService).value(); };
    QDeadlineTimer watch(kXfdesktopWatchMs);
    while (serves() && !watch.hasExpired())
        QThread::msleep(50);
    const QList<pid_t> broken = serves() ? QList<pid_t>()
                                         : HostDesktopSession::processes(kXfdesktop);
    // Where no xfdesktop runs, none is started: this session's desktop is another one's.
    if (broken.isEmpty())
        return;
    // Without its name it can no longer be told anything, nor asked to quit: it is ended, and the
    // desktop is drawn by a new one, started as the session starts it.
    qCWarning(lcPlatform,
              "xfdesktop runs without its name on the session bus, so its icons are out of reach; "
              "starting it again");
    for (const pid_t pid : broken)
        ::kill(pid, SIGTERM);
    QDeadlineTimer ended(kXfconfTimeoutMs);
    for (const pid_t pid : broken) {
        while (::kill(pid, 0) == 0 && !ended.hasExpired())
            QThread::msleep(50);
        if (::kill(pid, 0) == 0)
            ::kill(pid, SIGKILL);
    }
    if (waitForStart(kXfdesktop, {}, kXfdesktopService, QDeadlineTimer(kXfconfTimeoutMs)))
        qCInfo(lcPlatform, "Started xfdesktop again; it holds its name on the session bus");
}

bool SystemHostSettings::holds(const HostSettingAddress &address, const QString &value)
{
    const std::optional<HostSettingValue> now = read(address);
    if (!now)
        return false;
    if (address.backend == HostBackend::Xfconf)
        return now->isSet && variantFromText(now->value) == variantFromText(value);
    if (address.backend != HostBackend::GSettings)
        return now->value == value;
    const std::optional<OpenedKey> opened = openKey(address);
    if (!opened)
        return false;
    const VariantPtr asked = keyValue(*opened, value);
    const VariantPtr current = parsed(now->value,
                                      g_settings_schema_key_get_value_type(opened->key.get()));
    return asked && current && g_variant_equal(asked.get(), current.get());
}

bool SystemHostSettings::fitsType(const HostSettingAddress &address, const QString &value)
{
    if (address.backend != HostBackend::GSettings)
        return true;
    const std::optional<OpenedKey> opened = openKey(address);
    return opened && keyValue(*opened, value) != nullptr;
}

std::optional<QStringList> SystemHostSettings::readStringList(const HostSettingAddress &address)
{
    const std::optional<OpenedKey> opened = openKey(address);
    if (!opened)
        return std::nullopt;
    const VariantPtr value(g_settings_get_value(opened->settings, opened->name));
    if (!g_variant_is_of_type(value.get(), G_VARIANT_TYPE_STRING_ARRAY))
        return std::nullopt;
    QStringList list;
    gsize count = 0;
    const gchar **strings = g_variant_get_strv(value.get(), &count);
    for (gsize i = 0; i < count; ++i)
        list.append(QString::fromUtf8(strings[i]));
    g_free(strings);
    return list;
}

QStringList SystemHostSettings::xfconfProperties(const QString &channel, const QString &base)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        kXfconfService, kXfconfPath, kXfconfInterface, QStringLiteral("GetAllProperties"));
    call << channel << base;
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, kXfconfTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // QtDBus hands a{sv} over as a map already; qdbus_cast also takes the raw argument.
    return qdbus_cast<QVariantMap>(reply.arguments().constFirst()).keys();
}

QStringList SystemHostSettings::xfconfArray(const QString &channel, const QString &property)
{
    QDBusMessage get = QDBusMessage::createMethodCall(kXfconfService, kXfconfPath, kXfconfInterface,
                                                      QStringLiteral("GetProperty"));
    get << channel << property;
    const QDBusMessage reply = m_bus.call(get, QDBus::Block, kXfconfTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return {};
    // Read through a const argument: its non-const calls are the ones that write.
    const QDBusArgument array = value.value<QDBusArgument>();
    if (array.currentType() != QDBusArgument::ArrayType)
        return {};
    QStringList items;
    array.beginArray();
    while (!array.atEnd()) {
        QDBusVariant element;
        array >> element;
        items.append(element.variant().toString());
    }
    array.endArray();
    return items;
}

QStringList SystemHostSettings::gsettingsKeys(const QString &schemaId)
{
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    if (!source || schemaId.contains(QChar(0)))
        return {};
    std::unique_ptr<GSettingsSchema, SchemaUnref> schema(
        g_settings_schema_source_lookup(source, schemaId.toUtf8().constData(), TRUE));
    if (!schema)
        return {};
    QStringList keys;
    gchar **names = g_settings_schema_list_keys(schema.get());
    for (gchar **name = names; name && *name; ++name)
        keys.append(QString::fromUtf8(*name));
    g_strfreev(names);
    return keys;
}

QString SystemHostSettings::gsettingsSummary(const HostSettingAddress &address)
{
    if (address.backend != HostBackend::GSettings)
        return {};
    const std::optional<OpenedKey> opened = openKey(address);
    return opened ? QString::fromUtf8(g_settings_schema_key_get_summary(opened->key.get()))
                  : QString();
}

// GSettings reaches a relocatable schema only where one is told its path; dconf itself lists the
// folders a desktop keeps such settings in.
QStringList SystemHostSettings::dconfFolders(const QString &path)
{
    if (!isValidPath(path))
        return {};
    std::unique_ptr<DConfClient, GUnref> client(dconf_client_new());
    gint count = 0;
    gchar **entries = dconf_client_list(client.get(), path.toUtf8().constData(), &count);
    QStringList folders;
    for (gint i = 0; entries && i < count; ++i) {
        const QString entry = QString::fromUtf8(entries[i]);
        if (entry.endsWith(QLatin1Char('/')))
            folders.append(entry.chopped(1));
    }
    g_strfreev(entries);
    return folders;
}

// A PCManFM-Qt's desktop lasts for its run in this login: the instance is "<bus id>/<profile>",
// with "/daemon" after it for one started as a daemon. The bus id tells this login's session
// from a later one's, whose PCManFM-Qt started afresh. Unless it runs as a daemon, PCManFM-Qt
// quits once its desktop is off and no window of its own is open, so within the session "no
// PCManFM-Qt" reads as its desktop off, and turning it on again starts it with the profile it
// had. A daemon stays when its desktop goes off: when it is gone, the user ended it, and it is
// not started again.
QString SystemHostSettings::programInstance(const QString &program)
{
    if ((program != kPcmanfmQt && program != kCaja) || !m_bus.isConnected() || !m_bus.interface())
        return {};
    QDBusConnectionInterface *bus = m_bus.interface();
    // Caja's run is this session's: it is started again the same way whatever it was given.
    if (program == kCaja)
        return bus->isServiceRegistered(kCajaService).value() ? hostBusId(m_bus) : QString();
    const QString owner = bus->serviceOwner(kPcmanfmQtService).value();
    if (owner.isEmpty())
        return {};
    // Its profile is what a new start would need; one that cannot be read is not taken over.
    const QStringList arguments = pcmanfmCommandLine(bus->servicePid(owner).value());
    const QString profile = arguments.isEmpty() ? QString() : pcmanfmProfile(arguments);
    const QString id = hostBusId(m_bus);
    if (profile.isEmpty() || id.isEmpty())
        return {};
    return id + QLatin1Char('/') + profile
           + (pcmanfmIsDaemon(arguments) ? QStringLiteral("/daemon") : QString());
}

QString SystemHostSettings::sessionId()
{
    return m_bus.isConnected() ? hostBusId(m_bus) : QString();
}

bool SystemHostSettings::hasEnded(const HostSettingAddress &address)
{
    if (address.backend != HostBackend::RunningProgram)
        return false;
    // Without the bus nothing can be told; the record waits. A record of another login's
    // session is over: its PCManFM-Qt ended with it, and this session's started on its own.
    const QString id = hostBusId(m_bus);
    if (id.isEmpty())
        return false;
    if (address.path.section(QLatin1Char('/'), 0, 0) != id)
        return true;
    const std::optional<PcmanfmInstance> instance = address.schema == kPcmanfmQt
                                                        ? pcmanfmInstance(address.path)
                                                        : std::nullopt;
    return instance && instance->daemon && m_bus.interface()
           && m_bus.interface()->serviceOwner(kPcmanfmQtService).value().isEmpty();
}

std::optional<HostSettingValue> SystemHostSettings::readProgram(const HostSettingAddress &address)
{
    if ((address.schema != kPcmanfmQt && address.schema != kCaja) || address.key != kDesktopMode
        || !m_bus.isConnected() || !m_bus.interface())
        return std::nullopt;
    const QString id = hostBusId(m_bus);
    if (id.isEmpty() || address.path.section(QLatin1Char('/'), 0, 0) != id)
        return std::nullopt;
    // Caja's desktop is its key's; what is Caja's own is whether it runs to draw it.
    if (address.schema == kCaja) {
        const bool runs = m_bus.interface()->isServiceRegistered(kCajaService).value();
        return HostSettingValue{true, runs ? QStringLiteral("true") : QStringLiteral("false")};
    }
    const std::optional<PcmanfmInstance> instance = pcmanfmInstance(address.path);
    if (!instance)
        return std::nullopt;
    const QString owner = m_bus.interface()->serviceOwner(kPcmanfmQtService).value();
    // Gone, a daemon was ended by the user (see hasEnded); any other quit with its desktop.
    if (owner.isEmpty())
        return instance->daemon ? std::nullopt
                                : std::optional(HostSettingValue{true, QStringLiteral("false")});
    QDBusMessage get = QDBusMessage::createMethodCall(
        owner, kPcmanfmQtPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << kPcmanfmQtInterface << QStringLiteral("desktopManagerEnabled");
    const QDBusMessage reply = m_bus.call(get, QDBus::Block, kXfconfTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    if (value.typeId() != QMetaType::Bool)
        return std::nullopt;
    return HostSettingValue{true,
                            value.toBool() ? QStringLiteral("true") : QStringLiteral("false")};
}

bool SystemHostSettings::writeProgram(const HostSettingAddress &address,
                                      const std::optional<QString> &value)
{
    // A mode is always on or off; there is no "unset" to go back to.
    if (!value || (*value != QLatin1String("true") && *value != QLatin1String("false"))
        || !readProgram(address))
        return false;
    const bool on = *value == QLatin1String("true");
    if (address.schema == kCaja)
        return !on || startCaja();
    // One wait for the whole write: a program that never answers holds the caller up no longer.
    QDeadlineTimer deadline(kXfconfTimeoutMs);
    const QString owner = m_bus.interface()->serviceOwner(kPcmanfmQtService).value();
    if (!owner.isEmpty()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            owner, kPcmanfmQtPath, kPcmanfmQtInterface, QStringLiteral("desktopManager"));
        call << on;
        if (m_bus.call(call, QDBus::Block, kXfconfTimeoutMs).type() != QDBusMessage::ReplyMessage)
            return false;
    } else if (on) {
        // readProgram answered, so the instance is one of this session's that quit with its
        // desktop, and its profile a plain name.
        const std::optional<PcmanfmInstance> instance = pcmanfmInstance(address.path);
        if (!instance
            || !waitForStart(
                kPcmanfmQt,
                {QStringLiteral("--desktop"), QStringLiteral("--profile=") + instance->profile},
                kPcmanfmQtService, deadline))
            return false;
    }
    // Turning it off may end the program (see above), which also reads as off.
    for (;;) {
        const std::optional<HostSettingValue> back = readProgram(address);
        if (back && back->value == *value)
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
}

// Its key turns the desktop off, and Caja then quits by itself; turning it on starts it again for
// the desktop alone, as a session starts it, unless it runs already.
bool SystemHostSettings::startCaja()
{
    if (m_bus.interface()->isServiceRegistered(kCajaService).value())
        return true;
    return waitForStart(kCaja, {QStringLiteral("--force-desktop"), QStringLiteral("-n")},
                        kCajaService, QDeadlineTimer(kXfconfTimeoutMs));
}

bool SystemHostSettings::waitForStart(const QString &program, const QStringList &arguments,
                                      const QString &busName, QDeadlineTimer deadline)
{
    qint64 pid = 0;
    if (!QProcess::startDetached(program, arguments, QString(), &pid))
        return false;
    QDBusConnectionInterface *bus = m_bus.interface();
    while (!bus->isServiceRegistered(busName).value()) {
        // A start that ended before it took its name (a bad profile, no display) will not.
        if (deadline.hasExpired() || ::kill(pid_t(pid), 0) != 0) {
            qCWarning(lcPlatform).noquote()
                << QStringLiteral("%1 did not come up on the session bus").arg(program);
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

} // namespace brivel
