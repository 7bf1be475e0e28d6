// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopFolderGate.h"

#include "desktop/items/DesktopFolderAccess.h"

namespace brivel {

DesktopFolderGate::DesktopFolderGate(DesktopFolderAccess *access, std::function<void()> read,
                                     QObject *parent)
    : QObject(parent)
    , m_access(access)
    , m_read(std::move(read))
{
}

void DesktopFolderGate::start(bool askNow)
{
    if (m_access) {
        // Weak: the access record outlives the layer's gate, and a grant after the gate is gone
        // must read nothing.
        m_access->setOnAllow([gate = QPointer(this)] {
            if (gate)
                gate->readOnce();
        });
        if (!askNow || !m_access->askOnce())
            return;
    } else if (!askNow) {
        return;
    }
    readOnce();
}

void DesktopFolderGate::askAndRead()
{
    if (m_access && !m_access->askOnce())
        return;
    readOnce();
}

void DesktopFolderGate::readOnce()
{
    if (m_isReading)
        return;
    m_isReading = true;
    if (m_read)
        m_read();
}

} // namespace brivel
