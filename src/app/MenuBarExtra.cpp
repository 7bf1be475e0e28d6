// SPDX-License-Identifier: MIT
#include "app/MenuBarExtra.h"

#include "foundation/Logging.h"

#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

namespace brivel {

MenuBarExtra::MenuBarExtra(QObject *parent)
    : QObject(parent)
    , m_menu(std::make_unique<QMenu>())
{
    m_menu->setTitle(QStringLiteral("Brivel"));
    m_menu->addSeparator();
    QAction *restore = m_menu->addAction(QStringLiteral("Restore My Mac\u2026"));
    connect(restore, &QAction::triggered, this, &MenuBarExtra::restoreRequested);
    QAction *uninstall = m_menu->addAction(QStringLiteral("Uninstall Brivel\u2026"));
    connect(uninstall, &QAction::triggered, this, &MenuBarExtra::uninstallRequested);
    QAction *quit = m_menu->addAction(QStringLiteral("Quit Brivel"));
    connect(quit, &QAction::triggered, this, &MenuBarExtra::quitRequested);
}

MenuBarExtra::~MenuBarExtra() = default;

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
    }
    m_tray->show();
    return true;
}

} // namespace brivel
