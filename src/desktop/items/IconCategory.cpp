// SPDX-License-Identifier: MIT
#include "desktop/items/IconCategory.h"

namespace brivel {

QString sheetSubject(IconCategory category)
{
    // These phrases go into the image model's prompt word for word.
    switch (category) {
    case IconCategory::Folder: return QStringLiteral("a folder");
    case IconCategory::Document: return QStringLiteral("a document page with lines of writing");
    case IconCategory::Pdf:
        return QStringLiteral("a document page with a bold red band across its lower half");
    case IconCategory::Image: return QStringLiteral("a framed picture of a landscape");
    case IconCategory::Video: return QStringLiteral("a film strip or video clip");
    case IconCategory::Audio: return QStringLiteral("a music note");
    case IconCategory::Archive: return QStringLiteral("a box or bundle tied with a strap");
    case IconCategory::Code: return QStringLiteral("a page with angle brackets");
    case IconCategory::Spreadsheet: return QStringLiteral("a page with a table grid");
    case IconCategory::Presentation: return QStringLiteral("a slide on an easel");
    case IconCategory::PlainText: return QStringLiteral("a simple note card");
    case IconCategory::Link: return QStringLiteral("a chain link");
    case IconCategory::Disk: return QStringLiteral("a hard disk drive");
    case IconCategory::Download: return QStringLiteral("a downward arrow into a tray");
    case IconCategory::Application: return QStringLiteral("a small app window");
    case IconCategory::Generic: return QStringLiteral("a plain blank page");
    case IconCategory::TrashEmpty: return QStringLiteral("an empty wastebasket");
    case IconCategory::TrashFull:
        return QStringLiteral("the same wastebasket filled with crumpled paper");
    case IconCategory::DownloadsFolder: return QStringLiteral("a folder with a downward arrow on it");
    case IconCategory::ApplicationsFolder:
        return QStringLiteral("a folder with a small app window on it");
    }
    return {};
}

} // namespace brivel
