// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace brivel::test {

/// Writes `bytes` to `path`, creating missing folders; fails the current test when it cannot.
void writeFile(const QString &path, const QByteArray &bytes);
/// Makes the files `names` in `folder` (which must exist), each holding `bytes`, oldest first:
/// each is born after the one before (a file born in the same tick of the file system's coarse
/// clock is made again), and their modification times an hour apart agree, so that the order is
/// the same whether the file system keeps birth times or not. Their paths in that order.
QStringList makeFilesInOrder(const QString &folder, const QStringList &names,
                             const QByteArray &bytes = {});
/// The whole file, or "<unreadable>" when it cannot be opened (so a comparison fails visibly).
QByteArray readFile(const QString &path);

// The same by the path's bytes, which need not be UTF-8: Qt's file classes would make or read
// another file for such a name. The folder a file goes into must exist.
void writeNativeFile(const QByteArray &path, const QByteArray &bytes);
QByteArray readNativeFile(const QByteArray &path);
/// Makes one folder; fails the current test when it cannot.
void makeNativeFolder(const QByteArray &path);
/// Removes the folder with everything in it, links not followed. QDir::removeRecursively (and so
/// QTemporaryDir) cannot remove a name that is not valid in the locale's encoding.
void removeNativeTree(const QByteArray &path);
/// Same kind at every depth as well as the same value: QVariant's own == finds 1 equal to true.
bool identical(const QVariant &a, const QVariant &b);

} // namespace brivel::test
