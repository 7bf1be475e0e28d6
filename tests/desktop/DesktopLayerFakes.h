// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/DesktopItemActions.h"
#include "desktop/layer/DesktopIconGrid.h"
#include "desktop/items/DesktopItemStore.h"
#include "desktop/items/DesktopSelection.h"
#include "desktop/items/LocalDesktopResources.h"
#include "foundation/PermissionExplaining.h"
#include "desktop/widgets/CalendarAccessing.h"
#include "desktop/widgets/PhotoPicking.h"
#include "desktop/widgets/WidgetController.h"
#include "desktop/widgets/WidgetStore.h"
#include "foundation/NoticePresenting.h"
#include "living/LivingWorldsController.h"

#include "support/FakeClock.h"
#include "support/ScriptedExplainer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <QList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <utility>

namespace brivel::test {

/// A real store over an empty temporary folder, whose items tests set by hand.
class FakeDesktopItemStore
{
public:
    DesktopItemStore *get() { return &m_store; }

    void setItems(QList<DesktopItem> items) { m_store.setItems(std::move(items)); }
    /// `count` items named "item 0", "item 1", …
    void setItemCount(int count)
    {
        QList<DesktopItem> items;
        for (int i = 0; i < count; ++i) {
            DesktopItem item;
            item.name = QStringLiteral("item %1").arg(i);
            item.url = QUrl::fromLocalFile(QStringLiteral("/home/u/Desktop/") + item.name);
            item.displayName = item.name;
            items.append(item);
        }
        setItems(std::move(items));
    }

private:
    QTemporaryDir m_folder;
    DesktopItemStore m_store{m_folder.path(), std::make_shared<LocalDesktopResources>()};
};

/// Answers the photo picker with a scripted path (nothing: cancelled) and counts the asks.
class ScriptedPhotoPicker final : public PhotoPicking
{
public:
    std::optional<QString> pickPhotoPath() override
    {
        ++asks;
        return answer;
    }
    std::optional<QString> answer;
    int asks = 0;
};

/// A calendar whose access and answer tests set, counting requests and observations.
class FakeCalendarAccess final : public CalendarAccessing
{
public:
    bool hasFullAccess() const override { return access; }
    const QList<CalendarEventSummary> &events() const override { return listed; }
    QCoro::Task<bool> requestAccess() override
    {
        ++requests;
        access = grants;
        co_return grants;
    }
    void startObserving() override { ++observations; }

    bool access = false;
    bool grants = false;
    int requests = 0;
    int observations = 0;
    QList<CalendarEventSummary> listed;
};

/// A real widget controller over a real store in a temporary folder, with scripted outside
/// parts; setWidgets replaces the store's list.
class FakeWidgetController
{
public:
    explicit FakeWidgetController(QList<DesktopWidget> initial = {})
    {
        if (!initial.isEmpty()) {
            QJsonArray list;
            for (const DesktopWidget &widget : initial)
                list.append(widget.toJson());
            QFile file(m_folder.filePath(QStringLiteral("widgets.json")));
            if (file.open(QIODevice::WriteOnly))
                file.write(QJsonDocument(QJsonObject{{QStringLiteral("version"), 1},
                                                     {QStringLiteral("widgets"), list}})
                               .toJson());
        }
        m_store = std::make_unique<WidgetStore>(m_folder.filePath(QStringLiteral("widgets.json")),
                                                true);
        m_controller = std::make_unique<WidgetController>(*m_store, calendar, photoPicker,
                                                          explainer, &clock);
    }

    WidgetController *get() { return m_controller.get(); }
    WidgetStore &store() { return *m_store; }
    QString filePath() const { return m_store->filePath(); }
    void setWidgets(QList<DesktopWidget> widgets) { m_store->setWidgets(std::move(widgets)); }

    FakeCalendarAccess calendar;
    ScriptedPhotoPicker photoPicker;
    ScriptedExplainer explainer;
    FakeClock clock;

private:
    QTemporaryDir m_folder;
    std::unique_ptr<WidgetStore> m_store;
    std::unique_ptr<WidgetController> m_controller;
};

/// Remembers every notice, message and informative text.
class RecordingNoticePresenter final : public NoticePresenting
{
public:
    void present(const QString &message, const QString &informativeText) override
    {
        notices.append({message, informativeText});
    }
    QList<std::pair<QString, QString>> notices;
};

/// Records every command with the grid it came with, every icon action and every marquee
/// step; a marquee selects nothing of its own, it only becomes the selection's marquee.
class RecordingItemActions final : public DesktopItemActions
{
public:
    struct MarqueeStep
    {
        SelectionMode mode;
        DesktopGridLayout grid;
        QRectF marquee;
    };
    struct IconSelect
    {
        QUrl url;
        SelectionMode mode;
    };
    struct DragEnd
    {
        QList<QUrl> urls;
        quint32 operation;
    };

