// SPDX-License-Identifier: MIT
#pragma once

#include "look/WidgetFrameRequest.h"
#include "look/WidgetFrameTokens.h"

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace brivel {

/// What one painting gave: the frame and its PNG bytes (both present or both absent), the prompt
/// sent and the money spent (0 when the request failed).
struct WidgetFramePaintResult
{
    std::shared_ptr<const WidgetFrameArt> art;
    std::optional<QByteArray> imageData;
    QString prompt;
    double costUSD = 0;
};

/// Paints one world's widget frame. Never throws: a failed painting is a result without art.
/// Implementations accept concurrent calls and do their pixel work off the main thread.
class WidgetFramePainting
{
public:
    virtual ~WidgetFramePainting() = default;
    virtual QCoro::Task<WidgetFramePaintResult> paint(WidgetFrameRequest request) = 0;
};

} // namespace brivel
