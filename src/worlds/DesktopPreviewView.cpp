// SPDX-License-Identifier: MIT
#include "worlds/DesktopPreviewView.h"

#include "look/DesktopAppearance.h"
#include "look/DesktopStyle.h"
#include "desktop/widgets/ClockWidgetView.h"
#include "desktop/widgets/DesktopWidget.h"
#include "desktop/widgets/DesktopWidgetContent.h"
#include "desktop/widgets/ThemedWidgetSurface.h"
#include "dock/model/DockContents.h"
#include "dock/model/DockModel.h"
#include "dock/model/FixedDockSources.h"
#include "dock/services/TrashMonitor.h"
#include "dock/model/DockPinStore.h"
#include "dock/view/DockAccessibilityGuide.h"
#include "dock/view/DockIconProvider.h"
#include "symbols/AppIconResolver.h"
#include "foundation/ReadableText.h"
#include "foundation/Timeline.h"
#include "foundation/Preferences.h"
#include "platform/workspace/SystemWorkspace.h"
#include "dock/model/DockMetrics.h"
#include "dock/view/DockRootView.h"
#include "living/AmbientStaticFrameView.h"
#include "recipe/ThemeWallpaper.h"
#include "wish/WishPillView.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

void assertPreviewOnMainThread()
{
    Q_ASSERT(!QCoreApplication::instance()
             || QThread::currentThread() == QCoreApplication::instance()->thread());
}

// The part of `picture`, stretched over a view of `size`, that lies under `area`: what a glass
// surface there blurs.
QImage pictureUnder(const QImage &picture, QSizeF size, const QRectF &area)
{
    if (picture.isNull() || size.isEmpty())
        return {};
    const double sx = picture.width() / size.width();
    const double sy = picture.height() / size.height();
    return picture.copy(QRectF(area.x() * sx, area.y() * sy, area.width() * sx, area.height() * sy)
                            .toAlignedRect());
}

} // namespace

struct DesktopPreviewDock::Parts
{
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/BrivelPreview-XXXXXX")};
    std::unique_ptr<Preferences> defaults;
    std::unique_ptr<DockPinStore> pinStore;
    std::unique_ptr<FixedDockSources> sources;
    std::unique_ptr<DockAccessibilityGuide> guide;
    SystemWorkspace workspace;
    std::unique_ptr<DockModel> model;
};

DesktopPreviewDock::DesktopPreviewDock(std::unique_ptr<Parts> parts)
    : d(std::move(parts))
{
}

DesktopPreviewDock::~DesktopPreviewDock()
{
    // The model reads the sources and the guide until it goes.
    d->model.reset();
}

DockModel &DesktopPreviewDock::model() const
{
    return *d->model;
}

QString DesktopPreviewDock::folder() const
{
    return d->folder.path();
}

DesktopPreviewView::DesktopPreviewView(Content content, Clock &clock, Sleeper &sleeper,
                                       QWidget *parent)
    : QWidget(parent)
    , m_content(std::move(content))
{
    Q_ASSERT(m_content.appearance && m_content.dock && m_content.presentation);
    const DesktopStyle &style = m_content.appearance->style();
    const QSizeF screenSize = m_content.screen.frame.size();
    setFixedSize(screenSize.toSize());
    m_layout = layout(style, m_content.screen, m_content.dock->naturalMetrics().bandThickness());

    auto *ambient = new AmbientStaticFrameView(style.ambient, this);
    ambient->setGeometry(rect());
    ambient->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The faces show the preview's own time; it is a picture, so they are drawn once.
    auto *timeline = new Timeline(&clock, this);
    if (m_content.showsClock) {
        auto *clockView = new ClockWidgetView(timeline, this);
        clockView->setStyle(style);
        clockView->surface()->setBackdrop(backdropUnder(m_layout.widgetFrame));
        clockView->placeBody(m_layout.widgetFrame);
    }

    if (m_content.showsSampleChrome) {
        auto *face = new DesktopWidgetContent(sampleWidget(), nullptr, timeline);
        auto *sample = new ThemedWidgetSurface(m_layout.dateFrame.size(), face, this);
        sample->setStyle(style);
        sample->setBackdrop(backdropUnder(m_layout.dateFrame));
        sample->placeBody(m_layout.dateFrame);

        auto *pill = new WishPillView(
            WishPillMode::Always, [] {}, [](WishPillMode) {}, this);
        pill->setStyle(style);
        const QRectF room = m_layout.grid.reservedRects.value(2);
        pill->setGeometry(room.toAlignedRect());
    }

    auto *dock = new DockRootView(*m_content.dock, *m_content.presentation, clock, sleeper, this);
    dock->setLabelPreviewID(m_content.dockLabelPreviewID);
    dock->setGeometry(rect());
    dock->refresh();
}

