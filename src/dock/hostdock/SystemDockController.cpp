// SPDX-License-Identifier: MIT
#include "dock/hostdock/SystemDockController.h"

#include "platform/preferences/PreferenceValues.h"
#include "foundation/ProgramRelauncher.h"
#include "foundation/Logging.h"
#include "foundation/SetIfChanged.h"
#include "platform/hostdesktop/HostTakeover.h"
#include "platform/workspace/Workspace.h"

#include <QUrl>

#include <cmath>

namespace brivel {
namespace {

// An integer as the Dock stores it; a whole double counts too, any other value does not.
std::optional<qint64> integerValue(const QVariant &value)
{
    if (!PreferenceValues::isNumber(value))
        return std::nullopt;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double number = value.toDouble();
        if (!std::isfinite(number) || number != std::trunc(number))
            return std::nullopt;
        return static_cast<qint64>(number);
    }
    return value.toLongLong();
}

std::optional<QVariantMap> mapValue(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}

bool isTileType(const QVariantMap &tile, QLatin1String type)
{
    const QVariant value = tile.value(QStringLiteral("tile-type"));
    return value.typeId() == QMetaType::QString && value.toString() == type;
}

QVariantList tileList(const QVariantMap &tiles, const QString &key)
{
    const QVariant value = tiles.value(key);
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

// The file name without its last extension; a leading dot does not start an extension.
QString labelFromPath(const QString &path)
{
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty())
        return path;
    if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot > 0)
        name.truncate(dot);
    return name;
}

std::optional<DockPin> readTile(const QVariantMap &tile, DockPinKind kind)
{
    const std::optional<QVariantMap> tileData = mapValue(tile.value(QStringLiteral("tile-data")));
    if (!tileData)
        return std::nullopt;
    const std::optional<QVariantMap> fileData = mapValue(
        tileData->value(QStringLiteral("file-data")));
    if (!fileData)
        return std::nullopt;
    const QVariant address = fileData->value(QStringLiteral("_CFURLString"));
    if (address.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = address.toString();

    QString path;
    if (integerValue(fileData->value(QStringLiteral("_CFURLStringType"))) == 0) {
        if (!text.startsWith(QLatin1Char('/')))
            return std::nullopt;
        path = text;
    } else {
        const QUrl url(text);
        if (!url.isValid() || !url.isLocalFile())
            return std::nullopt;
        path = url.path(QUrl::FullyDecoded);
        if (path.isEmpty())
            return std::nullopt;
    }

    DockPin pin;
    pin.kind = kind;
    pin.path = DockPin::standardizedPath(path);
    const QVariant label = tileData->value(QStringLiteral("file-label"));
    if (label.typeId() == QMetaType::QString && !label.toString().isEmpty())
        pin.label = label.toString();
    else
        pin.label = labelFromPath(pin.path);
    const QVariant bundle = tileData->value(QStringLiteral("bundle-identifier"));
    if (bundle.typeId() == QMetaType::QString)
        pin.bundleIdentifier = bundle.toString();
    return pin;
}

} // namespace

SystemDockController::SystemDockController(ProgramRelaunching &relauncher,
                                           SystemDockRecordStore recordStore, QObject *parent)
    : QObject(parent)
    , m_relauncher(&relauncher)
    , m_recordStore(recordStore)
    , m_isHiddenByBrivel(m_recordStore.load().has_value())
{
}

SystemDockController::~SystemDockController() = default;

void SystemDockController::setHostTakeover(HostTakeover *host)
{
    m_host = host;
    const std::optional<SystemDockRecord> record = m_recordStore.load();
    // An earlier version recorded a stand-in that no dock here reads: nothing is hidden under it,
    // so no question is asked about it and no restore helper kept for it.
    if (record && record->host.isEmpty() && !record->isDamaged)
        forgetRecordOfNothing();
    // A record that could not be read, where the desktop's dock is found and holds none of
    // Brivel's values: nothing is hidden under it here either.
    else if (record && record->host.isEmpty() && record->isDamaged && m_host
             && !m_host->lostRecordPlan().isEmpty() && m_host->leftTaken().isEmpty())
        forgetRecordOfNothing();
}

void SystemDockController::setOnHiddenChange(std::function<void()> action)
{
    m_onHiddenChange = std::move(action);
}

void SystemDockController::setHiddenByBrivel(bool hidden)
{
    setIfChanged(this, m_isHiddenByBrivel, hidden, &SystemDockController::isHiddenByBrivelChanged,
                 m_onHiddenChange);
}

bool SystemDockController::hasRecordToGiveBack() const
{
    const std::optional<SystemDockRecord> record = m_recordStore.load();
    if (!record)
        return false;
    if (!record->host.isEmpty())
        return true;
    // A damaged record is the way back to defaults only where the dock it hid is found.
    return record->isDamaged && m_host && !m_host->leftTaken().isEmpty();
}

void SystemDockController::forgetDamagedRecordWhereNothingIsFound()
{
    const std::optional<SystemDockRecord> record = m_recordStore.load();
    if (record && record->isDamaged && record->host.isEmpty()
        && (!m_host || m_host->lostRecordPlan().isEmpty()))
        forgetRecordOfNothing();
}

bool SystemDockController::hide()
{
    std::optional<SystemDockRecord> record = m_recordStore.load();
    if (!record && !(m_host && m_host->isFound())) {
        // Nothing to hide and nothing to give back later: no record, so no restore helper.
        qCInfo(lcDock).noquote() << QStringLiteral(
            "No dock or panel of the desktop was found; nothing of it is hidden");
        return true;
    }
    if (!record)
        return takeOver(*m_host, SystemDockRecord{});
    // A record left by an earlier hide (perhaps before a crash) already holds the user's values
    // of what it names; recording those again would record our own values as theirs. What runs
    // now beyond it (the dock of another desktop's session since) is taken over as well.
    if (m_host && m_host->isFound()) {
        HostTakeover rest = m_host->beyond(record->host);
        if (rest.isFound())
            return takeOver(rest, std::move(*record));
    }
    setHiddenByBrivel(true);
    return true;
}

