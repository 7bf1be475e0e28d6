// SPDX-License-Identifier: MIT
#include "worlds/WorldLibraryNotices.h"

#include "foundation/NoticePresenting.h"
#include "worlds/WorldLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace brivel {

namespace {

// A list of paths a person can take in at a glance: the first few, then how many more.
constexpr qsizetype kListedFiles = 3;

QString listed(const QStringList &files)
{
    QStringList lines;
    for (const QString &file : files.mid(0, kListedFiles))
        lines.append(QDir::toNativeSeparators(file));
    if (files.size() > kListedFiles)
        lines.append(QStringLiteral("and %1 more").arg(files.size() - kListedFiles));
    return lines.join(u'\n');
}

} // namespace

WorldLibraryNotices::WorldLibraryNotices(WorldLibrary &library, NoticePresenting &presenter,
                                         QObject *parent)
    : QObject(parent)
    , m_presenter(presenter)
{
    const QStringList setAside = library.store().setAsideWorldFiles();
    if (!setAside.isEmpty()) {
        presentLater(
            setAside.size() == 1
                ? QStringLiteral("One of your worlds couldn’t be read")
                : QStringLiteral("%1 of your worlds couldn’t be read").arg(setAside.size()),
            QStringLiteral("My Worlds no longer shows %1. Nothing was deleted: what "
                           "Brivel couldn’t read is kept as\n%2")
                .arg(setAside.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"),
                     listed(setAside)));
    }
    connect(&library, &WorldLibrary::worldNotSaved, this,
            [this](const QString &name, const QString &reason) {
                presentLater(
                    QStringLiteral("“%1” couldn’t be saved to My Worlds").arg(name),
                    QStringLiteral("%1\n\nThe world is on screen now, but My Worlds will lose it "
                                   "when Brivel quits. Make room on this computer’s disk, then "
                                   "choose the world again to save it.")
                        .arg(reason));
            });
}

void WorldLibraryNotices::presentLater(const QString &message, const QString &informativeText)
{
    QTimer::singleShot(0, this, [this, message, informativeText] {
        m_presenter.present(message, informativeText);
    });
}

} // namespace brivel
