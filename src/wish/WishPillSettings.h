// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <utility>

namespace brivel {

class Preferences;

/// How the desktop shows the Rare Zida: the full pill always, a compact symbol that grows while
/// the pointer is near, or no pill at all. Stored as its raw value.
enum class WishPillMode {
    Always,
    OnHover,
    Hidden
};

template<>
struct EnumRawValues<WishPillMode>
{
    static constexpr std::array values{std::pair{WishPillMode::Always, "always"},
                                       std::pair{WishPillMode::OnHover, "onHover"},
                                       std::pair{WishPillMode::Hidden, "hidden"}};
};

/// The title of `mode` in menus: "Always", "On Hover" or "Hidden".
QString wishPillModeMenuTitle(WishPillMode mode);

/// The user's choice of Rare Zida, shared by every desktop window and the settings window, kept
/// under "wishPill.mode". A missing key or any value other than the three raw values (letter case
/// included) reads as hidden, and the key is left as it is. Main thread; the defaults may be
/// null (nothing is read or written then).
class WishPillSettings final : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *modeKey = "wishPill.mode";

    explicit WishPillSettings(Preferences *defaults, QObject *parent = nullptr);

    WishPillMode mode() const { return m_mode; }
    /// Notifies only on a change and writes nothing.
    void updateMode(WishPillMode mode);
    /// The user's pick: on a change, notifies and writes the raw value under `modeKey`; picking
    /// the current mode again does nothing at all.
    void setMode(WishPillMode mode);

Q_SIGNALS:
    void modeChanged(brivel::WishPillMode mode);

private:
    QPointer<Preferences> m_defaults;
    WishPillMode m_mode = WishPillMode::Hidden;
};

} // namespace brivel
