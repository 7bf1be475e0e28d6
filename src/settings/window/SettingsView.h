// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QScrollArea>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QVBoxLayout;

namespace brivel {

class AppIconStylePreference;
class Beeper;
class BrivelDockControlling;
class DesktopLayerController;
class DockLightCoordinator;
class FileManagerFolderIconSettings;
class FormWheelGuard;
class GlobalHotKey;
class LaunchSetup;
class LibraryUI;
class LivingLightSettings;
class LocalAPIKeysSection;
class LoginItemSettings;
class ModelAccess;
class PermissionsModel;
class Preferences;
class PutMeInItController;
class SceneFolderSettings;
class SettingsGroup;
class ShortcutRecorderRow;
class ThemeShowing;
class WishPillSettings;
class WorldsController;

/// The settings window: one scrolling column of titled groups gathering the app-wide choices,
/// each control showing its owner's value as it is now and writing through the owner. Groups,
/// top to bottom: "Version", "Model Keys", "Keyboard Shortcuts", the desktop icon defaults ("Desktop" and
/// "Folders & Files"), "Desktop", "Brivel Dock", "Living Worlds & Power", "Living Light",
/// "File Manager", "Weather Effects", "Showcase", "Zir Oz Ar Ur", "My Worlds & Library", "Dock
/// Lights", the login group and "Permissions"; a group whose collaborator is missing (most come
/// from the theme controller) is left out. The only value written here
/// directly is "showcase.newWorlds". Each showing refreshes the login item's state; the window
/// keeps itself above the Brivel Dock. The collaborators must outlive the view. Main thread.
class SettingsView final : public QScrollArea
{
    Q_OBJECT
public:
    /// What the window shows. Required: loginItem, wishBarHotKey, dock, worlds, pill,
    /// iconStyle; the rest may be null.
    struct Inputs
    {
        LoginItemSettings *loginItem = nullptr;
        GlobalHotKey *wishBarHotKey = nullptr;
        /// The Brivel Dock; its own hot key is the second shortcut row.
        BrivelDockControlling *dock = nullptr;
        WorldsController *worlds = nullptr;
        WishPillSettings *pill = nullptr;
        AppIconStylePreference *iconStyle = nullptr;
        ThemeShowing *themes = nullptr;
        /// The Library, whose storage the My Worlds & Library group shows beside My Worlds.
        LibraryUI *library = nullptr;
        /// The settings of the engine's areas, each shown in its own group; a group whose
        /// object is null is left out.
        SceneFolderSettings *sceneFolders = nullptr;
        LivingLightSettings *livingLight = nullptr;
        FileManagerFolderIconSettings *fileManagerIcons = nullptr;
        DockLightCoordinator *dockLights = nullptr;
        PermissionsModel *permissions = nullptr;
        PutMeInItController *putMeInIt = nullptr;
        GlobalHotKey *animationHotKey = nullptr;
        GlobalHotKey *previewsHotKey = nullptr;
        LaunchSetup *launch = nullptr;
        DesktopLayerController *layer = nullptr;
        /// What was found of the session desktop's own dock and desktop icons ("Plank's
        /// auto-hide", "Xfce's desktop icons"), for the rows that say what Brivel hides; empty
        /// when nothing was.
        QString hostDockName;
        QString hostIconsName;
        /// The desktop's own Show Desktop shortcut that revealing the desktop presses ("GNOME's
        /// Show Desktop shortcut"); empty when none was found.
        QString hostShortcutName;
        /// The version row's value (`appVersionText`).
        QString versionText;
        /// The refusal sound of the shortcut rows; null: the system beep.
        Beeper *beeper = nullptr;
        /// How the models are reached; with it the "Model Keys" group follows the version.
        std::shared_ptr<const ModelAccess> modelAccess;
        /// The defaults the model keys' switch is kept in; required with `modelAccess`.
        Preferences *defaults = nullptr;
    };

    static constexpr int minimumWidth = 460;
    static constexpr int minimumHeight = 320;
    static constexpr int idealHeight = 640;

    static const QString desktopFooterText;
    /// The Dock warning and the login footer name the hot keys in force; at the defaults they
    /// read exactly as below.
    static QString fileManagerIconsWarningText(const QString &dockShortcut);
    static QString loginFooterText(const QString &wishShortcut);

    explicit SettingsView(Inputs inputs, QWidget *parent = nullptr);
    ~SettingsView() override;

    QSize sizeHint() const override;

    /// Scrolls to the "Model Keys" group and puts the focus on its switch, or on the first key
    /// not saved yet while the switch is on. Nothing without the group.
    void showModelKeys();
    /// Null without `modelAccess`.
    LocalAPIKeysSection *modelKeys() const { return m_modelKeys; }

    /// The groups shown, top to bottom (each a direct child of the form's column).
    QList<QWidget *> groups() const;
    /// Every group's title, top to bottom; the untitled login group reads "".
    QStringList groupTitles() const;
    QList<ShortcutRecorderRow *> shortcutRows() const { return m_shortcutRows; }

    QLabel *versionValue() const { return m_versionValue; }
    QComboBox *pillPicker() const { return m_pillPicker; }
    /// Null without the desktop layer.
    QCheckBox *fileManagerIconsSwitch() const { return m_macIcons; }
    QLabel *fileManagerIconsWarning() const { return m_macIconsWarning; }
    /// Null without the theme controller's Showcase settings.
    QCheckBox *showcaseSwitch() const { return m_showcase; }
    QCheckBox *loginSwitch() const { return m_login; }
    /// Null without the launch setup.
    QCheckBox *desktopShortcutSwitch() const { return m_desktopShortcut; }
    QLabel *loginMessage() const { return m_loginMessage; }
    QLabel *loginFooter() const { return m_loginFooter; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void addGroup(QWidget *group, const QString &title);
    void buildVersion();
    void buildShortcuts();
    void buildDesktop();
    void buildShowcase();
    void buildLogin();
    void syncDesktop();
    void syncShowcase();
    void syncLogin();

    Inputs m_in;
    std::unique_ptr<Beeper> m_ownBeeper;
    QVBoxLayout *m_column = nullptr;
    QList<QWidget *> m_groups;
    QStringList m_groupTitles;
    QList<ShortcutRecorderRow *> m_shortcutRows;
    QLabel *m_versionValue = nullptr;
    QComboBox *m_pillPicker = nullptr;
    QCheckBox *m_macIcons = nullptr;
    QLabel *m_macIconsWarning = nullptr;
    QCheckBox *m_showcase = nullptr;
    QCheckBox *m_login = nullptr;
    QCheckBox *m_desktopShortcut = nullptr;
    QLabel *m_loginMessage = nullptr;
    QLabel *m_loginFooter = nullptr;
    FormWheelGuard *m_wheelGuard = nullptr;
    LocalAPIKeysSection *m_modelKeys = nullptr;
};

} // namespace brivel
