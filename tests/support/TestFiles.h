// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace brivel::test {

/// Writes `bytes` to `path`, creating missing folders; fails the current test when it cannot.
void writeFile(const QString &path, const QByteArray &bytes);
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
