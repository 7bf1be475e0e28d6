// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopFileOperations.h"

#include "userfiles/FreeFileName.h"
#include "foundation/Error.h"
#include "foundation/Graphemes.h"
#include "foundation/Logging.h"
#include "platform/files/FileManager.h"
#include "platform/files/LocalPath.h"

#include <QDir>

#include <cerrno>

namespace brivel {

namespace {

// Three tries: another program creating the same name three times running means it is busy there.
constexpr int kNewFolderAttempts = 3;

const QString &untitledFolderName()
{
    static const QString name = QStringLiteral("untitled folder");
    return name;
}

} // namespace

DesktopFileOperations::DesktopFileOperations(const QUrl &directory, Trasher trasher,
                                             std::shared_ptr<const FileManager> files)
    : m_directory(
        resolvedItemPath(directory).value_or(QDir::cleanPath(LocalPath::fromUrl(directory))))
    , m_trasher(std::move(trasher))
    , m_files(files ? std::move(files) : std::make_shared<const FileManager>())
{
    m_directoryUrl = LocalPath::toUrl(m_directory);
}

QString DesktopFileOperations::pathFor(const QString &name) const
{
    return m_directory + QLatin1Char('/') + name;
}

std::variant<QString, FileNameProblem> DesktopFileOperations::validate(const QString &proposed,
                                                                       const QUrl &item) const
{
    using Kind = FileNameProblem::Kind;
    const QString name = proposed.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return FileNameProblem::of(Kind::Empty);
    // The colon test comes before the dot test: ".a:b" is a colon problem.
    if (name.contains(QLatin1Char(':')))
        return FileNameProblem::of(Kind::ContainsColon);
    if (name.contains(QLatin1Char('/')))
        return FileNameProblem::of(Kind::ContainsSlash);
    // A NUL would end the name early in the system call: "ab\0cd" would become "ab".
    if (!LocalPath::toNative(name) || LocalPath::hasEscapes(name))
        return FileNameProblem::of(Kind::UnusableCharacter);
    if (name.startsWith(QLatin1Char('.')))
        return FileNameProblem::of(Kind::StartsWithDot);
    if (name.toUtf8().size() > 255)
        return FileNameProblem::of(Kind::TooLong);
    // A change of letter case only is the item's own name: the move itself decides.
    const QString current = LocalPath::fileName(item);
    if (nfc(name).compare(nfc(current), Qt::CaseInsensitive) != 0
        && m_files->itemExists(pathFor(name)))
        return FileNameProblem::taken(name);
    return name;
}

std::variant<QUrl, FileNameProblem> DesktopFileOperations::rename(const QUrl &item,
                                                                  const QString &proposed) const
{
    const auto checked = validate(proposed, item);
    if (const auto *problem = std::get_if<FileNameProblem>(&checked))
        return *problem;
    const QString name = std::get<QString>(checked);
    // The shown name of an item whose name is not UTF-8 writes those bytes as "%XX"; the move
    // itself starts from the item's exact bytes.
    const QString current = LocalPath::fileName(item);
    if (nfc(name) == nfc(current))
        return item;
    const QString target = pathFor(name);
    const int error = m_files->moveItem(LocalPath::fromUrl(item), target);
    if (error == 0) {
        qCInfo(lcDesktopLayer).noquote()
            << QStringLiteral("Renamed \u201C%1\u201D to \u201C%2\u201D")
                   .arg(privateValue(current), privateValue(name));
        return LocalPath::toUrl(target);
    }
    if (error != EEXIST)
        qCWarning(lcDesktopLayer).noquote()
            << QStringLiteral("Rename failed: ") + qt_error_string(error);
    return FileNameProblem::taken(name);
}

DesktopFileOperations::NewFolder DesktopFileOperations::makeNewFolder() const
{
    for (int attempt = 1; attempt <= kNewFolderAttempts; ++attempt) {
        QString name = untitledFolderName();
        if (m_files->itemExists(pathFor(name))) {
            const auto [stem, first] = trailingCopyNumber(name);
            const std::optional<QString> free = freeFileName(*m_files, m_directory, stem, first,
                                                             QString());
            if (!free)
                return {QUrl(), EEXIST};
            name = *free;
        }
        const QString target = pathFor(name);
        const int error = m_files->createDirectory(target);
        if (error == 0) {
            qCInfo(lcDesktopLayer) << "Created a new folder on the Desktop";
            return {LocalPath::toUrl(target), 0};
        }
        if (error != EEXIST)
            return {QUrl(), error};
    }
    return {QUrl(), EEXIST};
}

QList<QUrl> DesktopFileOperations::trash(const QList<QUrl> &items) const
{
    QList<QUrl> moved;
    for (const QUrl &item : items) {
        QString failure;
        try {
            m_trasher(item);
        } catch (const Error &error) {
            failure = error.userMessage();
        } catch (const std::exception &error) {
            failure = QString::fromLocal8Bit(error.what());
        }
        if (!failure.isNull()) {
            qCWarning(lcDesktopLayer).noquote()
                << QStringLiteral("Could not move an item to the Trash: ") + failure;
            continue;
        }
        moved.append(item);
        qCInfo(lcDesktopLayer).noquote() << QStringLiteral("Moved \u201C%1\u201D to the Trash")
                                                .arg(privateValue(LocalPath::fileName(item)));
    }
    return moved;
}

DesktopFileOperations::ItemsToTrash DesktopFileOperations::itemsToTrash(const QList<QUrl> &items,
                                                                        const QUrl &folder)
{
    const std::optional<QString> folderPath = resolvedItemPath(folder);
    ItemsToTrash result;
    if (!folderPath)
        return result;
    for (const QUrl &item : items) {
        // The parent is resolved, not the item: a symbolic link on the Desktop is itself an item
        // of the Desktop (and is trashed as a link), wherever it points.
        const QString path = QDir::cleanPath(LocalPath::fromUrl(item));
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (!item.isLocalFile() || slash <= 0 || resolvedItemPath(path.left(slash)) != folderPath)
            continue;
        result.urls.append(item);
    }
    result.asksFirst = result.urls.size() > 10;
    return result;
}

} // namespace brivel
