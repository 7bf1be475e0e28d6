// SPDX-License-Identifier: MIT
#pragma once

#include "ui/SettingsGroup.h"

#include <QPointer>

namespace brivel {

class FileManagerFolderIconSettings;

/// The group "File Manager": whether painted folder pictures also become the folders' icons in the
/// file manager ("Show folder pictures in the file manager": off, the Desktop's folders, or the
/// folders the user picks), set through the settings' `setMode` on every pick. Follows changes made
/// elsewhere. The settings must outlive the section. Main thread.
class FileManagerSection final : public SettingsGroup
{
    Q_OBJECT
public:
    explicit FileManagerSection(FileManagerFolderIconSettings &settings, QWidget *parent = nullptr);
    ~FileManagerSection() override;

    QComboBox *modePicker() const { return m_mode; }

private:
    void syncFromSettings();

    QPointer<FileManagerFolderIconSettings> m_settings;
    QComboBox *m_mode = nullptr;
};

} // namespace brivel
