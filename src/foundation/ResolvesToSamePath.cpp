// SPDX-License-Identifier: MIT
#include "foundation/ResolvesToSamePath.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace brivel {

namespace {

// Symbolic links are what stands for another file here. A chain is followed as the system does,
// with the same limit on its length; none when it ends nowhere or loops.
std::optional<QString> resolvedLink(const QString &path)
{
    constexpr int kMaxLinks = 40; // Linux's own limit (ELOOP)
    QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    for (int step = 0; step < kMaxLinks && info.isSymLink(); ++step)
        info.setFile(info.symLinkTarget());
    if (info.isSymLink() || !info.exists())
        return std::nullopt;
    return info.filePath();
}

QString standardized(const QString &path)
{
    // cleanPath also drops a trailing "/" but leaves the root "/" alone.
    return QDir::cleanPath(path);
}

} // namespace

bool resolvesToSamePath(const QUrl &first, const QUrl &second)
{
    const std::optional<QString> firstPath = resolvedLink(first.path(QUrl::FullyDecoded));
    if (!firstPath)
        return false;
    return standardized(*firstPath) == standardized(second.path(QUrl::FullyDecoded));
}

} // namespace brivel
