// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <functional>
#include <utility>

namespace brivel {

/// The observable-property write (see the overload below) for an owner that also has a hook to
/// call on a change: `hook`, when set, runs after the write and before the signal, given the new
/// value when it takes one.
template<typename Owner, typename T, typename U, typename... SignalArgs, typename... HookArgs>
bool setIfChanged(Owner *owner, T &member, U &&value, void (Owner::*signal)(SignalArgs...),
                  const std::function<void(HookArgs...)> &hook)
{
    if (member == value)
        return false;
    member = std::forward<U>(value);
    if (hook) {
        if constexpr (sizeof...(HookArgs) == 0)
            hook();
        else
            hook(member);
    }
    if constexpr (sizeof...(SignalArgs) == 0)
        Q_EMIT(owner->*signal)();
    else
        Q_EMIT(owner->*signal)(member);
    return true;
}

/// The observable-property write: assigns `value` to `member` and emits `signal` on `owner`
/// (with the new value when the signal takes one) only when the two differ. Returns whether it
/// changed anything.
template<typename Owner, typename T, typename U, typename... SignalArgs>
bool setIfChanged(Owner *owner, T &member, U &&value, void (Owner::*signal)(SignalArgs...))
{
    return setIfChanged(owner, member, std::forward<U>(value), signal, std::function<void()>());
}

} // namespace brivel
