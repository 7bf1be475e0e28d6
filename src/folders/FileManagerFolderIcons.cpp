// SPDX-License-Identifier: MIT
#include "folders/FileManagerFolderIcons.h"

#include "folders/FileManagerFolderIconSettings.h"
#include "folders/FileManagerFolderIconWriter.h"
#include "folders/SceneFolderAssignments.h"
#include "folders/SceneFolderIcon.h"
#include "foundation/Error.h"
#include "foundation/Logging.h"
#include "foundation/Sleeper.h"
#include "platform/files/LocalPath.h"

#include <QPainter>
#include <QSet>

namespace brivel {
namespace {

// Long enough for a burst of desktop and world changes to settle into one pass over real folders.
constexpr std::chrono::milliseconds kFileManagerIconsSyncPause{1500};

} // namespace

FileManagerFolderIcons::FileManagerFolderIcons(FileManagerFolderIconSettings *settings,
                                               FileManagerFolderIconWriter *writer,
                                               Sleeper *sleeper, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_writer(writer)
    , m_sleeper(sleeper)
    , m_source([] { return Source(); })
    , m_render(&FileManagerFolderIcons::renderIcon)
{
    Q_ASSERT(settings && writer && sleeper);
    settings->setOnChange([self = QPointer<FileManagerFolderIcons>(this)] {
        if (self)
            self->scheduleSync();
    });
}

FileManagerFolderIcons::~FileManagerFolderIcons()
{
    m_pending.cancel();
}

QImage FileManagerFolderIcons::renderIcon(const QImage &painting, const SceneFolderTokens &tokens,
                                          const QImage &swatch)
{
    if (painting.isNull())
        return {};
    // File managers show these at many sizes; 256 px is what they scale down from cleanly.
    constexpr int side = 256;
    QImage icon(side, side, QImage::Format_RGBA8888_Premultiplied);
    icon.fill(Qt::transparent);
    FolderLook look;
    look.vignette = painting;
    look.tokens = tokens;
    if (!swatch.isNull())
        look.swatch = swatch;
    QPainter painter(&icon);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    paintSceneFolderIcon(painter, QRectF(0, 0, side, side), look, true);
    painter.end();
    return icon;
}

void FileManagerFolderIcons::setActive(bool active)
{
    m_isActive = active;
    m_pending.cancel();
    if (active)
        scheduleSync();
    else
        restoreAll();
}

void FileManagerFolderIcons::scheduleSync()
{
    m_pending.cancel();
    m_pending = CancelToken();
    syncAfterPause(m_pending);
}

QCoro::Task<> FileManagerFolderIcons::syncAfterPause(CancelToken token)
{
    QPointer<FileManagerFolderIcons> self = this;
    try {
        co_await m_sleeper->sleep(kFileManagerIconsSyncPause, token);
    } catch (const Error &) {
        co_return; // cancelled: a newer request took over, or the controller went
    }
    if (!self || token.isCancelled())
        co_return;
    sync();
}

void FileManagerFolderIcons::sync()
{
    const Source source = m_source ? m_source() : Source();
    m_writer->clearStrayStamps(source.items);
    const FileManagerFolderIconMode mode = m_settings ? m_settings->mode()
                                                      : FileManagerFolderIconMode::Off;
    // Where the file manager cannot show a folder picture, none is set (a folder may still hold
    // one of an earlier run, which goes back).
    if (mode == FileManagerFolderIconMode::Off || !m_isActive || !m_settings->canShowHere()) {
        restoreAll();
        return;
    }

    QSet<QString> targets;
    for (const DesktopItem &item : source.items) {
        if (!item.isDirectory || item.isPackage)
            continue;
        if (mode == FileManagerFolderIconMode::ChosenFolders
            && !m_settings->chosen().contains(SceneFolderAssignments::key(item)))
            continue;
        // The folder's own bytes: Qt's decoding of a name that is not UTF-8 would give the path
        // of the folder it only looks like.
        const QString folder = LocalPath::fromUrl(item.url);
        targets.insert(folder);
        const auto painting = source.paintings.constFind(item.url.toString());
        if (painting == source.paintings.cend())
            continue; // a target without a painting keeps whatever icon it has
        // The cache key names the painting object: a repainted world brings new objects and so
        // restamps every folder, while the same world seen again stamps nothing.
        const auto applied = m_applied.constFind(folder);
        if (applied != m_applied.cend() && *applied == painting->cacheKey())
            continue;
        const QImage icon = m_render ? m_render(*painting, source.tokens, source.swatch) : QImage();
        if (icon.isNull())
            continue;
        const FileManagerFolderIconWriter::ApplyResult result = m_writer->apply(icon, folder);
        if (result.refusal) {
            qCInfo(lcDesktopLayer).noquote() << "Folder icon skipped:" << rawValue(*result.refusal);
            continue;
        }
        if (result.applied)
            m_applied.insert(folder, painting->cacheKey());
    }

    for (const QString &folder : m_writer->ledger().paths()) {
        if (targets.contains(folder))
            continue;
        m_writer->restore(folder);
        m_applied.remove(folder);
    }
}

void FileManagerFolderIcons::restoreAll()
{
    const QStringList restored = m_writer->restoreAll();
    m_applied.clear();
    for (const QString &folder : restored)
        qCInfo(lcDesktopLayer).noquote()
            << "Folder icon restored:" << LocalPath::readable(LocalPath::lastComponent(folder));
}

} // namespace brivel
