// SPDX-License-Identifier: MIT
#pragma once

#include "art/references/StyleReference.h"
#include "foundation/Error.h"
#include "recipe/TouchUp.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace brivel {

/// One picture asked of an image generator. Equal when all nine fields are equal.
struct ArtImageRequest
{
    enum class Quality {
        Low,
        Medium,
        High
    };
    enum class Format {
        Png,
        Jpeg
    };

    QString prompt; // the generator adds the standing image rules
    int width = 0;
    int height = 0;
    Quality quality = Quality::Medium;
    bool transparentBackground = false;
    Format format = Format::Png;
    QList<StyleReference> references; // empty: a plain generation; else an edit of these
    std::optional<QString> model;     // none: the generator's default model
    std::optional<TouchUp> touchUp;   // present for a touch-up of existing art

    friend bool operator==(const ArtImageRequest &, const ArtImageRequest &) = default;

    /// Raw values "low", "medium", "high" / "png", "jpeg"; building from any other text (case
    /// matters) gives none.
    static QString rawValue(Quality quality);
    static QString rawValue(Format format);
    static std::optional<Quality> qualityFromRawValue(const QString &text);
    static std::optional<Format> formatFromRawValue(const QString &text);
};

/// One painted picture: the bytes exactly as delivered, the reported token counts (0 when not
/// reported), the seconds from sending to answer and the cost in US dollars.
struct GeneratedImage
{
    QByteArray data;
    int inputTokens = 0;
    int outputTokens = 0;
    double latencySeconds = 0;
    double costUSD = 0;

    friend bool operator==(const GeneratedImage &, const GeneratedImage &) = default;
};

/// Every failure of one image generation. Equal when the same code with equal payloads. It
/// carries no user-facing text: each painter words its own message; `description()` is for logs.
class ImageGenerationError : public Error
{
public:
    enum class Code {
        Network,         // text: the transport failure's description (not a time-out)
        Rejected,        // text: the service's message, or "HTTP <status>"
        Server,          // status: 500 to 599
        InvalidResponse, // text: the request could not be built or the answer not used
        MissingAPIKey,   // no key for a direct call, or no account session
        Unauthorized,    // 401
        Timeout,         // the request timed out
        RateLimited,     // 429 other than the account's quota
        QuotaExhausted,  // 429 because the account has no quota or credit left; never retried
    };

    static ImageGenerationError network(const QString &description);
    static ImageGenerationError rejected(const QString &message);
    static ImageGenerationError server(int status);
    static ImageGenerationError invalidResponse(const QString &message);
    static ImageGenerationError missingAPIKey();
    static ImageGenerationError unauthorized();
    static ImageGenerationError timeout();
    static ImageGenerationError rateLimited();
    static ImageGenerationError quotaExhausted();

    Code code() const { return m_code; }
    /// The text of network, rejected and invalidResponse; empty for the others.
    const QString &message() const { return m_message; }
    /// The status of server; 0 for the others.
    int status() const { return m_status; }

    /// The case and its payload, for logs: e.g. `server(503)`, `rejected("Bad size")`.
    QString description() const;

    friend bool operator==(const ImageGenerationError &a, const ImageGenerationError &b);

private:
    ImageGenerationError(Code code, int status, const QString &message);

    Code m_code;
    int m_status = 0;
    QString m_message;
};

/// How every painter asks for a picture. Implementations accept concurrent calls from any
/// thread and treat each call on its own.
class ImageGenerating
{
public:
    virtual ~ImageGenerating() = default;
    /// Paints one image for `request`; fails only with ImageGenerationError. May take minutes.
    virtual QCoro::Task<GeneratedImage> generate(ArtImageRequest request) = 0;
};

} // namespace brivel
