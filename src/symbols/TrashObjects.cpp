// SPDX-License-Identifier: MIT
#include "symbols/TrashObjects.h"

#include "ai/ImageGenerating.h"
#include "foundation/MeasuredBounds.h"
#include "art/pixels/SymbolIsolator.h"
#include "art/pixels/PngData.h"
#include "foundation/AppNotifications.h"
#include "foundation/Error.h"
#include "foundation/FileWrites.h"
#include "foundation/FormatUSD.h"
#include "foundation/Logging.h"
#include "foundation/SafePath.h"
#include "platform/files/ImageDecoding.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace brivel {

TrashObjects::TrashObjects(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
{
    if (!m_deps.isolator)
        m_deps.isolator = std::make_shared<const SymbolIsolator>();
}

TrashObjects::~TrashObjects() = default;

QString TrashObjects::fileFor(const QString &recipeID) const
{
    // The id comes with a world from outside: only a recipe id may name a folder.
    if (!SafePath::isRecipeId(recipeID) || m_deps.root.isEmpty())
        return {};
    return QDir(m_deps.root).filePath(recipeID + u"/trash-full.png"_s);
}

QString TrashObjects::prompt()
{
    return u"The attached image is a painted object. Paint the SAME object again, identical in "
           "shape, angle, lighting, colors, material, and painting style, on a fully transparent "
           "background, centered at the same size. Change only its contents: it is now full of "
           "discarded things from its world (crumpled papers, old scrolls, scraps), a few spilling "
           "just over the rim or out of the opening. No text, no new background, no shadow beyond "
           "a soft contact shadow."_s;
}

void TrashObjects::keep(const QString &recipeID, const QImage &bitmap)
{
    const PaintedImage image(bitmap);
    MeasuredBounds::attach(image, ObjectBounds::measure(image.image(), alphaThreshold));
    m_full.insert(recipeID, image);
    Q_EMIT fullChanged(recipeID);
}

PaintedImage TrashObjects::fullTrashImage(const QString &recipeID)
{
    if (const auto it = m_full.constFind(recipeID); it != m_full.constEnd())
        return it.value();
    const QString path = fileFor(recipeID);
    if (path.isEmpty())
        return {};
    const QImage bitmap = decodeImageFile(path);
    if (bitmap.isNull())
        return {};
    keep(recipeID, bitmap);
    return m_full.value(recipeID);
}

void TrashObjects::paintFullTrash(const QString &recipeID, const QImage &emptyObject)
{
    if (!m_deps.generator || fileFor(recipeID).isEmpty())
        return;
    if (!fullTrashImage(recipeID).isNull())
        return; // painted before
    const std::optional<QByteArray> png = pngData(emptyObject);
    if (!png)
        return;
    if (m_painting.contains(recipeID))
        return; // a job for this world runs
    // The resolver asks at every rendering of the tile; a world whose paints keep failing must
    // not be paid for at every one of them.
    int &attempts = m_attempts[recipeID];
    if (attempts >= maxAttempts)
        return;
    ++attempts;
    m_painting.insert(recipeID);

    ArtImageRequest request;
    request.prompt = prompt();
    request.width = side;
    request.height = side;
    request.quality = ArtImageRequest::Quality::Medium;
    request.transparentBackground = true;
    request.format = ArtImageRequest::Format::Png;
    request.references = {StyleReference{u"trash-empty"_s, *png, u"image/png"_s}};
    request.touchUp = TouchUp{TouchUp::Trash{recipeID}};
    paintJob(recipeID, std::move(request));
}

QCoro::Task<> TrashObjects::paintJob(QString recipeID, ArtImageRequest request)
{
    const QPointer<TrashObjects> self(this);
    ImageGenerating *generator = m_deps.generator;
    GeneratedImage generated;
    try {
        generated = co_await generator->generate(std::move(request));
    } catch (const ImageGenerationError &error) {
        qCCritical(lcArtPipeline, "Full Trash failed: %s", qUtf8Printable(error.description()));
        if (self)
            m_painting.remove(recipeID);
        co_return;
    }
    if (!self)
        co_return;

    // An unreadable or backdrop-only answer is dropped quietly; the attempt still counts.
    const QImage decoded = decodeImage(generated.data);
    const QImage object = decoded.isNull() ? QImage()
                                           : m_deps.isolator->removeBackdrop(decoded).image;
    if (object.isNull()) {
        m_painting.remove(recipeID);
        co_return;
    }

    const QString path = fileFor(recipeID);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (const std::optional<QByteArray> png = pngData(object)) {
        // The art library re-imports on the notice, so it follows only a file that was written.
        try {
            writeFileAtomically(path, *png);
            if (m_deps.notifications)
                m_deps.notifications->postArtSaved();
        } catch (const Error &) {
            qCWarning(lcArtPipeline, "Could not save the full Trash to %s",
                      qUtf8Printable(privateValue(path)));
        }
    }
    keep(recipeID, object);
    qCInfo(lcArtPipeline, "Incremental add: the full Trash, %s",
           qUtf8Printable(formatUSD(generated.costUSD)));
    m_painting.remove(recipeID);
}

} // namespace brivel
