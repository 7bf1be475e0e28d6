// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopItemActions.h"

#include "ui/ClosureMenuItem.h"
#include "desktop/items/DesktopArrangement.h"
#include "desktop/items/DesktopIconProvider.h"
#include "desktop/items/DesktopItemStore.h"
#include "desktop/items/DesktopQuickPreview.h"
#include "desktop/items/DesktopSelection.h"
#include "userfiles/FreeFileName.h"
#include "desktop/layer/DesktopDragPreview.h"
#include "foundation/ConfirmationPrompting.h"
#include "foundation/Error.h"
#include "foundation/Logging.h"
#include "foundation/NoticePresenting.h"
#include "foundation/ResolvesToSamePath.h"
#include "platform/files/FileManager.h"
#include "platform/files/LocalFiles.h"
#include "platform/files/LocalPath.h"
#include "platform/workspace/DesktopEntry.h"
#include "platform/workspace/DesktopLauncher.h"
#include "platform/workspace/Workspace.h"
#include "symbols/AppIconResolver.h"
#include "look/ThemedIcon.h"

#include <QApplication>
#include <QClipboard>
#include <QCoroFuture>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QtConcurrent>

#include <cstring>
#include <sys/stat.h>

namespace brivel {

namespace {

/// The Desktop folder as the rest of the layer compares against it: cleaned, links resolved.
QUrl resolvedDesktopFolder(const QUrl &folder)
{
    return LocalPath::toUrl(
        resolvedItemPath(folder).value_or(QDir::cleanPath(LocalPath::fromUrl(folder))));
}

} // namespace

DesktopItemActions::DesktopItemActions() = default;

DesktopItemActions::DesktopItemActions(Collaborators collaborators, QObject *parent)
    : QObject(parent)
    , m_desktopURL(resolvedDesktopFolder(collaborators.desktopFolder))
    , m_mainBundle(collaborators.mainBundle)
    , m_store(collaborators.store)
    , m_arrangement(collaborators.arrangement)
    , m_selection(collaborators.selection)
    , m_icons(collaborators.icons)
    , m_quickPreview(collaborators.quickPreview)
    , m_reveal(collaborators.reveal)
    , m_placesItems(collaborators.placesItems)
    , m_workspace(collaborators.workspace)
    , m_prompter(collaborators.prompter)
    , m_notices(collaborators.notices)
    , m_recycle(std::move(collaborators.recycle))
    , m_importer(std::make_unique<DesktopFileImporter>(collaborators.desktopFolder))
    , m_operations(
          std::make_unique<DesktopFileOperations>(m_desktopURL, std::move(collaborators.trasher)))
{
}

DesktopItemActions::~DesktopItemActions() = default;

// --- items and opening ---

QList<QUrl> DesktopItemActions::selectedURLsInOrder() const
{
    QList<QUrl> urls;
    const QSet<QUrl> &selected = m_selection->selectedURLs();
    for (const DesktopItem &item : m_store->items()) {
        if (selected.contains(item.url))
            urls.append(item.url);
    }
    return urls;
}

void DesktopItemActions::open(const QUrl &url)
{
    const QList<QUrl> urls = m_selection->selectedURLs().contains(url) ? selectedURLsInOrder()
                                                                       : QList<QUrl>{url};
    for (const QUrl &each : urls)
        openTellingWhyNot(each);
}

void DesktopItemActions::openTellingWhyNot(const QUrl &url)
{
    // A link to our own entry counts too: opening it must not start a second instance.
    if (onOpenBrivel && !m_mainBundle.isEmpty() && resolvesToSamePath(url, m_mainBundle)) {
        onOpenBrivel();
        return;
    }
    qCInfo(lcDesktopLayer, "Opening “%s”", qUtf8Printable(privateValue(LocalPath::fileName(url))));
    const QString path = LocalPath::fromUrl(url);
    const std::optional<struct stat> status = LocalFiles::status(path);
    if (DesktopEntry::isEntryPath(path) && status && !S_ISDIR(status->st_mode)) {
        openLauncher(url);
        return;
    }
    const std::optional<QString> failure = m_workspace->openURLExplained(url);
    if (!failure || !m_notices)
        return;
    m_notices->present(QStringLiteral("Can’t open “%1”").arg(LocalPath::fileName(url)), *failure);
}

void DesktopItemActions::openLauncher(const QUrl &url)
{
    // A launcher runs its own program: handing the file to the default application for launchers
    // would give it to some other program's handler (a panel's "add a plugin"), never run it.
    const QString path = LocalPath::fromUrl(url);
    const QString fileName = LocalPath::fileName(url);
    const std::optional<DesktopLauncher> launcher = DesktopLauncher::read(path);
    const QString shownName = launcher ? launcher->name : fileName;
    const auto tellWhyNot = [&](const QString &reason) {
        if (m_notices)
            m_notices->present(QStringLiteral("Can’t open “%1”").arg(shownName), reason);
    };
    if (!launcher) {
        tellWhyNot(QStringLiteral("It is not a launcher this computer can start."));
        return;
    }
    // A launcher from anywhere (a download, a mail) runs whatever it names: one the user has not
    // marked trusted runs only once they agree, as in the desktop's file managers.
    if (!DesktopLauncher::isTrusted(path)) {
        if (!m_prompter)
            return;
        const QString does = launcher->kind == DesktopLauncher::Kind::Link
                                 ? QStringLiteral("opens an address")
                                 : QStringLiteral("starts a program on this computer");
        const ConfirmationRequest request{
            QStringLiteral("This launcher isn’t marked as trusted"),
            QStringLiteral("“%1” (the file “%2”) %3. If you don’t know where it came from, "
                           "launching it may be unsafe.")
                .arg(launcher->name, fileName, does),
            QStringLiteral("Launch Anyway"), QStringLiteral("Cancel")};
        const ConfirmationAnswer answer = m_prompter->confirm(request, true);
        if (!answer.confirmed)
            return;
        // Not asking again means trusting it, as the file managers mark it.
        if (answer.dontAskAgain && !DesktopLauncher::markTrusted(path))
            qCWarning(lcDesktopLayer, "Could not mark “%s” trusted",
                      qUtf8Printable(privateValue(fileName)));
    }
    if (const std::optional<QString> failure = m_workspace->openLauncher(path))
        tellWhyNot(*failure);
}

DesktopNavigation::FrameMap DesktopItemActions::framesOn(const DesktopGridLayout &grid) const
{
    const QList<DesktopItem> &items = m_store->items();
    return DesktopNavigation::frames(items, m_arrangement->placement(items, grid), grid);
}

std::optional<std::pair<DesktopItem, QRectF>>
DesktopItemActions::itemAtPoint(const DesktopGridLayout &grid, QPointF point) const
{
    const DesktopNavigation::FrameMap frames = framesOn(grid);
    for (const auto &[url, frame] : frames) {
        // Maximum edges are outside, so neighbouring cells never both claim a point.
        if (point.x() < frame.left() || point.y() < frame.top() || point.x() >= frame.right()
            || point.y() >= frame.bottom())
            continue;
        for (const DesktopItem &item : m_store->items()) {
            if (item.url == url)
                return std::pair{item, frame};
        }
    }
    return std::nullopt;
}

bool DesktopItemActions::canDropLibraryItem(LibraryDrop::Role role, const DesktopGridLayout &grid,
                                            QPointF point) const
{
    switch (role) {
    case LibraryDrop::Role::Desktop:
        return true;
    case LibraryDrop::Role::DesktopItem:
        return itemAtPoint(grid, point).has_value();
    case LibraryDrop::Role::DockObject:
    case LibraryDrop::Role::None:
        return false;
    }
    return false;
}

// --- drops and drags ---

bool DesktopItemActions::liesOnDesktop(const QUrl &url) const
{
    return !DesktopFileOperations::itemsToTrash({url}, m_desktopURL).urls.isEmpty();
}

int DesktopItemActions::dropOperation(const QList<QUrl> &urls, int mask) const
{
    if (urls.isEmpty())
        return 0;
    QList<QUrl> others;
    for (const QUrl &url : urls) {
        if (!liesOnDesktop(url))
            others.append(url);
    }
    if (others.isEmpty()) {
        if (mask & kDragMove)
            return kDragMove;
        return mask & kDragGeneric ? kDragGeneric : 0;
    }
    if (!m_placesItems)
        return 0;
    for (const QUrl &url : std::as_const(others)) {
        if (!m_importer->sameVolume(url, m_desktopURL))
            return mask & kDragCopy ? kDragCopy : 0;
    }
    if (mask & (kDragMove | kDragGeneric))
        return kDragMove;
    return mask & kDragCopy ? kDragCopy : 0;
}

void DesktopItemActions::placeNames(const QStringList &names, const DesktopGridLayout &grid,
                                    QPointF point)
{
    const QList<DesktopItem> &items = m_store->items();
    const QHash<QString, GridSlot> slots = grid.placeNear(
        names, m_arrangement->placement(items, grid).slots, point);
    m_arrangement->store(slots, items, grid);
}

bool DesktopItemActions::handleDrop(const QList<QUrl> &urls, const DesktopGridLayout &grid,
                                    QPointF point)
{
    QStringList onDesktop;
    QList<QUrl> others;
    for (const QUrl &url : urls) {
        if (liesOnDesktop(url))
            onDesktop.append(LocalPath::fileName(url));
        else
            others.append(url);
    }
    if (!onDesktop.isEmpty())
        placeNames(onDesktop, grid, point);
    if (!others.isEmpty() && m_placesItems) {
        // The drop answers now; the icons appear once the files are in and placed.
        importDropped(others, grid, point);
        return true;
    }
    return !onDesktop.isEmpty();
}

QCoro::Task<> DesktopItemActions::importDropped(QList<QUrl> urls, DesktopGridLayout grid,
                                                QPointF point)
{
    QPointer<DesktopItemActions> self(this);
    // Workaround(GCC 12): a temporary inside a co_await expression can be destroyed twice.
    QFuture<QList<DesktopImportOutcome>> importing = QtConcurrent::run(
        [importer = *m_importer, urls] { return importer.importAll(urls); });
    const QList<DesktopImportOutcome> outcomes = co_await importing;
    if (!self)
        co_return;
    QStringList names;
    QList<const DesktopImportOutcome *> failed;
    for (const DesktopImportOutcome &outcome : outcomes) {
        if (outcome.kind == DesktopImportOutcome::Kind::Moved
            || outcome.kind == DesktopImportOutcome::Kind::Copied)
            names.append(LocalPath::fileName(outcome.destination));
        else if (outcome.kind == DesktopImportOutcome::Kind::Failed)
            failed.append(&outcome);
    }
    // The layout keeps a slot by name, so a file the store has not read yet lands there.
    if (!names.isEmpty())
        placeNames(names, grid, point);
    co_await m_store->refresh();
    // What could not be brought (a full disk, say) is told, once what could is in place.
    if (!self || failed.isEmpty() || !m_notices)
        co_return;
    m_notices->present(
        failed.size() == 1
            ? QStringLiteral("Couldn’t bring “%1” to the Desktop")
                  .arg(LocalPath::fileName(failed.first()->source))
            : QStringLiteral("Couldn’t bring %1 items to the Desktop").arg(failed.size()),
        failed.first()->message);
}

std::optional<PaintedImage> DesktopItemActions::dragImage(const QList<QUrl> &urls)
{
    QList<DesktopItem> found;
    for (const QUrl &url : urls) {
        for (const DesktopItem &item : m_store->items()) {
            if (item.url == url) {
                found.append(item);
                break;
            }
        }
    }
    const auto systemIcon = [this](const QUrl &url) -> PaintedImage {
        for (const DesktopItem &item : m_store->items()) {
            if (item.url == url && m_icons) {
                const PaintedImage image = m_icons->icon(item);
                if (!image.isNull())
                    return image;
            }
        }
        return PaintedImage(m_workspace->iconForFile(LocalPath::fromUrl(url)));
    };
    if (styleProvider && !found.isEmpty()) {
        const DesktopStyle style = styleProvider();
        AppIconResolver *resolver = m_icons ? m_icons->appIcons() : nullptr;
        QList<std::pair<DesktopItem, ThemedIcon>> icons;
        for (const DesktopItem &item : std::as_const(found)) {
            std::optional<ThemedIcon> icon;
            if (shownIcon)
                icon = shownIcon(item.url, style.worldID);
            if (!icon) {
                const PaintedImage system = systemIcon(item.url);
                icon = resolver
                           ? resolver->desktopItemIcon(LocalPath::fromUrl(item.url), system, style)
                           : ThemedIcon::plain(system);
            }
            icons.append({item, *icon});
        }
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (std::optional<PaintedImage> image = desktopDragPreviewImage(
                icons, style, screen ? screen->devicePixelRatio() : 1.0))
            return *image;
        return systemIcon(found.first().url);
    }
    if (urls.isEmpty())
        return std::nullopt;
    return systemIcon(urls.first());
}

void DesktopItemActions::dragEnded(const QList<QUrl> &urls, quint32 operation)
{
    if (!(operation & kDragDelete) || !m_recycle)
        return;
    // An item exists when its own attributes can be read: a link whose target is gone is still
    // an item to trash.
    const FileManager files;
    QStringList paths;
    for (const QUrl &url : urls) {
        if (url.isLocalFile() && files.itemExists(LocalPath::fromUrl(url)))
            paths.append(LocalPath::fromUrl(url));
    }
    if (paths.isEmpty())
        return;
    // The task holds only what it needs: the actions may be gone when the Trash answers.
    [](Recycler recycle, QStringList paths) -> QCoro::Task<> {
        try {
            const QMap<QString, QString> moved = co_await recycle(paths);
            qCInfo(lcDesktopLayer, "Moved %lld dragged items to the Trash",
                   static_cast<long long>(moved.size()));
        } catch (const Error &error) {
            qCCritical(lcDesktopLayer, "Could not move dragged items to the Trash: %s",
                       qUtf8Printable(error.userMessage()));
        }
    }(m_recycle, paths);
}

int DesktopItemActions::operationMask(Qt::DropActions allowed, bool fromThisApp)
{
    // Our own targets understand the desktop's move; X11 carries no generic operation.
    if (fromThisApp)
        return kDragMove | kDragGeneric;
    int mask = 0;
    if (allowed & Qt::CopyAction)
        mask |= kDragCopy;
    if (allowed & Qt::LinkAction)
        mask |= kDragLink;
    if (allowed & Qt::MoveAction)
        mask |= kDragMove;
    return mask;
}

Qt::DropAction DesktopItemActions::dropAction(int operation)
{
    if (operation & (kDragMove | kDragGeneric))
        return Qt::MoveAction;
    if (operation & kDragCopy)
        return Qt::CopyAction;
    if (operation & kDragLink)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

int DesktopItemActions::operationOf(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction:
        return kDragCopy;
    case Qt::LinkAction:
        return kDragLink;
    case Qt::MoveAction:
    case Qt::TargetMoveAction:
        return kDragMove;
    default:
        return 0;
    }
}

// --- commands, menus, marquee ---

void DesktopItemActions::updateMarquee(SelectionMode mode, const DesktopGridLayout &grid,
                                       const QRectF &marquee)
{
    m_selection->setMarquee(marquee);
    const QSet<QUrl> hit = DesktopNavigation::urls(marquee, framesOn(grid));
    // Against the selection from before the drag, so items the band leaves return to it.
    m_selection->setSelectedURLs(applySelectionMode(mode, m_marqueeBase, hit));
}

void DesktopItemActions::perform(const DesktopKeyCommand &command, const DesktopGridLayout &grid)
{
    using Kind = DesktopKeyCommand::Kind;
    switch (command.kind) {
    case Kind::Move:
        moveSelection(command.direction, grid);
        break;
    case Kind::QuickPreview:
        if (m_quickPreview)
            m_quickPreview->toggle(selectedURLsInOrder());
        break;
    case Kind::Rename:
        beginRename(std::nullopt);
        break;
    case Kind::Deselect:
        m_selection->clear();
        break;
    case Kind::MoveToTrash:
        moveSelectionToTrash();
        break;
    case Kind::SelectAll: {
        QList<QUrl> urls;
        for (const DesktopItem &item : m_store->items())
            urls.append(item.url);
        m_selection->selectAll(urls);
        break;
    }
    case Kind::Copy:
        copySelection();
        break;
    case Kind::NewFolder:
        newFolder(std::nullopt, grid);
        break;
    case Kind::Open:
        openSelection();
        break;
    case Kind::GetInfo: {
        const QList<QUrl> urls = selectedURLsInOrder();
        if (!urls.isEmpty())
            revealAll(urls);
        break;
    }
    }
}

void DesktopItemActions::revealAll(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls)
        m_workspace->reveal(LocalPath::fromUrl(url));
}

