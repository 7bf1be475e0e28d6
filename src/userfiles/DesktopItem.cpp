// SPDX-License-Identifier: MIT
#include "userfiles/DesktopItem.h"

#include "style/IconCategory.h"
#include "platform/files/LocalPath.h"

namespace brivel {

std::optional<DesktopItem> DesktopItem::fromResourceValues(const QUrl &url,
                                                           const DesktopResourceValues &values)
{
    DesktopItem item;
    // A name that is not UTF-8 shows its other bytes as "%XX", so it stays apart from the name
    // it would decode to; the URL keeps the bytes themselves.
    item.name = LocalPath::fileName(url);
    if (values.isHidden || item.name.startsWith(u'.'))
        return std::nullopt;
    item.url = url;
    item.isPackage = values.isPackage;
    item.displayName = values.localizedName.value_or(item.name);
    item.isDirectory = values.isDirectory && !values.isPackage;
    item.contentModificationDate = values.contentModificationDate;
    item.contentType = values.contentType;
    if (values.fileIdentifier && values.volumeUuid)
        item.identity = FileIdentity{*values.volumeUuid, *values.fileIdentifier};
    return item;
}

QString DesktopItem::stableKey() const
{
    if (identity)
        return identity->volume + u':' + QString::number(identity->file);
    return QStringLiteral("name:") + name;
}

std::optional<DesktopAppearanceKind>
DesktopItem::appearanceKind(bool isDirectory, bool isPackage,
                            const std::optional<QMimeType> &contentType)
{
    if (isDirectory && !isPackage)
        return DesktopAppearanceKind::Folder;
    if (!contentType || !contentType->isValid())
        return DesktopAppearanceKind::Document;
    // The icon classification already knows which type family is nearest; asking the MIME tree
    // directly would call every script an application, as the shared tree derives them from
    // application/x-executable.
    switch (classify(contentType, false, QString())) {
    case IconCategory::Application:
    case IconCategory::Link:
        return std::nullopt;
    case IconCategory::Image:
    case IconCategory::Video:
        return DesktopAppearanceKind::Image;
    default:
        return DesktopAppearanceKind::Document;
    }
}

size_t qHash(const DesktopItem &item, size_t seed)
{
    // An absent value hashes apart from a present default one (an epoch date, a null type).
    seed = qHashMulti(seed, item.url, item.name, item.displayName, item.isDirectory, item.isPackage,
                      item.isCloudPlaceholder);
    seed = qHashMulti(seed, item.contentModificationDate.has_value(),
                      item.contentModificationDate.value_or(QDateTime()));
    seed = qHashMulti(seed, item.contentType.has_value(),
                      item.contentType ? item.contentType->name() : QString());
    return qHashMulti(seed, item.identity.has_value(), item.identity.value_or(FileIdentity()));
}

} // namespace brivel
