// SPDX-License-Identifier: MIT
#include "dock/shelf/DockBadgeArt.h"

#include "ai/ImageGenerating.h"
#include "art/pixels/RGBABitmap.h"
#include "art/pixels/PngData.h"
#include "art/pixels/OpaqueBounds.h"
#include "foundation/AppFolders.h"
#include "foundation/AppNotifications.h"
#include "foundation/Logging.h"
#include "foundation/SafePath.h"
#include "platform/files/AtomicFileWrite.h"
#include "platform/files/ImageDecoding.h"

#include <QDir>

#include <cmath>

using namespace Qt::StringLiterals;

namespace brivel {

namespace {

// Writes `bytes` to `path` as a whole or not at all.
bool writeBadgeFile(const QString &path, const QByteArray &bytes)
{
    return writeFileWhole(path, bytes);
}

} // namespace

QString DockBadgeArt::defaultFolder()
{
    return appSupportFolder() + u"/badges"_s;
}

QString DockBadgeArt::fileFor(const QString &recipeID) const
{
    if (!SafePath::isRecipeId(recipeID) || folder.isEmpty())
        return {};
    return QDir(folder).filePath(recipeID + u".png"_s);
}

QString DockBadgeArt::prompt(const AppSymbolWorld &world)
{
    const ThemeArt &art = world.art;
    return u"One small blank badge for a Mac desktop painted as "_s + art.subject + u", "_s
           + art.setting + u", in "_s + art.medium + u", "_s + art.style
           + u". A round medallion that belongs to this world (a wax seal, an enamel disc, a coin, "
             u"a "
             "carved stone: whatever fits), seen straight on, with a smooth, plain, light center "
             "where a number will be added later. No text, no numbers, no letters, no symbols, no "
             "logos anywhere. One object, centered, filling about two thirds of the image, softly "
             "lit from above, on a fully transparent background."_s;
}

std::optional<QImage> DockBadgeArt::trimmed(const QImage &image)
{
    const std::optional<std::pair<double, double>> shares = measureOpaqueBounds(image);
    if (!shares)
        return std::nullopt;
    const std::optional<RGBABitmap> bitmap = RGBABitmap::init(image);
    if (!bitmap)
        return std::nullopt;
    int top = bitmap->height;
    int left = bitmap->width;
    for (int y = 0; y < bitmap->height; ++y) {
        for (int x = 0; x < bitmap->width; ++x) {
            if (bitmap->alphaAt(y * bitmap->width + x) > 24) {
                top = std::min(top, y);
                left = std::min(left, x);
            }
        }
    }
    const int width = int(std::round(shares->first * bitmap->width));
    const int height = int(std::round(shares->second * bitmap->height));
    const QImage cropped = bitmap->croppedImage(left, top, width, height);
    if (cropped.isNull())
        return std::nullopt;
    return cropped;
}

QCoro::Task<QImage> DockBadgeArt::paintBadge(AppSymbolWorld world) const
{
    // A copy: the value may be gone by the time the painting comes back.
    const DockBadgeArt art = *this;
    ArtImageRequest request;
    request.prompt = prompt(world);
    request.width = side;
    request.height = side;
    request.quality = ArtImageRequest::Quality::Medium;
    request.transparentBackground = true;
    request.format = ArtImageRequest::Format::Png;
    request.model = QString::fromLatin1(model);
    request.touchUp = TouchUp{TouchUp::Badge{world.recipeID}};

    const GeneratedImage generated = co_await art.generator->generate(request);
    const QImage decoded = decodeImage(generated.data);
    const std::optional<QImage> medallion = decoded.isNull() ? std::nullopt : trimmed(decoded);
    if (!medallion)
        throw ImageGenerationError::invalidResponse(u"The badge could not be read"_s);

    // Only a recipe id names a file; any other world's medallion is shown but never stored.
    const QString path = art.fileFor(world.recipeID);
    if (!path.isEmpty()) {
        QDir().mkpath(art.folder);
        if (const std::optional<QByteArray> png = pngData(*medallion)) {
            if (writeBadgeFile(path, *png)) {
                if (art.notifications)
                    art.notifications->postArtSaved();
            } else {
                qCWarning(lcArtPipeline, "Could not save the Dock badge to %s",
                          qUtf8Printable(privateValue(path)));
            }
        }
    }
    qCInfo(lcArtPipeline, "Painted the Dock badge for “%s”: %s", qUtf8Printable(world.name),
           qUtf8Printable(QString::asprintf("$%.3f", generated.costUSD)));
    co_return *medallion;
}

} // namespace brivel