void SystemDockController::restore()
{
    const std::optional<SystemDockRecord> record = m_recordStore.load();
    if (!record) {
        setHiddenByBrivel(false);
        return;
    }
    if (record->host.isEmpty() && !record->isDamaged) {
        forgetRecordOfNothing();
        return;
    }
    restoreOnHost(std::move(*record));
}

void SystemDockController::forgetRecordOfNothing()
{
    // A record that names no setting of this computer's dock (an earlier version's, or a damaged
    // one where the dock found holds nothing of Brivel's) has nothing to give back.
    m_recordStore.remove();
    setHiddenByBrivel(false);
    qCInfo(lcDock).noquote() << QStringLiteral(
        "Forgot a record of the dock that named nothing on this computer");
}

bool SystemDockController::takeOver(HostTakeover &host, SystemDockRecord record)
{
    const qsizetype earlier = record.host.size();
    const std::optional<QList<HostSettingRecord>> values = host.record();
    if (values) {
        record.host.append(*values);
        // What runs now is recorded, as it was found: the defaults a lost record stood for are
        // in it (a value left as Brivel writes it is recorded as unset).
        record.isDamaged = false;
    }
    if (!values || !m_recordStore.save(record)) {
        qCWarning(lcDock).noquote()
            << QStringLiteral("Could not record the Dock's settings; not changing them");
        return false;
    }
    // As above: the way back exists before the first write.
    setHiddenByBrivel(true);
    if (host.apply()) {
        qCInfo(lcDock).noquote()
            << QStringLiteral("Hid the desktop's own dock: %1").arg(host.plan().name);
        m_relauncher->relaunch();
        return true;
    }

    qCWarning(lcDock).noquote() << QStringLiteral(
        "The Dock's settings did not change; putting back what was written");
    record.host = record.host.mid(0, earlier) + HostTakeover::giveBack(host.settings(), *values);
    if (record.host.isEmpty()) {
        m_recordStore.remove();
        setHiddenByBrivel(false);
        return false;
    }
    // What could not be put back stays recorded, with what an earlier record held.
    m_recordStore.save(record);
    qCWarning(lcDock).noquote() << QStringLiteral(
        "Could not restore the Dock's settings; will retry next time");
    return false;
}

void SystemDockController::restoreOnHost(SystemDockRecord record)
{
    // A record that could not be read holds none of the user's values: what still holds
    // Brivel's own gets the desktop's default. Where the dock it hid is not found now (a
    // restore helper started before the dock), the record is the only way back: it stays.
    if (record.isDamaged) {
        if (!m_host || m_host->lostRecordPlan().isEmpty()) {
            qCWarning(lcDock).noquote() << QStringLiteral(
                "The desktop's own dock is not found now; keeping the way back to its defaults "
                "for when it is");
            return;
        }
        if (!m_host->giveBackDefaults()) {
            qCWarning(lcDock).noquote()
                << QStringLiteral("Could not restore the Dock's settings; will retry next time");
            return;
        }
        record.isDamaged = false;
    }
    // Without the session's settings at hand the record cannot be given back: keep it.
    if (m_host)
        record.host = HostTakeover::giveBack(m_host->settings(), record.host);
    if (!m_host || !record.host.isEmpty()) {
        // Only what is still to give back stays recorded, so a value given back is never
        // written again over a change the user made since.
        m_recordStore.save(record);
        qCWarning(lcDock).noquote()
            << QStringLiteral("Could not restore the Dock's settings; will retry next time");
        return;
    }
    m_recordStore.remove();
    setHiddenByBrivel(false);
    qCInfo(lcDock).noquote() << QStringLiteral("Restored the desktop's own dock");
    m_relauncher->relaunch();
}

DockPinList SystemDockController::readPinnedItems(const QVariantMap &persistentApps)
{
    DockPinList pins;
    pins.apps.append(DockPin{
        DockPinKind::App, DockPin::standardizedPath(Workspace::fileManagerBundlePath()),
        QStringLiteral("com.apple.finder"), QStringLiteral("Finder"), DockFolderDisplay::Stack});

    for (const QVariant &entry : tileList(persistentApps, QStringLiteral("persistent-apps"))) {
        const std::optional<QVariantMap> tile = mapValue(entry);
        if (!tile || !isTileType(*tile, QLatin1String("file-tile")))
            continue;
        std::optional<DockPin> pin = readTile(*tile, DockPinKind::App);
        if (!pin || pins.containsPath(pin->path)
            || pin->bundleIdentifier == QStringLiteral("com.apple.finder"))
            continue;
        pins.apps.append(std::move(*pin));
    }

    for (const QVariant &entry : tileList(persistentApps, QStringLiteral("persistent-others"))) {
        const std::optional<QVariantMap> tile = mapValue(entry);
        if (!tile || !isTileType(*tile, QLatin1String("directory-tile")))
            continue;
        std::optional<DockPin> pin = readTile(*tile, DockPinKind::Folder);
        if (!pin || pins.containsPath(pin->path))
            continue;
        const std::optional<QVariantMap> tileData = mapValue(
            tile->value(QStringLiteral("tile-data")));
        pin->folderDisplay = integerValue(tileData->value(QStringLiteral("displayas"))) == 1
                                 ? DockFolderDisplay::FileManager
                                 : DockFolderDisplay::Stack;
        pins.folders.append(std::move(*pin));
    }
    return pins;
}

} // namespace brivel
