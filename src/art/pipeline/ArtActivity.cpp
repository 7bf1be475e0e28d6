// SPDX-License-Identifier: MIT
#include "art/pipeline/ArtActivity.h"

#include "ai/ModelAccess.h"

namespace brivel {

ArtActivity ArtActivity::painting(const QDateTime &since)
{
    ArtActivity activity;
    activity.m_kind = Kind::Painting;
    activity.m_since = since;
    return activity;
}

ArtActivity ArtActivity::failed(const QString &message)
{
    ArtActivity activity;
    activity.m_kind = Kind::Failed;
    activity.m_message = message;
    return activity;
}

ArtPaintResult ArtPaintResult::painted(const ArtStats &stats, const QString &notKept)
{
    ArtPaintResult result(Kind::Painted);
    result.m_stats = stats;
    result.m_notKept = notKept;
    return result;
}

QString ArtPaintResult::failureReply(const ImageGenerationError &error, const ModelAccess *access)
{
    switch (error.code()) {
    case ImageGenerationError::Code::Rejected:
        return QStringLiteral("The painter declined that one. Kept the colors and fonts.");
    case ImageGenerationError::Code::MissingAPIKey:
    case ImageGenerationError::Code::Unauthorized:
        return ModelAccess::shortfallText(access, AIProvider::OpenAI,
                                          error.code() == ImageGenerationError::Code::Unauthorized,
                                          QStringLiteral("to keep painting"))
               + QStringLiteral(" Kept the colors and fonts.");
    case ImageGenerationError::Code::InvalidResponse:
        // A picture that came back unusable (undecodable, or not the size asked for) is not a
        // painting still under way.
        return QStringLiteral("The painter's picture couldn't be used. Kept the colors and fonts.");
    case ImageGenerationError::Code::Network:
    case ImageGenerationError::Code::Server:
    case ImageGenerationError::Code::Timeout:
    case ImageGenerationError::Code::RateLimited:
    case ImageGenerationError::Code::QuotaExhausted:
        break;
    }
    return QStringLiteral("Brivel is busy painting — your world is saved and will finish shortly.");
}

ArtPaintResult ArtPaintResult::failed(const ImageGenerationError &error)
{
    ArtPaintResult result(Kind::Failed);
    result.m_error = error;
    return result;
}

} // namespace brivel
