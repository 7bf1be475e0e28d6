// SPDX-License-Identifier: MIT
#include "userfiles/FreeFileName.h"

#include "foundation/SafePath.h"
#include "platform/files/LocalPath.h"
#include "platform/files/FileManager.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace brivel {

namespace {

// The highest copy number read from a name: the search adds at most 10000 to it.
constexpr qint64 kHighestReadCopyNumber = std::numeric_limits<qint64>::max() - 10001;

constexpr int kFreeNameCandidates = 10000;

} // namespace

std::pair<QString, QString> splitNameAndExtension(const QString &name, bool split)
{
    if (!split)
        return {name, QString()};
    const QString lastComponent = name.section(QLatin1Char('/'), -1);
    const qsizetype dot = lastComponent.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == lastComponent.size() - 1)
        return {name, QString()};
    const QString extension = lastComponent.mid(dot + 1);
    return {name.left(name.size() - extension.size() - 1), extension};
}

std::pair<QString, qint64> trailingCopyNumber(const QString &name)
{
    const qsizetype space = name.lastIndexOf(QLatin1Char(' '));
    if (space < 0)
        return {name, 2};
    const QString stem = name.left(space);
    const QString suffix = name.mid(space + 1);
    if (stem.isEmpty() || suffix.isEmpty())
        return {name, 2};
    qint64 number = 0;
    for (const QChar c : suffix) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {name, 2};
        const int digit = c.unicode() - '0';
        if (number > (kHighestReadCopyNumber - digit) / 10)
            return {name, 2};
        number = number * 10 + digit;
    }
    return {stem, std::max<qint64>(number + 1, 2)};
}

std::optional<QString> resolvedItemPath(const QUrl &url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    return resolvedItemPath(LocalPath::fromUrl(url));
}

std::optional<QString> resolvedItemPath(const QString &path)
{
    const std::optional<QByteArray> native = LocalPath::toNative(path);
    if (!native || path.isEmpty())
        return std::nullopt;
    if (!LocalPath::hasEscapes(path)) {
        const QString resolved = SafePath::resolvedPath(path);
        if (resolved.isEmpty())
            return std::nullopt;
        return resolved;
    }
    // Qt's path strings cannot hold these bytes: resolve them as bytes. A path whose last part
    // does not exist keeps that part as it is below its resolved folder.
    if (char *resolved = ::realpath(native->constData(), nullptr)) {
        const QString result = LocalPath::fromNative(QByteArray(resolved));
        ::free(resolved);
        return result;
    }
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (errno != ENOENT || slash < 0)
        return std::nullopt;
    const std::optional<QString> folder = resolvedItemPath(slash == 0 ? QStringLiteral("/")
                                                                      : path.left(slash));
    if (!folder)
        return std::nullopt;
    return (folder->endsWith(QLatin1Char('/')) ? *folder : *folder + QLatin1Char('/'))
           + path.mid(slash + 1);
}

std::optional<QString> freeFileName(const FileManager &files, const QString &folder,
                                    const QString &stem, qint64 first, const QString &extension)
{
    for (qint64 number = first; number < first + kFreeNameCandidates; ++number) {
        QString candidate = stem + QLatin1Char(' ') + QString::number(number);
        if (!extension.isEmpty())
            candidate += QLatin1Char('.') + extension;
        if (!files.itemExists(folder + QLatin1Char('/') + candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace brivel
