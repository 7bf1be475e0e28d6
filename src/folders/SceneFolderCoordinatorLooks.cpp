// SPDX-License-Identifier: MIT
// What desktop items look like once a world is painted: framed paintings, thumbnails and the
// plain icons, decided on every redraw of the desktop.
#include "folders/SceneFolderCoordinator.h"
#include "folders/SceneFolderCoordinatorItemOptions_p.h"

#include "look/DesktopStyle.h"
#include "folders/SceneVignettePainter.h"
#include "platform/files/ImageDecoding.h"
#include "symbols/AppSymbolActivity.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <utility>

namespace brivel {

namespace {

bool isFileKind(const std::optional<DesktopAppearanceKind> &kind)
{
    return kind == DesktopAppearanceKind::Image || kind == DesktopAppearanceKind::Document;
}

// A painting position as the user wrote it: a plain decimal integer, nothing around it.
// The same pictures on the same items: compared by identity, not pixel by pixel.
bool sameShownScenes(const QMap<QString, QImage> &a, const QMap<QString, QImage> &b)
{
    if (a.size() != b.size())
        return false;
    for (auto x = a.cbegin(), y = b.cbegin(); x != a.cend(); ++x, ++y) {
        if (x.key() != y.key() || x->cacheKey() != y->cacheKey())
            return false;
    }
    return true;
}

std::optional<int> paintingPosition(const std::optional<QString> &text)
{
    if (!text || text->isEmpty() || *text != text->trimmed())
        return std::nullopt;
    bool ok = false;
    const int position = text->toInt(&ok, 10);
    return ok ? std::optional(position) : std::nullopt;
}

std::optional<LabelPlacement> itemLabelPlacement(const QString &labels)
{
    if (labels == QStringLiteral("always"))
        return LabelPlacement::Below;
    if (labels == QStringLiteral("onHover"))
        return LabelPlacement::OnHover;
    if (labels == QStringLiteral("never"))
        return LabelPlacement::Hidden;
    return std::nullopt;
}

// The thumbnail's look: the picture alone, unframed, keeping only the given label placement.
ThemedIcon thumbnailIcon(const PaintedImage &thumbnail, std::optional<LabelPlacement> labels)
{
    ThemedIcon icon;
    icon.image = thumbnail;
    icon.isPainted = true;
    icon.labelPlacement = labels;
    return icon;
}

} // namespace

void SceneFolderCoordinator::setAppearance(AppearanceSettings *appearance)
{
    if (m_appearance == appearance)
        return;
    disconnect(m_appearanceChanges);
    m_appearance = appearance;
    if (appearance) {
        m_appearanceChanges = connect(appearance, &AppearanceSettings::overridesChanged, this,
                                      &SceneFolderCoordinator::looksChanged);
    }
}

void SceneFolderCoordinator::setPreviews(ImageFilePreviews *previews)
{
    if (m_previews == previews)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_previewChanges))
        disconnect(connection);
    m_previewChanges.clear();
    m_previews = previews;
    if (!previews)
        return;
    const std::weak_ptr<AppSymbolActivity> activity = m_previewActivity;
    previews->setPaintingMarks(
        [activity](const QSet<QString> &keys) {
            if (const std::shared_ptr<AppSymbolActivity> shared = activity.lock())
                shared->startPainting(keys);
        },
        [activity](const QSet<QString> &keys) {
            if (const std::shared_ptr<AppSymbolActivity> shared = activity.lock())
                shared->stopPainting(keys);
        });
    for (auto changed : {&ImageFilePreviews::imagesChanged, &ImageFilePreviews::missingChanged,
                         &ImageFilePreviews::fingerprintsChanged}) {
        m_previewChanges.append(
            connect(previews, changed, this, &SceneFolderCoordinator::looksChanged));
    }
}

bool SceneFolderCoordinator::hidesFilePreviews() const
{
    return m_settings && m_settings->hidesFilePreviews();
}

DesktopImageFileStyle SceneFolderCoordinator::fileStyle(const DesktopItem &item,
                                                        const std::optional<QString> &world) const
{
    return fileStyleWith(optionsFor(item, world));
}

DesktopImageFileStyle SceneFolderCoordinator::fileStyleWith(const ItemOptions &options) const
{
    const std::optional<DesktopAppearanceKind> kind = options.kind;
    if (!isFileKind(kind))
        return DesktopImageFileStyle::WorldPaintings;
    const AppearanceOption option = kind == DesktopAppearanceKind::Image
                                        ? AppearanceOption::ImageFiles
                                        : AppearanceOption::DocumentFiles;
    const std::optional<QString> text = valueWith(options, option);
    return (text ? enumFromRawValue<DesktopImageFileStyle>(*text) : std::nullopt)
        .value_or(DesktopImageFileStyle::RealPreviews);
}

