// SPDX-License-Identifier: MIT
#include "library/window/LibraryWindowController.h"

#include "ui/VisibleFrameAboveDock.h"
#include "ui/WindowFrameAutosave.h"
#include "foundation/ClampedWindowFrame.h"
#include "library/LibraryBrowserModel.h"
#include "library/window/LibraryView.h"
#include "ui/WindowFront.h"

#include <algorithm>

namespace brivel {

const QString LibraryWindowController::frameKey = QStringLiteral("BrivelLibrary");

LibraryWindowController::LibraryWindowController(Thumbnailing &thumbnailer, Preferences &defaults,
                                                 QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_thumbnails(thumbnailer)
{
}

LibraryWindowController::~LibraryWindowController()
{
    m_frameAutosave.reset();
    // The view holds the model by reference: it goes first.
    m_window.reset();
}

void LibraryWindowController::setFeaturedRowFactory(LibraryGridView::FeaturedRowFactory factory)
{
    m_featuredRow = std::move(factory);
}

std::optional<QRectF> LibraryWindowController::screenArea(QWidget *window) const
{
    if (m_screenArea)
        return m_screenArea(window);
    return visibleFrameAboveDock(window->screen());
}

void LibraryWindowController::show(ArtLibraryKeeper &keeper, LibraryActions actions,
                                   LibraryReplacer &replacer, FeaturedWorlds *featured)
{
    if (!m_window) {
        m_model = std::make_unique<LibraryBrowserModel>(keeper);
        m_window = std::make_unique<LibraryView>(*m_model, m_thumbnails, std::move(actions),
                                                 replacer, featured, m_featuredRow);
        makeWindow(*m_window, screenArea(m_window.get()));
        m_frameAutosave = std::make_unique<WindowFrameAutosave>(*m_window, m_defaults, frameKey);
        m_frameAutosave->restore();
        if (const std::optional<QRectF> area = screenArea(m_window.get()))
            clampWindow(*m_window, *area);
    }
    WindowFront::bringToFront(*m_window);
}

void LibraryWindowController::makeWindow(QWidget &window, const std::optional<QRectF> &area)
{
    window.resize(kContentWidth, kContentHeight);
    if (!area)
        return;
    // The window manager's title bar; nothing until a window manager has framed the window.
    const int titleBar = window.frameGeometry().height() - window.geometry().height();
    const int width = std::min(int(area->width()), kContentWidth);
    const int height = std::max(0, std::min(kContentHeight, int(area->height()) - titleBar));
    window.setMinimumSize(std::min(width, LibraryView::kMinimumWidth),
                          std::min(height, LibraryView::kMinimumHeight));
    window.resize(width, height);

    const QSizeF frame = window.frameGeometry().size();
    const QRectF centred(area->center() - QPointF(frame.width() / 2, frame.height() / 2), frame);
    setWindowFrame(window, clampedWindowFrame(centred, *area));
}

void LibraryWindowController::clampWindow(QWidget &window, const QRectF &area)
{
    const QRectF frame = window.frameGeometry();
    const QRectF clamped = clampedWindowFrame(frame, area);
    if (clamped != frame)
        setWindowFrame(window, clamped);
}

} // namespace brivel
