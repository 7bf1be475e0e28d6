// SPDX-License-Identifier: MIT
#pragma once

#include "account/AccountError.h"
#include "account/AccountSession.h"
#include "ai/DescribedErrorPrinting.h"
#include "support/Await.h"

#include <gtest/gtest.h>

#include <optional>

namespace brivel::test {

/// Runs `task` and answers the AccountError it failed with; none (and a test failure) when it
/// succeeded or threw anything else.
template<typename T>
std::optional<AccountError> accountFailure(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
    } catch (const AccountError &error) {
        return error;
    } catch (const std::exception &other) {
        ADD_FAILURE() << "not an AccountError: " << other.what();
        return std::nullopt;
    }
    ADD_FAILURE() << "the call succeeded";
    return std::nullopt;
}

inline AccountSession signedInSession()
{
    return AccountSession{QStringLiteral("access-secret-1"), QStringLiteral("refresh-secret-1"),
                          2e9, QStringLiteral("me@x.org")};
}

} // namespace brivel::test
