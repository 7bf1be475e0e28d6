// SPDX-License-Identifier: MIT
#pragma once

#include "platform/thumbnails/Thumbnailing.h"

#include <QList>
#include <QPointer>

namespace brivel {

/// A thumbnailer for tests: keeps every request unanswered until the test answers it.
class FakeThumbnailer final : public Thumbnailing
{
public:
    void makeThumbnail(const ThumbnailRequest &request, QObject *context,
                       std::function<void(QImage)> done) override;

    /// Every request so far, answered or not, in order.
    QList<ThumbnailRequest> requests() const;
    /// Answers request `index` with `image` (null: a failure); an unknown or already answered
    /// index does nothing.
    void answer(int index, const QImage &image);

private:
    struct Waiting
    {
        ThumbnailRequest request;
        QPointer<QObject> context;
        std::function<void(QImage)> done;
    };
    QList<Waiting> m_requests;
};

} // namespace brivel
