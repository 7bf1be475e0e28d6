// SPDX-License-Identifier: MIT
#pragma once

#include <QFile>
#include <QString>

#include <chrono>
#include <future>
#include <optional>
#include <thread>
#include <type_traits>

#include <fcntl.h>
#include <unistd.h>

namespace brivel::test {

/// Runs `work` on its own thread and hands back its result, or std::nullopt when it was still
/// blocked after a few seconds, most likely waiting on the FIFO at `fifoPath` for a writer. The
/// FIFO is then opened for writing and closed, which releases a blocked open or read, so a reader
/// that blocks makes the test fail instead of hanging the suite.
template<typename Work>
auto withoutHanging(const QString &fifoPath, Work work)
    -> std::optional<std::invoke_result_t<Work &>>
{
    using namespace std::chrono_literals;
    std::packaged_task<std::invoke_result_t<Work &>()> task(std::move(work));
    auto result = task.get_future();
    std::thread thread(std::move(task));
    const bool finished = result.wait_for(5s) == std::future_status::ready;
    for (int attempt = 0; !finished && attempt < 100; ++attempt) {
        const int fd = ::open(QFile::encodeName(fifoPath).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        if (result.wait_for(100ms) == std::future_status::ready)
            break;
    }
    thread.join();
    if (!finished)
        return std::nullopt;
    return result.get();
}

} // namespace brivel::test
