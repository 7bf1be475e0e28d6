// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryItem.h"

#include <QList>
#include <QWidget>

#include <functional>

class QGridLayout;
class QToolButton;

namespace brivel {

class ArtLibraryKeeper;
class LibraryThumbnails;

/// The content of the versions panel: a heading, a note when there are no versions, and a
/// scrolling grid, as many columns wide as the width holds, with one button per version (its thumbnail in a 112-point square and its
/// creation date as caption; the subject name, else the prompt, as help). Pressing a button calls
/// `onPick` with that version. Ideally 520 × 360 points. Uses the platform's own styles.
class LibraryVersionsView final : public QWidget
{
    Q_OBJECT
public:
    LibraryVersionsView(const QString &title, QList<LibraryItem> versions,
                        const ArtLibraryKeeper &library, LibraryThumbnails &thumbnails,
                        std::function<void(const LibraryItem &)> onPick, QWidget *parent = nullptr);

    QSize sizeHint() const override;

    /// How many columns of versions fit side by side in `width` points (at least one).
    static int columnCount(int width);
    /// The number of columns the grid now has.
    int columns() const { return m_columns; }

    /// The buttons, one per version in the given order.
    const QList<QToolButton *> &cells() const { return m_cells; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshThumbnails();
    void placeCells(int columns);

    QList<LibraryItem> m_versions;
    const ArtLibraryKeeper &m_library;
    LibraryThumbnails &m_thumbnails;
    QList<QToolButton *> m_cells;
    QGridLayout *m_grid = nullptr;
    QWidget *m_viewport = nullptr;
    int m_columns = 0;
};

} // namespace brivel