DesktopPreviewView::~DesktopPreviewView() = default;

QImage DesktopPreviewView::backdropUnder(const QRectF &area) const
{
    const DesktopStyle &style = m_content.appearance->style();
    const QSizeF size = m_content.screen.frame.size();
    if (m_content.wallpaper)
        return pictureUnder(m_content.wallpaper->image(), size, area);
    if (m_content.standIn && style.wallpaper.kind == WallpaperKind::KeepCurrent)
        return pictureUnder(m_content.standIn->image(), size, area);
    return {};
}

void DesktopPreviewView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const DesktopStyle &style = m_content.appearance->style();
    painter.fillRect(rect(), Qt::black);
    // Both pictures are stretched over the whole preview, as the real wallpaper layer fills its
    // display; the stand-in only shows for a world that keeps the user's own wallpaper.
    if (m_content.standIn && style.wallpaper.kind == WallpaperKind::KeepCurrent)
        painter.drawImage(QRectF(rect()), m_content.standIn->image());
    if (m_content.wallpaper)
        painter.drawImage(QRectF(rect()), m_content.wallpaper->image());
    paintIcons(painter);
}

void DesktopPreviewView::paintIcons(QPainter &painter) const
{
    const DesktopStyle &style = m_content.appearance->style();
    const DesktopGridLayout &grid = m_layout.grid;
    QList<GridSlot> free = grid.freeSlots();
    QSet<GridSlot> taken;
    for (const auto &[item, picture] : m_content.items) {
        const auto pinned = m_content.pinnedSlots.constFind(item.name);
        if (pinned != m_content.pinnedSlots.cend() && grid.isUsable(*pinned))
            taken.insert(*pinned);
    }
    qsizetype next = 0;
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    for (const auto &[item, picture] : m_content.items) {
        Q_UNUSED(picture);
        std::optional<GridSlot> slot;
        const auto pinned = m_content.pinnedSlots.constFind(item.name);
        if (pinned != m_content.pinnedSlots.cend() && grid.isUsable(*pinned)) {
            slot = *pinned;
        } else {
            while (next < free.size() && taken.contains(free[next]))
                ++next;
            if (next < free.size())
                slot = free[next++];
        }
        if (!slot)
            break; // no room left: the rest are not drawn
        // A plain stand-in for the desktop icon: the item's picture over its name.
        const QRectF cell = grid.frame(*slot);
        const double size = std::min(style.iconSize, cell.width());
        const QRectF iconFrame(cell.center().x() - size / 2, cell.top(), size, size);
        const QImage image = icon(item).image.image();
        if (!image.isNull()) {
            const QSizeF fitted =
                QSizeF(image.size()).scaled(iconFrame.size(), Qt::KeepAspectRatio);
            painter.drawImage(
                QRectF(iconFrame.center() - QPointF(fitted.width() / 2, fitted.height() / 2),
                       fitted),
                image);
        }
        const QRectF label(cell.left(), iconFrame.bottom() + 2, cell.width(),
                           cell.bottom() - iconFrame.bottom() - 2);
        const QString text = painter.fontMetrics().elidedText(item.displayName, Qt::ElideMiddle,
                                                              int(label.width()));
        // Over a wallpaper of any colour: the name lies on a plate that keeps it readable.
        ReadableText::drawOverAnything(painter, label, Qt::AlignHCenter | Qt::AlignTop, text,
                                       Qt::white);
    }
}

ThemedIcon DesktopPreviewView::icon(const DesktopItem &item) const
{
    PaintedImage picture;
    for (const auto &[candidate, image] : m_content.items) {
        if (candidate.url == item.url) {
            picture = image;
            break;
        }
    }
    ThemedIcon base = m_content.dock->icons().appIcons().desktopItemIcon(
        item.url.toLocalFile(), picture, m_content.appearance->style());
    const auto vignette = m_content.sceneVignettes.constFind(item.url);
    if (vignette != m_content.sceneVignettes.cend()) {
        base.sceneVignette = *vignette;
        base.sceneFrame = true;
    } else {
        base.sceneVignette.reset();
        base.sceneFrame = false;
    }
    return base;
}

