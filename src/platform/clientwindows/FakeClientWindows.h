// SPDX-License-Identifier: MIT
#pragma once

#include "platform/clientwindows/ClientWindows.h"

#include <QList>

namespace brivel {

/// Client windows set by a test; records activations and closes. Tests emit the signals.
class FakeClientWindows final : public ClientWindows
{
    Q_OBJECT
public:
    using ClientWindows::ClientWindows;

    bool isAvailable() const override { return available; }
    QList<ClientWindow> clients() override { return windows; }
    std::optional<ClientWindow> client(quint32 xid) override
    {
        for (const ClientWindow &window : windows) {
            if (window.xid == xid)
                return window;
        }
        return std::nullopt;
    }
    bool activate(quint32 xid) override
    {
        activated.append(xid);
        return client(xid).has_value();
    }
    bool close(quint32 xid) override
    {
        closed.append(xid);
        return client(xid).has_value();
    }

    bool available = true;
    QList<ClientWindow> windows;
    QList<quint32> activated;
    QList<quint32> closed;
};

} // namespace brivel
