// SPDX-License-Identifier: MIT
#pragma once

#include "account/AccountClient.h"
#include "account/ClaimedWorld.h"
#include "look/FolderFrameMaterial.h"
#include "recipe/ThemeRecipe.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace brivel {

class AccountAIRoute;
class AppSymbolCoordinator;
class AppIconStylePreference;
class PrepaintedWallpapers;
class SceneFolderCoordinator;
class ThemeShowing;

/// Brings a world the user claimed on the website onto this machine: resolves its recipe like a
/// wish, fetches its wallpaper, folder sheets and Dock-object sheets, files them into the world's
/// stores under the resolved recipe's identifier (never under anything the website names), and
/// stages, paints and saves the world through the world engine. The account controller calls it
/// when the user applies a website world.
///
/// Keeps no state between imports. Main thread; decoding, cutting and store writes run on worker
/// threads, each awaited before the next step. The engine and the icon-style preference are held
/// weakly; `prepainted` and `route` must outlive the importer.
class WorldImporter
{
public:
    /// The three required downloads, as bytes.
    struct Files
    {
        QByteArray wallpaper;
        QByteArray firstSheet;  // "folders-1.png"
        QByteArray secondSheet; // "folders-2.png"
    };

    /// The paintings read from the two folder sheets: the first sheet's in its order, then at
    /// most one from the second sheet; and the frame swatch when one was found.
    struct FolderArt
    {
        QList<QImage> vignettes;
        std::optional<QImage> swatch;
    };

    /// `folders` and `symbols` keep the world's folder paintings and Dock objects (without them
    /// neither is imported); `route` (the account's AI route) and `iconStyle` (the user's default
    /// app-icon look) may be null.
    WorldImporter(AccountClient client, ThemeShowing &themes, SceneFolderCoordinator *folders,
                  AppSymbolCoordinator *symbols, PrepaintedWallpapers &prepainted,
                  AccountAIRoute *route, AppIconStylePreference *iconStyle);
    virtual ~WorldImporter();

    /// Completes when the world is staged, painted (or kept with its colours and fonts) and
    /// saved; fails with an AccountError whose text the account shows.
    virtual QCoro::Task<> importWorld(ClaimedWorld world);

    /// The link of `name` in a world's art map when it may be fetched: https (http only to a
    /// loopback host); none when the name is missing or the link is anything else.
    static std::optional<QUrl> artLink(const QMap<QString, QString> &art, const QString &name);

    /// The folder paintings of the two sheets; none when either does not decode. Pure, any thread.
    static std::optional<FolderArt> readFolderArt(const QByteArray &firstSheet,
                                                  const QByteArray &secondSheet);
    /// The frame material of a world's `frame`; none without one or when any colour is not hex.
    static std::optional<FolderFrameMaterial>
    frameMaterial(const std::optional<ClaimedWorld::Frame> &frame);
    /// Stores the paintings, the swatch and the record (marked imported) in the scene-folder
    /// store under the recipe's identifier. Never fails: a failed write is logged.
    QCoro::Task<> storeFolderArt(FolderArt art, std::optional<FolderFrameMaterial> frame,
                                 QStringList subjects, ThemeRecipe recipe);
    /// Fetches the Dock-object sheets one after another, matches the objects to the Dock's apps
    /// and the Trash, and writes the matched ones into the app-symbol store under the recipe's
    /// identifier. Never fails: a failed save is logged.
    QCoro::Task<> importDockObjects(ClaimedWorld world, ThemeRecipe recipe);

protected:
    /// For stand-ins that override importWorld; the base importWorld of such an importer fails.
    WorldImporter();

private:
    /// The world's recipe resolved like a typed wish's "applyTheme" plan, with the preferred
    /// app-icon look; AccountError::server when it cannot be.
    ThemeRecipe resolveRecipe(const ClaimedWorld &world) const;
    /// The three required files, fetched at once and awaited in order.
    QCoro::Task<Files> downloadPaintings(QMap<QString, QString> art) const;
    QCoro::Task<> beginWithRoute(ClaimedWorld world, ThemeRecipe recipe);

    std::optional<AccountClient> m_client;
    QPointer<ThemeShowing> m_themes;
    QPointer<SceneFolderCoordinator> m_folders;
    QPointer<AppSymbolCoordinator> m_symbols;
    PrepaintedWallpapers *m_prepainted = nullptr;
    AccountAIRoute *m_route = nullptr;
    QPointer<AppIconStylePreference> m_iconStyle;
};

} // namespace brivel
