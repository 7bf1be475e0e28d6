// SPDX-License-Identifier: MIT
#include "foundation/SafePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <climits>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace brivel::SafePath {
namespace {

// The kernel gives up after this many links in one lookup (MAXSYMLINKS); so do we, which is also
// what stops a link loop.
constexpr int maxLinkHops = 40;

// The target exactly as stored. QFileInfo::symLinkTarget() would clean it lexically first, which
// gets "other-link/../x" wrong.
QString readLink(const QString &linkPath)
{
    const QByteArray native = QFile::encodeName(linkPath);
    std::vector<char> buffer(PATH_MAX);
    const ssize_t length = ::readlink(native.constData(), buffer.data(), buffer.size());
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size())
        return {};
    return QFile::decodeName(QByteArray(buffer.data(), length));
}

// realpath(3) directly rather than QFileInfo::canonicalFilePath(): Qt hands back the unresolved
// path when realpath fails for any reason but a missing entry (a link loop, a folder we may not
// search), which would pass a path we could not resolve as resolved.
QString realPath(const QString &path)
{
    char *resolved = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (!resolved)
        return {};
    const QString result = QFile::decodeName(resolved);
    ::free(resolved);
    return result;
}

QString resolveAbsolute(const QString &absolute, int hops)
{
    if (hops > maxLinkHops)
        return {};
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The longest prefix realpath() accepts. The prefix is handed over uncleaned, so ".." after a
    // link climbs out of the link's target, as it would when the path is opened.
    for (qsizetype kept = parts.size(); kept >= 0; --kept) {
        const QString prefix = QLatin1Char('/') + parts.first(kept).join(QLatin1Char('/'));
        const QString canonical = realPath(prefix);
        if (canonical.isEmpty())
            continue;
        const QStringList rest = parts.sliced(kept);
        if (!rest.isEmpty()) {
            // The first part that did not resolve may still be a link (dangling, or through a
            // folder we may not read): a write there lands at the link's target, so follow it.
            const QString next = canonical + QLatin1Char('/') + rest.first();
            if (QFileInfo(next).isSymLink()) {
                const QString target = readLink(next);
                if (target.isEmpty())
                    return {};
                QString followed = target.startsWith(QLatin1Char('/'))
                                       ? target
                                       : canonical + QLatin1Char('/') + target;
                for (qsizetype i = 1; i < rest.size(); ++i)
                    followed += QLatin1Char('/') + rest.at(i);
                return resolveAbsolute(followed, hops + 1);
            }
        }
        // Nothing below the resolved prefix exists, so the rest can be cleaned as plain text.
        return QDir::cleanPath(canonical + QLatin1Char('/') + rest.join(QLatin1Char('/')));
    }
    return {};
}

} // namespace

bool isSafeComponent(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar ch : name) {
        const char16_t unit = ch.unicode();
        if (unit == u'/' || unit == u'\\' || unit < 0x20 || unit == 0x7f)
            return false;
    }
    // NAME_MAX on Linux file systems counts bytes of the encoded name, not characters.
    return QFile::encodeName(name).size() <= 255;
}

bool isLowerHex(const QString &text, qsizetype length)
{
    if (text.size() != length)
        return false;
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        if (!((unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'f')))
            return false;
    }
    return true;
}

bool isRecipeId(const QString &id)
{
    return isLowerHex(id, 64);
}

std::optional<QString> childPath(const QString &folder, const QString &component)
{
    if (folder.isEmpty() || !isSafeComponent(component))
        return std::nullopt;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + component;
    return folder + QLatin1Char('/') + component;
}

QString resolvedPath(const QString &path)
{
    // The C calls below would stop at an embedded NUL and resolve a different, shorter path.
    if (path.isEmpty() || path.contains(QChar(u'\0')))
        return {};
    if (path.startsWith(QLatin1Char('/')))
        return resolveAbsolute(path, 0);
    return resolveAbsolute(QDir::currentPath() + QLatin1Char('/') + path, 0);
}

bool isSameOrInside(const QString &folder, const QString &path)
{
    const QString root = resolvedPath(folder);
    const QString candidate = resolvedPath(path);
    if (root.isEmpty() || candidate.isEmpty())
        return false;
    if (candidate == root)
        return true;
    // The separator keeps "Desktop2" from counting as inside "Desktop"; only "/" itself ends in
    // one.
    return candidate.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

} // namespace brivel::SafePath
