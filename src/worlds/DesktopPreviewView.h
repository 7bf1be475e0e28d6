// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/DesktopGridLayout.h"
#include "userfiles/DesktopItem.h"
#include "userfiles/GridSlot.h"
#include "foundation/PaintedImage.h"
#include "platform/screens/ScreenGeometry.h"
#include "look/ThemedIcon.h"
#include "worlds/PreviewApps.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

class QPainter;
class QTemporaryDir;

namespace brivel {

class AppIconResolver;
class Clock;
class DesktopAppearance;
class DockPresentation;
class Sleeper;
class DockModel;
class DockSizeSettings;
class Workspace;
struct DesktopStyle;
struct DesktopWidget;
struct ThemeWallpaper;

/// A stand-alone Dock for a preview: its model over fixed sources (the preview's running apps, a
/// full Trash, always trusted), with its own defaults and pin file in a temporary folder that goes
/// with it. Nothing is written to the user's settings. Main thread.
class DesktopPreviewDock
{
public:
    ~DesktopPreviewDock();
    DesktopPreviewDock(const DesktopPreviewDock &) = delete;
    DesktopPreviewDock &operator=(const DesktopPreviewDock &) = delete;

    DockModel &model() const;
    /// The temporary folder holding the defaults file and the pin file.
    QString folder() const;

private:
    struct Parts;
    explicit DesktopPreviewDock(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> d;

    friend class DesktopPreviewView;
};

/// The static picture of a whole desktop in a world, behind world thumbnails: the wallpaper (or
/// the stand-in for a world keeping the current one), a still ambient frame, the Desktop icons on
/// the world's grid, the clock, a sample date widget, the Rare Zida and a Dock, in the world's
/// style. Nothing in it reacts to the user. Also what it is made of: the sample items, the
/// stand-alone Dock, the placeholder wallpaper, the sample widget and the layout. Main thread.
class DesktopPreviewView final : public QWidget
{
    Q_OBJECT
public:
    struct Content
    {
        DesktopAppearance *appearance = nullptr; // required; its current style is the preview's
        ScreenGeometry screen;                   // the display imitated
        std::optional<PaintedImage> wallpaper;
        std::optional<PaintedImage> standIn; // shown only when the world keeps the wallpaper
        QList<std::pair<DesktopItem, PaintedImage>> items; // distinct URLs
        DockModel *dock = nullptr;                         // required
        DockPresentation *presentation = nullptr;          // required
        std::optional<QString> dockLabelPreviewID;
        QHash<QUrl, PaintedImage> sceneVignettes;
        bool showsSampleChrome = true; // the sample widget and the Rare Zida
        bool showsClock = true;
        QHash<QString, GridSlot> pinnedSlots; // by item name
    };

    /// `clock` gives the clock face its time and, with `sleeper`, drives the Dock view; all
    /// pointers must outlive the view.
    DesktopPreviewView(Content content, Clock &clock, Sleeper &sleeper, QWidget *parent = nullptr);
    ~DesktopPreviewView() override;

    /// Local coordinates, origin top left.
    struct Layout
    {
        DesktopGridLayout grid;
        QRectF widgetFrame; // the clock
        QRectF dateFrame;   // the sample widget, 16 points below the clock
        friend bool operator==(const Layout &, const Layout &) = default;
    };

    const Layout &currentLayout() const { return m_layout; }

    /// The folder the sample Desktop items pretend to live in.
    static QString sampleFolder() { return QStringLiteral("/BrivelEval/Desktop"); }
    static const QStringList &sampleFolders();
    static const QStringList &sampleFiles();

    /// The clock in the top corner opposite the icons, the sample widget under it and the Rare
    /// Zida's room at the bottom centre, all kept free of icons, over the screen without the
    /// Dock band `dockBand` and the grid margins.
    static Layout layout(const DesktopStyle &style, const ScreenGeometry &screen, double dockBand);

    /// The sample items with their pictures: `apps` (each as its entry's name, with its icon),
    /// then six folders and twelve files. Only the apps' own paths are looked at; the folders and
    /// files are made up.
    static QList<std::pair<DesktopItem, PaintedImage>> sampleItems(Workspace &workspace,
                                                                   const QList<PreviewApp> &apps);

    /// A Dock pinning `apps.dock` and the Applications folder, with `apps.running` running, laid
    /// out for `screen` at scale 1.
    static std::unique_ptr<DesktopPreviewDock>
    makeDock(DesktopAppearance &appearance, const PreviewApps &apps, const ScreenGeometry &screen,
             AppIconResolver &appIcons, DockSizeSettings *sizes,
             std::optional<double> systemTileSize);

    /// A mesh gradient of four muted colours, made once.
    static const ThemeWallpaper &placeholderWallpaper();
    /// A small date widget, made once.
    static const DesktopWidget &sampleWidget();

    /// The icon an item shows: its picture (empty when it has none) the way the Dock's app icon
    /// resolver gives desktop items, with the scene painting kept for its URL, framed, if any.
    ThemedIcon icon(const DesktopItem &item) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintIcons(QPainter &painter) const;
    /// The wallpaper under `area`, for the glass of a widget surface there.
    QImage backdropUnder(const QRectF &area) const;

    Content m_content;
    Layout m_layout;
};

} // namespace brivel
