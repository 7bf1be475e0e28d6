// SPDX-License-Identifier: MIT
#include "dock/model/DockModel.h"

#include "look/DesktopAppearance.h"
#include "dock/model/DockContents.h"
#include "dock/model/DockPinStore.h"
#include "dock/model/DockSizeSettings.h"
#include "dock/model/DockSources.h"
#include "dock/services/TrashEmptier.h"
#include "dock/shelf/DockLightProviding.h"
#include "dock/shelf/DockLightSettings.h"
#include "dock/services/WindowThumbnails.h"
#include "dock/view/DockAccessibilityGuide.h"
#include "dock/view/DockIconProvider.h"
#include "dock/window/DockBandFrame.h"
#include "foundation/Logging.h"
#include "foundation/SetIfChanged.h"
#include "platform/files/LocalPath.h"
#include "platform/workspace/DesktopEntry.h"
#include "platform/workspace/Workspace.h"
#include "symbols/AppIconResolver.h"
#include "look/AppSymbolSet.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <utility>

namespace brivel {

namespace {

constexpr double kDockCoreFactor = DockMetrics::coreFactor;

// The file manager opens its Trash window; when it may not be asked, the folder opens like any
// other. The workspace is the composition's and outlives every model.
QCoro::Task<> openTrashThroughEmptier(QPointer<TrashEmptier> emptier, Workspace *workspace,
                                      QUrl folder)
{
    const AutomationPermission answer = co_await emptier->openTrash();
    if (answer == AutomationPermission::Denied)
        workspace->openURL(folder);
}

// The tile size reduced so that n tiles fit `length` less `margin`, snapped down to the pixel
// grid; unchanged when there is nothing to fit or no room at all (a Dock that cannot fit keeps
// its size rather than collapsing to nothing).
double dockFittedTileSize(double size, qsizetype tileCount, double length, double margin,
                          double displayScale)
{
    const double run = (double(tileCount) + 0.3) + 0.28;
    if (run <= 0)
        return size;
    const double room = length - margin;
    if (room <= 0)
        return size;
    const double fitted = std::min(room / run, size);
    const double scale = displayScale <= 1 ? 1.0 : displayScale;
    return std::floor(fitted * scale) / scale;
}

// A new app pin for the entry at `path`, named and identified by the entry when it can be read.
DockPin dockAppPinFor(const QString &path)
{
    std::optional<QString> bundleIdentifier;
    if (const std::optional<DesktopEntry> entry = DesktopEntry::read(path))
        bundleIdentifier = entry->id;
    return DockPin::fromUrl(DockPinKind::App, LocalPath::toUrl(path), bundleIdentifier);
}

} // namespace

DockModel::DockModel(DockPinList pins, DockOrientation orientation, Dependencies dependencies,
                     QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
    , m_pins(std::move(pins))
    , m_orientation(orientation)
    // Read once: looking the Downloads folder up reads the user's folder settings from disk, far
    // too slow for every view update, and the folders do not move while the Dock is up.
    , m_downloadsPath(DockContents::downloadsFolder())
    , m_applicationsPath(DockContents::applicationsFolder())
{
    Q_ASSERT(m_deps.store && m_deps.running && m_deps.trash && m_deps.windows && m_deps.appearance
             && m_deps.guide && m_deps.workspace && m_deps.icons);

    // Everything `sections` and the metrics read outside the model's own fields: one signal
    // for the views, so they redraw whichever input moved.
    connect(m_deps.running, &RunningAppsProviding::changed, this, &DockModel::changed);
    connect(m_deps.trash, &TrashStateProviding::stateChanged, this, &DockModel::changed);
    connect(m_deps.guide, &DockAccessibilityGuide::isTrustedChanged, this, &DockModel::changed);
    connect(m_deps.guide, &DockAccessibilityGuide::showsMinimizedWindowsChanged, this,
            &DockModel::changed);
    connect(m_deps.appearance, &DesktopAppearance::styleChanged, this, &DockModel::changed);
    if (m_deps.sizes)
        connect(m_deps.sizes, &DockSizeSettings::settingsChanged, this, &DockModel::changed);
}

DockModel::~DockModel() = default;

void DockModel::setMinimized(const QList<MinimizedWindow> &windows)
{
    if (setIfChanged(this, m_minimized, windows, &DockModel::minimizedChanged))
        Q_EMIT changed();
}

void DockModel::setDropHighlightID(const std::optional<QString> &id)
{
    if (setIfChanged(this, m_dropHighlightID, id, &DockModel::dropHighlightIDChanged))
        Q_EMIT changed();
}

void DockModel::setOrientation(DockOrientation orientation)
{
    if (setIfChanged(this, m_orientation, orientation, &DockModel::orientationChanged))
        Q_EMIT changed();
}

void DockModel::setBand(const std::optional<QSizeF> &band)
{
    if (setIfChanged(this, m_band, band, &DockModel::bandChanged))
        Q_EMIT changed();
}

void DockModel::setAvailableLength(double length)
{
    if (setIfChanged(this, m_availableLength, length, &DockModel::availableLengthChanged))
        Q_EMIT changed();
}

void DockModel::setDisplayScale(double scale)
{
    if (setIfChanged(this, m_displayScale, scale, &DockModel::displayScaleChanged))
        Q_EMIT changed();
}

void DockModel::setScreenFrames(const std::optional<ScreenFrames> &frames)
{
    if (setIfChanged(this, m_screenFrames, frames, &DockModel::screenFramesChanged))
        Q_EMIT changed();
}

// MARK: - Tiles

DockSections DockModel::sections() const
{
    DockContents::Input input;
    input.pins = m_pins;
    input.running = m_deps.running->apps();
    input.launching = m_deps.running->launching();
    if (m_deps.guide->showsMinimizedWindows() && m_deps.guide->isTrusted())
        input.minimized = m_minimized;
    input.downloadsPath = m_downloadsPath;
    input.applicationsPath = m_applicationsPath;
    input.trash = m_deps.trash->state();
    input.hidesSystemStacks = cleanShelf();

    std::optional<MinimizedWindowsStyle> style;
    if (m_callbacks.worldMinimizedStyle)
        style = m_callbacks.worldMinimizedStyle();
    if (!style && m_deps.sizes)
        style = m_deps.sizes->minimizedStyle();
    input.collectsMinimized = style.value_or(MinimizedWindowsStyle::Collected)
                              == MinimizedWindowsStyle::Collected;

    // The Dock leaves its own app out unless the user asked to see it.
    if (!(m_deps.sizes && m_deps.sizes->showsBrivel()))
        input.hiddenApp = DockContents::application();
    return DockContents::sections(input);
}

void DockModel::updatePins(const DockPinList &pins)
{
    if (pins == m_pins)
        return;
    m_pins = pins;
    Q_EMIT pinsChanged();
    Q_EMIT changed();

    QString error;
    if (m_deps.store->save(m_pins, &error)) {
        m_toldPinsNotSaved = false;
        return;
    }
    qCCritical(lcDock).noquote() << QStringLiteral("Could not save the dock: %1").arg(error);
    // Once while saves keep failing: every later change to the Dock would say it again.
    if (!std::exchange(m_toldPinsNotSaved, true) && m_callbacks.onPinsNotSaved)
        m_callbacks.onPinsNotSaved(error);
}

void DockModel::refreshMinimizedWindows()
{
    m_deps.guide->refreshTrust();
    if (!(m_deps.guide->showsMinimizedWindows() && m_deps.guide->isTrusted())) {
        // Turned off or not allowed: forget what was read, without telling the fan, which only
        // follows a live list.
        setMinimized({});
        return;
    }

    const QList<RunningApp> apps = m_deps.running->apps();
    // The provider may outlive the model and call back at any time later.
    QPointer<DockModel> self = this;
    m_deps.windows->observeApps(apps, [self] {
        if (self)
            self->refreshMinimizedWindows();
    });
    if (m_deps.thumbnails) {
        QPointer<WindowThumbnails> thumbnails = m_deps.thumbnails;
        m_deps.windows->observeWindowEvents([thumbnails](const DockWindowEvent &event) {
            // Events may come from the window system's thread; the thumbnails live on the main
            // thread, so the event is handed over there.
            if (!thumbnails)
                return;
            QMetaObject::invokeMethod(
                thumbnails.data(),
                [thumbnails, event] {
                    if (thumbnails)
                        thumbnails->handle(event);
                },
                Qt::QueuedConnection);
        });
    }

    const QList<MinimizedWindow> windows = m_deps.windows->minimizedWindows(apps);
    if (windows == m_minimized)
        return;
    setMinimized(windows);
    if (m_callbacks.onMinimizedChange)
        m_callbacks.onMinimizedChange(m_minimized);
}

PaintedImage DockModel::windowThumbnail(const DockTile &tile) const
{
    if (!m_deps.thumbnails)
        return {};
    if (const DockTile::Window *window = tile.minimizedWindow())
        return m_deps.thumbnails->image(window->window.id);
    if (const DockTile::MinimizedCollection *collection = tile.minimizedCollection();
        collection && !collection->windows.isEmpty())
        return m_deps.thumbnails->image(collection->windows.back().id);
    return {};
}

void DockModel::openTile(const DockTile &tile, const QRectF &anchor)
{
    if (const DockTile::Folder *folder = tile.folder();
        folder && folder->display == DockFolderDisplay::Stack) {
        // Opening one stack does not close another first: the stack controller swaps them.
        if (tile.path && m_callbacks.onOpenStack)
            m_callbacks.onOpenStack(tile, anchor);
        return;
    }

    if (m_callbacks.onDismissStacks)
        m_callbacks.onDismissStacks();

    if (tile.folder()) {
        if (tile.path)
            m_deps.workspace->openURL(LocalPath::toUrl(*tile.path));
    } else if (tile.trash()) {
        openTrash();
    } else if (const DockTile::Window *window = tile.minimizedWindow()) {
        // The window may have closed since the list was read: read it again so its tile goes.
        if (!m_deps.windows->restoreWindow(window->window))
            refreshMinimizedWindows();
    } else if (tile.minimizedCollection()) {
        if (m_callbacks.onOpenMinimizedFan)
            m_callbacks.onOpenMinimizedFan(tile, anchor);
    } else if (tile.isApp()) {
        openApp(tile);
    }
}

void DockModel::openApp(const DockTile &tile)
{
    if (tile.path) {
        const QString path = *tile.path;
        // Marked before the launch is asked for, so the tile bounces at once.
        if (!tile.isRunning)
            m_deps.running->markLaunching(path);
        if (const std::optional<QString> failure = m_deps.workspace->openApplication(path)) {
            m_deps.running->clearLaunching(path);
            qCCritical(lcDock).noquote()
                << QStringLiteral("Could not open an app from the dock: %1").arg(*failure);
            if (m_callbacks.onOpenFailed)
                m_callbacks.onOpenFailed(tile.label, *failure);
        }
        // Success changes nothing here: the running-apps source reports the launch.
        return;
    }
    if (tile.processIdentifier)
        m_deps.workspace->activateProcess(*tile.processIdentifier);
}

void DockModel::openTrash()
{
    const QUrl folder = m_deps.trash->trashURL();
    if (!m_trashEmptier) {
        m_deps.workspace->openURL(folder);
        return;
    }
    openTrashThroughEmptier(m_trashEmptier, m_deps.workspace, folder);
}

void DockModel::emptyTrash(bool skipsConfirmation)
{
    if (m_trashEmptier)
        m_trashEmptier->emptyTrash(skipsConfirmation);
}

void DockModel::performMenuCommand(const DockMenuCommand &command, const DockTile &tile,
                                   const QRectF &anchor)
{
    using Case = DockMenuCommand::Case;
    switch (command.command) {
    case Case::AppIconStyle:
        if (command.appIconStyle && m_callbacks.onSetAppIconStyle)
            m_callbacks.onSetAppIconStyle(*command.appIconStyle);
        break;
    case Case::DockWidth:
        if (command.dockWidth && m_deps.sizes)
            m_deps.sizes->setWidth(*command.dockWidth);
        break;
    case Case::Open:
        openTile(tile, anchor);
        break;
    case Case::Quit:
        if (tile.processIdentifier)
            m_deps.workspace->quitProcess(*tile.processIdentifier);
        break;
    case Case::Hide:
        if (tile.processIdentifier)
            m_deps.workspace->hideProcess(*tile.processIdentifier);
        break;
    case Case::ShowInFileManager:
        if (tile.path)
            m_deps.workspace->reveal(*tile.path);
        break;
    case Case::KeepInDock:
        // Inserting drops an existing pin of the path first, so a pinned app moves to the end.
        if (tile.path)
            updatePins(m_pins.inserting(dockAppPinFor(*tile.path)));
        break;
    case Case::RemoveFromDock:
        updatePins(m_pins.removing(tile.id));
        break;
    case Case::OpenAsStack:
        updatePins(m_pins.settingFolderDisplay(tile.id, DockFolderDisplay::Stack));
        break;
    case Case::OpenInFileManager:
        updatePins(m_pins.settingFolderDisplay(tile.id, DockFolderDisplay::FileManager));
        break;
    case Case::RepaintIcon:
        if (tile.path && m_callbacks.onRepaintIcon)
            m_callbacks.onRepaintIcon(*tile.path);
        break;
    case Case::Customize:
    case Case::Versions:
    case Case::ToggleLight:
        performObjectCommand(command, tile);
        break;
    case Case::EmptyTrash:
        // Alt held while choosing skips the app's own question.
        emptyTrash(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier));
        break;
    }
}

void DockModel::moveTile(const DockTile &tile, qsizetype index)
{
    if (tile.trash() || tile.minimizedWindow() || tile.minimizedCollection())
        return;
    if (tile.folder() && !tile.isPinned)
        return;

    if (tile.isPinned) {
        if (const std::optional<DockPin> pin = m_pins.pinWithPath(tile.id))
            updatePins(m_pins.inserting(*pin, index));
        return;
    }
    // Dragging a running app among the pinned apps pins it there.
    if (tile.path)
        updatePins(m_pins.inserting(dockAppPinFor(*tile.path), index));
}

// MARK: - Tile menu and painted objects

DockMenuItem::Lists DockModel::menuItems(const DockTile &tile) const
{
    const DockAppIconStyle style = m_deps.appearance->style().dock.appIcons.style;
    const std::optional<DockWidth> width = m_deps.sizes ? std::optional(m_deps.sizes->width())
                                                        : std::nullopt;
    DockMenuItem::Lists lists = DockMenuItem::itemsWithDockWidth(tile, style, width);
    if (!objectKey(tile))
        return lists;
    lists.primary.append(lightItems(tile));
    lists.primary.append(DockMenuItem{QStringLiteral("Customize\u2026"),
                                      DockMenuCommand::of(DockMenuCommand::Case::Customize)});
    lists.primary.append(DockMenuItem{QStringLiteral("Versions\u2026"),
                                      DockMenuCommand::of(DockMenuCommand::Case::Versions)});
    return lists;
}

std::optional<QString> DockModel::objectKey(const DockTile &tile) const
{
    const DesktopStyle &style = m_deps.appearance->style();
    if (!tile.isApp() || !tile.path || style.dock.appIcons.style != DockAppIconStyle::Painted)
        return std::nullopt;
    const QString key = m_deps.icons->appIcons().paintedApp(*tile.path).key;
    // An app drawn with its category's symbol has no object of its own to customize or light.
    if (!style.appSymbols || style.appSymbols->appImages.value(key).isNull())
        return std::nullopt;
    return key;
}

QList<DockMenuItem> DockModel::lightItems(const DockTile &tile) const
{
    const std::optional<QString> key = objectKey(tile);
    const std::shared_ptr<const AppSymbolSet> &symbols = m_deps.appearance->style().appSymbols;
    if (!key || !symbols || !m_lights)
        return {};
    const QString &world = symbols->recipeID;
    if (!m_lights->hasPairedLight(*key, world))
        return {};
    const bool on = m_lightSettings && m_lightSettings->storedState(*key, world);
    return {DockMenuItem{on ? QStringLiteral("Turn Light Off") : QStringLiteral("Turn Light On"),
                         DockMenuCommand::of(DockMenuCommand::Case::ToggleLight)}};
}

void DockModel::performObjectCommand(const DockMenuCommand &command, const DockTile &tile)
{
    const std::optional<QString> key = objectKey(tile);
    if (!key)
        return;
    switch (command.command) {
    case DockMenuCommand::Case::ToggleLight: {
        const std::shared_ptr<const AppSymbolSet> &symbols = m_deps.appearance->style().appSymbols;
        if (!symbols || !m_lights)
            return;
        const QString &world = symbols->recipeID;
        // Nothing stored reads as off, so the first toggle switches the light on.
        const bool on = m_lightSettings && m_lightSettings->storedState(*key, world);
        m_lights->setLightsOn(!on, {*key}, world, true);
        return;
    }
    case DockMenuCommand::Case::Customize:
        if (m_callbacks.onCustomize)
            m_callbacks.onCustomize(*key, tile.label);
        return;
    case DockMenuCommand::Case::Versions:
        if (m_callbacks.onVersions)
            m_callbacks.onVersions(*key, tile.label);
        return;
    default:
        return;
    }
}

std::optional<DockModel::ObjectTile> DockModel::objectTileAtPoint(const QPointF &point) const
{
    const DockSections all = sections();
    const DockTile *candidate = nullptr;
    for (const QList<DockTile> *section : {&all.apps, &all.others}) {
        for (const DockTile &tile : *section) {
            const auto frame = m_tileFrames.constFind(tile.id);
            if (frame != m_tileFrames.cend() && frame->contains(point)) {
                candidate = &tile;
                break;
            }
        }
        if (candidate)
            break;
    }
    if (!candidate)
        return std::nullopt;
    if (candidate->trash())
        return ObjectTile{*candidate, QStringLiteral("brivel.trash")};
    if (candidate->minimizedCollection())
        return ObjectTile{*candidate, QStringLiteral("brivel.minimized")};
    // A dropped piece becomes the app's painting, so the world need not have painted it yet.
    if (candidate->isApp() && candidate->path)
        return ObjectTile{*candidate, m_deps.icons->appIcons().paintedApp(*candidate->path).key};
    return std::nullopt;
}

// MARK: - Metrics

bool DockModel::isShowcase() const
{
    // A world that names a Dock size decides alone, whichever size it names.
    if (m_callbacks.worldDockSize) {
        if (const std::optional<QString> name = m_callbacks.worldDockSize())
            return *name == QLatin1String("showcase");
    }
    return m_deps.sizes && m_deps.sizes->showcase();
}

bool DockModel::isFreestanding() const
{
    const DockStyle &dock = m_deps.appearance->style().dock;
    if (dock.appIcons.style != DockAppIconStyle::Painted)
        return false;
    return (m_deps.sizes && m_deps.sizes->freestanding()) || isShowcase()
           || dock.iconFrame == DockIconFrame::Freestanding;
}

bool DockModel::cleanShelf() const
{
    if (!isShowcase())
        return false;
    if (m_callbacks.worldCleanShelf) {
        if (const std::optional<bool> world = m_callbacks.worldCleanShelf())
            return *world;
    }
    return m_deps.sizes ? m_deps.sizes->cleanShelf() : true;
}

DockMetrics DockModel::unfittedMetrics() const
{
    const DockStyle &dock = m_deps.appearance->style().dock;
    if (m_screenFrames && isShowcase()) {
        // Without painted objects the showcase keeps its size but not its layout.
        const bool painted = dock.appIcons.style == DockAppIconStyle::Painted;
        return {m_screenFrames->screen.height() * 0.14 / kDockCoreFactor, painted, painted};
    }
    if (m_band)
        return {m_band->height() / kDockCoreFactor, isFreestanding(), false};
    const std::optional<double> base = m_deps.sizes
                                           ? std::optional<double>(m_deps.sizes->values().iconSize)
                                           : m_deps.systemTileSize;
    return {DockMetrics::scaledTileSize(base, dock.iconScale), isFreestanding(), false};
}

DockMetrics DockModel::naturalMetrics() const
{
    if (m_band || isShowcase())
        return unfittedMetrics();
    const std::optional<double> base = m_deps.sizes
                                           ? std::optional<double>(m_deps.sizes->values().iconSize)
                                           : m_deps.systemTileSize;
    return {DockMetrics::scaledTileSize(base, DockMetrics::naturalIconScale), isFreestanding(),
            false};
}

qsizetype DockModel::tileCount(std::optional<qsizetype> &cache) const
{
    if (!cache) {
        const DockSections tiles = sections();
        cache = tiles.apps.size() + tiles.others.size();
    }
    return *cache;
}

double DockModel::showcaseEndMargin() const
{
    std::optional<qsizetype> tiles;
    return showcaseEndMargin(unfittedMetrics(), tiles);
}

double DockModel::showcaseEndMargin(const DockMetrics &unfitted,
                                    std::optional<qsizetype> &tiles) const
{
    if (!unfitted.showcase || !m_screenFrames)
        return 0;
    const double length = isVertical() ? m_screenFrames->visible.height()
                                       : m_screenFrames->screen.width();
    const double margin = 2 * (length * 0.03);
    const double fitted = dockFittedTileSize(unfitted.tileSize, tileCount(tiles), m_availableLength,
                                             margin, m_displayScale);
    // Keeping the margin must not shrink the tiles below 40 % of their size.
    return unfitted.tileSize * 0.4 <= fitted ? margin : 0;
}

DockMetrics DockModel::metrics() const
{
    DockMetrics m = unfittedMetrics();
    if (m_availableLength <= 0)
        return m;
    // The sections are built once even when the showcase margin needs the count too.
    std::optional<qsizetype> tiles;
    const double margin = showcaseEndMargin(m, tiles);
    m.tileSize = dockFittedTileSize(m.tileSize, tileCount(tiles), m_availableLength, margin,
                                    m_displayScale);
    return m;
}

std::optional<QSizeF> DockModel::bandSize() const
{
    if (m_band)
        return m_band;
    if (m_deps.sizes && m_deps.sizes->width() == DockWidth::FitToIcons)
        return std::nullopt;
    if (!m_screenFrames)
        return std::nullopt;
    const QRectF band = bandFrameOnScreen(m_screenFrames->screen, m_screenFrames->visible,
                                          m_orientation, metrics().tileSize, m_displayScale);
    const double margin = showcaseEndMargin();
    if (isVertical())
        return QSizeF(band.height() - margin, band.width());
    return QSizeF(band.width() - margin, band.height());
}

double DockModel::paintedTopHeight() const
{
    const DockMetrics m = metrics();
    if (!m.freestanding)
        return 0;
    const double s = m.tileSize;
    if (!m.showcase)
        return s * 0.3;

    // The tallest painted object decides how far the showcase rises above its band.
    const double unit = s * 36 / 35;
    const DesktopStyle &style = m_deps.appearance->style();
    const bool clean = cleanShelf();
    const DockSections tiles = sections();
    double tallest = 0;
    for (const QList<DockTile> *section : {&tiles.apps, &tiles.others}) {
        for (const DockTile &tile : *section) {
            const ThemedIcon icon = m_deps.icons->styledIcon(tile, style, clean);
            const ObjectBounds bounds = m_deps.icons->objectBounds(icon.image);
            const double w = bounds.widthShare <= 0.1 ? 0.1 : bounds.widthShare;
            const double h = bounds.heightShare <= 0.1 ? 0.1 : bounds.heightShare;
            const double a = std::max(0.0, s - 0.12 * unit) / w;
            const double b = unit / h;
            const double c = 2 * unit / h;
            const double side = w >= h ? std::min(a, b) : std::min(c, a);
            tallest = std::max(tallest, bounds.heightShare * side);
        }
    }
    if (tallest - s <= 0)
        return 0;
    return std::min(tallest - s, std::max(0.0, 2 * unit - s));
}

std::optional<EdgeInsets> DockModel::reservedInsets() const
{
    const double painted = paintedTopHeight();
    double inset = 0;
    if (m_band) {
        if (painted <= 0)
            return std::nullopt;
        inset = painted;
    } else {
        // The freestanding room of the band thickness is left out: the painted top stands for it.
        const DockMetrics m = metrics();
        const double edge = m.edgePad();
        inset = painted + (m.coreThickness() + (edge + edge));
    }

    EdgeInsets insets;
    switch (m_orientation) {
    case DockOrientation::Bottom:
        insets.bottom = inset;
        break;
    case DockOrientation::Left:
        insets.leading = inset;
        break;
    case DockOrientation::Right:
        insets.trailing = inset;
        break;
    }
    return insets;
}

} // namespace brivel