bool SceneFolderCoordinator::showsRealPreview(const DesktopItem &item,
                                              const std::optional<QString> &world) const
{
    return showsRealPreviewWith(item, optionsFor(item, world));
}

bool SceneFolderCoordinator::showsRealPreviewWith(const DesktopItem &item,
                                                  const ItemOptions &options) const
{
    if (!isFileKind(options.kind) || hidesFilePreviews())
        return false;
    if (fileStyleWith(options) == DesktopImageFileStyle::WorldPaintings)
        return false;
    if (m_previews && m_previews->missing().contains(ImageFilePreviews::cacheKey(item)))
        return false;
    return !m_duplicatePreviews.contains(item.url.toString());
}

bool SceneFolderCoordinator::showsWorldPainting(const DesktopItem &item,
                                                const std::optional<QString> &world) const
{
    return showsWorldPaintingWith(item, optionsFor(item, world));
}

bool SceneFolderCoordinator::showsWorldPaintingWith(const DesktopItem &item,
                                                    const ItemOptions &options) const
{
    if (!showsSceneFoldersWith(options))
        return false;
    const std::optional<DesktopAppearanceKind> kind = options.kind;
    if (!kind)
        return false;
    if (kind == DesktopAppearanceKind::Folder)
        return true;
    if (hidesFilePreviews() || fileStyleWith(options) != DesktopImageFileStyle::PlainPreview)
        return true;
    return !showsRealPreviewWith(item, options);
}

QMap<QString, QImage> SceneFolderCoordinator::previewImages(const QList<DesktopItem> &items)
{
    if (!m_previews)
        return {};
    QList<std::pair<QString, const DesktopItem *>> sorted;
    sorted.reserve(items.size());
    for (const DesktopItem &item : items)
        sorted.append({SceneFolderAssignments::key(item), &item});
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QSet<PreviewFingerprint> seen;
    QSet<QString> duplicates;
    QMap<QString, QImage> result;
    for (const auto &[key, item] : std::as_const(sorted)) {
        const QImage image = m_previews->preview(*item);
        if (image.isNull())
            continue;
        const QString url = item->url.toString();
        const auto print = m_previews->fingerprints().constFind(ImageFilePreviews::cacheKey(*item));
        if (print == m_previews->fingerprints().cend()) {
            result.insert(url, image);
            continue;
        }
        if (seen.contains(*print)) {
            duplicates.insert(url);
            continue;
        }
        seen.insert(*print);
        result.insert(url, image);
    }
    if (duplicates != m_duplicatePreviews) {
        m_duplicatePreviews = duplicates;
        dropPlacements();
    }
    return result;
}

QImage SceneFolderCoordinator::ownImage(const QString &path)
{
    // Asked on every redraw: one status read, and the file itself only when it is new or
    // changed. Anything but a regular file of bounded size is never opened, so a FIFO or a huge
    // file cannot stall the desktop.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kOwnImageFileBytes)
        return {};
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    const qint64 size = info.size();
    if (const auto cached = m_ownImages.constFind(path);
        cached != m_ownImages.cend() && cached->modified == modified && cached->size == size)
        return cached->image;
    OwnImage entry{modified, size, decodeImageFile(path)};
    m_ownImages.insert(path, entry);
    return entry.image;
}

