// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/Error.h"

#include <QString>

namespace brivel {

/// The only error the account's calls throw. Equal when the same code with the same text.
/// `userMessage()` is the text the account controller shows.
class AccountError final : public Error
{
public:
    enum class Code {
        server,          // text: any server-side or content failure not covered below
        alreadyImported, // text: the server answered 409
        notConfigured,   // this build has no account configuration
        signedOut,       // 401, or no session stored
        offline,         // no answer arrived
    };

    static AccountError server(const QString &text);
    static AccountError alreadyImported(const QString &text);
    static AccountError notConfigured();
    static AccountError signedOut();
    static AccountError offline();

    Code code() const { return m_code; }
    /// The payload of server and alreadyImported; empty for the others.
    const QString &text() const { return m_text; }
    /// The case and its payload, for logs: `server("No link")`, `signedOut`. The payload is
    /// server text, never a secret.
    QString description() const;

    friend bool operator==(const AccountError &a, const AccountError &b)
    {
        return a.m_code == b.m_code && a.m_text == b.m_text;
    }

private:
    AccountError(Code code, const QString &text);

    Code m_code;
    QString m_text;
};

} // namespace brivel
