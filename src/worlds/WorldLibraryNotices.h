// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>

namespace brivel {

class NoticePresenting;
class WorldLibrary;

/// Tells the user what My Worlds lost or may lose, which the library itself only logs: worlds
/// whose records could not be read at the start (set aside, so nothing is deleted) and a world
/// whose record could not be written (it will be gone after Brivel quits). Each notice comes on
/// a later turn of the event loop, never inside the library's own call. Main thread.
class WorldLibraryNotices final : public QObject
{
    Q_OBJECT
public:
    /// Tells at once of the records `library` set aside while loading, then follows its failed
    /// writes. `presenter` must outlive this object.
    WorldLibraryNotices(WorldLibrary &library, NoticePresenting &presenter,
                        QObject *parent = nullptr);

private:
    void presentLater(const QString &message, const QString &informativeText);

    NoticePresenting &m_presenter;
};

} // namespace brivel
