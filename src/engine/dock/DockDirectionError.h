// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/Error.h"

namespace brivel {

/// How a dock design answer is unusable before decoding. It carries no text of its own:
/// `userMessage()` is the case name ("noToolCall"), which is what logs print.
class DockDirectionError : public Error
{
public:
    enum class Code {
        NoToolCall, // the answer holds no "design_dock" call
    };

    static DockDirectionError noToolCall();

    Code code() const { return m_code; }

    friend bool operator==(const DockDirectionError &a, const DockDirectionError &b)
    {
        return a.m_code == b.m_code;
    }

private:
    explicit DockDirectionError(Code code);

    Code m_code;
};

} // namespace brivel
