// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSlider;
class QToolButton;

namespace brivel {

class DockSizeSettings;
class GlobalHotKey;

/// The Brivel Dock's size, shelf, badge and preset rows inside the settings' Dock group: "Dock
/// object size" and "Dock width"; a collapsed "Advanced" part with "Magnification", "Magnified
/// size", "Freestanding painted objects" and "Show Brivel in Dock"; then "Shelf", "Shelf edge",
/// "Badges", "Hop for attention", "Clean shelf" and the presets "Showcase", "Large Objects" and
/// "Match System Dock". Every control shows the settings' value as it is now and writes through
/// their operations; a control that makes no sense in the current state is disabled. The help of
/// "Show Brivel in Dock" names the Zuda Rur's shortcut in force (`wishBarHotKey`, the default
/// when null). The settings and the hot key must outlive the rows. Main thread.
class DockSizeControls final : public QWidget
{
    Q_OBJECT
public:
    DockSizeControls(DockSizeSettings &sizes, GlobalHotKey *wishBarHotKey,
                     QWidget *parent = nullptr);
    ~DockSizeControls() override;

    /// The "Shelf" choices in order: the label shown and the material name stored.
    static QList<QPair<QString, QString>> shelfChoices();

    QSlider *sizeSlider() const { return m_size; }
    QComboBox *widthPicker() const { return m_width; }
    QToolButton *advancedToggle() const { return m_advancedToggle; }
    QWidget *advanced() const { return m_advanced; }
    QCheckBox *magnificationSwitch() const { return m_magnification; }
    QSlider *magnifiedSizeSlider() const { return m_magnifiedSize; }
    QCheckBox *freestandingSwitch() const { return m_freestanding; }
    QCheckBox *showsBrivelSwitch() const { return m_showsBrivel; }
    QComboBox *shelfPicker() const { return m_shelf; }
    QComboBox *shelfEdgePicker() const { return m_shelfEdge; }
    QCheckBox *badgesSwitch() const { return m_badges; }
    QCheckBox *hopSwitch() const { return m_hop; }
    QCheckBox *cleanShelfSwitch() const { return m_cleanShelf; }
    QPushButton *showcaseButton() const { return m_showcase; }
    QPushButton *largeObjectsButton() const { return m_largeObjects; }
    QPushButton *matchButton() const { return m_match; }

private:
    void syncFromSettings();
    void syncShowsBrivelHelp();

    QPointer<DockSizeSettings> m_sizes;
    QPointer<GlobalHotKey> m_wishBarHotKey;
    QSlider *m_size = nullptr;
    QComboBox *m_width = nullptr;
    QToolButton *m_advancedToggle = nullptr;
    QWidget *m_advanced = nullptr;
    QCheckBox *m_magnification = nullptr;
    QSlider *m_magnifiedSize = nullptr;
    QCheckBox *m_freestanding = nullptr;
    QCheckBox *m_showsBrivel = nullptr;
    QComboBox *m_shelf = nullptr;
    QComboBox *m_shelfEdge = nullptr;
    QCheckBox *m_badges = nullptr;
    QCheckBox *m_hop = nullptr;
    QCheckBox *m_cleanShelf = nullptr;
    QPushButton *m_showcase = nullptr;
    QPushButton *m_largeObjects = nullptr;
    QPushButton *m_match = nullptr;
};

} // namespace brivel
