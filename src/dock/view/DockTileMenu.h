// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockTile.h"

#include <QPointer>
#include <QRectF>
#include <QString>

class QMenu;
class QPoint;
class QWidget;

namespace brivel {

class DockModel;
struct DockMenuItem;

/// The menu a secondary click on a Dock tile opens. It shows the entries the model lists for the
/// tile, read afresh each time it is filled: the primary entries (disabled ones cannot be chosen),
/// then, when there are options, a divider and an "Options" submenu of checkable entries. Titles
/// are plain text. Choosing an entry, checked or not, sends its command back to the model with
/// the tile and `anchor`; a check mark follows the model's next list, never the click. Holds no
/// state of its own; main thread. A model gone by the time an entry is chosen takes nothing.
class DockTileMenu
{
public:
    DockTileMenu(DockTile tile, const QRectF &anchor, DockModel &handler);

    /// Replaces the content of `menu` with the tile's entries.
    void fill(QMenu &menu) const;
    /// A new filled menu that deletes itself when closed, shown at `globalPosition`.
    QMenu *popup(const QPoint &globalPosition, QWidget *parent = nullptr) const;

    /// `title` as a menu entry's text that shows it as written: "&" doubled, so none marks a
    /// mnemonic.
    static QString plainTitle(QString title);

private:
    void addEntry(QMenu &menu, const DockMenuItem &item, bool checkable) const;

    DockTile m_tile;
    QRectF m_anchor;
    QPointer<DockModel> m_handler;
};

} // namespace brivel
