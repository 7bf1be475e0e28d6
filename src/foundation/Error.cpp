// SPDX-License-Identifier: MIT
#include "foundation/Error.h"

namespace brivel {

Error::Error(Kind kind, const QString &userMessage)
    : std::runtime_error(userMessage.toStdString())
    , m_kind(kind)
    , m_userMessage(userMessage)
{
}

Error Error::cancelled()
{
    return Error(Kind::Cancelled, QStringLiteral("Cancelled."));
}

const char *toString(Error::Kind kind)
{
    switch (kind) {
    case Error::Kind::Network:
        return "network";
    case Error::Kind::Api:
        return "api";
    case Error::Kind::Store:
        return "store";
    case Error::Kind::Image:
        return "image";
    case Error::Kind::FileSystem:
        return "file-system";
    case Error::Kind::Cancelled:
        return "cancelled";
    case Error::Kind::Timeout:
        return "timeout";
    case Error::Kind::Invalid:
        return "invalid";
    }
    return "unknown";
}

} // namespace brivel
