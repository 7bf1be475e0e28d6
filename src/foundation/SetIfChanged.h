// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <utility>

namespace brivel {

/// The observable-property write: assigns `value` to `member` and emits `signal` on `owner`
/// (with the new value when the signal takes one) only when the two differ. Returns whether it
/// changed anything.
template<typename Owner, typename T, typename U, typename... SignalArgs>
bool setIfChanged(Owner *owner, T &member, U &&value, void (Owner::*signal)(SignalArgs...))
{
    if (member == value)
        return false;
    member = std::forward<U>(value);
    if constexpr (sizeof...(SignalArgs) == 0)
        Q_EMIT(owner->*signal)();
    else
        Q_EMIT(owner->*signal)(member);
    return true;
}

} // namespace brivel