const QStringList &DesktopPreviewView::sampleFolders()
{
    static const QStringList folders{QStringLiteral("Projects"),      QStringLiteral("Screenshots"),
                                     QStringLiteral("Invoices 2026"), QStringLiteral("Travel"),
                                     QStringLiteral("Design Assets"), QStringLiteral("Archive")};
    return folders;
}

const QStringList &DesktopPreviewView::sampleFiles()
{
    static const QStringList files{
        QStringLiteral("Q3 Report.pdf"),        QStringLiteral("Budget.xlsx"),
        QStringLiteral("Resume.docx"),          QStringLiteral("Notes.txt"),
        QStringLiteral("Moodboard.png"),        QStringLiteral("Podcast.mp3"),
        QStringLiteral("Screen Recording.mov"), QStringLiteral("Pitch.key"),
        QStringLiteral("Backup.zip"),           QStringLiteral("script.py"),
        QStringLiteral("index.html"),           QStringLiteral("Contract.pages")};
    return files;
}

DesktopPreviewView::Layout DesktopPreviewView::layout(const DesktopStyle &style,
                                                      const ScreenGeometry &screen, double dockBand)
{
    const QRectF content =
        screen.insetBy(EdgeInsets{0, 0, dockBand, 0}).usableRect(style.gridMargins);
    Layout result;
    const QSizeF widget = style.widgetSize;
    const double x = style.gridAlignment == GridAlignment::Left
                         ? content.right() - style.widgetMargins.trailing - widget.width()
                         : content.left() + style.widgetMargins.leading;
    result.widgetFrame = QRectF(x, content.top() + style.widgetMargins.top, widget.width(),
                                widget.height());
    result.dateFrame = QRectF(QPointF(result.widgetFrame.left(), result.widgetFrame.bottom() + 16),
                              sampleWidget().pointSize(style.widgetSize));
    const QSizeF pill = style.pillReservedSize;
    const QRectF pillRoom(content.center().x() - pill.width() / 2, content.bottom() - pill.height(),
                          pill.width(), pill.height());
    result.grid = DesktopGridLayout{content,
                                    style.cellSize,
                                    style.gridSpacing,
                                    {result.widgetFrame, result.dateFrame, pillRoom},
                                    style.gridAlignment,
                                    style.fillsGridHeight};
    return result;
}

QList<std::pair<DesktopItem, PaintedImage>>
DesktopPreviewView::sampleItems(Workspace &workspace, const QList<PreviewApp> &apps)
{
    const QMimeDatabase types;
    QList<std::pair<DesktopItem, PaintedImage>> items;
    for (const PreviewApp &app : apps) {
        // A launcher on the Desktop, shown as the desktop shows one: its entry's name and icon.
        DesktopItem item;
        item.url = QUrl::fromLocalFile(app.path);
        item.name = QFileInfo(app.path).fileName();
        item.displayName = app.name;
        item.contentType = types.mimeTypeForName(QStringLiteral("application/x-desktop"));
        items.append({item, PaintedImage(workspace.iconForFile(app.path))});
    }
    const QImage folderPicture = workspace.iconForContentType(QStringLiteral("inode/directory"));
    for (const QString &name : sampleFolders()) {
        DesktopItem item;
        item.url = QUrl::fromLocalFile(sampleFolder() + QLatin1Char('/') + name);
        item.name = item.displayName = name;
        item.isDirectory = true;
        item.contentType = types.mimeTypeForName(QStringLiteral("inode/directory"));
        items.append({item, PaintedImage(folderPicture)});
    }
    for (const QString &name : sampleFiles()) {
        DesktopItem item;
        item.url = QUrl::fromLocalFile(sampleFolder() + QLatin1Char('/') + name);
        item.name = item.displayName = name;
        // By name only: the made-up folder is never read.
        item.contentType = types.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
        items.append({item, PaintedImage(workspace.iconForContentType(item.contentType->name()))});
    }
    return items;
}

