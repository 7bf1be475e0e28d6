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
/// Same kind at every depth as well as the same value: QVariant's own == finds 1 equal to true.
bool identical(const QVariant &a, const QVariant &b);

} // namespace brivel::test
