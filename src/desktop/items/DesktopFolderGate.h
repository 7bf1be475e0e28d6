// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace brivel {

class DesktopFolderAccess;

/// Starts reading the Desktop folder once consent exists, at most once until `isReading` is
/// cleared (the desktop layer clears it when it stops). Without an access record (or once it is
/// gone) the gate reads whenever asked to read now. Main thread; `read` runs synchronously.
class DesktopFolderGate final : public QObject
{
    Q_OBJECT
public:
    DesktopFolderGate(DesktopFolderAccess *access, std::function<void()> read,
                      QObject *parent = nullptr);

    bool isReading() const { return m_isReading; }
    void setReading(bool reading) { m_isReading = reading; }

    /// Called each time the desktop layer starts. Hooks the gate to the access's grant (a later
    /// `allow` reads at once while the gate lives); with `askNow` asks once and reads when
    /// allowed. Without `askNow` it only waits.
    void start(bool askNow);
    /// Asks once (when there is an access record) and reads when allowed and not reading yet;
    /// for the end of the welcome.
    void askAndRead();

private:
    void readOnce();

    QPointer<DesktopFolderAccess> m_access;
    std::function<void()> m_read;
    bool m_isReading = false;
};

} // namespace brivel
