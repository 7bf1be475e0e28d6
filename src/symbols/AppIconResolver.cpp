// SPDX-License-Identifier: MIT
#include "symbols/AppIconResolver.h"

#include "look/DesktopStyle.h"
#include "symbols/MinimizedPlaceholder.h"
#include "symbols/TrashObjects.h"
#include "platform/workspace/DesktopEntry.h"
#include "symbols/AppIconTinter.h"
#include "symbols/AppSymbolActivity.h"
#include "symbols/AppSymbolRequesting.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QThread>

namespace brivel {

namespace {

constexpr int kMinimizedSymbolPixels = 256;
const QString kTrashKey = QStringLiteral("brivel.trash");
const QString kMinimizedKey = QStringLiteral("brivel.minimized");

PaintedImage drawMinimizedWindowsSymbol()
{
    QSvgRenderer renderer(QStringLiteral(":/icons/macwindow.on.rectangle.svg"));
    if (!renderer.isValid())
        return {};
    QImage canvas(kMinimizedSymbolPixels, kMinimizedSymbolPixels,
                  QImage::Format_RGBA8888_Premultiplied);
    if (canvas.isNull())
        return {};
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return PaintedImage(canvas);
}

ThemedIcon paintedObjectIcon(const PaintedImage &image, const QString &key)
{
    ThemedIcon icon;
    icon.image = image;
    icon.isPainted = true;
    icon.isOwnSymbol = true;
    icon.objectKey = key;
    return icon;
}

} // namespace

AppIconResolver::AppIconResolver(AppSymbolRequesting *symbolRequests,
                                 std::shared_ptr<AppIconTinter> tinter)
    : m_symbolRequests(symbolRequests)
    , m_tinter(tinter ? std::move(tinter) : std::make_shared<AppIconTinter>())
{
}

AppIconResolver::~AppIconResolver() = default;

void AppIconResolver::setItemStyle(ItemStyle itemStyle)
{
    m_itemStyle = std::move(itemStyle);
}

void AppIconResolver::setTrashObjects(TrashObjects *trashObjects)
{
    m_trashObjects = trashObjects;
}

const PaintedApp &AppIconResolver::paintedApp(const QString &bundlePath)
{
    auto it = m_apps.find(bundlePath);
    if (it == m_apps.end())
        it = m_apps.insert(bundlePath, PaintedApp::fromBundlePath(bundlePath));
    return it.value();
}

std::shared_ptr<AppSymbolActivity> AppIconResolver::paintingActivity(const QString &key) const
{
    if (!m_symbolRequests || !m_symbolRequests->isPainting(key))
        return nullptr;
    return m_symbolRequests->activity();
}

ThemedIcon AppIconResolver::appIcon(const PaintedImage &image, const QString &bundlePath,
                                    const DesktopStyle &style)
{
    // Described even when nothing is painted, so the painter finds every app the Dock has shown.
    const PaintedApp app = paintedApp(bundlePath);
    DockAppIconStyle look = style.dock.appIcons.style;
    if (m_itemStyle) {
        if (const std::optional<DockAppIconStyle> own = m_itemStyle(app.key))
            look = *own;
    }
    switch (look) {
    case DockAppIconStyle::Framed:
        break;
    case DockAppIconStyle::Tinted:
        return tintedIcon(image, bundlePath, style);
    case DockAppIconStyle::Painted:
        return paintedIcon(image, app, style);
    }
    return ThemedIcon::plain(image);
}

ThemedIcon AppIconResolver::tintedIcon(const PaintedImage &image, const QString &bundlePath,
                                       const DesktopStyle &style)
{
    // The tint always comes from the world, also for an app whose own look says tinted.
    const DockAppIcons &icons = style.dock.appIcons;
    const QString key = AppIconTinter::cacheKey(bundlePath, icons.tint, icons.tintStrength,
                                                style.dock.tintColors);
    const PaintedImage tinted = m_tinter->tinted(key, image, icons.tint, style.dock.tintColors,
                                                 icons.tintStrength);
    return ThemedIcon::plain(tinted.isNull() ? image : tinted);
}

ThemedIcon AppIconResolver::paintedIcon(const PaintedImage &image, const PaintedApp &app,
                                        const DesktopStyle &style)
{
    Q_ASSERT(!QCoreApplication::instance()
             || QThread::currentThread() == QCoreApplication::instance()->thread());
    const AppSymbolSet *set = style.appSymbols.get();
    if (set) {
        if (const auto own = set->appImages.constFind(app.key); own != set->appImages.cend()) {
            ThemedIcon icon = paintedObjectIcon(*own, app.key);
            icon.painting = paintingActivity(app.key);
            return icon;
        }
    }
    if (m_symbolRequests)
        m_symbolRequests->snapshotOrRequest(app);
    ThemedIcon icon = ThemedIcon::plain(image);
    if (set) {
        if (const auto category = set->categoryImages.constFind(app.category);
            category != set->categoryImages.cend()) {
            icon.image = *category;
            icon.isPainted = true;
        }
    }
    icon.painting = paintingActivity(app.key);
    return icon;
}

ThemedIcon AppIconResolver::trashIcon(const PaintedImage &image, const DesktopStyle &style,
                                      bool isFull)
{
    const AppSymbolSet *set = style.appSymbols.get();
    if (set && set->appImages.contains(kTrashKey)) {
        const PaintedImage full = m_trashObjects ? m_trashObjects->fullTrashImage(set->recipeID)
                                                 : PaintedImage();
        const bool fresh = m_freshTrash.contains(set->recipeID);
        const auto askForFull = [&] {
            // Repeated asks while one is painted, or once it is stored, are the service's to absorb.
            const auto bitmap = set->appSymbols.constFind(kTrashKey);
            if (m_trashObjects && bitmap != set->appSymbols.cend())
                m_trashObjects->paintFullTrash(set->recipeID, *bitmap);
        };
        PaintedImage shown = set->appImages.value(kTrashKey);
        if (isFull) {
            if (!full.isNull())
                shown = full;
            else
                askForFull();
        } else if (full.isNull() && fresh) {
            // The object arrived during this run: its full variant is painted ahead of need.
            askForFull();
        }
        return paintedObjectIcon(shown, kTrashKey);
    }
    if (m_symbolRequests)
        m_symbolRequests->snapshotOrRequest(trashApp());
    if (style.worldID)
        m_freshTrash.insert(*style.worldID);
    ThemedIcon icon = ThemedIcon::plain(image);
    icon.painting = paintingActivity(kTrashKey);
    return icon;
}

ThemedIcon AppIconResolver::minimizedIcon(const DesktopStyle &style)
{
    if (const AppSymbolSet *set = style.appSymbols.get()) {
        if (const auto keeper = set->appImages.constFind(kMinimizedKey);
            keeper != set->appImages.cend())
            return paintedObjectIcon(*keeper, kMinimizedKey);
    }
    if (m_symbolRequests)
        m_symbolRequests->snapshotOrRequest(minimizedApp());
    const std::optional<FolderFrameMaterial> material = style.sceneFolders
                                                            ? style.sceneFolders->material
                                                            : std::nullopt;
    ThemedIcon icon;
    icon.image = MinimizedPlaceholder::render(material, style.dock.frameColor,
                                              style.dock.accentColor);
    icon.isPainted = true; // the placeholder stands where the world's keeper object will
    icon.painting = paintingActivity(kMinimizedKey);
    return icon;
}

ThemedIcon AppIconResolver::desktopItemIcon(const QString &itemPath, const PaintedImage &image,
                                            const DesktopStyle &style)
{
    if (const std::optional<QString> target = aliasTarget(itemPath))
        return appIcon(image, *target, style);
    // A desktop entry lying on the desktop is the app itself.
    if (DesktopEntry::isEntryPath(itemPath))
        return appIcon(image, itemPath, style);
    return ThemedIcon::plain(image);
}

std::optional<QString> AppIconResolver::aliasTarget(const QString &itemPath)
{
    if (const auto it = m_aliasTargets.constFind(itemPath); it != m_aliasTargets.cend())
        return it.value();
    std::optional<QString> target;
    const QFileInfo info(itemPath);
    if (info.isSymLink()) {
        const QString linked = info.symLinkTarget();
        if (DesktopEntry::isEntryPath(linked) && DesktopEntry::isInApplicationsFolder(linked))
            target = linked;
    }
    m_aliasTargets.insert(itemPath, target);
    return target;
}

PaintedImage AppIconResolver::minimizedWindowsSymbol()
{
    // Shared by every resolver and icon provider: the picture never changes during a run.
    static const PaintedImage symbol = drawMinimizedWindowsSymbol();
    return symbol;
}

PaintedApp AppIconResolver::trashApp()
{
    return PaintedApp{kTrashKey,
                      QStringLiteral("the place to throw away what is no longer needed (a waste "
                                     "container of this world)"),
                      AppSymbolCategory::Files};
}

PaintedApp AppIconResolver::minimizedApp()
{
    return PaintedApp{kMinimizedKey,
                      QStringLiteral("the place where work set aside waits until it is needed "
                                     "again (a chest, drawer, or basket of this world)"),
                      AppSymbolCategory::Files};
}

} // namespace brivel
