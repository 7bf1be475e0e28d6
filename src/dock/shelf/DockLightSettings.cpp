// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLightSettings.h"

#include "foundation/Preferences.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace brivel {

namespace {

const QString kDockLightStatesKey = QStringLiteral("dockLights.states");
const QString kDockLightFollowsSunsetKey = QStringLiteral("dockLights.followsSunset");
const QString kDockLightUsesLocationKey = QStringLiteral("dockLights.usesLocation");
const QString kDockLightTimesKey = QStringLiteral("dockLights.times");

std::optional<QJsonObject> dockLightJsonObject(const std::optional<QByteArray> &data)
{
    if (!data)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// All or nothing: one member that is not an object of Booleans makes the whole value unreadable,
// as a strict decoder of the stored type would.
DockLightSettings::States dockLightStatesFromJson(const QJsonObject &json)
{
    DockLightSettings::States states;
    for (auto world = json.begin(); world != json.end(); ++world) {
        if (!world.value().isObject())
            return {};
        const QJsonObject lights = world.value().toObject();
        QHash<QString, bool> inner;
        for (auto light = lights.begin(); light != lights.end(); ++light) {
            if (!light.value().isBool())
                return {};
            inner.insert(light.key(), light.value().toBool());
        }
        states.insert(world.key(), inner);
    }
    return states;
}

} // namespace

DockLightSettings::DockLightSettings(Preferences &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    Q_ASSERT(!QCoreApplication::instance()
             || QThread::currentThread() == QCoreApplication::instance()->thread());
    if (const auto states = dockLightJsonObject(m_defaults.data(kDockLightStatesKey)))
        m_states = dockLightStatesFromJson(*states);
    m_followsSunset = m_defaults.boolValue(kDockLightFollowsSunsetKey);
    m_usesLocation = m_defaults.boolValue(kDockLightUsesLocationKey);
    if (const auto times = dockLightJsonObject(m_defaults.data(kDockLightTimesKey)))
        m_times = SunSchedule::Times::fromJson(*times).value_or(SunSchedule::Times{});
}

QString DockLightSettings::usesLocationKey()
{
    return kDockLightUsesLocationKey;
}

bool DockLightSettings::storedState(const QString &lightKey, const QString &worldKey) const
{
    return m_states.value(worldKey).value(lightKey, false);
}

void DockLightSettings::setStoredState(bool on, const QStringList &lightKeys,
                                       const QString &worldKey)
{
    for (const QString &lightKey : lightKeys) {
        m_states[worldKey].insert(lightKey, on);
        Q_EMIT changed();
    }
    writeStates();
}

void DockLightSettings::setStates(const States &states)
{
    if (states == m_states)
        return;
    m_states = states;
    Q_EMIT changed();
}

void DockLightSettings::setFollowsSunset(bool follows)
{
    if (follows != m_followsSunset) {
        m_followsSunset = follows;
        Q_EMIT changed();
    }
    m_defaults.set(kDockLightFollowsSunsetKey, follows);
    scheduleChanged();
}

void DockLightSettings::setUsesLocation(bool uses)
{
    if (uses != m_usesLocation) {
        m_usesLocation = uses;
        Q_EMIT changed();
    }
    m_defaults.set(kDockLightUsesLocationKey, uses);
    scheduleChanged();
}

void DockLightSettings::setTimes(const SunSchedule::Times &times)
{
    if (times != m_times) {
        m_times = times;
        Q_EMIT changed();
    }
    m_defaults.set(kDockLightTimesKey,
                   QJsonDocument(m_times.toJson()).toJson(QJsonDocument::Compact));
    scheduleChanged();
}

void DockLightSettings::writeStates()
{
    QJsonObject json;
    for (auto world = m_states.cbegin(); world != m_states.cend(); ++world) {
        QJsonObject lights;
        for (auto light = world.value().cbegin(); light != world.value().cend(); ++light)
            lights.insert(light.key(), light.value());
        json.insert(world.key(), lights);
    }
    m_defaults.set(kDockLightStatesKey, QJsonDocument(json).toJson(QJsonDocument::Compact));
}

void DockLightSettings::scheduleChanged()
{
    if (onScheduleChange)
        onScheduleChange();
}

} // namespace brivel
