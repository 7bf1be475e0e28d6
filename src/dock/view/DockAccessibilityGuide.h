// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <functional>

namespace brivel {

class MinimizedWindowProviding;
class PermissionExplaining;
class Preferences;

/// Whether the process may read other apps' windows and whether the user wants minimized windows
/// in the Dock ("brivelDock.showsMinimizedWindows", read once when made). Turning the choice on
/// without the permission first explains it, then lets the system ask. Both flags notify only on
/// a change. Main thread; the provider and defaults must outlive it.
class DockAccessibilityGuide final : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *showsMinimizedWindowsKey = "brivelDock.showsMinimizedWindows";

    enum class Kind {
        Live,    // asks the provider for trust; shows minimized windows by default when trusted
        Preview, // always trusted, shows them unless its defaults say otherwise
    };

    DockAccessibilityGuide(MinimizedWindowProviding &provider, Preferences &defaults,
                           Kind kind = Kind::Live, QObject *parent = nullptr);
    ~DockAccessibilityGuide() override;

    bool isTrusted() const { return m_isTrusted; }
    bool showsMinimizedWindows() const { return m_showsMinimizedWindows; }
    /// Store without writing the defaults.
    void setIsTrusted(bool trusted);
    void setShowsMinimizedWindows(bool shows);

    /// Not owned; null: turning the choice on without trust does nothing.
    void setExplainer(PermissionExplaining *explainer) { m_explainer = explainer; }
    void setOnChange(std::function<void()> callback) { m_onChange = std::move(callback); }

    /// Reads the provider's trust again; true when `isTrusted` changed.
    bool refreshTrust();
    /// The user's new choice: explains and asks first when turning on without trust.
    void changeShowsMinimizedWindows(bool shows);

Q_SIGNALS:
    void isTrustedChanged(bool trusted);
    void showsMinimizedWindowsChanged(bool shows);

private:
    MinimizedWindowProviding &m_provider;
    Preferences &m_defaults;
    PermissionExplaining *m_explainer = nullptr;
    std::function<void()> m_onChange;
    bool m_isTrusted = false;
    bool m_showsMinimizedWindows = false;
};

} // namespace brivel