std::unique_ptr<QMenu> DesktopItemActions::backgroundMenu(const DesktopGridLayout &grid,
                                                          QPointF point, QPointF fraction)
{
    auto owned = std::make_unique<QMenu>();
    QMenu *menu = owned.get();
    const QPointer<DesktopItemActions> self(this);
    menu->addAction(new ClosureMenuItem(
        QStringLiteral("New Folder"), {},
        [self, point, grid] {
            if (self)
                self->newFolder(point, grid);
        },
        menu));
    menu->addSeparator();
    menu->addAction(new ClosureMenuItem(
        QStringLiteral("Clean Up"), {},
        [self, grid] {
            if (self)
                self->m_arrangement->cleanUp(self->m_store->items(), grid);
        },
        menu));
    const QList<QAction *> extras = extraBackgroundItems ? extraBackgroundItems(fraction)
                                                         : QList<QAction *>();
    if (!extras.isEmpty()) {
        menu->addSeparator();
        for (QAction *extra : extras) {
            extra->setParent(menu);
            menu->addAction(extra);
        }
    }
    return owned;
}

std::unique_ptr<QMenu> DesktopItemActions::itemMenu(const QUrl &url)
{
    if (!m_selection->selectedURLs().contains(url))
        m_selection->select(url, SelectionMode::Replace);
    const QList<QUrl> list = selectedURLsInOrder();
    const bool single = list.size() == 1;
    const QPointer<DesktopItemActions> self(this);
    auto owned = std::make_unique<QMenu>();
    QMenu *menu = owned.get();
    const auto add = [menu](const QString &title, std::function<void()> handler) {
        auto *item = new ClosureMenuItem(title, {}, std::move(handler), menu);
        menu->addAction(item);
        return item;
    };
    add(QStringLiteral("Open"), [self] {
        if (self)
            self->openSelection();
    });
    if (single) {
        QMenu *openWith = openWithMenu(url).release();
        openWith->setTitle(QStringLiteral("Open With"));
        openWith->setParent(menu, openWith->windowFlags());
        menu->addMenu(openWith);
    }
    menu->addSeparator();
    add(QStringLiteral("Preview"), [self, list] {
        if (self && self->m_quickPreview)
            self->m_quickPreview->toggle(list);
    });
    if (single) {
        add(QStringLiteral("Rename"), [self, url] {
            if (self)
                self->beginRename(url);
        });
    }
    add(QStringLiteral("Properties"), [self, list] {
        if (!self)
            return;
        for (const QUrl &item : list)
            self->m_workspace->showProperties(LocalPath::fromUrl(item));
    });
    if (single && extraItemMenuItems) {
        for (QAction *extra : extraItemMenuItems(url)) {
            extra->setParent(menu);
            menu->addAction(extra);
        }
    }
    add(QStringLiteral("Copy"), [self] {
        if (self)
            self->copySelection();
    });
    menu->addSeparator();
    add(QStringLiteral("Move to Trash"), [self] {
        if (self)
            self->moveSelectionToTrash();
    });
    add(QStringLiteral("Show in Files"), [self, list] {
        if (self)
            self->revealAll(list);
    });
    return owned;
}

