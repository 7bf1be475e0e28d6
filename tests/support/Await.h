// SPDX-License-Identifier: MIT
#pragma once

#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>
#include <type_traits>

namespace brivel::test {

namespace detail {

template<typename T>
QCoro::Task<> runInto(QCoro::Task<T> task,
                      std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> *value,
                      std::exception_ptr *error, bool *finished, QEventLoop *loop)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            value->emplace(true);
        } else {
            value->emplace(co_await std::move(task));
        }
    } catch (...) {
        *error = std::current_exception();
    }
    *finished = true;
    loop->quit();
}

} // namespace detail

/// Runs a nested event loop until `task` ends and returns its value or rethrows its exception.
/// (QCoro::waitFor never returns when the task throws.)
template<typename T>
T await(QCoro::Task<T> task)
{
    QEventLoop loop;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool finished = false;
    auto runner = detail::runInto<T>(std::move(task), &value, &error, &finished, &loop);
    if (!finished)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*value);
}

} // namespace brivel::test
