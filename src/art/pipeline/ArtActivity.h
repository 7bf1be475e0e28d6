// SPDX-License-Identifier: MIT
#pragma once

#include "ai/ImageGenerating.h"
#include "art/pipeline/ArtStats.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace brivel {

class ModelAccess;

/// The art state the world engine publishes for the interface: painting since a moment, failed
/// with the message shown, or idle (the default). Equal when the cases match and their payloads
/// are equal (moments to the millisecond, messages as strings).
class ArtActivity
{
public:
    enum class Kind {
        Painting,
        Failed,
        Idle
    };

    ArtActivity() = default;
    static ArtActivity painting(const QDateTime &since);
    static ArtActivity failed(const QString &message);
    static ArtActivity idle() { return {}; }

    Kind kind() const { return m_kind; }
    /// When painting began; invalid for the other cases.
    const QDateTime &since() const { return m_since; }
    /// The failure text; empty for the other cases.
    const QString &message() const { return m_message; }

    friend bool operator==(const ArtActivity &, const ArtActivity &) = default;

private:
    Kind m_kind = Kind::Idle;
    QDateTime m_since;
    QString m_message;
};

/// How one art run ended, as the world engine reports it to its callers. Equal when the cases
/// match and their payloads (the run's stats, or the image error) are equal.
class ArtPaintResult
{
public:
    enum class Kind {
        Painted,
        Failed,
        NotNeeded,
        Cached,
        NotCached,
        Superseded
    };

    /// `notKept`: why the paintings, shown now, could not be kept on disk; the world is then
    /// kept without them.
    static ArtPaintResult painted(const ArtStats &stats, const QString &notKept = {});
    static ArtPaintResult failed(const ImageGenerationError &error);
    static ArtPaintResult notNeeded() { return ArtPaintResult(Kind::NotNeeded); }
    static ArtPaintResult cached() { return ArtPaintResult(Kind::Cached); }
    static ArtPaintResult notCached() { return ArtPaintResult(Kind::NotCached); }
    static ArtPaintResult superseded() { return ArtPaintResult(Kind::Superseded); }

    /// The one-line reply for a world whose painting failed with `error`; what is missing for
    /// access is worded as `access` reaches the models (none: the account's words).
    static QString failureReply(const ImageGenerationError &error,
                                const ModelAccess *access = nullptr);

    Kind kind() const { return m_kind; }
    /// Present exactly for `painted`.
    const std::optional<ArtStats> &stats() const { return m_stats; }
    /// Present exactly for `failed`.
    const std::optional<ImageGenerationError> &error() const { return m_error; }
    /// For `painted`: why its paintings could not be kept; empty when they were.
    const QString &notKept() const { return m_notKept; }

    friend bool operator==(const ArtPaintResult &, const ArtPaintResult &) = default;

private:
    explicit ArtPaintResult(Kind kind)
        : m_kind(kind)
    {
    }

    Kind m_kind;
    std::optional<ArtStats> m_stats;
    std::optional<ImageGenerationError> m_error;
    QString m_notKept;
};

} // namespace brivel
