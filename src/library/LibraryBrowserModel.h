// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryGroup.h"
#include "library/LibraryItem.h"
#include "library/LibraryMove.h"
#include "library/LibrarySection.h"
#include "library/LibraryWorld.h"

#include <QMap>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace brivel {

class ArtLibraryKeeper;

/// The state behind the Library window: the chosen section and world, the search text, the tile
/// size, the selected piece, the open panels and the grid's row length; and what follows from it
/// and the library's items: the grid's groups, the world list and the sidebar's counts. Main
/// thread only. Each field has its own signal, sent only when the value changes; assigning the
/// section or the world (even the same one) also drops the selection. The derived lists are
/// computed afresh on every call.
class LibraryBrowserModel final : public QObject
{
    Q_OBJECT
public:
    /// Shows the pieces of `library`, which must outlive the model.
    explicit LibraryBrowserModel(ArtLibraryKeeper &library, QObject *parent = nullptr);
    ~LibraryBrowserModel() override;

    ArtLibraryKeeper &library() const { return *m_library; }
    /// The library's pieces in index order; `itemsChanged` follows the keeper's.
    const QList<LibraryItem> &items() const;

    LibrarySection section() const { return m_section; }
    void setSection(LibrarySection section);
    /// The world filter: a `world` identifier; none shows every world.
    const std::optional<QString> &world() const { return m_world; }
    void setWorld(const std::optional<QString> &world);
    /// The search field's text as typed.
    const QString &search() const { return m_search; }
    void setSearch(const QString &search);
    /// The edge of a tile in points; the window's slider keeps it within 120…280.
    double tileSize() const { return m_tileSize; }
    void setTileSize(double size);
    /// The id of the selected piece.
    const std::optional<QString> &selection() const { return m_selection; }
    void setSelection(const std::optional<QString> &selection);
    bool showsDetail() const { return m_showsDetail; }
    void setShowsDetail(bool shows);
    bool isPreviewing() const { return m_isPreviewing; }
    void setPreviewing(bool previewing);
    /// Tiles per row in the grid, written by the window.
    int columns() const { return m_columns; }
    void setColumns(int columns);

    /// The grid: in All one group per world (pieces of no known world together, id ""), newest
    /// group first, each with its background pieces first and then newest first; in any other
    /// section one group named by the section, returned even when empty.
    QList<LibraryGroup> groups() const;
    /// The pieces of `groups()`, group after group.
    QList<LibraryItem> visibleItems() const;
    /// The first of all the items (not only the visible ones) with that id.
    std::optional<LibraryItem> selectedItem(const QString &id) const;

    /// Chooses a world; choosing the chosen one again clears the filter. From Worlds it switches
    /// to All so that the world's pieces show.
    void selectWorld(const std::optional<QString> &world);
    /// Moves the selection through the visible pieces, a row being `columns` long (at least 1);
    /// clamped at both ends. Without a visible selection it selects the first visible piece.
    void moveSelection(LibraryMove step);
    /// Flips the large preview when something is selected.
    void togglePreview();
    /// Opens the detail panel when something is selected.
    void openDetail();
    /// Closes the large preview when open, else the detail panel.
    void dismiss();

    /// The items `section` takes (Favorites: only favourites), of the `world` when one is given,
    /// whose title, prompt, subject name or world name contains the trimmed `search` (case and
    /// diacritics ignored; an empty search keeps all), newest first, then the smaller id first.
    static QList<LibraryItem> filteredItems(const QList<LibraryItem> &items, LibrarySection section,
                                            const std::optional<QString> &world,
                                            const QString &search);
    /// The worlds of the pieces with a non-empty `world`, by name in file-name order. Each is
    /// named by its newest piece with a world name ("From an earlier world" when none has one),
    /// with its newest wallpaper (else its newest piece) as cover.
    static QList<LibraryWorld> worlds(const QList<LibraryItem> &items);
    /// For each section, the number beside it in the sidebar, counted among the pieces of
    /// `world` (all pieces without one): Worlds counts distinct non-empty worlds, Favorites the
    /// favourites, the rest the pieces of their kinds. The search plays no part.
    static QMap<LibrarySection, int> sectionCounts(const QList<LibraryItem> &items,
                                                   const std::optional<QString> &world);

Q_SIGNALS:
    void itemsChanged();
    void sectionChanged();
    void worldChanged();
    void searchChanged();
    void tileSizeChanged();
    void selectionChanged();
    void showsDetailChanged();
    void isPreviewingChanged();
    void columnsChanged();

private:
    ArtLibraryKeeper *m_library;
    LibrarySection m_section = LibrarySection::All;
    std::optional<QString> m_world;
    QString m_search;
    double m_tileSize = 168;
    std::optional<QString> m_selection;
    bool m_showsDetail = false;
    bool m_isPreviewing = false;
    int m_columns = 1;
};

} // namespace brivel