std::unique_ptr<QMenu> DesktopItemActions::openWithMenu(const QUrl &url)
{
    auto owned = std::make_unique<QMenu>();
    QMenu *menu = owned.get();
    const Workspace::ApplicationsToOpen choices = m_workspace->applicationsToOpen(url);
    QList<DesktopEntry> apps;
    if (choices.preferred)
        apps.append(*choices.preferred);
    for (const DesktopEntry &app : choices.all) {
        if (!choices.preferred || app.path != choices.preferred->path)
            apps.append(app);
    }
    const QPointer<DesktopItemActions> self(this);
    for (qsizetype i = 0; i < apps.size(); ++i) {
        const DesktopEntry &app = apps.at(i);
        QString title = app.name;
        if (i == 0 && choices.preferred)
            title += QStringLiteral(" (default)");
        auto *item = new ClosureMenuItem(
            title, {},
            [self, url, path = app.path] {
                if (!self)
                    return;
                if (const std::optional<QString> error = self->m_workspace->openApplication(path,
                                                                                            {url}))
                    qCWarning(lcDesktopLayer, "Could not open “%s” with “%s”: %s",
                              qUtf8Printable(privateValue(LocalPath::fileName(url))),
                              qUtf8Printable(privateValue(path)), qUtf8Printable(*error));
            },
            menu);
        item->setIcon(QIcon(QPixmap::fromImage(m_workspace->iconForFile(app.path).scaled(
            16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation))));
        menu->addAction(item);
        if (i == 0 && apps.size() >= 2)
            menu->addSeparator();
    }
    return owned;
}

