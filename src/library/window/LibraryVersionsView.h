// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryItem.h"

#include <QList>
#include <QWidget>

#include <functional>

class QToolButton;

namespace brivel {

class ArtLibraryKeeper;
class LibraryThumbnails;

/// The content of the versions panel: a heading, a note when there are no versions, and a
/// scrolling grid with one button per version (its thumbnail in a 112-point square and its
/// creation date as caption; the subject name, else the prompt, as help). Pressing a button calls
/// `onPick` with that version. Ideally 520 × 360 points. Uses the platform's own styles.
class LibraryVersionsView final : public QWidget
{
    Q_OBJECT
public:
    LibraryVersionsView(const QString &title, QList<LibraryItem> versions,
                        const ArtLibraryKeeper &library, LibraryThumbnails &thumbnails,
                        std::function<void(const LibraryItem &)> onPick,
                        QWidget *parent = nullptr);

    QSize sizeHint() const override;

    /// The buttons, one per version in the given order.
    const QList<QToolButton *> &cells() const { return m_cells; }

private:
    void refreshThumbnails();

    QList<LibraryItem> m_versions;
    const ArtLibraryKeeper &m_library;
    LibraryThumbnails &m_thumbnails;
    QList<QToolButton *> m_cells;
};

} // namespace brivel
