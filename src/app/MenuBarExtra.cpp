// SPDX-License-Identifier: MIT
#include "app/MenuBarExtra.h"

#include "ui/ClosureMenuItem.h"
#include "app/DesktopMenu.h"
#include "shortcuts/GlobalHotKey.h"
#include "shortcuts/HotKeyAction.h"
#include "folders/SceneFolderSettings.h"
#include "foundation/Logging.h"
#include "living/LivingMenuItems.h"
#include "living/LivingWorldsController.h"

#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

namespace brivel {

namespace {

void addTrayEntry(QMenu &menu, const QString &title, const std::function<void()> &action)
{
    auto *item = new ClosureMenuItem(title, {}, action, &menu);
    item->setEnabled(bool(action));
    menu.addAction(item);
}

} // namespace

MenuBarExtra::MenuBarExtra(QObject *parent)
    : MenuBarExtra(Sources{}, parent)
{
}

MenuBarExtra::MenuBarExtra(Sources sources, QObject *parent)
    : QObject(parent)
    , m_sources(std::move(sources))
    , m_menu(std::make_unique<QMenu>())
{
    m_menu->setTitle(QStringLiteral("Brivel"));
    rebuild();
    // Rebuilt just before it opens: a shortcut recorded or a controller made since shows at once.
    connect(m_menu.get(), &QMenu::aboutToShow, this, &MenuBarExtra::rebuild);
}

MenuBarExtra::~MenuBarExtra() = default;

QString MenuBarExtra::wishTitle(const QString &shortcut)
{
    return QStringLiteral("Make a Wish\u2026  ") + shortcut;
}

QString MenuBarExtra::hidePreviewsTitle(const QString &shortcut)
{
    return QStringLiteral("Hide File Previews  ") + shortcut;
}

bool MenuBarExtra::show()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        qCInfo(lcApp) << "No status area on this desktop; the Brivel menu has no tray icon";
        return false;
    }
    if (!m_tray) {
        m_tray = new QSystemTrayIcon(QIcon(QStringLiteral(":/icons/sparkles.svg")), this);
        m_tray->setToolTip(QStringLiteral("Brivel"));
        m_tray->setContextMenu(m_menu.get());
        // A click on a tray icon opens its app's window, as tray icons do on Linux; the menu is
        // the right click's.
        connect(m_tray, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger && m_sources.showMainWindow)
                        m_sources.showMainWindow();
                });
    }
    m_tray->show();
    return true;
}

void MenuBarExtra::rebuild()
{
    QMenu &menu = *m_menu;
    releaseMenuEntries(menu);
    addAppEntries();
    addLivingEntries();
    addHidePreviewsToggle();
    menu.addSeparator();
    if (m_sources.desktopMenu)
        m_sources.desktopMenu->addTo(menu);
    else
        addOwnEndEntries();
}

void MenuBarExtra::addAppEntries()
{
    QMenu &menu = *m_menu;
    const QString wishShortcut = GlobalHotKey::shortcutText(m_sources.wishBarHotKey,
                                                            HotKeyAction::wishBar());
    addTrayEntry(menu, wishTitle(wishShortcut), m_sources.showWishBar);
    addTrayEntry(menu, QStringLiteral("Open Brivel"), m_sources.showMainWindow);
    addTrayEntry(menu, QStringLiteral("Library\u2026"), m_sources.showLibrary);
}

void MenuBarExtra::addLivingEntries()
{
    // The entries of the previous opening may still be running their handler.
    if (m_livingItems)
        m_livingItems->deleteLater();
    LivingWorldsController *living = m_sources.living ? m_sources.living() : nullptr;
    if (!living)
        return;
    const QString shortcut = GlobalHotKey::shortcutText(m_sources.animationHotKey,
                                                        HotKeyAction::animation());
    m_livingItems = new LivingMenuItems(*living, shortcut, this);
    m_livingItems->addTo(*m_menu);
}

void MenuBarExtra::addHidePreviewsToggle()
{
    QPointer<SceneFolderSettings> settings = m_sources.sceneFolderSettings
                                                 ? m_sources.sceneFolderSettings()
                                                 : nullptr;
    if (!settings)
        return;
    const QString shortcut = GlobalHotKey::shortcutText(m_sources.previewsHotKey,
                                                        HotKeyAction::hideFilePreviews());
    auto *toggle = new ClosureMenuItem(hidePreviewsTitle(shortcut), {}, {}, m_menu.get());
    toggle->setCheckable(true);
    toggle->setChecked(settings->hidesFilePreviews());
    connect(toggle, &QAction::toggled, this, [settings](bool hides) {
        if (settings)
            settings->setHidesFilePreviews(hides);
    });
    m_menu->addAction(toggle);
}

void MenuBarExtra::addOwnEndEntries()
{
    QMenu &menu = *m_menu;
    addTrayEntry(menu, QStringLiteral("Restore This Computer\u2026"),
                 [this] { Q_EMIT restoreRequested(); });
    addTrayEntry(menu, QStringLiteral("Uninstall Brivel\u2026"),
                 [this] { Q_EMIT uninstallRequested(); });
    addTrayEntry(menu, QStringLiteral("Quit Brivel"), [this] { Q_EMIT quitRequested(); });
}

} // namespace brivel