void DesktopItemActions::beginRename(const std::optional<QUrl> &url)
{
    QUrl target;
    if (url) {
        target = *url;
    } else if (m_selection->selectedURLs().size() == 1) {
        target = *m_selection->selectedURLs().cbegin();
    } else {
        QApplication::beep();
        return;
    }
    m_selection->selectOnly(target);
    m_selection->setRenamingURL(target);
}

bool DesktopItemActions::commitRename(const QUrl &url, const QString &name)
{
    const std::variant<QUrl, FileNameProblem> result = m_operations->rename(url, name);
    if (const auto *problem = std::get_if<FileNameProblem>(&result)) {
        m_notices->present(QStringLiteral("Can’t use that name"), problem->description());
        return false;
    }
    m_selection->setRenamingURL(std::nullopt);
    m_selection->selectOnly(std::get<QUrl>(result));
    refreshLater();
    return true;
}

void DesktopItemActions::refreshLater()
{
    [](QPointer<DesktopItemStore> store) -> QCoro::Task<> {
        if (store)
            co_await store->refresh();
    }(QPointer<DesktopItemStore>(m_store));
}

void DesktopItemActions::moveSelectionToTrash()
{
    const DesktopFileOperations::ItemsToTrash items = DesktopFileOperations::itemsToTrash(
        selectedURLsInOrder(), m_desktopURL);
    if (items.urls.isEmpty())
        return;
    if (items.asksFirst) {
        const ConfirmationRequest request{
            QStringLiteral("Move %1 items to the Trash?").arg(items.urls.size()),
            QStringLiteral("You can put them back from the Trash in the file manager."),
            QStringLiteral("Move to Trash"), QStringLiteral("Cancel")};
        if (!m_prompter->confirm(request, false).confirmed)
            return;
    }
    m_operations->trash(items.urls);
    m_selection->clear();
    refreshLater();
}

