// SPDX-License-Identifier: MIT
#pragma once

#include "platform/windowlist/WindowListSource.h"

#include <optional>

namespace brivel {

/// A window list for tests, set by hand.
class FakeWindowListSource final : public WindowListSource
{
public:
    WindowListReading read() override
    {
        ++m_readCount;
        return m_reading;
    }

    void setReading(const WindowListReading &reading) { m_reading = reading; }
    /// A window entry of `layer` at `bounds` (points), with "alpha" when given.
    static QVariantMap window(const QRectF &bounds, int layer = 0,
                              std::optional<double> alpha = std::nullopt);
    int readCount() const { return m_readCount; }

private:
    WindowListReading m_reading;
    int m_readCount = 0;
};

} // namespace brivel
