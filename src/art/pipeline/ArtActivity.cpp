// SPDX-License-Identifier: MIT
#include "art/pipeline/ArtActivity.h"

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

ArtPaintResult ArtPaintResult::failed(const ImageGenerationError &error)
{
    ArtPaintResult result(Kind::Failed);
    result.m_error = error;
    return result;
}

} // namespace brivel
