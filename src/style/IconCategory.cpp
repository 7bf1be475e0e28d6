// SPDX-License-Identifier: MIT
#include "style/IconCategory.h"

#include <QHash>
#include <QList>
#include <QMimeDatabase>
#include <QSet>
#include <QStringList>

#include <initializer_list>
#include <iterator>

namespace brivel {

QString sheetSubject(IconCategory category)
{
    // These phrases go into the image model's prompt word for word.
    switch (category) {
    case IconCategory::Folder:
        return QStringLiteral("a folder");
    case IconCategory::Document:
        return QStringLiteral("a document page with lines of writing");
    case IconCategory::Pdf:
        return QStringLiteral("a document page with a bold red band across its lower half");
    case IconCategory::Image:
        return QStringLiteral("a framed picture of a landscape");
    case IconCategory::Video:
        return QStringLiteral("a film strip or video clip");
    case IconCategory::Audio:
        return QStringLiteral("a music note");
    case IconCategory::Archive:
        return QStringLiteral("a box or bundle tied with a strap");
    case IconCategory::Code:
        return QStringLiteral("a page with angle brackets");
    case IconCategory::Spreadsheet:
        return QStringLiteral("a page with a table grid");
    case IconCategory::Presentation:
        return QStringLiteral("a slide on an easel");
    case IconCategory::PlainText:
        return QStringLiteral("a simple note card");
    case IconCategory::Link:
        return QStringLiteral("a chain link");
    case IconCategory::Disk:
        return QStringLiteral("a hard disk drive");
    case IconCategory::Download:
        return QStringLiteral("a downward arrow into a tray");
    case IconCategory::Application:
        return QStringLiteral("a small app window");
    case IconCategory::Generic:
        return QStringLiteral("a plain blank page");
    case IconCategory::TrashEmpty:
        return QStringLiteral("an empty wastebasket");
    case IconCategory::TrashFull:
        return QStringLiteral("the same wastebasket filled with crumpled paper");
    case IconCategory::DownloadsFolder:
        return QStringLiteral("a folder with a downward arrow on it");
    case IconCategory::ApplicationsFolder:
        return QStringLiteral("a folder with a small app window on it");
    }
    return {};
}

namespace {

struct IconCategoryMimeRow
{
    IconCategory category;
    std::initializer_list<const char *> types; // "image/" stands for every image type
};

// The rows in order of precedence among equally near types.
const IconCategoryMimeRow kIconCategoryMimeRows[] = {
    {IconCategory::Folder, {"inode/directory"}},
    {IconCategory::Application,
     {"application/x-desktop", "application/x-executable", "application/x-pie-executable",
      "application/x-sharedlib", "application/vnd.appimage"}},
    {IconCategory::Disk,
     {"application/x-cd-image", "application/x-raw-disk-image", "application/x-apple-diskimage",
      "inode/mount-point"}},
    {IconCategory::Link, {"inode/symlink", "application/x-mswinurl"}},
    {IconCategory::Pdf, {"application/pdf"}},
    {IconCategory::Image, {"image/"}},
    {IconCategory::Video, {"video/"}},
    {IconCategory::Audio, {"audio/"}},
    {IconCategory::Archive,
     {"application/zip", "application/gzip", "application/x-bzip", "application/x-bzip2",
      "application/x-tar", "application/x-xz", "application/x-7z-compressed", "application/vnd.rar",
      "application/zstd"}},
    {IconCategory::Spreadsheet,
     {"application/vnd.oasis.opendocument.spreadsheet",
      "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
      "application/vnd.ms-excel", "text/csv", "text/tab-separated-values"}},
    {IconCategory::Presentation,
     {"application/vnd.oasis.opendocument.presentation",
      "application/vnd.openxmlformats-officedocument.presentationml.presentation",
      "application/vnd.ms-powerpoint"}},
    {IconCategory::Code,
     {"text/x-csrc",
      "text/x-chdr",
      "text/x-c++src",
      "text/x-c++hdr",
      "text/x-java",
      "text/x-csharp",
      "text/x-go",
      "text/rust",
      "text/x-python",
      "text/css",
      "text/x-makefile",
      "text/x-cmake",
      "application/x-shellscript",
      "application/javascript",
      "application/x-perl",
      "application/x-ruby",
      "application/x-php",
      "application/sql",
      "text/html",
      "application/json",
      "application/xml",
      "application/x-yaml"}},
    {IconCategory::PlainText, {"text/plain"}},
    {IconCategory::Document,
     {"application/rtf", "application/vnd.oasis.opendocument.text",
      "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
      "application/msword"}},
};

struct IconCategoryMimeTables
{
    QHash<QString, int> rowOfType;       // canonical MIME name → first row listing it
    QList<QPair<QString, int>> prefixes; // media type ("image/") → row
};

const IconCategoryMimeTables &iconCategoryMimeTables()
{
    // Built once: the names are resolved through the database so that aliases ("text/xml",
    // "application/x-bzip2") meet the canonical names the database hands out.
    static const IconCategoryMimeTables tables = [] {
        IconCategoryMimeTables t;
        const QMimeDatabase database;
        for (int row = 0; row < int(std::size(kIconCategoryMimeRows)); ++row) {
            for (const char *name : kIconCategoryMimeRows[row].types) {
                const QString type = QString::fromLatin1(name);
                if (type.endsWith(u'/')) {
                    t.prefixes.append({type, row});
                    continue;
                }
                // A type this system's database does not know cannot be handed to us either.
                if (const QMimeType known = database.mimeTypeForName(type); known.isValid())
                    t.rowOfType.insert(known.name(), row);
            }
        }
        return t;
    }();
    return tables;
}

int iconCategoryRowOf(const IconCategoryMimeTables &tables, const QString &type)
{
    if (const auto it = tables.rowOfType.constFind(type); it != tables.rowOfType.cend())
        return *it;
    for (const auto &[prefix, row] : tables.prefixes) {
        if (type.startsWith(prefix))
            return row;
    }
    return -1;
}

} // namespace

IconCategory classify(const std::optional<QMimeType> &contentType, bool isDirectory,
                      const QString &extension)
{
    if (isDirectory)
        return IconCategory::Folder;
    // Checked before the type: a partial download is often typed as what it will become.
    static const QStringList downloadExtensions{QStringLiteral("download"),
                                                QStringLiteral("crdownload"),
                                                QStringLiteral("part"), QStringLiteral("partial")};
    if (downloadExtensions.contains(extension.toLower()))
        return IconCategory::Download;
    if (!contentType || !contentType->isValid())
        return IconCategory::Generic;

    // The nearest listed ancestor decides, not the first row the type inherits from: the shared
    // MIME tree makes JSON, JavaScript and Python inherit application/x-executable and office
    // files inherit application/zip, so a walk in row order alone would show a JSON file as an
    // application and a workbook as an archive.
    const IconCategoryMimeTables &tables = iconCategoryMimeTables();
    const QMimeDatabase database;
    QStringList level{contentType->name()};
    QSet<QString> seen(level.cbegin(), level.cend());
    while (!level.isEmpty()) {
        int best = -1;
        for (const QString &type : std::as_const(level)) {
            const int row = iconCategoryRowOf(tables, type);
            if (row >= 0 && (best < 0 || row < best))
                best = row;
        }
        if (best >= 0)
            return kIconCategoryMimeRows[best].category;
        QStringList parents;
        for (const QString &type : std::as_const(level)) {
            const QStringList direct = type == contentType->name()
                                           ? contentType->parentMimeTypes()
                                           : database.mimeTypeForName(type).parentMimeTypes();
            for (const QString &parent : direct) {
                if (!seen.contains(parent)) {
                    seen.insert(parent);
                    parents.append(parent);
                }
            }
        }
        level = parents;
    }
    // Text that reaches no listed type, text/plain included, is still a document.
    if (contentType->name().startsWith(u"text/"))
        return IconCategory::Document;
    return IconCategory::Generic;
}

} // namespace brivel
