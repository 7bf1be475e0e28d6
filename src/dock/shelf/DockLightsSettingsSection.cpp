// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLightsSettingsSection.h"

#include "dock/shelf/DockLightCoordinator.h"
#include "dock/shelf/DockLightSettings.h"
#include "ui/SettingsGroup.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace brivel {

namespace {

QTimeEdit *lightsSectionPicker(const QString &name, QWidget *parent)
{
    auto *picker = new QTimeEdit(parent);
    picker->setObjectName(name);
    picker->setDisplayFormat(QStringLiteral("HH:mm"));
    // Hours and minutes only: the stored times are whole minutes of a day.
    picker->setCurrentSection(QDateTimeEdit::HourSection);
    return picker;
}

} // namespace

DockLightsSettingsSection::DockLightsSettingsSection(DockLightCoordinator &lights, QWidget *parent)
    : QWidget(parent)
    , m_lights(&lights)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A group as the others are: the switches and pickers on the framed panel, the note under it.
    auto *group = new SettingsGroup(QStringLiteral("Dock Lights"), this);
    group->setObjectName(QStringLiteral("dockLightsGroup"));

    m_sunset = new QCheckBox(QStringLiteral("Turn lights on at sunset"), group);
    m_sunset->setObjectName(QStringLiteral("followsSunset"));
    group->addRow(m_sunset);

    m_location = new QCheckBox(QStringLiteral("Use this computer's location"), group);
    m_location->setObjectName(QStringLiteral("usesLocation"));
    group->addRow(m_location);

    // One row holding both pickers, so that they hide and show together.
    m_times = new QWidget(group);
    auto *times = new QFormLayout(m_times);
    times->setContentsMargins(0, 0, 0, 0);
    m_lightsOn = lightsSectionPicker(QStringLiteral("lightsOn"), m_times);
    m_lightsOff = lightsSectionPicker(QStringLiteral("lightsOff"), m_times);
    times->addRow(QStringLiteral("Lights on at"), m_lightsOn);
    times->addRow(QStringLiteral("Lights off at"), m_lightsOff);
    group->addRow(m_times);

    group->addFooter(
        QStringLiteral("Lamps, lanterns, neon, and candles on your Dock can light up: right-click "
                       "one \u203A Turn Light On, or choose Lights in the desktop menu for all of "
                       "them. The first time a world's lights come on, Brivel paints their light "
                       "once."),
        QStringLiteral("footer"));
    layout->addWidget(group);

    connect(m_sunset, &QCheckBox::toggled, this, [this](bool on) {
        if (DockLightSettings *s = settings())
            s->setFollowsSunset(on);
    });
    connect(m_location, &QCheckBox::toggled, this, &DockLightsSettingsSection::setUsesLocation);
    connect(m_lightsOn, &QTimeEdit::timeChanged, this,
            [this](const QTime &time) { pickTime(TimeField::LightsOn, time); });
    connect(m_lightsOff, &QTimeEdit::timeChanged, this,
            [this](const QTime &time) { pickTime(TimeField::LightsOff, time); });
    connect(&lights.settings(), &DockLightSettings::changed, this,
            &DockLightsSettingsSection::syncFromSettings);
    syncFromSettings();
}

DockLightsSettingsSection::~DockLightsSettingsSection() = default;

DockLightSettings *DockLightsSettingsSection::settings() const
{
    return m_lights ? &m_lights->settings() : nullptr;
}

QTime DockLightsSettingsSection::shownTime(int minutes)
{
    // The wall-clock time itself, not midnight plus a duration: a day that changes to or from
    // daylight saving time still shows 19:00 as 19:00.
    const int m = ((minutes % 1440) + 1440) % 1440;
    return QTime(m / 60, m % 60);
}

void DockLightsSettingsSection::pickTime(TimeField field, const QTime &time)
{
    DockLightSettings *s = settings();
    if (!s)
        return;
    const int minutes = time.isValid() ? (time.hour() * 60 + time.minute()) % 1440 : 0;
    SunSchedule::Times times = s->times();
    (field == TimeField::LightsOn ? times.lightsOn : times.lightsOff) = minutes;
    s->setTimes(times);
}

void DockLightsSettingsSection::setUsesLocation(bool uses)
{
    DockLightSettings *s = settings();
    if (!s)
        return;
    s->setUsesLocation(uses);
    // Turning it off asks for nothing; turning it on again asks again.
    if (uses && m_lights && m_lights->requestLocation)
        m_lights->requestLocation();
}

void DockLightsSettingsSection::syncFromSettings()
{
    const DockLightSettings *s = settings();
    if (!s)
        return;
    const QSignalBlocker sunsetBlocker(m_sunset);
    const QSignalBlocker locationBlocker(m_location);
    const QSignalBlocker onBlocker(m_lightsOn);
    const QSignalBlocker offBlocker(m_lightsOff);
    m_sunset->setChecked(s->followsSunset());
    m_location->setChecked(s->usesLocation());
    m_lightsOn->setTime(shownTime(s->times().lightsOn));
    m_lightsOff->setTime(shownTime(s->times().lightsOff));
    m_location->setVisible(s->followsSunset());
    m_times->setVisible(s->followsSunset() && !s->usesLocation());
}

} // namespace brivel
