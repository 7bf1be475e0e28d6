// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryItem.h"
#include "library/window/LibraryActions.h"

#include <QDateTime>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace brivel {

class LibraryBrowserModel;
class LibraryScroll;
class LibraryThumbnails;

/// The column beside the Library's grid that shows the selected piece: its picture, title, world
/// and kind, date, wish, other versions, and what the user can do with it. 320 points wide, on
/// the panel colour at 62 % with a gold hairline along its leading edge, scrolling vertically.
///
/// The window builds it once and hands it the piece to show with `setItem` whenever the
/// selection or the library's items change; the panel keeps no state of its own. It writes
/// `showsDetail` (its close button) and the selection (a version) into `model`, favourites into
/// the model's keeper, and reaches the coordinator only through `actions`. Pictures come from
/// `thumbnails` and are redrawn as they arrive. GUI thread.
class LibraryDetailPanel final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    static constexpr qreal kPictureWidth = 272;

    /// `model` and `thumbnails` must outlive the panel. `onDelete` is called with the piece when
    /// the user chooses "Delete…" (the window asks first).
    LibraryDetailPanel(LibraryBrowserModel &model, LibraryThumbnails &thumbnails,
                       LibraryActions actions, std::function<void(const LibraryItem &)> onDelete,
                       QWidget *parent = nullptr);
    ~LibraryDetailPanel() override;

    /// Shows `item`, rebuilding every part from it and the library as they are now.
    void setItem(const LibraryItem &item);
    /// The piece shown; none before the first `setItem`.
    const std::optional<LibraryItem> &item() const { return m_item; }

    /// The picture's frame: 272 wide, 170 high for a background piece, else 272.
    static QSizeF pictureSize(const LibraryItem &item);
    /// The padding a fitted picture keeps on every side: 0 for a background piece (it fills its
    /// frame), else 12 % of the width (32.64).
    static qreal pictureInset(const LibraryItem &item);

    /// How the panel writes a date: the long date without the weekday, then the short time, in
    /// `locale`'s words and the user's time zone ("December 14, 2026, 5:38 PM").
    static QString dateText(const QDateTime &time, const QLocale &locale);

    /// The parts shown now, for the window and tests: the picture, the version buttons in the
    /// keeper's order, the use controls (none, "Use in This World", the "Use for…" menu button),
    /// the repaint, favourite and delete buttons.
    QWidget *picture() const { return m_picture; }
    const QList<QAbstractButton *> &versionButtons() const { return m_versionButtons; }
    QPushButton *useForButton() const { return m_useFor; }
    QPushButton *useInWorldButton() const { return m_useInWorld; }
    QPushButton *repaintButton() const { return m_repaint; }
    QPushButton *favoriteButton() const { return m_favorite; }
    QPushButton *deleteButton() const { return m_delete; }
    QAbstractButton *closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString assetPath(const LibraryItem &item) const;
    void build();
    void addFacts(QVBoxLayout *column);
    void addPrompt(QVBoxLayout *column);
    void addVersions(QVBoxLayout *column);
    void addActions(QVBoxLayout *column);

    LibraryBrowserModel &m_model;
    LibraryThumbnails &m_thumbnails;
    LibraryActions m_actions;
    std::function<void(const LibraryItem &)> m_onDelete;
    std::optional<LibraryItem> m_item;

    LibraryScroll *m_scroll = nullptr;
    QPointer<QWidget> m_content;
    QWidget *m_picture = nullptr;
    QList<QAbstractButton *> m_versionButtons;
    QAbstractButton *m_close = nullptr;
    QPushButton *m_useFor = nullptr;
    QPushButton *m_useInWorld = nullptr;
    QPushButton *m_repaint = nullptr;
    QPushButton *m_favorite = nullptr;
    QPushButton *m_delete = nullptr;
};

} // namespace brivel
