// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>

class QMessageBox;
class QPushButton;

namespace brivel {

class Workspace;

/// The alert shown when the system refused to let the app read the Desktop folder: "Open System
/// Settings" shows the Desktop folder in the file manager (where its permissions are changed
/// here), "Not Now" does nothing. Main thread; the workspace must outlive it.
class DesktopFolderDenialAlert
{
public:
    DesktopFolderDenialAlert(Workspace &workspace, QString desktopFolder);

    /// Brings the alert to the front and runs it modally.
    void explainSystemDenial();

    /// The alert, not shown yet; `openSettings` receives its first button.
    static std::unique_ptr<QMessageBox> makeBox(QPushButton **openSettings);

private:
    Workspace &m_workspace;
    QString m_desktopFolder;
};

} // namespace brivel
