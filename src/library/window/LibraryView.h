// SPDX-License-Identifier: MIT
#pragma once

#include "library/window/LibraryActions.h"
#include "library/window/LibraryGridView.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QVariantAnimation;

namespace brivel {

class FeaturedWorlds;
class LibraryBackground;
class LibraryBrowserModel;
class LibraryDetailPanel;
class LibraryFooter;
class LibraryLargePreview;
class LibraryReplacer;
class LibrarySidebar;
class LibraryThumbnails;

/// The Library window's content: over the backdrop, the sidebar, the main column (the header
/// with the title, the undo button, the search field and the tile-size slider; the grid; the
/// footer) and, while details are open for a found piece, the detail panel; over everything, while
/// previewing a found piece, the large preview. Everything it shows follows `model`.
///
/// Keys (from the grid, which has the focus, or any child that leaves them): the arrows move
/// the selection, Space toggles the preview, Return opens the details, Esc closes the preview,
/// else the details. Ctrl+Z is the undo button's, while it shows. The content is laid out at
/// least 980 × 480 points unless the widget has a minimum size of its own (the window gives it
/// one that fits the screen). Main thread.
class LibraryView final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 980;
    static constexpr int kMinimumHeight = 480;
    static constexpr int kTileSizeMinimum = 120;
    static constexpr int kTileSizeMaximum = 280;
    static constexpr int kTileSizeStep = 4;

    /// `model`, `thumbnails` and `replacer` must outlive the view; `featured` may be null, and
    /// without `featuredRow` no featured row is shown.
    LibraryView(LibraryBrowserModel &model, LibraryThumbnails &thumbnails, LibraryActions actions,
                LibraryReplacer &replacer, FeaturedWorlds *featured,
                LibraryGridView::FeaturedRowFactory featuredRow, QWidget *parent = nullptr);
    ~LibraryView() override;

    LibraryBrowserModel &model() const { return m_model; }
    LibrarySidebar *sidebar() const { return m_sidebar; }
    LibraryGridView *grid() const { return m_grid; }
    LibraryFooter *footer() const { return m_footer; }
    QLineEdit *searchField() const { return m_search; }
    QSlider *tileSizeSlider() const { return m_slider; }
    QPushButton *undoButton() const { return m_undo; }
    LibraryDetailPanel *detailPanel() const { return m_detail; }
    /// Whether the detail panel is (or is becoming) open.
    bool showsDetailPanel() const { return m_detailOpen; }
    LibraryLargePreview *largePreview() const { return m_preview; }
    /// Whether the large preview is (or is becoming) shown.
    bool showsLargePreview() const { return m_previewOpen; }

    /// The tile size a slider position stands for: 120 … 280 in steps of 4.
    static int tileSizeForSlider(int value);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *makeHeader();
    void refreshUndo();
    void refreshDetail();
    void refreshPreview();
    void layoutLayers();
    void placeDetail();
    std::optional<LibraryItem> shownItem() const;
    static QCoro::Task<> runUndo(QPointer<LibraryReplacer> replacer);

    LibraryBrowserModel &m_model;
    LibraryThumbnails &m_thumbnails;
    LibraryReplacer &m_replacer;

    LibraryBackground *m_background = nullptr;
    QWidget *m_row = nullptr;
    LibrarySidebar *m_sidebar = nullptr;
    LibraryGridView *m_grid = nullptr;
    LibraryFooter *m_footer = nullptr;
    QLineEdit *m_search = nullptr;
    QSlider *m_slider = nullptr;
    QPushButton *m_undo = nullptr;
    QWidget *m_detailSlot = nullptr; // clips the panel while it slides in and out
    LibraryDetailPanel *m_detail = nullptr;
    QVariantAnimation *m_detailSlide = nullptr;
    bool m_detailOpen = false;
    LibraryLargePreview *m_preview = nullptr;
    bool m_previewOpen = false;
};

} // namespace brivel