void DesktopItemActions::copySelection()
{
    const QList<QUrl> urls = selectedURLsInOrder();
    if (urls.isEmpty())
        return;
    auto *data = new QMimeData;
    data->setUrls(urls);
    // File managers paste files from this list; the plain URL list alone pastes text.
    QByteArray copied("copy");
    for (const QUrl &url : urls)
        copied += '\n' + url.toEncoded();
    data->setData(QStringLiteral("x-special/gnome-copied-files"), copied);
    QGuiApplication::clipboard()->setMimeData(data);
}

void DesktopItemActions::openSelection()
{
    for (const QUrl &url : selectedURLsInOrder())
        openTellingWhyNot(url);
}

void DesktopItemActions::newFolder(const std::optional<QPointF> &point,
                                   const DesktopGridLayout &grid)
{
    if (!m_placesItems) {
        m_notices->present(QStringLiteral("Can’t create a folder"),
                           QStringLiteral("The Desktop folder is the home folder."));
        return;
    }
    const DesktopFileOperations::NewFolder made = m_operations->makeNewFolder();
    if (made.error != 0) {
        m_notices->present(QStringLiteral("Can’t create a folder"),
                           QString::fromLocal8Bit(std::strerror(made.error)));
        return;
    }
    finishNewFolder(made.url, point, grid);
}

