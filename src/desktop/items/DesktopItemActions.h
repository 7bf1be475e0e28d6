// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/DesktopFileImporter.h"
#include "desktop/items/DesktopFileOperations.h"
#include "desktop/items/DesktopGridLayout.h"
#include "desktop/items/DesktopIconInteracting.h"
#include "userfiles/DesktopItem.h"
#include "desktop/items/DesktopKeyCommand.h"
#include "desktop/items/DesktopNavigation.h"
#include "desktop/items/SelectionMode.h"
#include "look/DesktopStyle.h"
#include "foundation/PaintedImage.h"
#include "library/LibraryDrop.h"

#include <QCoroTask>
#include <QMap>
#include <QMenu>
#include <QObject>
#include <QRectF>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAction;

namespace brivel {

class ConfirmationPrompting;
class DesktopArrangement;
class DesktopIconProvider;
class DesktopItemStore;
class DesktopQuickPreview;
class DesktopRevealController;
class DesktopSelection;
class NoticePresenting;
class Workspace;
struct ThemedIcon;

/// The one controller through which the desktop layer acts on the Desktop folder's items:
/// opening, hit testing, drops and drags, the keyboard commands, the context menus, the marquee
/// and renames. The composition builds one and hands it to every desktop window; icon views
/// reach it as their `DesktopIconInteracting` handler. Opening goes through the workspace: a
/// file is never run here, and a launcher the user has not trusted runs only once they agree.
/// Main thread.
///
/// The operations the desktop views call stay virtual so that view tests can stand in a
/// recorder (built with the protected constructor, which has no collaborators).
class DesktopItemActions
    : public QObject
    , public DesktopIconInteracting
{
public:
    /// Moves `paths` to the Trash and answers where each went; throws `Error` on failure.
    using Recycler = std::function<QCoro::Task<QMap<QString, QString>>(QStringList paths)>;

    /// What the composition builds once and injects. The pointers must outlive the actions.
    struct Collaborators
    {
        QUrl desktopFolder; // the Desktop folder as found (not resolved)
        DesktopItemStore *store = nullptr;
        DesktopArrangement *arrangement = nullptr;
        DesktopSelection *selection = nullptr;
        DesktopIconProvider *icons = nullptr; // null: drag images fall back to the workspace icon
        Workspace *workspace = nullptr;
        ConfirmationPrompting *prompter = nullptr;
        NoticePresenting *notices = nullptr;
        DesktopQuickPreview *quickPreview = nullptr; // null: the quick preview does nothing
        QUrl mainBundle;                             // our own desktop entry
        DesktopFileOperations::Trasher trasher;      // one item to the Trash (the Trash command)
        Recycler recycle;                            // items dragged onto a deleting target
        DesktopRevealController *reveal = nullptr;   // null: wallpaper clicks reveal nothing
        /// False when nothing may be placed in the Desktop folder (it is the home folder): no
        /// new folder is made and nothing from elsewhere is dropped in.
        bool placesItems = true;
    };

    explicit DesktopItemActions(Collaborators collaborators, QObject *parent = nullptr);
    ~DesktopItemActions() override;

    /// The Desktop folder, standardized and with symbolic links resolved.
    const QUrl &desktopURL() const { return m_desktopURL; }
    /// What a click on bare wallpaper goes to; null without one.
    DesktopRevealController *reveal() const { return m_reveal; }

    // --- hooks the composition fills (all empty at first) ---

    /// Extra entries of the empty desktop's menu, for the clicked point as fractions of the
    /// view's width and height.
    std::function<QList<QAction *>(QPointF fraction)> extraBackgroundItems;
    /// Takes a library piece and the item it was dropped on (none for the bare desktop) and
    /// answers whether the piece was used. Unset: every library piece is refused.
    std::function<bool(const LibraryDrop &, const std::optional<DesktopItem> &)> onLibraryDrop;
    /// What opening our own desktop entry (or a link to it) does instead of launching it.
    std::function<void()> onOpenBrivel;
    /// Extra entries of a single item's menu.
    std::function<QList<QAction *>(const QUrl &url)> extraItemMenuItems;
    /// The desktop's current style, read for drag images.
    std::function<DesktopStyle()> styleProvider;
    /// The icon the desktop shows right now for an item in a world.
    std::function<std::optional<ThemedIcon>(const QUrl &url, const std::optional<QString> &worldID)>
        shownIcon;

    // --- items and opening ---

    /// The URLs of the store's items that are selected, in the store's order.
    QList<QUrl> selectedURLsInOrder() const;
    /// Opens `url`, or every selected item in store order when `url` is selected; an item that
    /// cannot be opened is named in a notice with the reason.
    void open(const QUrl &url) override;
    /// The item whose icon in `grid` lies under `point`, with that icon's frame; the first in
    /// store order wins where frames overlap.
    virtual std::optional<std::pair<DesktopItem, QRectF>> itemAtPoint(const DesktopGridLayout &grid,
                                                                      QPointF point) const;
    /// Whether a library piece of `role` may land at `point` of `grid`.
    virtual bool canDropLibraryItem(LibraryDrop::Role role, const DesktopGridLayout &grid,
                                    QPointF point) const;

    // --- drops and drags ---

    /// The operation (bits) offered for dragged `urls` within the source's `mask`.
    virtual int dropOperation(const QList<QUrl> &urls, int mask) const;
    /// Repositions Desktop items and imports the others at `point`; true when taken. Returns
    /// before an import ends.
    virtual bool handleDrop(const QList<QUrl> &urls, const DesktopGridLayout &grid, QPointF point);
    /// The picture dragged for `urls`.
    std::optional<PaintedImage> dragImage(const QList<QUrl> &urls) override;
    /// A drag of `urls` ended with `operation` (bits): on delete the items still there go to
    /// the Trash.
    void dragEnded(const QList<QUrl> &urls, quint32 operation) override;

    /// The operation bits of what a Qt drag allows; a drag from this app reads as move and
    /// generic, as X11 knows neither generic nor delete.
    static int operationMask(Qt::DropActions allowed, bool fromThisApp);
    /// The Qt action for operation bits (move and generic are a move).
    static Qt::DropAction dropAction(int operation);
    /// The operation bits of a finished Qt drag (never delete: X11 has none).
    static int operationOf(Qt::DropAction action);

    // --- commands, menus, marquee ---

    /// Carries `command` out on the current selection, `grid` being the primary display's grid.
    virtual void perform(const DesktopKeyCommand &command, const DesktopGridLayout &grid);
    /// The selection the actions work on; null without one.
    virtual DesktopSelection *selection() const { return m_selection; }
    /// The selection a marquee drag started from, which `extend` and `toggle` apply to.
    virtual void setMarqueeBase(const QSet<QUrl> &urls) { m_marqueeBase = urls; }
    const QSet<QUrl> &marqueeBase() const { return m_marqueeBase; }
    /// Stores `marquee` (view coordinates) as the selection's marquee and selects, by `mode`
    /// against the marquee base, the items whose icon frames in `grid` it touches.
    virtual void updateMarquee(SelectionMode mode, const DesktopGridLayout &grid,
                               const QRectF &marquee);
    /// The empty desktop's menu at `point` (view coordinates; `fraction` the same point as
    /// fractions of the view's size). The caller owns it.
    std::unique_ptr<QMenu> backgroundMenu(const DesktopGridLayout &grid, QPointF point,
                                          QPointF fraction);
    /// The menu of the icon of `url`; selects it alone first when it is not selected.
    std::unique_ptr<QMenu> itemMenu(const QUrl &url) override;
    /// The applications that can open `url`, the default first.
    std::unique_ptr<QMenu> openWithMenu(const QUrl &url);

    /// Opens the rename of `url`, or of the only selected item (a beep otherwise).
    void beginRename(const std::optional<QUrl> &url);
    /// Renames `url` to `name`; false (with a notice, the rename still open) when refused.
    bool commitRename(const QUrl &url, const QString &name) override;
    void moveSelectionToTrash();
    void copySelection();
    void openSelection();
    /// Makes "untitled folder" (at the free slot nearest `point` when given) and opens its
    /// rename once the store has it.
    void newFolder(const std::optional<QPointF> &point, const DesktopGridLayout &grid);
    /// Selects the nearest item in `direction` from the anchor.
    void moveSelection(DesktopNavigation::Direction direction, const DesktopGridLayout &grid);

    // --- the rest of DesktopIconInteracting ---
    void select(const QUrl &url, SelectionMode mode) override;
    QList<QUrl> urlsToDrag(const QUrl &url) override;
    void endRename() override;

protected:
    /// For view-test stand-ins that override every operation they use.
    DesktopItemActions();

private:
    /// Opens one item (our own entry through `onOpenBrivel`); when it cannot be, says so in a
    /// notice naming it and why.
    void openTellingWhyNot(const QUrl &url);
    /// Starts a launcher (a ".desktop" file) by its own entry; one the user has not marked
    /// trusted only after they agree.
    void openLauncher(const QUrl &url);
    DesktopNavigation::FrameMap framesOn(const DesktopGridLayout &grid) const;
    bool liesOnDesktop(const QUrl &url) const;
    void placeNames(const QStringList &names, const DesktopGridLayout &grid, QPointF point);
    void revealAll(const QList<QUrl> &urls);
    QCoro::Task<> importDropped(QList<QUrl> urls, DesktopGridLayout grid, QPointF point);
    QCoro::Task<> finishNewFolder(QUrl folder, std::optional<QPointF> point,
                                  DesktopGridLayout grid);
    void refreshLater();

    QUrl m_desktopURL;
    QUrl m_mainBundle;
    DesktopItemStore *m_store = nullptr;
    DesktopArrangement *m_arrangement = nullptr;
    DesktopSelection *m_selection = nullptr;
    DesktopIconProvider *m_icons = nullptr;
    DesktopQuickPreview *m_quickPreview = nullptr;
    DesktopRevealController *m_reveal = nullptr;
    bool m_placesItems = true;
    Workspace *m_workspace = nullptr;
    ConfirmationPrompting *m_prompter = nullptr;
    NoticePresenting *m_notices = nullptr;
    Recycler m_recycle;
    std::unique_ptr<DesktopFileImporter> m_importer;
    std::unique_ptr<DesktopFileOperations> m_operations;
    QSet<QUrl> m_marqueeBase;
};

} // namespace brivel
