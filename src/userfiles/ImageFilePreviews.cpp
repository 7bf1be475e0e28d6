// SPDX-License-Identifier: MIT
#include "userfiles/ImageFilePreviews.h"

#include "userfiles/DesktopItem.h"
#include "userfiles/DocumentPageThumbnail.h"
#include "platform/files/ImageDecoding.h"
#include "platform/files/LocalPath.h"
#include "platform/files/RegularFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>

#include <algorithm>
#include <charconv>

#include <sys/stat.h>

namespace brivel {

namespace {

// Milliseconds between the Unix epoch and 2001-01-01T00:00:00Z, the keys' reference date.
constexpr qint64 previewKeyReferenceMSecs = 978307200000;

// Fixed notation on purpose: the shortest form alone would write 800000000 seconds as "8e+08".
QString previewKeySeconds(double seconds)
{
    char buffer[64];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, seconds,
                                                       std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, int(written.ptr - buffer));
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

// The thumbnail another program cached for the file the freedesktop way (large, named by the
// MD5 of its URI); only trusted while it was made from the file's current version.
std::optional<QImage> freedesktopCachedThumbnail(const QString &path, qint64 modifiedSeconds)
{
    const QByteArray uri =
        QUrl::fromLocalFile(QDir::cleanPath(QDir(path).absolutePath())).toEncoded();
    const QString name = QString::fromLatin1(
        QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex());
    const QString cached = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                           + QStringLiteral("/thumbnails/large/") + name + QStringLiteral(".png");
    const QImage image = decodeImageFile(cached);
    if (image.isNull()
        || image.text(QStringLiteral("Thumb::MTime")) != QString::number(modifiedSeconds))
        return std::nullopt;
    return image;
}

} // namespace

ImageFilePreviews::ImageFilePreviews(QObject *parent)
    : QObject(parent)
    , m_thumbnailer(&ImageFilePreviews::quickPreviewThumbnail)
{
    m_pool.setMaxThreadCount(maxThumbnailThreads);
}

ImageFilePreviews::~ImageFilePreviews()
{
    m_pool.clear();
    m_pool.waitForDone();
}

void ImageFilePreviews::setMissing(const QSet<QString> &missing)
{
    if (m_missing == missing)
        return;
    m_missing = missing;
    Q_EMIT missingChanged();
}

void ImageFilePreviews::setThumbnailer(Thumbnailer thumbnailer)
{
    m_thumbnailer = std::move(thumbnailer);
}

void ImageFilePreviews::setPaintingMarks(KeyMarking startPainting, KeyMarking stopPainting)
{
    m_startPainting = std::move(startPainting);
    m_stopPainting = std::move(stopPainting);
}

QString ImageFilePreviews::keyPrefix(const DesktopItem &item)
{
    return item.stableKey() + u'|';
}

QString ImageFilePreviews::cacheKey(const DesktopItem &item)
{
    QString key = keyPrefix(item);
    if (item.contentModificationDate && item.contentModificationDate->isValid()) {
        const qint64 msecs = item.contentModificationDate->toMSecsSinceEpoch()
                             - previewKeyReferenceMSecs;
        key += previewKeySeconds(double(msecs) / 1000.0);
    }
    return key;
}

void ImageFilePreviews::setShownSide(const QObject *view, int devicePixels)
{
    if (!view)
        return;
    const int side = std::max(devicePixels, 16);
    if (!m_viewSides.contains(view)) {
        connect(view, &QObject::destroyed, this, [this, view] {
            m_viewSides.remove(view);
            updateShownSide();
        });
    } else if (m_viewSides.value(view) == side) {
        return;
    }
    m_viewSides.insert(view, side);
    updateShownSide();
}

void ImageFilePreviews::updateShownSide()
{
    int side = m_viewSides.isEmpty() ? thumbnailSide : 0;
    for (const int viewSide : std::as_const(m_viewSides))
        side = std::max(side, viewSide);
    if (side == m_shownSide)
        return;
    const bool grew = side > m_shownSide;
    m_shownSide = side;
    if (!grew)
        return;
    // Pictures made for smaller icons would show blurred: they go and are made again.
    QStringList blurred;
    for (auto it = m_scaledSides.cbegin(); it != m_scaledSides.cend(); ++it) {
        if (it.value() < side)
            blurred.append(it.key());
    }
    for (const QString &key : std::as_const(blurred))
        removeImage(key);
    if (!blurred.isEmpty())
        Q_EMIT imagesChanged();
}

void ImageFilePreviews::setBudgetBytes(qint64 bytes)
{
    m_budgetBytes = std::max<qint64>(bytes, 0);
    keepWithinBudget();
}

QImage ImageFilePreviews::preview(const DesktopItem &item)
{
    const QString key = cacheKey(item);
    if (const auto found = m_images.constFind(key); found != m_images.constEnd()) {
        touch(key);
        return *found;
    }
    if (!m_missing.contains(key))
        makePreview(item, key);
    return {};
}

void ImageFilePreviews::makePreview(const DesktopItem &item, const QString &key)
{
    if (m_pending.contains(key))
        return;
    m_pending.insert(key);
    // Everything observable happens on a later turn of the event loop: this may be called while
    // a view draws, and marking the key as painted makes views redraw.
    QMetaObject::invokeMethod(
        this,
        [this, key, prefix = keyPrefix(item), url = item.url, thumbnailer = m_thumbnailer] {
            if (m_startPainting)
                m_startPainting({key});
            m_pool.start([this, key, prefix, url, thumbnailer, side = m_shownSide] {
                Made made;
                made.image = thumbnailer ? thumbnailer(url) : std::nullopt;
                if (made.image && !made.image->isNull()) {
                    QImage &image = *made.image;
                    // Fingerprints come from the picture as made, so repeats are found alike
                    // whatever size icons show. Two PDFs get the same drawn sheet: that is no
                    // repeated picture to set aside.
                    if (!DocumentPageThumbnail::isDrawnSheet(image))
                        made.fingerprint = PreviewFingerprint::make(image);
                    if (std::max(image.width(), image.height()) > side) {
                        image = image.scaled(side, side, Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation);
                        made.scaledToSide = side;
                    }
                }
                // The destructor waits for the pool, so `this` outlives the post; a post still
                // queued when the object goes is discarded with it.
                QMetaObject::invokeMethod(
                    this,
                    [this, key, prefix, made = std::move(made)] {
                        finishPreview(key, prefix, made);
                    },
                    Qt::QueuedConnection);
            });
        },
        Qt::QueuedConnection);
}

void ImageFilePreviews::finishPreview(const QString &key, const QString &prefix, Made made)
{
    m_pending.remove(key);
    if (m_stopPainting)
        m_stopPainting({key});
    // Made for icons smaller than those shown now: not kept, so the next redraw asks again.
    if (made.scaledToSide > 0 && made.scaledToSide < m_shownSide) {
        Q_EMIT imagesChanged();
        return;
    }
    // Older versions of the file go, and so does any earlier entry for this very key.
    const auto ofThisFile = [&prefix](const auto &entry) { return entry.key().startsWith(prefix); };
    QStringList older;
    for (auto it = m_images.cbegin(); it != m_images.cend(); ++it) {
        if (it.key().startsWith(prefix))
            older.append(it.key());
    }
    for (const QString &olderKey : std::as_const(older))
        removeImage(olderKey);
    bool imagesDiffer = !older.isEmpty();
    bool fingerprintsDiffer = m_fingerprints.removeIf(ofThisFile) > 0;
    bool missingDiffers = m_missing.removeIf([&prefix](const QString &missingKey) {
        return missingKey.startsWith(prefix);
    }) > 0;
    if (made.image && !made.image->isNull()) {
        m_images.insert(key, *made.image);
        m_imageBytes += made.image->sizeInBytes();
        if (made.scaledToSide > 0)
            m_scaledSides.insert(key, made.scaledToSide);
        touch(key);
        if (made.fingerprint) {
            m_fingerprints.insert(key, *made.fingerprint);
            fingerprintsDiffer = true;
        }
        imagesDiffer = true;
        keepWithinBudget();
    } else {
        m_missing.insert(key);
        missingDiffers = true;
    }
    if (imagesDiffer)
        Q_EMIT imagesChanged();
    if (fingerprintsDiffer)
        Q_EMIT fingerprintsChanged();
    if (missingDiffers)
        Q_EMIT missingChanged();
}

void ImageFilePreviews::removeImage(const QString &key)
{
    const auto found = m_images.constFind(key);
    if (found == m_images.cend())
        return;
    m_imageBytes -= found->sizeInBytes();
    m_images.erase(found);
    m_scaledSides.remove(key);
    if (const auto use = m_lastUse.constFind(key); use != m_lastUse.cend()) {
        m_byUse.remove(*use);
        m_lastUse.erase(use);
    }
}

void ImageFilePreviews::touch(const QString &key)
{
    if (const auto use = m_lastUse.constFind(key); use != m_lastUse.cend())
        m_byUse.remove(*use);
    m_lastUse.insert(key, ++m_useCount);
    m_byUse.insert(m_useCount, key);
}

void ImageFilePreviews::keepWithinBudget()
{
    // The pictures no icon asked for lately go first; they are not announced, as nothing shows
    // them, and are made again when asked for. The newest is kept even over the budget.
    while (m_imageBytes > m_budgetBytes && m_images.size() > 1)
        removeImage(m_byUse.first());
}

std::optional<QImage> ImageFilePreviews::quickPreviewThumbnail(const QUrl &url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    const QString path = LocalPath::fromUrl(url);
    const std::optional<QByteArray> native = LocalPath::toNative(path);
    // Only regular files (links followed): a FIFO or device named like a picture would block a
    // thread of the pool for ever.
    struct stat status;
    if (!native || ::stat(native->constData(), &status) != 0 || !S_ISREG(status.st_mode)
        || status.st_size == 0)
        return std::nullopt;
    const QString suffix = QFileInfo(LocalPath::readable(LocalPath::lastComponent(path))).suffix();
    // A name that is not UTF-8 cannot be handed to the readers below, which would open another
    // path: it gets the sheet marked with its type.
    if (LocalPath::hasEscapes(path))
        return DocumentPageThumbnail::typePage(suffix.toUpper(), thumbnailSide);

    // The type by name only: sniffing the content would open the file outside the guarded read.
    static const QMimeDatabase types;
    const QMimeType type = types.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    const bool isPicture = type.name().startsWith(QStringLiteral("image/"));
    if (isPicture) {
        const RegularFileRead file = readRegularFile(path, maxImageFileBytes);
        if (file.isRead()) {
            QImage image = decodeImageScaledToFit(file.bytes, thumbnailSide);
            if (!image.isNull())
                return image;
        }
    }
    if (std::optional<QImage> cached = freedesktopCachedThumbnail(path, qint64(status.st_mtime)))
        return cached;
    // A picture that does not decode stays without one; any other document gets a page, as a
    // file manager's thumbnail shows it: its first lines when it is text, else a sheet marked
    // with its type.
    if (isPicture || type.name().startsWith(QStringLiteral("video/")))
        return std::nullopt;
    const bool namedAsText = type.inherits(QStringLiteral("text/plain"));
    if (namedAsText || type.isDefault()) {
        const RegularFileRead file = readRegularFile(path, DocumentPageThumbnail::maxTextBytes);
        if (file.isRead()
            && (namedAsText
                || types.mimeTypeForData(file.bytes).inherits(QStringLiteral("text/plain")))) {
            return DocumentPageThumbnail::textPage(QString::fromUtf8(file.bytes.left(16 * 1024)),
                                                   thumbnailSide);
        }
    }
    return DocumentPageThumbnail::typePage(suffix.toUpper(), thumbnailSide);
}

} // namespace brivel
