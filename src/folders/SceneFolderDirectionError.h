// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/Error.h"

namespace brivel {

/// How a scene-folder plan is unusable. It carries no text of its own: `userMessage()` is the
/// case name ("noToolCall", "tooFewSubjects"), which is what logs print.
class SceneFolderDirectionError : public Error
{
public:
    enum class Code {
        NoToolCall,     // no usable "design_scene_folders" call with a subjects array
        TooFewSubjects, // fewer usable scenes than the call needs
    };

    static SceneFolderDirectionError noToolCall();
    static SceneFolderDirectionError tooFewSubjects();

    Code code() const { return m_code; }

    friend bool operator==(const SceneFolderDirectionError &a, const SceneFolderDirectionError &b)
    {
        return a.m_code == b.m_code;
    }

private:
    explicit SceneFolderDirectionError(Code code);

    Code m_code;
};

} // namespace brivel