std::unique_ptr<DesktopPreviewDock>
DesktopPreviewView::makeDock(DesktopAppearance &appearance, const PreviewApps &apps,
                             const ScreenGeometry &screen, AppIconResolver &appIcons,
                             DockSizeSettings *sizes, std::optional<double> systemTileSize)
{
    assertPreviewOnMainThread();
    DockPinList pins;
    for (const PreviewApp &app : apps.dock) {
        DockPin pin;
        pin.kind = DockPinKind::App;
        pin.path = DockPin::standardizedPath(app.path);
        pin.label = app.name;
        pins.apps.append(pin);
    }
    DockPin applications;
    applications.kind = DockPinKind::Folder;
    applications.path = DockPin::standardizedPath(DockContents::applicationsFolder());
    applications.label = QStringLiteral("Applications");
    pins.folders.append(applications);

    QList<RunningApp> running;
    for (int i = 0; i < apps.running.size(); ++i) {
        RunningApp app;
        app.processIdentifier = i + 1;
        app.bundlePath = apps.running[i].path;
        app.name = apps.running[i].name;
        app.launchOrder = i;
        running.append(app);
    }

    auto parts = std::make_unique<DesktopPreviewDock::Parts>();
    // Everything the preview Dock keeps lives in its own temporary folder, never in the user's
    // settings; the folder goes with the Dock.
    parts->defaults = std::make_unique<Preferences>(
        parts->folder.filePath(QStringLiteral("defaults.json")));
    parts->pinStore = std::make_unique<DockPinStore>(
        parts->folder.filePath(QStringLiteral("dock.json")));
    parts->sources = std::make_unique<FixedDockSources>(
        running, QSet<QString>{}, TrashState::Full,
        QUrl::fromLocalFile(TrashInspector::userTrashFolder()));
    parts->guide = std::make_unique<DockAccessibilityGuide>(
        parts->sources->windows(), *parts->defaults, DockAccessibilityGuide::Kind::Preview);

    DockModel::Dependencies deps;
    deps.store = parts->pinStore.get();
    deps.running = &parts->sources->running();
    deps.trash = &parts->sources->trash();
    deps.windows = &parts->sources->windows();
    deps.appearance = &appearance;
    deps.guide = parts->guide.get();
    deps.workspace = &parts->workspace;
    deps.icons = std::make_unique<DockIconProvider>(parts->workspace, appIcons);
    deps.sizes = sizes;
    deps.systemTileSize = systemTileSize;
    parts->model = std::make_unique<DockModel>(std::move(pins), DockOrientation::Bottom,
                                               std::move(deps));
    QPointer<DockModel> model = parts->model.get();
    parts->guide->setOnChange([model] {
        if (model)
            model->refreshMinimizedWindows();
    });
    parts->model->setAvailableLength(std::max(0.0, screen.visibleFrame.width() - 16));
    parts->model->setScreenFrames(DockModel::ScreenFrames{screen.frame, screen.visibleFrame});
    parts->model->setDisplayScale(1);
    return std::unique_ptr<DesktopPreviewDock>(new DesktopPreviewDock(std::move(parts)));
}

const ThemeWallpaper &DesktopPreviewView::placeholderWallpaper()
{
    static const ThemeWallpaper wallpaper = [] {
        ThemeWallpaper made;
        made.kind = WallpaperKind::MeshGradient;
        for (const char *hex : {"#55708C", "#9AA9B5", "#C7A88A", "#3B4A5A"}) {
            if (const std::optional<ThemeColor> color = ThemeColor::initHex(
                    QString::fromLatin1(hex)))
                made.colors.append(*color);
        }
        made.angle = 0;
        made.pattern = WallpaperPattern::None;
        made.patternColor = ThemeColor(1, 1, 1, 1);
        made.patternScale = 1;
        made.tintColor = ThemeColor(0, 0, 0, 1);
        made.tintOpacity = 0;
        return made;
    }();
    return wallpaper;
}

const DesktopWidget &DesktopPreviewView::sampleWidget()
{
    static const DesktopWidget widget = [] {
        DesktopWidget made;
        made.id = QUuid::createUuid();
        made.kind = WidgetKind::Date;
        made.size = WidgetSize::Small;
        return made;
    }();
    return widget;
}

} // namespace brivel
