// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <utility>

namespace brivel {

/// What a version switch shows: the version on top, the one it is covering while a transition
/// runs, the last version token seen and whether a token change is waiting for a new value.
/// `Value` needs `==`. A token change only arms; the next change of the value then becomes a
/// transition, however much later it comes and however many token changes came before it.
template<typename Value>
struct VersionSwitchState
{
    Value current;
    std::optional<Value> previous; // present only while a transition runs
    int token = 0;
    bool isArmed = false;

    VersionSwitchState(Value value, int versionToken)
        : current(std::move(value))
        , token(versionToken)
    {
    }

    /// Folds a new value and token in. True when the change must be revealed with a transition
    /// (previous is then the version being covered); false when nothing changed or the new value
    /// simply replaces the shown one (previous is then cleared).
    bool update(const Value &value, int versionToken)
    {
        if (versionToken != token) {
            token = versionToken;
            isArmed = true;
        }
        if (value == current)
            return false;
        if (isArmed) {
            previous = std::exchange(current, value);
            isArmed = false;
            return true;
        }
        current = value;
        previous.reset();
        return false;
    }

    friend bool operator==(const VersionSwitchState &, const VersionSwitchState &) = default;
};

} // namespace brivel
