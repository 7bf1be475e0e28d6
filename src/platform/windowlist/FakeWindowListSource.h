// SPDX-License-Identifier: MIT
#pragma once

#include "platform/windowlist/WindowListSource.h"

namespace brivel {

/// A window list for tests, set by hand (entries from `WindowListReading::windowEntry`).
class FakeWindowListSource final : public WindowListSource
{
public:
    WindowListReading read() override
    {
        ++m_readCount;
        return m_reading;
    }

    void setReading(const WindowListReading &reading) { m_reading = reading; }
    int readCount() const { return m_readCount; }

private:
    WindowListReading m_reading;
    int m_readCount = 0;
};

} // namespace brivel
