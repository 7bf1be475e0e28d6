// SPDX-License-Identifier: MIT
#include "settings/window/FileManagerSection.h"

#include "folders/FileManagerFolderIconSettings.h"
#include "settings/AppearanceChoices.h"
#include "settings/window/SettingsPicker.h"

#include <QComboBox>

namespace brivel {

FileManagerSection::FileManagerSection(FileManagerFolderIconSettings &settings, QWidget *parent)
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
        "Customize\u2026 \u203A Show in the file manager too. Brivel remembers every folder's "
        "original icon, including one "
        "you set yourself, and puts it back when you turn this off or quit."));
    if (!settings.canShowHere()) {
        addFooter(FileManagerFolderIconSettings::cannotShowText(),
                  QStringLiteral("cannotShowHere"));
        m_mode->setEnabled(false);
    }

    // Every pick is stored, the one already shown too.
    onSettingsPick<FileManagerFolderIconMode>(m_mode, this, [this](FileManagerFolderIconMode mode) {
        if (m_settings)
            m_settings->setMode(mode);
    });
    connect(&settings, &FileManagerFolderIconSettings::modeChanged, this,
            &FileManagerSection::syncFromSettings);
    syncFromSettings();
}

FileManagerSection::~FileManagerSection() = default;

void FileManagerSection::syncFromSettings()
{
    if (m_settings)
        showPickerValue(m_mode, rawValue(m_settings->mode()));
}

} // namespace brivel