QMap<QString, QImage>
SceneFolderCoordinator::itemAppearance(const QList<DesktopItem> &items,
                                       std::shared_ptr<const SceneVignetteSet> vignettes,
                                       std::optional<QString> world, const SlotOf &slot)
{
    if (!world) {
        if (vignettes)
            world = vignettes->recipeID;
    } else if (vignettes && vignettes->recipeID != *world) {
        vignettes.reset();
    }
    const bool hidden = hidesFilePreviews();

    QList<ItemOptions> options;
    options.reserve(items.size());
    QList<DesktopItem> fileItems;
    for (const DesktopItem &item : items) {
        options.append(optionsFor(item, world));
        if (!hidden && isFileKind(options.last().kind)
            && fileStyleWith(options.last()) != DesktopImageFileStyle::WorldPaintings
            && showsSceneFoldersWith(options.last()))
            fileItems.append(item);
    }
    const QMap<QString, QImage> previews = previewImages(fileItems);

    QList<qsizetype> framed;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (showsWorldPaintingWith(items.at(i), options.at(i)))
            framed.append(i);
    }
    QMap<QString, QImage> pictures;
    for (qsizetype i : std::as_const(framed)) {
        const QString url = items.at(i).url.toString();
        if (const auto preview = previews.constFind(url); preview != previews.cend())
            pictures.insert(url, *preview);
    }

    const QString shownWorldBefore = std::exchange(m_shownScenesWorld, world.value_or(QString()));
    const QMap<QString, QImage> shownBefore = std::exchange(m_shownScenes, {});
    // The looks of the world left behind kept its paintings alive (half a megabyte each) after
    // its set was let go, and with every wish more of them stayed. Every item is drawn anew for
    // the new world anyway, so no look's identity is worth keeping across the change.
    if (!shownWorldBefore.isEmpty() && shownWorldBefore != m_shownScenesWorld)
        letGoOfWrappedPictures();
    const auto noteShown = qScopeGuard([&] {
        if (shownWorldBefore != m_shownScenesWorld || !sameShownScenes(shownBefore, m_shownScenes))
            Q_EMIT scenesShownChanged();
    });
    const QSet<int> setAside = vignettes ? artRejections(*vignettes) : QSet<int>();
    QSet<int> chosen;
    const int count = vignettes ? int(vignettes->images.size()) : 0;
    QList<bool> ownText(items.size(), false);
    for (qsizetype i : std::as_const(framed)) {
        const QString url = items.at(i).url.toString();
        const QString own =
            options.at(i).hasAppearance
                ? valueWith(options.at(i), AppearanceOption::OwnImage).value_or(QString())
                : QString();
        ownText[i] = !own.isEmpty();
        if (!own.isEmpty()) {
            const QImage image = ownImage(own);
            if (!image.isNull()) {
                pictures.insert(url, image);
                continue;
            }
        }
        if (!vignettes || !options.at(i).hasAppearance)
            continue;
        const std::optional<int> position = paintingPosition(
            valueWith(options.at(i), AppearanceOption::Painting));
        if (position && *position >= 0 && *position < count && !setAside.contains(*position)) {
            pictures.insert(url, vignettes->images.at(*position));
            m_shownScenes.insert(url, vignettes->images.at(*position));
            chosen.insert(*position);
        }
    }
    if (!vignettes || vignettes->images.isEmpty())
        return pictures;

    QList<DesktopItem> candidates;
    for (qsizetype i : std::as_const(framed)) {
        const DesktopItem &item = items.at(i);
        const std::optional<DesktopAppearanceKind> kind = options.at(i).kind;
        if (!kind || !showsSceneFoldersWith(options.at(i)) || ownText.at(i)
            || pictures.contains(item.url.toString()))
            continue;
        // A file showing its own thumbnail (framed or plain) takes no painting from the folders.
        if (kind != DesktopAppearanceKind::Folder && showsRealPreviewWith(item, options.at(i)))
            continue;
        candidates.append(item);
    }
    const QMap<QString, QImage> placed = placePaintings(candidates, slot, *vignettes,
                                                        chosen | setAside);
    for (auto it = placed.cbegin(); it != placed.cend(); ++it) {
        pictures.insert(it.key(), it.value());
        m_shownScenes.insert(it.key(), it.value());
    }
    return pictures;
}

QMap<QString, QImage> SceneFolderCoordinator::shownScenes(const QString &world) const
{
    return !world.isEmpty() && world == m_shownScenesWorld ? m_shownScenes
                                                           : QMap<QString, QImage>();
}

std::optional<QImage> SceneFolderCoordinator::sceneFor(const DesktopItem &item,
                                                       const QString &world) const
{
    if (world.isEmpty() || world != m_shownScenesWorld)
        return std::nullopt;
    const auto scene = m_shownScenes.constFind(item.url.toString());
    if (scene == m_shownScenes.cend())
        return std::nullopt;
    return *scene;
}

PaintedImage SceneFolderCoordinator::painted(const QImage &image)
{
    // The same picture must come back as the same image on every redraw, or each redraw would
    // count as a new look for the views.
    const qint64 key = image.cacheKey();
    if (const auto found = m_painted.find(key); found != m_painted.end()) {
        m_paintedByUse.remove(found->lastUse);
        found->lastUse = ++m_paintedUses;
        m_paintedByUse.insert(found->lastUse, key);
        return found->image;
    }
    const PaintedImage wrapped(image, image.devicePixelRatio());
    m_painted.insert(key, PaintedEntry{wrapped, ++m_paintedUses});
    m_paintedByUse.insert(m_paintedUses, key);
    m_paintedBytes += wrapped.image().sizeInBytes();
    keepPaintedWithinBudget();
    return wrapped;
}

