// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopFileImporter.h"

#include "userfiles/FreeFileName.h"
#include "foundation/Logging.h"
#include "platform/files/FileManager.h"
#include "platform/files/LocalPath.h"

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>

namespace brivel {

namespace {

// A name taken again between the search and the move three times running: give up on the item.
constexpr int kImportAttempts = 3;

} // namespace

DesktopFileImporter::DesktopFileImporter(QUrl destination, std::shared_ptr<const FileManager> files)
    : m_destination(std::move(destination))
    , m_files(files ? std::move(files) : std::make_shared<const FileManager>())
{
}

QList<DesktopImportOutcome> DesktopFileImporter::importAll(const QList<QUrl> &urls) const
{
    QList<DesktopImportOutcome> outcomes;
    outcomes.reserve(urls.size());
    for (const QUrl &url : urls)
        outcomes.append(importItem(url));
    return outcomes;
}

bool DesktopFileImporter::sameVolume(const QUrl &first, const QUrl &second) const
{
    if (!first.isLocalFile() || !second.isLocalFile())
        return false;
    const std::optional<dev_t> a = m_files->volumeOf(LocalPath::fromUrl(first));
    const std::optional<dev_t> b = m_files->volumeOf(LocalPath::fromUrl(second));
    return a && b && *a == *b;
}

DesktopImportOutcome DesktopFileImporter::failure(const QUrl &url, const QString &message) const
{
    qCWarning(lcDesktopLayer).noquote()
        << QStringLiteral("Could not bring \u201C%1\u201D to the Desktop: %2")
               .arg(privateValue(LocalPath::readable(LocalPath::fromUrl(url))), message);
    return DesktopImportOutcome::failed(url, message);
}

DesktopImportOutcome DesktopFileImporter::importItem(const QUrl &url) const
{
    using Kind = DesktopImportOutcome::Kind;
    // Only a source that resolves exactly is brought in: a shortened path ("report%00.tmp" cut
    // at its NUL) would bring a different file.
    const std::optional<QString> resolvedSource = resolvedItemPath(url);
    if (!resolvedSource || !m_files->itemExists(*resolvedSource))
        return failure(url, QStringLiteral("The item couldn\u2019t be found"));
    const std::optional<QString> resolvedFolder = resolvedItemPath(m_destination);
    if (!resolvedFolder)
        return failure(url, QStringLiteral("The Desktop folder couldn\u2019t be found"));
    const QString &source = *resolvedSource;
    const QString &folder = *resolvedFolder;
    const qsizetype slash = source.lastIndexOf(QLatin1Char('/'));
    if (source.left(std::max<qsizetype>(slash, 1)) == folder)
        return DesktopImportOutcome::skipped(Kind::SkippedAlreadyOnDesktop, url);
    // Both are resolved already; "Desktop2" is not inside "Desktop".
    if (source == folder || source == QLatin1String("/")
        || folder.startsWith(source + QLatin1Char('/'))) {
        qCWarning(lcDesktopLayer) << "Refused to import a folder that contains the Desktop";
        return DesktopImportOutcome::skipped(Kind::SkippedContainsDesktop, url);
    }
    // There are no packages here: every folder is a plain folder and keeps its dots whole.
    struct stat info;
    const std::optional<QByteArray> native = LocalPath::toNative(source);
    const bool plainFolder = native && ::stat(native->constData(), &info) == 0
                             && S_ISDIR(info.st_mode);
    const bool moves = sameVolume(LocalPath::toUrl(source), LocalPath::toUrl(folder));

    const QString wanted = LocalPath::lastComponent(source);
    for (int attempt = 1; attempt <= kImportAttempts; ++attempt) {
        QString name = wanted;
        if (m_files->itemExists(folder + QLatin1Char('/') + name)) {
            const auto [base, extension] = splitNameAndExtension(wanted, !plainFolder);
            const auto [stem, first] = trailingCopyNumber(base);
            const std::optional<QString> free = freeFileName(*m_files, folder, stem, first,
                                                             extension);
            if (!free)
                return failure(url, QStringLiteral("No free name was available on the Desktop"));
            name = *free;
        }
        const QString target = folder + QLatin1Char('/') + name;
        bool copied = !moves;
        int error = moves ? m_files->moveItem(source, target) : m_files->copyItem(source, target);
        if (moves && error == EXDEV) {
            // The volumes looked the same (a bind mount, an overlay) but the kernel disagrees.
            copied = true;
            error = m_files->copyItem(source, target);
        }
        if (error == 0) {
            qCInfo(lcDesktopLayer).noquote()
                << QStringLiteral("%1 \u201C%2\u201D to \u201C%3\u201D")
                       .arg(copied ? QStringLiteral("Copied") : QStringLiteral("Moved"),
                            privateValue(LocalPath::readable(source)),
                            privateValue(LocalPath::readable(target)));
            const QUrl destination = LocalPath::toUrl(target);
            return copied ? DesktopImportOutcome::copied(url, destination)
                          : DesktopImportOutcome::moved(url, destination);
        }
        if (copied && error == EOPNOTSUPP)
            return failure(
                url, QStringLiteral("This kind of item can\u2019t be brought to the Desktop"));
        if (error != EEXIST)
            return failure(url, qt_error_string(error));
    }
    return failure(url, QStringLiteral("The name kept changing on the Desktop"));
}

} // namespace brivel
