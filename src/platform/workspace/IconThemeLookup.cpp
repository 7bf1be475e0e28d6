// SPDX-License-Identifier: MIT
#include "platform/workspace/IconThemeLookup.h"

#include "platform/files/ImageDecoding.h"
#include "platform/files/RegularFile.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <functional>
#include <iterator>
#include <tuple>
#include <utility>

namespace brivel {

namespace {

// An index file is a few kilobytes; a larger one is no theme's.
constexpr qint64 kMaxIndexBytes = 1024 * 1024;
// Scalable icons are a few kilobytes to a few hundred.
constexpr qint64 kMaxScalableBytes = 8 * 1024 * 1024;

const QString kFallbackTheme = QStringLiteral("hicolor");

// The picture formats a theme may use, the preferred first.
const char *const kExtensions[] = {".png", ".svg", ".xpm"};

// The sections of an "index.theme" (a desktop-entry style key file), each a map of its keys.
QHash<QString, QHash<QString, QString>> readIndex(const QString &path)
{
    QHash<QString, QHash<QString, QString>> sections;
    const RegularFileRead file = readRegularFile(path, kMaxIndexBytes);
    if (!file.isRead())
        return sections;
    QHash<QString, QString> *section = nullptr;
    for (const QByteArray &rawLine : file.bytes.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = &sections[line.mid(1, line.size() - 2)];
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (section && equals > 0)
            section->insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return sections;
}

QStringList listValue(const QString &value)
{
    QStringList items = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString &item : items)
        item = item.trimmed();
    items.removeAll(QString());
    return items;
}

// A scalable picture drawn at the size asked for; a bitmap read whole, then scaled down to fit.
QImage readIconFile(const QString &path, int size)
{
    if (!path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        const RegularFileRead file = readRegularFile(path, maxImageFileBytes);
        return file.isRead() ? decodeImageScaledToFit(file.bytes, size) : QImage();
    }
    RegularFileRead file = readRegularFile(path, kMaxScalableBytes);
    if (!file.isRead())
        return {};
    QBuffer buffer(&file.bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, "svg");
    const QSize natural = reader.size().isValid() && !reader.size().isEmpty() ? reader.size()
                                                                              : QSize(size, size);
    reader.setScaledSize(natural.scaled(size, size, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image;
    return reader.read(&image) ? image : QImage();
}

} // namespace

bool IconThemeLookup::Folder::matches(int wanted) const
{
    if (scale != 1)
        return false;
    switch (type) {
    case FolderType::Fixed:
        return size == wanted;
    case FolderType::Scalable:
        return minSize <= wanted && wanted <= maxSize;
    case FolderType::Threshold:
        return size - threshold <= wanted && wanted <= size + threshold;
    }
    return false;
}

// How far the folder's pictures are from the size wanted, in pixels. Every folder of larger
// pictures comes before those of smaller ones: scaled down a picture stays sharp, scaled up it
// blurs.
int IconThemeLookup::Folder::distance(int wanted) const
{
    if (matches(wanted))
        return 0;
    const int smallest = (type == FolderType::Scalable ? minSize
                          : type == FolderType::Fixed  ? size
                                                       : size - threshold)
                         * scale;
    const int largest = (type == FolderType::Scalable ? maxSize
                         : type == FolderType::Fixed  ? size
                                                      : size + threshold)
                        * scale;
    constexpr int smallerFolders = 1 << 20;
    if (largest >= wanted)
        return std::max(0, smallest - wanted);
    return smallerFolders + wanted - largest;
}

IconThemeLookup::Theme IconThemeLookup::readTheme(const QStringList &searchPaths,
                                                  const QString &name)
{
    Theme theme;
    QHash<QString, QHash<QString, QString>> index;
    for (const QString &base : searchPaths) {
        const QString root = base + QLatin1Char('/') + name;
        if (!QFileInfo(root).isDir())
            continue;
        theme.roots.append(root);
        if (index.isEmpty())
            index = readIndex(root + QStringLiteral("/index.theme"));
    }
    const QHash<QString, QString> header = index.value(QStringLiteral("Icon Theme"));
    theme.inherits = listValue(header.value(QStringLiteral("Inherits")));
    QStringList folders = listValue(header.value(QStringLiteral("Directories")));
    folders += listValue(header.value(QStringLiteral("ScaledDirectories")));
    for (const QString &path : std::as_const(folders)) {
        const QHash<QString, QString> keys = index.value(path);
        bool known = false;
        Folder folder;
        folder.path = path;
        folder.size = keys.value(QStringLiteral("Size")).toInt(&known);
        if (!known || folder.size < 1)
            continue; // a folder without its size holds no usable icons
        folder.minSize = keys.value(QStringLiteral("MinSize")).toInt(&known);
        if (!known)
            folder.minSize = folder.size;
        folder.maxSize = keys.value(QStringLiteral("MaxSize")).toInt(&known);
        if (!known)
            folder.maxSize = folder.size;
        folder.threshold = keys.value(QStringLiteral("Threshold")).toInt(&known);
        if (!known)
            folder.threshold = 2;
        folder.scale = std::max(1, keys.value(QStringLiteral("Scale")).toInt());
        const QString type = keys.value(QStringLiteral("Type"));
        folder.type = type == QLatin1String("Fixed")      ? FolderType::Fixed
                      : type == QLatin1String("Scalable") ? FolderType::Scalable
                                                          : FolderType::Threshold;
        theme.folders.append(folder);
    }
    // Every folder listed once, rather than each name tried in every folder: a name no theme
    // has would otherwise cost hundreds of file lookups.
    const qsizetype folderCount = std::min<qsizetype>(theme.folders.size(), 0xFFFF);
    const qsizetype rootCount = std::min<qsizetype>(theme.roots.size(), 0xFF);
    for (qsizetype folder = 0; folder < folderCount; ++folder) {
        for (qsizetype root = 0; root < rootCount; ++root) {
            QDirIterator files(theme.roots[root] + QLatin1Char('/') + theme.folders[folder].path,
                               QDir::Files | QDir::NoDotAndDotDot);
            while (files.hasNext()) {
                files.next();
                const QString fileName = files.fileName();
                for (quint8 extension = 0; extension < std::size(kExtensions); ++extension) {
                    if (!fileName.endsWith(QLatin1String(kExtensions[extension])))
                        continue;
                    const QString iconName = fileName.chopped(int(qstrlen(kExtensions[extension])));
                    theme.files[iconName].append(File{quint16(folder), quint8(root), extension});
                    break;
                }
            }
        }
    }
    theme.files.squeeze();
    return theme;
}

IconThemeLookup::Themes IconThemeLookup::readThemes(const QStringList &searchPaths,
                                                    const QStringList &names)
{
    Themes themes;
    QStringList toRead = names;
    while (!toRead.isEmpty()) {
        const QString name = toRead.takeFirst();
        if (name.isEmpty() || themes.contains(name))
            continue;
        const Theme theme = readTheme(searchPaths, name);
        toRead += theme.inherits;
        themes.insert(name, theme);
    }
    return themes;
}

const IconThemeLookup::Theme &IconThemeLookup::theme(const QString &name)
{
    if (const auto it = m_themes.constFind(name); it != m_themes.cend())
        return *it;
    return *m_themes.insert(name, readTheme(m_searchPaths, name));
}

void IconThemeLookup::readAhead()
{
    if (m_ahead.isValid())
        return;
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    if (searchPaths == m_searchPaths && m_themes.contains(themeName))
        return;
    m_aheadSearchPaths = searchPaths;
    // The reading works on copies of its own, so it may outlive the lookup.
    m_ahead = QtConcurrent::run(&IconThemeLookup::readThemes, searchPaths,
                                QStringList{themeName, QIcon::fallbackThemeName(), kFallbackTheme});
}

void IconThemeLookup::followSearchPaths()
{
    // Themes read from other folders are no longer the ones Qt is pointed at.
    if (const QStringList searchPaths = QIcon::themeSearchPaths(); searchPaths != m_searchPaths) {
        m_themes.clear();
        m_searchPaths = searchPaths;
    }
    if (!m_ahead.isValid())
        return;
    const QFuture<Themes> ahead = std::exchange(m_ahead, {});
    // A reading of other folders is dropped unwaited for; it ends on its own.
    if (m_aheadSearchPaths != m_searchPaths)
        return;
    const Themes read = ahead.result();
    for (auto it = read.cbegin(); it != read.cend(); ++it) {
        if (!m_themes.contains(it.key()))
            m_themes.insert(it.key(), it.value());
    }
}

QString IconThemeLookup::fileIn(const Theme &theme, const QString &name, int size) const
{
    const auto it = theme.files.constFind(name);
    if (it == theme.files.cend())
        return {};
    // The nearest folder wins; between folders as near, the one the index lists first, and in
    // one folder the preferred format.
    const File *best = nullptr;
    int bestDistance = 0;
    for (const File &file : *it) {
        const int distance = theme.folders[file.folder].distance(size);
        const auto before = [&] {
            return std::tie(distance, file.folder, file.extension, file.root)
                   < std::tie(bestDistance, best->folder, best->extension, best->root);
        };
        if (!best || before()) {
            best = &file;
            bestDistance = distance;
        }
    }
    return theme.roots[best->root] + QLatin1Char('/') + theme.folders[best->folder].path
           + QLatin1Char('/') + name + QLatin1String(kExtensions[best->extension]);
}

QString IconThemeLookup::filePath(const QString &name, int size)
{
    // A name is one file name in a theme's folders, never a path of its own.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..")
        || size < 1)
        return {};
    followSearchPaths();
    // The theme and the themes it inherits, depth first, then the fallback themes, each once.
    QSet<QString> visited;
    std::function<QString(const QString &)> search = [&](const QString &themeName) -> QString {
        if (themeName.isEmpty() || visited.contains(themeName))
            return {};
        visited.insert(themeName);
        const Theme &found = theme(themeName);
        if (QString path = fileIn(found, name, size); !path.isEmpty())
            return path;
        // Copied: reading a parent adds to m_themes, which may move its entries.
        const QStringList parents = found.inherits;
        for (const QString &parent : parents) {
            if (QString path = search(parent); !path.isEmpty())
                return path;
        }
        return {};
    };
    for (const QString &themeName :
         {QIcon::themeName(), QIcon::fallbackThemeName(), kFallbackTheme}) {
        if (QString path = search(themeName); !path.isEmpty())
            return path;
    }
    // Pictures outside any theme, such as the old "pixmaps" folder.
    for (const QString &base : QIcon::fallbackSearchPaths()) {
        for (const char *extension : kExtensions) {
            const QString path = base + QLatin1Char('/') + name + QLatin1String(extension);
            if (QFileInfo::exists(path))
                return path;
        }
    }
    return {};
}

QImage IconThemeLookup::image(const QString &name, int size)
{
    const QString path = filePath(name, size);
    return path.isEmpty() ? QImage() : readIconFile(path, size);
}

} // namespace brivel
