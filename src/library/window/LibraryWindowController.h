// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryThumbnails.h"
#include "library/LibraryWindowShowing.h"
#include "library/window/LibraryGridView.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

namespace brivel {

class LibraryBrowserModel;
class LibraryView;
class Thumbnailing;
class Preferences;
class WindowFrameAutosave;

/// Keeps the one Library window. The first `show` makes the browser model, the view and the
/// window ("Library", content 1180 × 760, fitted to the area above the Dock of its screen),
/// restores the frame saved under "BrivelLibrary" and fits it into that area; every later `show`
/// brings the same window forward with its section, filter, search, tile size, selection and
/// panels as they were. Closing hides the window. The frame is saved (`saveGeometry`, a Data
/// value) whenever it moves or resizes and when the window hides. Main thread.
class LibraryWindowController final
    : public QObject
    , public LibraryWindowShowing
{
    Q_OBJECT
public:
    /// The user-defaults key of the window's frame.
    static const QString frameKey;
    static constexpr int kContentWidth = 1180;
    static constexpr int kContentHeight = 760;

    /// The area windows may use on a screen; none when there is no screen.
    using ScreenArea = std::function<std::optional<QRectF>(QWidget *window)>;

    /// `thumbnailer` and `defaults` must outlive the controller.
    LibraryWindowController(Thumbnailing &thumbnailer, Preferences &defaults,
                            QObject *parent = nullptr);
    ~LibraryWindowController() override;

    void show(ArtLibraryKeeper &keeper, LibraryActions actions, LibraryReplacer &replacer,
              FeaturedWorlds *featured) override;

    /// Makes the featured row of the grid; without one (the default) no featured row is shown.
    /// Takes effect when the window is made.
    void setFeaturedRowFactory(LibraryGridView::FeaturedRowFactory factory);
    /// Replaces `visibleFrameAboveDock` of the window's screen.
    void setScreenArea(ScreenArea area) { m_screenArea = std::move(area); }

    /// The window; null before the first `show`.
    LibraryView *window() const { return m_window.get(); }
    /// The window's model; null before the first `show`.
    LibraryBrowserModel *model() const { return m_model.get(); }
    LibraryThumbnails &thumbnails() { return m_thumbnails; }

    /// Sizes a new window: content 1180 × 760; with an `area`, the content shrinks to fit it
    /// (less the title bar the window manager adds), takes a minimum of at most 980 × 480 and
    /// the window is centred in the area. Without one the window keeps 1180 × 760 and no minimum.
    static void makeWindow(QWidget &window, const std::optional<QRectF> &area);
    /// Moves and shrinks `window`'s frame into `area` when it lies outside.
    static void clampWindow(QWidget &window, const QRectF &area);

private:
    std::optional<QRectF> screenArea(QWidget *window) const;

    Preferences &m_defaults;
    LibraryThumbnails m_thumbnails;
    LibraryGridView::FeaturedRowFactory m_featuredRow;
    ScreenArea m_screenArea;
    std::unique_ptr<LibraryBrowserModel> m_model;
    std::unique_ptr<LibraryView> m_window;
    std::unique_ptr<WindowFrameAutosave> m_frameAutosave;
};

} // namespace brivel
