// SPDX-License-Identifier: MIT
#include "settings/window/FinderSection.h"

#include "folders/FinderFolderIconSettings.h"
#include "settings/AppearanceChoices.h"

#include <QComboBox>

namespace brivel {

FinderSection::FinderSection(FinderFolderIconSettings &settings, QWidget *parent)
    : SettingsGroup(QStringLiteral("File Manager"), parent)
    , m_settings(&settings)
{
    m_mode = makeSettingsPicker(
        {{QStringLiteral("off"), QStringLiteral("Off")},
         {QStringLiteral("desktopFolders"), QStringLiteral("Desktop Folders Only")},
         {QStringLiteral("chosenFolders"), QStringLiteral("Folders I Choose")}},
        QStringLiteral("finderMode"), this);
    addRow(QStringLiteral("Show folder pictures in the file manager"), m_mode);
    addFooter(QStringLiteral(
        "Gives folders their scene as a custom icon in the file manager, on folders only (never "
        "files, apps, or system folders). With Folders I Choose, right-click a folder \u203A "
        "Customize\u2026 \u203A Show in the file manager too. Brivel remembers every folder's original icon, including one "
        "you set yourself, and puts it back when you turn this off or quit."));

    // Every pick is stored, the one already shown too.
    onSettingsPick<FinderFolderIconMode>(m_mode, this, [this](FinderFolderIconMode mode) {
        if (m_settings)
            m_settings->setMode(mode);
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
