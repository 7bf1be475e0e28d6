// SPDX-License-Identifier: MIT
#pragma once

#include <QMap>
#include <QString>
#include <QUrl>

namespace brivel {

/// Where a proxied model request goes: sent to `url` unchanged (the client appends nothing), with
/// every pair of `headers` set on it. The headers carry secrets; never log them.
struct AIProxyEndpoint
{
    QUrl url;
    QMap<QString, QString> headers; // header name → value

    friend bool operator==(const AIProxyEndpoint &, const AIProxyEndpoint &) = default;
};

/// True for URLs a request carrying a secret may be sent to: `https` with a host, or `http` to a
/// loopback host (127.0.0.0/8, ::1, "localhost"), which only tests use.
bool isSendableURL(const QUrl &url);

} // namespace brivel
