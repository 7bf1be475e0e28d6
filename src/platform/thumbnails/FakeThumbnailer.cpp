// SPDX-License-Identifier: MIT
#include "platform/thumbnails/FakeThumbnailer.h"

namespace brivel {

void FakeThumbnailer::makeThumbnail(const ThumbnailRequest &request, QObject *context,
                                    std::function<void(QImage)> done)
{
    m_requests.append(Waiting{request, context, std::move(done)});
}

QList<ThumbnailRequest> FakeThumbnailer::requests() const
{
    QList<ThumbnailRequest> result;
    for (const Waiting &waiting : m_requests)
        result.append(waiting.request);
    return result;
}

void FakeThumbnailer::answer(int index, const QImage &image)
{
    if (index < 0 || index >= m_requests.size() || !m_requests[index].done)
        return;
    auto done = std::exchange(m_requests[index].done, nullptr);
    if (!m_requests[index].context.isNull())
        done(image);
}

} // namespace brivel
