// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace brivel {

class LoginItemSettings;
class Trashing;
class Preferences;

/// The per-launch bookkeeping: where the app last ran from, the two welcome choices (open at login
/// and a Desktop shortcut, applied once the app runs from an applications folder), the Desktop
/// shortcut itself and what the command line says about this launch. Main thread. Each public call
/// emits each signal at most once, and only on change.
///
/// The shortcut is a symbolic link named "Brivel" in the Desktop folder pointing at the app. Only
/// symbolic links count as shortcuts: the app's own file sitting on the Desktop never does, so
/// turning the shortcut off can never trash the app itself.
class LaunchSetup final : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *lastAppPathKey = "launch.lastAppPath";
    static constexpr const char *pendingOpenAtLoginKey = "launch.pendingOpenAtLogin";
    static constexpr const char *pendingDesktopShortcutKey = "launch.pendingDesktopShortcut";
    static constexpr const char *welcomedKey = "launch.welcomed";
    /// The argument the login item's entry starts the app with.
    static constexpr const char *loginItemArgument = "--launched-as-login-item";
    /// Followed by the wish text on the command line.
    static constexpr const char *launchWishArgument = "-BrivelLaunchWish";

    /// `loginItem`, `defaults` and `trash` must outlive this object. `appPath` is the app's entry
    /// (see appBundlePath()); `applicationsFolders` are the folders that count as "an applications
    /// folder" (the standard applications locations when empty). `hasDesktopShortcut` starts as
    /// whether findDesktopShortcut() finds one.
    LaunchSetup(LoginItemSettings *loginItem, Preferences *defaults, QString desktopFolder,
                QString appPath, std::shared_ptr<Trashing> trash,
                QStringList applicationsFolders = {}, QObject *parent = nullptr);
    ~LaunchSetup() override;

    bool hasDesktopShortcut() const { return m_hasDesktopShortcut; }
    /// Only changes the flag.
    void setHasDesktopShortcut(bool has);
    /// The last problem of the shortcut feature for the user, none when there is none.
    const std::optional<QString> &message() const { return m_message; }

    const QString &appPath() const { return m_appPath; }
    const QString &desktopFolder() const { return m_desktopFolder; }
    bool isInApplicationsFolder() const;

    /// Once per launch. Outside an applications folder: false and nothing else. Otherwise stores
    /// the app's path, applies the pending welcome choices (or registers the login item again when
    /// the app moved and it is on) and repairs the shortcut. True when the app moved since the
    /// last launch from an applications folder.
    bool runAtLaunch();
    /// Stores "launch.welcomed" and applies open at login at once (the entry runs the program
    /// that runs now); the Desktop shortcut is made now from an applications folder, else parked
    /// for the first runAtLaunch() there.
    void applyWelcomeChoices(bool openAtLogin, bool desktopShortcut);
    /// On: makes the "Brivel" link unless a shortcut exists. The flag becomes true even when that
    /// failed (then `message` says so; an item "Brivel" that is not our link is never replaced).
    /// Off: trashes the first shortcut found, without waiting; the flag becomes false at once.
    void addDesktopShortcut(bool on);
    /// The first Desktop item, in name order, that is a symbolic link resolving to the app.
    std::optional<QString> findDesktopShortcut() const;
    /// Re-points the link "Brivel" at this app when it points elsewhere.
    void repairDesktopShortcut();

    /// Whether the login item started this process.
    static bool launchedAsLoginItem(const QStringList &arguments);
    /// The wish after "-BrivelLaunchWish", trimmed; none when missing or blank.
    static std::optional<QString> launchWish(const QStringList &arguments);

Q_SIGNALS:
    void hasDesktopShortcutChanged(bool has);
    void messageChanged(const std::optional<QString> &message);

private:
    void setMessage(const std::optional<QString> &message);

    LoginItemSettings *m_loginItem = nullptr;
    Preferences *m_defaults = nullptr;
    QString m_desktopFolder;
    QString m_appPath;
    std::shared_ptr<Trashing> m_trash;
    QStringList m_applicationsFolders;
    bool m_hasDesktopShortcut = false;
    std::optional<QString> m_message;
};

} // namespace brivel
