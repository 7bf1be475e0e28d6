// SPDX-License-Identifier: MIT
#pragma once

#include "look/DesktopIconSize.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace brivel {

class Preferences;

/// The user's desktop icon size and name visibility, read from the user defaults
/// ("desktop.iconSize": standard unless a valid raw value; "desktop.showNames": no choice unless
/// a valid raw value). Main thread; the defaults must outlive it.
class DesktopIconPreferences final : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *sizeKey = "desktop.iconSize";
    static constexpr const char *namesKey = "desktop.showNames";

    /// Without defaults: standard size, no name choice.
    explicit DesktopIconPreferences(Preferences *defaults = nullptr, QObject *parent = nullptr);

    DesktopIconSize size() const { return m_size; }
    /// No value: the world decides.
    std::optional<DesktopNameVisibility> names() const { return m_names; }

    /// The user's choice of size: a size equal to the current one does nothing; otherwise the size
    /// is set (observers notified), stored under "desktop.iconSize" and chosen is emitted.
    void chooseSize(DesktopIconSize size);
    /// The user's choice of when names show, always a definite value: one equal to the current
    /// choice does nothing (no choice counts as different from every value); otherwise it is set,
    /// stored under "desktop.showNames" and chosen is emitted.
    void chooseNames(DesktopNameVisibility names);

    /// Plain observed setters: notify only on a change; store nothing and never emit chosen.
    void setSize(DesktopIconSize size);
    void setNames(std::optional<DesktopNameVisibility> names);

Q_SIGNALS:
    /// A user choice changed a value, so the world engine re-applies the style.
    void chosen();
    void sizeChanged(DesktopIconSize size);
    void namesChanged(std::optional<DesktopNameVisibility> names);

private:
    QPointer<Preferences> m_defaults;
    DesktopIconSize m_size = DesktopIconSize::Standard;
    std::optional<DesktopNameVisibility> m_names;
};

} // namespace brivel
