// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;

namespace brivel {

class AppIconStylePreference;
class BrivelDockControlling;
class DockSizeControls;
class GlobalHotKey;
class MinimizedWindowControls;
class SettingsGroup;

/// The settings group "Brivel Dock": "Use Brivel Dock", "Default app icon style for new
/// worlds", the size rows (DockSizeControls, left out when the Dock has no size settings),
/// "Visibility" and the minimized-windows rows (left out without the Dock's Accessibility guide),
/// over a three-paragraph footer. Each time it
/// comes on screen it refreshes the Dock's Accessibility trust and window-thumbnail
/// authorization, so permission-dependent rows read the current state. The Dock, the icon style
/// and the hot key must outlive the group. Main thread.
class BrivelDockSection final : public QWidget
{
    Q_OBJECT
public:
    /// The footer, naming what is hidden of the desktop's own dock ("Plank's auto-hide") when
    /// one was found, and saying that nothing is when `hostDockName` is empty.
    static QString footerTextFor(const QString &hostDockName);

    BrivelDockSection(BrivelDockControlling &dock, AppIconStylePreference &iconStyle,
                      GlobalHotKey *wishBarHotKey, QWidget *parent = nullptr,
                      const QString &hostDockName = QString());
    ~BrivelDockSection() override;

    SettingsGroup *group() const { return m_group; }
    QCheckBox *enabledSwitch() const { return m_enabled; }
    QComboBox *iconStylePicker() const { return m_iconStyle; }
    /// Null when the Dock has no size settings.
    DockSizeControls *sizeControls() const { return m_sizes; }
    QComboBox *visibilityPicker() const { return m_visibility; }
    /// Null when the Dock has no Accessibility guide.
    MinimizedWindowControls *minimizedControls() const { return m_minimized; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void syncFromDock();

    QPointer<BrivelDockControlling> m_dock;
    QPointer<AppIconStylePreference> m_iconStyleSource;
    SettingsGroup *m_group = nullptr;
    QCheckBox *m_enabled = nullptr;
    QComboBox *m_iconStyle = nullptr;
    DockSizeControls *m_sizes = nullptr;
    QComboBox *m_visibility = nullptr;
    MinimizedWindowControls *m_minimized = nullptr;
};

} // namespace brivel