QCoro::Task<> DesktopItemActions::finishNewFolder(QUrl folder, std::optional<QPointF> point,
                                                  DesktopGridLayout grid)
{
    QPointer<DesktopItemActions> self(this);
    co_await m_store->refresh();
    if (!self)
        co_return;
    const QString name = LocalPath::fileName(folder);
    if (point)
        placeNames({name}, grid, *point);
    QUrl target = folder;
    for (const DesktopItem &item : m_store->items()) {
        if (item.name == name) {
            target = item.url;
            break;
        }
    }
    beginRename(target);
}

void DesktopItemActions::moveSelection(DesktopNavigation::Direction direction,
                                       const DesktopGridLayout &grid)
{
    QList<QUrl> order;
    for (const DesktopItem &item : m_store->items())
        order.append(item.url);
    const std::optional<QUrl> &anchor = m_selection->anchor();
    const std::optional<QUrl> current = anchor && m_selection->selectedURLs().contains(*anchor)
                                            ? anchor
                                            : std::nullopt;
    if (const std::optional<QUrl> next = DesktopNavigation::nearest(current, direction,
                                                                    framesOn(grid), order))
        m_selection->selectOnly(*next);
}

// --- the rest of DesktopIconInteracting ---

void DesktopItemActions::select(const QUrl &url, SelectionMode mode)
{
    m_selection->select(url, mode);
}

QList<QUrl> DesktopItemActions::urlsToDrag(const QUrl &url)
{
    if (m_selection->selectedURLs().contains(url))
        return selectedURLsInOrder();
    m_selection->select(url, SelectionMode::Replace);
    return {url};
}

void DesktopItemActions::endRename()
{
    m_selection->setRenamingURL(std::nullopt);
}

} // namespace brivel