    void perform(const DesktopKeyCommand &command, const DesktopGridLayout &grid) override
    {
        performed.append({command, grid});
    }
    DesktopSelection *selection() const override { return selectionInUse; }
    void setMarqueeBase(const QSet<QUrl> &urls) override { marqueeBases.append(urls); }
    void updateMarquee(SelectionMode mode, const DesktopGridLayout &grid,
                       const QRectF &marquee) override
    {
        marqueeSteps.append({mode, grid, marquee});
        if (selectionInUse)
            selectionInUse->setMarquee(marquee);
    }
    bool canDropLibraryItem(LibraryDrop::Role role, const DesktopGridLayout &grid,
                            QPointF point) const override
    {
        return role == LibraryDrop::Role::Desktop
               || (role == LibraryDrop::Role::DesktopItem && itemAtPoint(grid, point));
    }
    /// `fileOperation` for any local file, nothing for none.
    int dropOperation(const QList<QUrl> &urls, int mask) const override
    {
        const int operation = operationMask(fileOperation, false);
        return urls.isEmpty() || !(mask & operation) ? 0 : operation;
    }
    bool handleDrop(const QList<QUrl> &urls, const DesktopGridLayout &, QPointF point) override
    {
        fileDrops.append({urls, point});
        return true;
    }
    std::optional<std::pair<DesktopItem, QRectF>> itemAtPoint(const DesktopGridLayout &,
                                                              QPointF point) const override
    {
        if (!iconUnderPoint.second.contains(point))
            return std::nullopt;
        return iconUnderPoint;
    }
    void select(const QUrl &url, SelectionMode mode) override
    {
        selects.append({url, mode});
        if (selectionInUse)
            selectionInUse->select(url, mode);
    }
    void open(const QUrl &url) override { opened.append(url); }
    /// `dragSelection` when it holds `url`, else `url` alone.
    QList<QUrl> urlsToDrag(const QUrl &url) override
    {
        return dragSelection.contains(url) ? dragSelection : QList<QUrl>{url};
    }
    std::optional<PaintedImage> dragImage(const QList<QUrl> &urls) override
    {
        dragImageRequests.append(urls);
        return dragPicture;
    }
    void dragEnded(const QList<QUrl> &urls, quint32 operation) override
    {
        dragEnds.append({urls, operation});
    }
    std::unique_ptr<QMenu> itemMenu(const QUrl &url) override
    {
        iconMenus.append(url);
        return std::make_unique<QMenu>();
    }
    /// Refuses the names in `refusedNames`, showing `notice` first when it is set.
    bool commitRename(const QUrl &url, const QString &name) override
    {
        renames.append({url, name});
        if (!refusedNames.contains(name))
            return true;
        if (notice)
            notice();
        return false;
    }
    void endRename() override
    {
        ++renameEnds;
        if (selectionInUse)
            selectionInUse->setRenamingURL(std::nullopt);
    }

    DesktopSelection *selectionInUse = nullptr;
    Qt::DropAction fileOperation = Qt::MoveAction;
    std::pair<DesktopItem, QRectF> iconUnderPoint; // the one icon drops can land on
    QList<std::pair<QList<QUrl>, QPointF>> fileDrops;
    QList<std::pair<DesktopKeyCommand, DesktopGridLayout>> performed;
    QList<QSet<QUrl>> marqueeBases;
    QList<MarqueeStep> marqueeSteps;
    QList<IconSelect> selects;
    QList<QUrl> opened;
    QList<QUrl> dragSelection;
    std::optional<PaintedImage> dragPicture;
    QList<QList<QUrl>> dragImageRequests;
    QList<DragEnd> dragEnds;
    QList<QUrl> iconMenus;
    QList<std::pair<QUrl, QString>> renames;
    QStringList refusedNames;
    std::function<void()> notice;
    int renameEnds = 0;
};

/// Counts Bring-to-Life runs, each of which ends at once, and notes whether an offer was still
/// up when the last one started.
class FakeLivingWorldsController final : public LivingWorldsController
{
public:
    QCoro::Task<std::optional<QString>> bringToLife() override
    {
        ++runs;
        offeredAtRun = offer().has_value();
        co_return std::nullopt;
    }

    int runs = 0;
    bool offeredAtRun = false;
};

/// The cell `showOneIcon` puts its icon in: one gap in from the grid's left edge.
inline const QRectF kOneIconCell(10, 0, 100, 104);

/// Shows `item` alone on `grid` in `kOneIconCell`, with `icon`, as the desktop draws it; the
/// grid is sized to the icon's frame and a margin.
inline void showOneIcon(DesktopIconGrid &grid, const DesktopItem &item, const ThemedIcon &icon,
                        bool selected, DesktopIconInteracting *handler, bool renaming,
                        const DesktopStyle &style)
{
    DesktopIconGrid::Content content;
    content.layout.contentRect = kOneIconCell;
    content.layout.cellSize = kOneIconCell.size();
    content.layout.spacing = QSizeF(0, 0);
    content.layout.alignment = GridAlignment::Left;
    content.items = {item};
    content.icon = [icon](const DesktopItem &) { return icon; };
    content.isSelected = [selected](const QUrl &) { return selected; };
    content.handler = handler;
    if (renaming)
        content.renamingURL = item.url;
    const QRectF frame = DesktopIconGrid::frameForCell(kOneIconCell, style);
    if (grid.size() != QSize(int(frame.right()) + 20, int(frame.bottom()) + 10))
        grid.resize(int(frame.right()) + 20, int(frame.bottom()) + 10);
    grid.setContent(content, style, false);
}

} // namespace brivel::test
