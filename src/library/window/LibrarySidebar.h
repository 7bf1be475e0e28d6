// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibrarySection.h"
#include "library/LibraryWorld.h"

#include <QAbstractButton>
#include <QImage>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace brivel {

class LibraryBrowserModel;
class LibraryScroll;
class LibraryThumbnails;

/// One row of the Library's sidebar: an icon 26 points wide (a section's symbol, or a world's
/// cover in a small rounded square), the title on one line and the count at the trailing edge;
/// 30 points high, the selected row on a soft rounded plate with gold icon and heading-coloured
/// title. Read aloud as "Title, count"; checked while selected. Main thread.
class LibrarySidebarRow final : public QAbstractButton
{
    Q_OBJECT
public:
    /// A section's row, with its symbol.
    LibrarySidebarRow(const QString &symbol, const QString &title, int count,
                      QWidget *parent = nullptr);
    /// A world's row, with its cover square.
    LibrarySidebarRow(const std::optional<QImage> &cover, const QString &title, int count,
                      QWidget *parent = nullptr);

    const QString &title() const { return m_title; }
    int count() const { return m_count; }
    bool isSelected() const { return isChecked(); }
    bool hasCover() const { return m_cover.has_value(); }

    void setTitle(const QString &title);
    void setCount(int count);
    void setSelected(bool selected);
    void setCover(const std::optional<QImage> &cover);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override;

private:
    void refreshLabel();

    bool m_isWorld = false;
    QString m_symbol;
    std::optional<QImage> m_cover;
    QString m_title;
    int m_count = 0;
};

/// The Library window's leading column, 236 points wide or as wide as its longest section title
/// needs in the system font, whichever is wider: a row per section (All, Worlds,
/// Wallpapers, Dock Objects, Folder & File Paintings, Frames & Shelves, Favorites) with its count
/// among the pieces of the world filter, then the "WORLDS" heading (also with no worlds) and a
/// row per world of the whole library, by name, with its cover and its number of pieces. A
/// section row sets the model's section (which also clears the selection); a world row calls
/// `selectWorld`, so choosing the filtered world again removes the filter. Follows the model,
/// the keeper's items and the thumbnail cache; keeps nothing of its own. The window only places
/// it. Main thread.
class LibrarySidebar final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 236;
    /// Wide enough for every section's title and a four-digit count beside it, with the scroll
    /// bar shown; never narrower than `kMinimumWidth`. Measured from the row font, so a wider
    /// system font widens the column instead of cutting "Folder & File Paintings" short.
    static int fittingWidth();

    /// `model` and `thumbnails` must outlive the sidebar.
    LibrarySidebar(LibraryBrowserModel &model, LibraryThumbnails &thumbnails,
                   QWidget *parent = nullptr);

    /// The seven section rows in section order.
    const QList<LibrarySidebarRow *> &sectionRows() const { return m_sectionRows; }
    /// The world rows, in the order of `LibraryBrowserModel::worlds`.
    const QList<LibrarySidebarRow *> &worldRows() const { return m_worldRows; }
    QLabel *worldsHeading() const { return m_worldsHeading; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void refreshCovers();
    std::optional<QImage> cover(const LibraryWorld &world) const;

    LibraryBrowserModel &m_model;
    LibraryThumbnails &m_thumbnails;
    LibraryScroll *m_scroll = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QLabel *m_worldsHeading = nullptr;
    QList<LibrarySidebarRow *> m_sectionRows;
    QList<LibrarySidebarRow *> m_worldRows;
    QList<LibraryWorld> m_worlds;
};

} // namespace brivel
