// SPDX-License-Identifier: MIT
#include "settings/window/FinderSection.h"

#include "folders/FinderFolderIconSettings.h"
#include "settings/AppearanceChoices.h"
#include "settings/window/SettingsGroup.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace brivel {

FinderSection::FinderSection(FinderFolderIconSettings &settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(&settings)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *group = new SettingsGroup(QStringLiteral("Finder"), this);
    m_mode = makeSettingsPicker(
        {{QStringLiteral("off"), QStringLiteral("Off")},
         {QStringLiteral("desktopFolders"), QStringLiteral("Desktop Folders Only")},
         {QStringLiteral("chosenFolders"), QStringLiteral("Folders I Choose")}},
        QStringLiteral("finderMode"), group);
    group->addRow(QStringLiteral("Show folder pictures in Finder"), m_mode);
    group->addFooter(QStringLiteral(
        "Gives folders their scene as a custom Finder icon, on folders only (never files, apps, "
        "or system folders). With Folders I Choose, right-click a folder \u203A Customize\u2026 "
        "\u203A Show in Finder too. Brivel remembers every folder's original icon, including one "
        "you set yourself, and puts it back when you turn this off or quit."));
    layout->addWidget(group);

    // Every pick is stored, the one already shown too.
    connect(m_mode, &QComboBox::activated, this, [this](int index) {
        if (const auto mode = enumFromRawValue<FinderFolderIconMode>(pickerValue(m_mode, index));
            mode && m_settings)
            m_settings->setMode(*mode);
    });
    connect(&settings, &FinderFolderIconSettings::modeChanged, this,
            &FinderSection::syncFromSettings);
    syncFromSettings();
}

FinderSection::~FinderSection() = default;

void FinderSection::syncFromSettings()
{
    if (m_settings)
        showPickerValue(m_mode, rawValue(m_settings->mode()));
}

} // namespace brivel
