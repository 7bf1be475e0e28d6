// SPDX-License-Identifier: MIT
#include "settings/window/BrivelDockSection.h"

#include "dock/services/WindowThumbnailSettings.h"
#include "dock/view/DockAccessibilityGuide.h"
#include "dock/window/BrivelDockControlling.h"
#include "style/RecipeCoding.h"
#include "settings/window/DockSizeControls.h"
#include "settings/window/MinimizedWindowControls.h"
#include "settings/window/SettingsPicker.h"
#include "ui/SettingsGroup.h"
#include "look/AppIconStylePreference.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace brivel {

QString BrivelDockSection::footerTextFor(const QString &hostDockName)
{
    const QString themedDock = QStringLiteral(
        "A themed Dock that matches your look. Yield to Windows slides it away while a window "
        "covers it and back when the desktop is clear or you point at the bottom edge; Always on "
        "Top keeps it on screen.\n\n"
        "New worlds start with the default app icon style. A wish that asks for real or tinted "
        "icons, or a world's own choice (right-click a dock icon › Options), wins; existing worlds "
        "keep theirs.\n\n");
    if (hostDockName.isEmpty())
        return themedDock
               + QStringLiteral("No dock or panel of this computer's desktop was found, so the "
                                "Brivel Dock hides nothing of it.");
    return themedDock
           + QStringLiteral(
                 "In both, your desktop's own dock or panel is hidden while the Brivel Dock is on: "
                 "if it stayed underneath, its labels would show on top of the Brivel Dock. "
                 "Because of that, the bottom strip is no longer kept free, so windows you stretch "
                 "to fill the screen can reach under the Brivel Dock. Turning it off or quitting "
                 "Brivel puts your own dock back exactly as it was. On this computer, Brivel turns "
                 "on %1.")
                 .arg(hostDockName);
}

BrivelDockSection::BrivelDockSection(BrivelDockControlling &dock, AppIconStylePreference &iconStyle,
                                     GlobalHotKey *wishBarHotKey, QWidget *parent,
                                     const QString &hostDockName)
    : QWidget(parent)
    , m_dock(&dock)
    , m_iconStyleSource(&iconStyle)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_group = new SettingsGroup(QStringLiteral("Brivel Dock"), this);
    layout->addWidget(m_group);

    m_enabled = new QCheckBox(QStringLiteral("Use Brivel Dock"));
    m_enabled->setObjectName(QStringLiteral("useBrivelDock"));
    m_group->addRow(m_enabled);

    m_iconStyle = new QComboBox;
    m_iconStyle->setObjectName(QStringLiteral("iconStyle"));
    m_iconStyle->addItem(QStringLiteral("Framed"), rawValue(DockAppIconStyle::Framed));
    m_iconStyle->addItem(QStringLiteral("Tinted"), rawValue(DockAppIconStyle::Tinted));
    m_iconStyle->addItem(QStringLiteral("Painted"), rawValue(DockAppIconStyle::Painted));
    m_group->addRow(QStringLiteral("Default app icon style for new worlds"), m_iconStyle);

    if (DockSizeSettings *sizes = dock.sizeSettings()) {
        m_sizes = new DockSizeControls(*sizes, wishBarHotKey);
        m_group->addRow(m_sizes);
    }

    m_visibility = new QComboBox;
    m_visibility->setObjectName(QStringLiteral("visibility"));
    m_visibility->addItem(QStringLiteral("Always on Top"),
                          rawValue(DockVisibilityMode::AlwaysShow));
    m_visibility->addItem(QStringLiteral("Yield to Windows"),
                          rawValue(DockVisibilityMode::AutoHide));
    m_group->addRow(QStringLiteral("Visibility"), m_visibility);

    if (DockAccessibilityGuide *guide = dock.accessibility()) {
        m_minimized = new MinimizedWindowControls(*guide, dock.thumbnailSettings(),
                                                  dock.sizeSettings());
        m_group->addRow(m_minimized);
    }

    m_group->addFooter(footerTextFor(hostDockName), QStringLiteral("footer"));

    connect(m_enabled, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_dock)
            return;
        m_dock->setEnabledByUser(on);
        // Turning on may be declined (the consent question): show what the Dock really is.
        syncFromDock();
    });
    onSettingsPick<DockAppIconStyle>(m_iconStyle, this, [this](DockAppIconStyle style) {
        if (m_iconStyleSource)
            m_iconStyleSource->setStyle(style);
    });
    onSettingsPick<DockVisibilityMode>(m_visibility, this, [this](DockVisibilityMode mode) {
        if (m_dock)
            m_dock->setVisibilityMode(mode);
    });
    connect(&dock, &BrivelDockControlling::isEnabledChanged, this,
            &BrivelDockSection::syncFromDock);
    connect(&dock, &BrivelDockControlling::visibilityModeChanged, this,
            &BrivelDockSection::syncFromDock);
    connect(&iconStyle, &AppIconStylePreference::styleChanged, this,
            &BrivelDockSection::syncFromDock);
    syncFromDock();
}

BrivelDockSection::~BrivelDockSection() = default;

void BrivelDockSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_dock)
        return;
    if (DockAccessibilityGuide *guide = m_dock->accessibility())
        guide->refreshTrust();
    if (WindowThumbnailSettings *thumbnails = m_dock->thumbnailSettings())
        thumbnails->refreshAuthorization();
}

void BrivelDockSection::syncFromDock()
{
    const QSignalBlocker enabled(m_enabled);
    const QSignalBlocker iconStyle(m_iconStyle);
    const QSignalBlocker visibility(m_visibility);
    if (m_dock) {
        m_enabled->setChecked(m_dock->isEnabled());
        m_visibility->setCurrentIndex(m_visibility->findData(rawValue(m_dock->visibilityMode())));
    }
    if (m_iconStyleSource)
        m_iconStyle->setCurrentIndex(m_iconStyle->findData(rawValue(m_iconStyleSource->style())));
}

} // namespace brivel
