// SPDX-License-Identifier: MIT
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <source_location>

namespace brivel {

class Trashing;

/// Keeps a hosted run (tests, CI) away from the user's real Desktop, Trash and file manager.
/// Every operation that would touch them calls a guard first (the Trash's is UserTrash's).
enum class RealSystemTarget {
    Trash,
    FileManager,
    Desktop
};

/// In a hosted run, stops the process with "A test reached <target>. Use a temporary folder or a
/// stand-in.", reported at the caller's file and line. Does nothing otherwise.
void guardRealSystem(RealSystemTarget target,
                     std::source_location caller = std::source_location::current());

/// Guards when `path` is the user's Desktop folder or lies inside it, symbolic links resolved.
void guardRealDesktop(const QString &path,
                      std::source_location caller = std::source_location::current());

/// The fatal text for `target`.
QString realSystemGuardMessage(RealSystemTarget target);

/// Moves `paths` into `trash` and answers where each one went. Throws Error(FileSystem) for the
/// first item that could not be moved; the ones before it stay moved. The app passes UserTrash,
/// which stops a hosted run; tests pass a FreedesktopTrash in their temporary home.
QCoro::Task<QMap<QString, QString>> recycleToTrash(QStringList paths, Trashing &trash);

namespace RealSystemGuard {
/// Moves one item into `trash`; throws Error(FileSystem) when it cannot.
void trashItem(const QString &path, Trashing &trash);
} // namespace RealSystemGuard

} // namespace brivel
