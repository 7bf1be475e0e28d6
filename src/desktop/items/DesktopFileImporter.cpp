// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopFileImporter.h"

#include "desktop/items/FreeFileName.h"
#include "foundation/Logging.h"
#include "foundation/SafePath.h"
#include "platform/files/FileManager.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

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
    const std::optional<dev_t> a = m_files->volumeOf(first.toLocalFile());
    const std::optional<dev_t> b = m_files->volumeOf(second.toLocalFile());
    return a && b && *a == *b;
}

DesktopImportOutcome DesktopFileImporter::failure(const QUrl &url, const QString &message) const
{
    qCWarning(lcDesktopLayer).noquote() << QStringLiteral("Could not bring \u201C%1\u201D to the Desktop: %2")
                                               .arg(privateValue(url.toLocalFile()), message);
    return DesktopImportOutcome::failed(url, message);
}

DesktopImportOutcome DesktopFileImporter::importItem(const QUrl &url) const
{
    using Kind = DesktopImportOutcome::Kind;
    const QString source = resolvedItemPath(url);
    const QString folder = resolvedItemPath(m_destination);
    if (QFileInfo(source).path() == folder)
        return DesktopImportOutcome::skipped(Kind::SkippedAlreadyOnDesktop, url);
    if (SafePath::isSameOrInside(source, folder)) {
        qCWarning(lcDesktopLayer) << "Refused to import a folder that contains the Desktop";
        return DesktopImportOutcome::skipped(Kind::SkippedContainsDesktop, url);
    }
    // There are no packages here: every folder is a plain folder and keeps its dots whole.
    const bool plainFolder = QFileInfo(source).isDir();
    const bool moves = sameVolume(QUrl::fromLocalFile(source), QUrl::fromLocalFile(folder));

    const QString wanted = QFileInfo(source).fileName();
    for (int attempt = 1; attempt <= kImportAttempts; ++attempt) {
        QString name = wanted;
        if (m_files->itemExists(folder + QLatin1Char('/') + name)) {
            const auto [base, extension] = splitNameAndExtension(wanted, !plainFolder);
            const auto [stem, first] = trailingCopyNumber(base);
            const std::optional<QString> free = freeFileName(*m_files, folder, stem, first, extension);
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
                            privateValue(source), privateValue(target));
            const QUrl destination = QUrl::fromLocalFile(target);
            return copied ? DesktopImportOutcome::copied(url, destination)
                          : DesktopImportOutcome::moved(url, destination);
        }
        if (copied && error == EOPNOTSUPP)
            return failure(url, QStringLiteral("This kind of item can\u2019t be brought to the Desktop"));
        if (error != EEXIST)
            return failure(url, qt_error_string(error));
    }
    return failure(url, QStringLiteral("The name kept changing on the Desktop"));
}

} // namespace brivel
