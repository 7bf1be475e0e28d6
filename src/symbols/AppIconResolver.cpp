// SPDX-License-Identifier: MIT
#include "symbols/AppIconResolver.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace brivel {

namespace {

constexpr int kMinimizedSymbolPixels = 256;

PaintedImage drawMinimizedWindowsSymbol()
{
    QSvgRenderer renderer(QStringLiteral(":/icons/macwindow.on.rectangle.svg"));
    if (!renderer.isValid())
        return {};
    QImage canvas(kMinimizedSymbolPixels, kMinimizedSymbolPixels,
                  QImage::Format_RGBA8888_Premultiplied);
    if (canvas.isNull())
        return {};
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return PaintedImage(canvas);
}

} // namespace

AppIconResolver::AppIconResolver() = default;

AppIconResolver::~AppIconResolver() = default;

const PaintedApp &AppIconResolver::paintedApp(const QString &bundlePath)
{
    auto it = m_apps.find(bundlePath);
    if (it == m_apps.end())
        it = m_apps.insert(bundlePath, PaintedApp::fromBundlePath(bundlePath));
    return it.value();
}

ThemedIcon AppIconResolver::appIcon(const PaintedImage &image, const QString &bundlePath,
                                    const DesktopStyle &)
{
    // Described now so the symbol painter finds every app the Dock has shown, even before it
    // paints anything for them.
    paintedApp(bundlePath);
    return ThemedIcon::plain(image);
}

ThemedIcon AppIconResolver::trashIcon(const PaintedImage &image, const DesktopStyle &, bool)
{
    return ThemedIcon::plain(image);
}

ThemedIcon AppIconResolver::minimizedIcon(const DesktopStyle &)
{
    ThemedIcon icon;
    icon.image = minimizedWindowsSymbol();
    icon.isPainted = true; // the placeholder stands where the world's keeper object would
    return icon;
}

ThemedIcon AppIconResolver::desktopItemIcon(const QString &itemPath, const PaintedImage &image,
                                            const DesktopStyle &style)
{
    // An app on the desktop is its desktop entry.
    if (itemPath.endsWith(QLatin1String(".desktop")))
        return appIcon(image, itemPath, style);
    return ThemedIcon::plain(image);
}

PaintedImage AppIconResolver::minimizedWindowsSymbol()
{
    // Shared by every resolver and icon provider: the picture never changes during a run.
    static const PaintedImage symbol = drawMinimizedWindowsSymbol();
    return symbol;
}

} // namespace brivel
