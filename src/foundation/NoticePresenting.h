// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace brivel {

/// An informational notice with one "OK" button. Both texts are shown as plain text.
class NoticePresenting
{
public:
    virtual ~NoticePresenting() = default;
    virtual void present(const QString &message, const QString &informativeText) = 0;
};

} // namespace brivel
