// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <stdexcept>

namespace brivel {

/// The one exception type coroutines throw. `kind` lets callers branch; `userMessage` is the text a
/// controller shows as it stands. Thrown only inside coroutines and caught at the launch edge.
class Error : public std::runtime_error
{
public:
    enum class Kind {
        Network,
        Api,
        Store,
        Image,
        FileSystem,
        Cancelled,
        Timeout,
        Invalid
    };

    Error(Kind kind, const QString &userMessage);

    Kind kind() const { return m_kind; }
    const QString &userMessage() const { return m_userMessage; }
    bool isCancellation() const { return m_kind == Kind::Cancelled; }

    static Error cancelled();

private:
    Kind m_kind;
    QString m_userMessage;
};

const char *toString(Error::Kind kind);

} // namespace brivel
