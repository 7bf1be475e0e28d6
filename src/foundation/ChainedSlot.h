// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace brivel {

namespace chained_slot_detail {

template<typename T>
struct IsOptional : std::false_type
{
};
template<typename T>
struct IsOptional<std::optional<T>> : std::true_type
{
};

} // namespace chained_slot_detail

/// Adds `next` to a hook that others may have set before, so that no earlier hook is dropped:
/// the previous closure runs first, then `next`, with the same arguments. The answers combine by
/// the result type: nothing for `void`; for a `std::optional` the previous answer when it has a
/// value, else `next`'s (asked only then); for a list (anything with `push_back` and iteration,
/// e.g. QList or std::vector) the previous items followed by `next`'s. An empty `slot` simply
/// takes `next`; an empty `next` changes nothing.
template<typename F>
void chainSlot(std::function<F> &slot, std::function<F> next)
{
    if (!next)
        return;
    if (!slot) {
        slot = std::move(next);
        return;
    }
    slot = [previous = std::move(slot), next = std::move(next)]<typename... Args>(Args &&...args) {
        using Result = typename std::function<F>::result_type;
        if constexpr (std::is_void_v<Result>) {
            previous(args...);
            next(std::forward<Args>(args)...);
        } else if constexpr (chained_slot_detail::IsOptional<Result>::value) {
            Result first = previous(args...);
            if (first)
                return first;
            return Result(next(std::forward<Args>(args)...));
        } else {
            Result items = previous(args...);
            Result more = next(std::forward<Args>(args)...);
            for (auto &item : more)
                items.push_back(std::move(item));
            return items;
        }
    };
}

} // namespace brivel