void SceneFolderCoordinator::setPaintedBudgetBytes(qint64 bytes)
{
    m_paintedBudgetBytes = std::max<qint64>(bytes, 0);
    keepPaintedWithinBudget();
}

void SceneFolderCoordinator::letGoOfWrappedPictures()
{
    m_painted.clear();
    m_paintedByUse.clear();
    m_paintedBytes = 0;
}

void SceneFolderCoordinator::keepPaintedWithinBudget()
{
    // A picture dropped here and drawn again gets a new identity: its item is drawn once more.
    while (m_painted.size() > 1
           && (m_paintedBytes > m_paintedBudgetBytes || m_painted.size() > kPaintedPictureLimit)) {
        const qint64 oldest = m_paintedByUse.take(m_paintedByUse.firstKey());
        m_paintedBytes -= m_painted.take(oldest).image.image().sizeInBytes();
    }
}

ThemedIcon SceneFolderCoordinator::plainLook(const ThemedIcon &icon, const DesktopItem &item)
{
    return plainLookWith(icon, item, optionsFor(item, std::nullopt));
}

ThemedIcon SceneFolderCoordinator::plainLookWith(const ThemedIcon &icon, const DesktopItem &item,
                                                 const ItemOptions &options)
{
    if (!isFileKind(options.kind) || hidesFilePreviews() || !m_previews)
        return icon;
    const QImage thumbnail = m_previews->preview(item);
    if (thumbnail.isNull())
        return icon;
    return thumbnailIcon(painted(thumbnail), icon.labelPlacement);
}

ThemedIcon SceneFolderCoordinator::look(const ThemedIcon &icon, const DesktopItem &item,
                                        const QMap<QString, QImage> &pictures,
                                        const DesktopStyle &style)
{
    const std::shared_ptr<const SceneVignetteSet> &vignettes = style.sceneFolders;
    const std::optional<QString> world = vignettes ? std::optional(vignettes->recipeID)
                                                   : style.worldID;
    const QString key = SceneFolderAssignments::key(item);
    const ItemOptions options = optionsFor(item, world);
    ThemedIcon result = icon;
    // Only a choice made for this very item changes its label; world and global ones are the
    // style's.
    if (const std::optional<QString> labels = itemValueWith(options, AppearanceOption::Labels)) {
        if (const std::optional<LabelPlacement> placement = itemLabelPlacement(*labels))
            result.labelPlacement = placement;
    }
    if (!style.artwork || !showsSceneFoldersWith(options))
        return plainLookWith(result, item, options);

    const std::optional<DesktopAppearanceKind> kind = options.kind;
    if (isFileKind(kind) && !hidesFilePreviews()
        && fileStyleWith(options) == DesktopImageFileStyle::PlainPreview
        && showsRealPreviewWith(item, options)) {
        const QImage thumbnail = m_previews ? m_previews->preview(item) : QImage();
        if (!thumbnail.isNull())
            return thumbnailIcon(painted(thumbnail), std::nullopt);
        result.painting = m_previews ? m_previewActivity : nullptr;
        return result;
    }
    if (!showsWorldPaintingWith(item, options))
        return plainLookWith(result, item, options);

    result.sceneFrame = true;
    if (const auto picture = pictures.constFind(item.url.toString()); picture != pictures.cend()) {
        result.sceneVignette = painted(*picture);
    } else {
        result.sceneVignette.reset();
        if (vignettes && vignettes->recipeID == style.worldID.value_or(vignettes->recipeID)) {
            // One list per redraw: every item without a picture reads it.
            if (!pictures.isSharedWith(m_shownPictures)) {
                m_shownPictures = pictures;
                m_shownPictureList = pictures.values();
            }
            const std::optional<QImage> standIn = pickScenePainting(
                key, vignettes->images, artRejections(*vignettes), m_shownPictureList);
            result.sceneStandIn = standIn ? std::optional(painted(*standIn)) : std::nullopt;
        }
    }
    if (const std::optional<QString> material = itemValueWith(options,
                                                              AppearanceOption::FrameMaterial)) {
        result.frameTokens = SceneFolderTokens::resolved(
            *material, vignettes ? vignettes->material : std::nullopt, style.palette);
    }
    if (!result.sceneVignette) {
        if (m_previews && m_previews->pending().contains(ImageFilePreviews::cacheKey(item)))
            result.painting = m_previewActivity;
        else if (!m_paintingRecipeIDs.isEmpty() || !m_activity->painting().isEmpty())
            result.painting = m_activity;
    }
    return result;
}

} // namespace brivel
