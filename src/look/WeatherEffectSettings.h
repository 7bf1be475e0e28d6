// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ThemeAmbient.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace brivel {

class Preferences;

/// The app-wide choice of weather effects (the particles a world suggests over its wallpaper):
/// "off", "suggested", or an effect's raw value ("snow", …) forcing that effect. Worlds and items
/// may override it in their appearance settings, where this is the global value. Kept in the user
/// defaults under `choiceKey`; any stored text is taken as it stands, and a fresh install reads
/// "off". Main thread; the defaults must outlive the settings.
class WeatherEffectSettings final : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *choiceKey = "weatherEffects.choice";

    /// One entry of a weather menu: the stored value and its title.
    struct Option
    {
        QString value;
        QString label;

        friend bool operator==(const Option &, const Option &) = default;
    };

    /// `choice` is the text stored under `choiceKey`, or "off" when there is none.
    explicit WeatherEffectSettings(Preferences &defaults, QObject *parent = nullptr);

    const QString &choice() const { return m_choice; }
    /// Notifies only when the value differs; writes nothing to the defaults.
    void setChoice(const QString &choice);
    /// "suggested" when `on`, else "off": always stored under `choiceKey` and always followed by
    /// the `onChange` action, even when the value did not change.
    void setShowsSuggested(bool on);

    /// Run after the user changed the setting (through `setShowsSuggested`); may be empty.
    void setOnChange(std::function<void()> action) { m_onChange = std::move(action); }

    /// The weather menu for a world suggesting `suggested`: ("off", "Off"); ("suggested",
    /// "On — <Effect> (suggested)", or "On (no suggestion for this world)" when it suggests
    /// none); then each effect in declaration order from snow to bubbles with its display name.
    static QList<Option> options(AmbientEffect suggested);

Q_SIGNALS:
    void choiceChanged(const QString &choice);

private:
    QPointer<Preferences> m_defaults;
    QString m_choice;
    std::function<void()> m_onChange;
};

} // namespace brivel
