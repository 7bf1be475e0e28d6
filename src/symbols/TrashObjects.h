// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/PaintedImage.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <memory>

namespace brivel {

class AppNotifications;
class ImageGenerating;
class SymbolIsolator;
struct ArtImageRequest;

/// Each world's full Trash: its painted Trash object again, now full of the world's discarded
/// things, kept as "trash-full.png" in the world's folder under the app-symbol root. Loaded from
/// there when painted before, else repainted from the empty object by the image model, cut out of
/// its backdrop, saved and published. Every image handed out carries its measured bounds (alpha
/// 24). One paint job per world at a time and at most `maxAttempts` per world in a run (every
/// paint costs money); only a recipe id (64 lowercase hex) names a world's folder: any other id
/// is never read, painted or written. Main thread.
class TrashObjects final : public QObject
{
    Q_OBJECT
public:
    struct Dependencies
    {
        QString root;                                   // the app-symbol store's root folder
        ImageGenerating *generator = nullptr;           // none: nothing is painted
        std::shared_ptr<const SymbolIsolator> isolator; // none: the default segmenter's
        AppNotifications *notifications = nullptr;      // may be null
    };

    static constexpr int maxAttempts = 2;
    static constexpr int side = 1024;         // pixels asked for
    static constexpr int alphaThreshold = 24; // the measurement of the object's placement

    /// `generator` and `notifications` must outlive every paint job.
    explicit TrashObjects(Dependencies dependencies, QObject *parent = nullptr);
    ~TrashObjects() override;

    /// The full Trash of `recipeID` held in memory, else read from its file (then kept); the
    /// null image when there is none or the id may not name a folder.
    PaintedImage fullTrashImage(const QString &recipeID);
    /// Starts painting `recipeID`'s full Trash from `emptyObject` unless there is no image model,
    /// the full Trash exists already, a job for that world runs or its attempts are used up.
    /// The picture arrives later through `fullChanged`. Returns at once.
    void paintFullTrash(const QString &recipeID, const QImage &emptyObject);

    bool isPainting(const QString &recipeID) const { return m_painting.contains(recipeID); }
    /// "trash-full.png" in `recipeID`'s folder; empty for an id that may not name a folder.
    QString fileFor(const QString &recipeID) const;
    /// The repaint prompt, sent with the empty object as its reference.
    static QString prompt();

Q_SIGNALS:
    /// `recipeID`'s full Trash came into memory: pictures showing it may now use it.
    void fullChanged(const QString &recipeID);

private:
    QCoro::Task<> paintJob(QString recipeID, ArtImageRequest request);
    void keep(const QString &recipeID, const QImage &bitmap);

    Dependencies m_deps;
    QHash<QString, PaintedImage> m_full;
    QSet<QString> m_painting;
    QHash<QString, int> m_attempts;
};

} // namespace brivel
