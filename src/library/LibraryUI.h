// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryReplacement.h"
#include "library/LibraryPresenting.h"
#include "library/LibraryReplacer.h"
#include "library/LibraryVersionsShowing.h"
#include "library/LibraryWindowShowing.h"
#include "library/window/LibraryActions.h"

#include <QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace brivel {

class AccountController;
class ArtLibraryBackup;
class ArtLibraryKeeper;
class FeaturedWorlds;
class LibraryBackupService;
class LibraryPlacement;
class WorldSymbolPainting;

/// The one way the rest of the app uses the art library: opens the Library window with its
/// actions, shows the versions of a part of the current world and applies the one picked, takes
/// pieces dropped on the desktop and the Dock (asked and undoable through the replacer), and
/// backs the library up to the account while signed in. Holds the placement of pieces in the
/// world on screen weakly; every operation that needs it does nothing (or answers false) once it is gone, and the actions and
/// pick handlers it hands out hold the coordinator weakly. Main thread; the changes run as
/// main-thread tasks of their own.
class LibraryUI final : public LibraryPresenting
{
    Q_OBJECT
public:
    /// The Trash tile's and the minimized-windows tile's keys.
    static const QString trashKey;
    static const QString minimizedKey;

    /// `keeper` and `replacer` must outlive the coordinator; `placement` is held weakly. `window`
    /// and `versions` are owned; either may be null, and then showing it does nothing.
    LibraryUI(ArtLibraryKeeper &keeper, LibraryPlacement *placement, LibraryReplacer &replacer,
              std::unique_ptr<LibraryWindowShowing> window,
              std::unique_ptr<LibraryVersionsShowing> versions, QObject *parent = nullptr);
    ~LibraryUI() override;

    ArtLibraryKeeper &keeper() const { return *m_keeper; }
    /// Where the pieces go into the world on screen; null once it is gone.
    LibraryPlacement *placement() const;
    LibraryReplacer &replacer() const { return *m_replacer; }
    /// Handed to the Library window; null until set.
    FeaturedWorlds *featured() const;
    void setFeatured(FeaturedWorlds *featured);
    /// The Dock objects of the world on screen, whose versions the Library shows; none until set.
    void setAppSymbols(WorldSymbolPainting *symbols);
    /// The apps of the Dock; answers an empty list until set.
    void setDockApps(std::function<QList<LibraryActions::DockApp>()> dockApps);

    // The account backup.
    /// Backs the library up to `account`'s library storage and restores from it on every sign-in.
    /// Called once, before the keeper starts; `account` is held weakly.
    void attachAccount(AccountController *account);
    /// The same over `service` in place of the account's own storage.
    void attachAccount(AccountController *account, std::shared_ptr<LibraryBackupService> service);
    /// The backup attached; null before.
    const std::shared_ptr<ArtLibraryBackup> &backup() const { return m_backup; }

    // LibraryPresenting.
    void show() override;
    void showItemVersions(const QString &key, const QString &name) override;
    void showPaintingVersions(const DesktopItem &item) override;
    void showVersions(LibraryItemKind kind, const QString &title) override;
    bool useDroppedOnDesktop(const LibraryDrop &drop,
                             const std::optional<DesktopItem> &item) override;
    bool useDroppedOnDock(const LibraryDrop &drop, const QString &key,
                          const QString &name) override;

    // The Library window's actions.
    /// The actions `show` hands to the window.
    LibraryActions actions();
    QList<LibraryActions::DockApp> listDockApps() const;
    /// Puts `item` on the app's tile, undoable, without a question.
    void useForApp(const LibraryItem &item, const QString &key, const QString &name);
    /// "Use in This World": by kind, undoable for wallpapers, Trash and minimized-windows objects.
    void useInThisWorld(const LibraryItem &item);
    bool canRepaint(const LibraryItem &item) const;
    void repaint(const LibraryItem &item);

private:
    std::optional<LibraryItem> itemWithID(const QString &id) const;

    static QCoro::Task<std::optional<LibraryReplacement>>
    makeWallpaper(QPointer<LibraryPlacement> placement, LibraryItem item);
    static QCoro::Task<std::optional<LibraryReplacement>>
    makeTileObject(QPointer<LibraryPlacement> placement, LibraryItem item, QString key,
                   QString target);
    static QCoro::Task<std::optional<LibraryReplacement>>
    makePainting(QPointer<LibraryPlacement> placement, LibraryItem item, QString itemKey,
                 QString displayName);
    static QCoro::Task<> performDrop(QPointer<LibraryReplacer> replacer,
                                     LibraryReplaceRequest request, LibraryReplacer::Maker maker);
    static QCoro::Task<> useInWorld(QPointer<LibraryUI> self, LibraryItem item);

    // The account backup.
    void watchAccount(QPointer<AccountController> account);
    static QCoro::Task<> restoreFromAccount(QPointer<LibraryUI> self);
    static QCoro::Task<bool> restoreAndMerge(QPointer<LibraryUI> self,
                                             std::shared_ptr<ArtLibraryBackup> backup);
    static QCoro::Task<> backUp(QPointer<LibraryUI> self, std::shared_ptr<ArtLibraryBackup> backup,
                                QList<LibraryItem> items);

    ArtLibraryKeeper *m_keeper;
    QPointer<LibraryPlacement> m_placement;
    QPointer<WorldSymbolPainting> m_symbols;
    LibraryReplacer *m_replacer;
    std::unique_ptr<LibraryWindowShowing> m_window;
    std::unique_ptr<LibraryVersionsShowing> m_versions;
    std::function<QList<LibraryActions::DockApp>()> m_dockApps;
    QPointer<FeaturedWorlds> m_featured;
    std::shared_ptr<ArtLibraryBackup> m_backup;
    QMetaObject::Connection m_accountWatch;
};

} // namespace brivel
