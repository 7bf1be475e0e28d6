// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopIconArtwork.h"

#include "style/IconCategory.h"
#include "folders/FolderWash.h"
#include "folders/SceneFolderIcon.h"
#include "recipe/ThemeArtwork.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace brivel {

namespace {

/// `imageSize` scaled to fit in `rect`, centred.
QRectF artworkFitRect(const QSizeF &imageSize, const QRectF &rect)
{
    if (imageSize.isEmpty())
        return rect;
    const QSizeF fitted = imageSize.scaled(rect.size(), Qt::KeepAspectRatio);
    QRectF fit(QPointF(), fitted);
    fit.moveCenter(rect.center());
    return fit;
}

void drawArtworkFitted(QPainter &painter, const PaintedImage &image, const QRectF &rect)
{
    if (image.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(artworkFitRect(image.size(), rect), image.image());
    painter.restore();
}

int grayOf(QRgb pixel)
{
    return qGray(pixel);
}

/// `image` turned grey and multiplied by `color`, keeping its alpha.
QImage monochromeOf(const QImage &image, const QColor &color)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int gray = grayOf(line[x]);
            line[x] = qRgba(gray * color.red() / 255, gray * color.green() / 255,
                            gray * color.blue() / 255, qAlpha(line[x]) * color.alpha() / 255);
        }
    }
    return out;
}

/// Dark parts in `dark`, light parts in `light`: the light colour over the dark one, masked by
/// the grey image's luminance.
QImage duotoneOf(const QImage &image, const QColor &dark, const QColor &light)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const double t = grayOf(line[x]) / 255.0 * light.alphaF();
            const auto mix = [t](int a, int b) { return int(a * (1 - t) + b * t + 0.5); };
            line[x] = qRgba(mix(dark.red(), light.red()), mix(dark.green(), light.green()),
                            mix(dark.blue(), light.blue()),
                            int(qAlpha(line[x]) * std::max(double(dark.alphaF()), t) + 0.5));
        }
    }
    return out;
}

} // namespace

bool DesktopIconArtwork::isApplication(const DesktopItem &item)
{
    if (!item.contentType)
        return false;
    for (const char *name : {"application/x-desktop", "application/x-executable",
                             "application/vnd.appimage", "application/x-iso9660-appimage"}) {
        if (item.contentType->inherits(QString::fromLatin1(name)))
            return true;
    }
    return false;
}

std::optional<PaintedImage> DesktopIconArtwork::worldPicture(const DesktopItem &item,
                                                             const ThemedIcon &icon,
                                                             const DesktopStyle &style)
{
    if (icon.isPainted)
        return icon.image.isNull() ? std::nullopt : std::optional(icon.image);
    // A plain folder and an application keep their own icons: category art would hide what
    // they are.
    if ((item.isDirectory && !item.isPackage) || isApplication(item) || !style.artwork)
        return std::nullopt;
    const IconCategory category = classify(item.contentType, item.isDirectory || item.isPackage,
                                           QFileInfo(item.name).suffix());
    const auto found = style.artwork->iconImages().constFind(category);
    if (found == style.artwork->iconImages().constEnd() || found->isNull())
        return std::nullopt;
    return *found;
}

std::optional<DesktopIconPlate> DesktopIconArtwork::plate(const DesktopItem &item,
                                                          const DesktopStyle &style)
{
    switch (style.iconBackplate) {
    case IconBackplate::Circle:
        return DesktopIconPlate{true, 0, false};
    case IconBackplate::RoundedSquare:
        return DesktopIconPlate{false, 0.22 * style.iconSize, false};
    case IconBackplate::Squircle:
        return DesktopIconPlate{false, 0.3 * style.iconSize, false};
    case IconBackplate::Glass:
        return DesktopIconPlate{false, 0.3 * style.iconSize, true};
    case IconBackplate::None:
        break;
    }
    // An application's own icon would float oddly among a painted world's pictures.
    if (style.artwork && isApplication(item))
        return DesktopIconPlate{false, 0.3 * style.iconSize, false};
    return std::nullopt;
}

std::optional<FolderLook> DesktopIconArtwork::folderLook(const ThemedIcon &icon,
                                                         const DesktopStyle &style)
{
    if (!icon.sceneFrame)
        return std::nullopt;
    FolderLook look;
    if (icon.sceneVignette && !icon.sceneVignette->isNull())
        look.vignette = icon.sceneVignette->image();
    if (icon.sceneStandIn && !icon.sceneStandIn->isNull())
        look.standIn = icon.sceneStandIn->image();
    look.tokens = icon.frameTokens.value_or(style.sceneFolderTokens);
    if (style.sceneFolders && !style.sceneFolders->swatch.isNull())
        look.swatch = style.sceneFolders->swatch;
    look.wash = FolderWash::colors(style.palette);
    return look;
}

bool DesktopIconArtwork::isTinted(const DesktopItem &item, const DesktopStyle &style)
{
    return !style.artwork && !isApplication(item) && style.iconTintMode != IconTintMode::Original;
}

QString DesktopIconArtwork::itemKey(const DesktopItem &item)
{
    // The kind (folder, package, application) and the category come of these alone.
    return QString::number(int(item.isDirectory) | int(item.isPackage) << 1) + u'|'
           + (item.contentType ? item.contentType->name() : QString()) + u'|'
           + QFileInfo(item.name).suffix();
}

void DesktopIconArtwork::paint(QPainter &painter, const QRectF &rect) const
{
    if (!style)
        return;
    if (const std::optional<FolderLook> look = folderLook(icon, *style)) {
        paintSceneFolderIcon(painter, rect, *look, item.isDirectory);
        return;
    }
    if (const std::optional<PaintedImage> picture = worldPicture(item, icon, *style)) {
        drawArtworkFitted(painter, *picture, rect);
        return;
    }
    QRectF imageRect = rect;
    if (const std::optional<DesktopIconPlate> shape = plate(item, *style)) {
        QPainterPath path;
        if (shape->isCircle)
            path.addEllipse(rect);
        else
            path.addRoundedRect(rect, shape->cornerRadius, shape->cornerRadius);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, style->iconPlateColor.toQColor());
        if (shape->isGlass) {
            painter.setPen(QPen(style->selectionStroke.toQColor(), 1));
            painter.drawPath(path);
        }
        painter.restore();
        const double inset = style->iconPlateInset;
        imageRect = rect.adjusted(inset, inset, -inset, -inset);
    }
    if (icon.image.isNull())
        return;
    if (!isTinted(item, *style)) {
        drawArtworkFitted(painter, icon.image, imageRect);
        return;
    }
    const QList<ThemeColor> &tints = style->iconTintColors;
    const QColor first = (tints.isEmpty() ? style->labelColor : tints.first()).toQColor();
    const QColor second = (tints.size() >= 2 ? tints.at(1) : style->labelColor).toQColor();
    const bool mono = style->iconTintMode == IconTintMode::Monochrome;
    const qint64 key = (qint64(mono ? 1 : 2) << 56) ^ qint64(first.rgba())
                       ^ (qint64(second.rgba()) << 24);
    const QImage tinted = icon.image.cachedCopy(key, [&] {
        return mono ? monochromeOf(icon.image.image(), first)
                    : duotoneOf(icon.image.image(), first, second);
    });
    drawArtworkFitted(painter, PaintedImage(tinted, icon.image.devicePixelRatio()), imageRect);
}

} // namespace brivel
