// SPDX-License-Identifier: MIT
#include "style/IconCategory.h"

#include <QMimeDatabase>

#include <gtest/gtest.h>

namespace brivel {
namespace {

std::optional<QMimeType> mimeNamed(const char *name)
{
    if (!name)
        return std::nullopt;
    const QMimeType type = QMimeDatabase().mimeTypeForName(QString::fromLatin1(name));
    EXPECT_TRUE(type.isValid()) << name; // the case would test nothing
    return type;
}

TEST(IconCategoryClassify, PicksTheCategoryOfTheNearestListedType)
{
    const struct
    {
        const char *type; // null: no content type
        bool isDirectory;
        const char *extension;
        IconCategory want;
    } cases[] = {
        {"application/pdf", true, "pdf", IconCategory::Folder},
        {nullptr, true, "", IconCategory::Folder},
        {nullptr, false, "PART", IconCategory::Download},
        {"application/pdf", false, "crdownload", IconCategory::Download},
        {nullptr, false, "pdf", IconCategory::Generic},
        {"application/octet-stream", false, "", IconCategory::Generic},
        // position-independent programs are typed as shared libraries here
        {"application/x-sharedlib", false, "", IconCategory::Application},
        {"application/json", false, "json", IconCategory::Code},
        {"text/csv", false, "csv", IconCategory::Spreadsheet},
        {"text/tab-separated-values", false, "tsv", IconCategory::Spreadsheet},
        {"application/pdf", false, "pdf", IconCategory::Pdf},
        {"image/png", false, "png", IconCategory::Image},
        // inherits application/xml: the image row still comes first among its own names
        {"image/svg+xml", false, "svg", IconCategory::Image},
        {"video/mp4", false, "mp4", IconCategory::Video},
        {"audio/mpeg", false, "mp3", IconCategory::Audio},
        {"application/zip", false, "zip", IconCategory::Archive},
        {"application/x-bzip2", false, "bz2", IconCategory::Archive},
        {"application/x-bzip", false, "bz", IconCategory::Archive},
        {"application/epub+zip", false, "epub", IconCategory::Archive},
        // office files inherit application/zip
        {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", false, "xlsx",
         IconCategory::Spreadsheet},
        {"application/vnd.oasis.opendocument.presentation", false, "odp",
         IconCategory::Presentation},
        {"application/vnd.oasis.opendocument.text", false, "odt", IconCategory::Document},
        {"application/msword", false, "doc", IconCategory::Document},
        {"application/rtf", false, "rtf", IconCategory::Document},
        // scripts inherit application/x-executable
        {"application/x-shellscript", false, "sh", IconCategory::Code},
        {"text/x-python3", false, "py", IconCategory::Code},
        {"text/x-python", false, "py", IconCategory::Code},
        {"application/javascript", false, "js", IconCategory::Code},
        {"text/html", false, "html", IconCategory::Code},
        {"text/xml", false, "xml", IconCategory::Code},
        {"application/x-executable", false, "", IconCategory::Application},
        {"application/x-desktop", false, "desktop", IconCategory::Application},
        {"application/vnd.appimage", false, "AppImage", IconCategory::Application},
        {"application/x-cd-image", false, "iso", IconCategory::Disk},
        {"inode/mount-point", false, "", IconCategory::Disk},
        {"inode/symlink", false, "", IconCategory::Link},
        {"application/x-mswinurl", false, "url", IconCategory::Link},
        {"text/plain", false, "txt", IconCategory::PlainText},
        {"text/markdown", false, "md", IconCategory::PlainText},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.type ? c.type : "(none)") + " ." + c.extension);
        EXPECT_EQ(classify(mimeNamed(c.type), c.isDirectory, QString::fromLatin1(c.extension)),
                  c.want);
    }
}

} // namespace
} // namespace brivel
