// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QLabel;
class QPushButton;
class QStackedLayout;

namespace brivel {

class AccountController;
class AppIconStylePreference;
class Clock;
class FirstRun;
class FirstWishView;
class GlobalHotKey;
class HomeMenuEntries;
class MenuEntrySource;
class PutMeInItController;
class ThemeShowing;
class WishBarModel;
class WishBarView;
class WorldsController;

/// The main window's content. A signed-in user who has applied no world yet sees the first-wish
/// screen; everyone else the home stack: the inline Zuda Rur, the account panel, the saved worlds,
/// the app's icon and name, the current look, "Library…", the two app-icon style pickers, the
/// global shortcuts' notices, the desktop menu's entries as controls and a closing reminder. It
/// keeps no state: it follows its collaborators' change signals and forwards every action to them.
/// Ctrl+N and Ctrl+L focus the Zuda Rur. Main thread.
class HomeView final : public QWidget
{
    Q_OBJECT
public:
    /// None owned. `wish`, `themes`, `iconStyle` and `clock` are required and must outlive the
    /// view; the others are optional and held weakly (`showLibrary` unset: no "Library…";
    /// `worldsGrid` unset: no saved worlds grid).
    struct Parts
    {
        WishBarModel *wish = nullptr;
        ThemeShowing *themes = nullptr;
        AppIconStylePreference *iconStyle = nullptr;
        const Clock *clock = nullptr;
        GlobalHotKey *hotKey = nullptr;     // the Zuda Rur's shortcut
        GlobalHotKey *dockHotKey = nullptr; // the Brivel Dock's shortcut
        WorldsController *worlds = nullptr;
        AccountController *account = nullptr;
        FirstRun *firstRun = nullptr;
        MenuEntrySource *menu = nullptr;          // the desktop menu the tray shows too
        PutMeInItController *putMeInIt = nullptr; // the Zuda Rur's person button
        std::optional<QUrl> siteURL;              // for the account panel
        std::function<void()> showLibrary;
        std::function<QWidget *(QWidget *parent)> worldsGrid;
        bool hasTray = true; // where no tray shows, the footer tells how to come back instead
    };

    // Tighter than a page of standard controls would need: the controls here are taller, and
    // on a 1080-line screen less the Dock's band My Worlds' first row must still show unscrolled.
    static constexpr int spacing = 12;
    static constexpr int margin = 20;
    static constexpr int minimumWidth = 560;
    static constexpr int idealWidth = 680;

    explicit HomeView(Parts parts, QWidget *parent = nullptr);
    ~HomeView() override;

    /// True exactly when an account is signed in and a first-run record says no world has been
    /// applied yet.
    static bool showsFirstWish(const AccountController *account, const FirstRun *firstRun);
    bool showsFirstWish() const;
    /// Asks the Zuda Rur to take the keyboard focus (its model's focus request goes up by one).
    void focusWish();

    /// The ideal width; the height of the page shown, all of the home stack though it scrolls.
    QSize sizeHint() const override;

    FirstWishView *firstWishView() const { return m_firstWish; }
    WishBarView *wishBar() const { return m_wishBar; }
    QPushButton *libraryButton() const { return m_library; }
    /// "App icons on the dock" and "Default for new worlds": one checkable button per style,
    /// ids the `DockAppIconStyle` values.
    QButtonGroup *dockIconsPicker() const { return m_dockIcons; }
    QButtonGroup *defaultIconsPicker() const { return m_defaultIcons; }
    /// The shortcut notices shown, the Zuda Rur's first.
    QStringList notices() const;
    /// Every text of the home stack in order, top to bottom (labels, buttons, picker titles).
    QStringList homeTexts() const;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refresh();
    void buildHome();
    void refreshLook();
    void refreshNotices();
    void refreshMenu();
    void addPicker(QWidget *parent, const QString &title, const QString &help,
                   QButtonGroup *&group);

    Parts m_parts;
    QPointer<AccountController> m_account;
    QPointer<FirstRun> m_firstRun;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_home = nullptr;
    FirstWishView *m_firstWish = nullptr;
    WishBarView *m_wishBar = nullptr;
    QLabel *m_currentLook = nullptr;
    QPushButton *m_library = nullptr;
    QButtonGroup *m_dockIcons = nullptr;
    QButtonGroup *m_defaultIcons = nullptr;
    QWidget *m_notices = nullptr;
    HomeMenuEntries *m_menuEntries = nullptr;
};

} // namespace brivel
