// SPDX-License-Identifier: MIT
#include "settings/window/MinimizedWindowControls.h"

#include "dock/model/DockSizeSettings.h"
#include "dock/services/WindowThumbnailSettings.h"
#include "dock/view/DockAccessibilityGuide.h"
#include "settings/AppearanceChoices.h"
#include "ui/SettingsSectionText.h"
#include "settings/window/SettingsPicker.h"
#include "ui/SettingsGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace brivel {

MinimizedWindowControls::MinimizedWindowControls(DockAccessibilityGuide &guide,
                                                 WindowThumbnailSettings *thumbnails,
                                                 DockSizeSettings *sizes, QWidget *parent)
    : QWidget(parent)
    , m_guide(&guide)
    , m_thumbnails(thumbnails)
    , m_sizes(sizes)
{
    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);

    m_shows = new QCheckBox(QStringLiteral("Show minimized windows in the Dock"), this);
    m_shows->setObjectName(QStringLiteral("showsMinimizedWindows"));
    form->addRow(m_shows);
    connect(m_shows, &QCheckBox::toggled, this, [this](bool shows) {
        if (m_guide)
            m_guide->changeShowsMinimizedWindows(shows);
        // A declined explanation changes nothing and tells nobody: spring back by hand.
        syncFromOwners();
    });
    connect(&guide, &DockAccessibilityGuide::showsMinimizedWindowsChanged, this,
            &MinimizedWindowControls::syncFromOwners);
    connect(&guide, &DockAccessibilityGuide::isTrustedChanged, this,
            &MinimizedWindowControls::syncFromOwners);

    if (sizes) {
        m_style = makeSettingsPicker(appearanceChoices(AppearanceOption::MinimizedWindows),
                                     QStringLiteral("minimizedWindows"), this);
        form->addRow(QStringLiteral("Minimized windows"), m_style);
        onSettingsPick<MinimizedWindowsStyle>(m_style, this, [this](MinimizedWindowsStyle style) {
            if (m_sizes)
                m_sizes->changeMinimizedStyle(style);
        });
        connect(sizes, &DockSizeSettings::minimizedStyleChanged, this,
                &MinimizedWindowControls::syncFromOwners);
    }

    m_accessibilityHint = makeSettingsSecondaryText(
        QStringLiteral("The window manager doesn't list its windows for Brivel; minimized "
                       "windows appear once it does."),
        QStringLiteral("accessibilityHint"), this);
    form->addRow(m_accessibilityHint);

    if (thumbnails) {
        m_previews = new QCheckBox(QStringLiteral("Show live previews of minimized windows"), this);
        m_previews->setObjectName(QStringLiteral("windowThumbnails"));
        m_previews->setToolTip(QStringLiteral(
            "Off: minimized windows show as painted cards with the window's title."));
        form->addRow(m_previews);
        m_screenRecordingHint = makeSettingsSecondaryText(
            QStringLiteral("This computer doesn't let Brivel capture windows yet; previews start "
                           "once it does."),
            QStringLiteral("screenRecordingHint"), this);
        form->addRow(m_screenRecordingHint);
        connect(m_previews, &QCheckBox::toggled, this, [this](bool enabled) {
            if (m_thumbnails)
                m_thumbnails->setEnabled(enabled);
            // Declined: it stays off without a signal.
            syncFromOwners();
        });
        connect(thumbnails, &WindowThumbnailSettings::isEnabledChanged, this,
                &MinimizedWindowControls::syncFromOwners);
        connect(thumbnails, &WindowThumbnailSettings::isAuthorizedChanged, this,
                &MinimizedWindowControls::syncFromOwners);
    }
    syncFromOwners();
}

MinimizedWindowControls::~MinimizedWindowControls() = default;

void MinimizedWindowControls::syncFromOwners()
{
    if (!m_guide)
        return;
    const bool shows = m_guide->showsMinimizedWindows();
    {
        const QSignalBlocker blocker(m_shows);
        m_shows->setChecked(shows);
    }
    m_accessibilityHint->setVisible(shows && !m_guide->isTrusted());
    if (m_style && m_sizes) {
        showPickerValue(m_style, rawValue(m_sizes->minimizedStyle()));
        setSettingsRowEnabled(m_style, shows);
    }
    if (m_previews && m_thumbnails) {
        {
            const QSignalBlocker blocker(m_previews);
            m_previews->setChecked(m_thumbnails->isEnabled());
        }
        m_previews->setEnabled(shows);
        m_screenRecordingHint->setVisible(m_thumbnails->isEnabled()
                                          && !m_thumbnails->isAuthorized());
    }
}

} // namespace brivel
