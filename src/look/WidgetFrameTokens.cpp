// SPDX-License-Identifier: MIT
#include "look/WidgetFrameTokens.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace brivel {

namespace {

// How deep, in pixels, the border of `image` reaches from each edge: walking in from the edge on
// lines across the middle of each side, the first place where the picture holds the centre's
// colour for a few pixels running. Corners, where ornaments gather, are left out, and so is an
// odd line (an ornament reaching further in at one spot): the depth is what most lines find.
QMarginsF frameBorderDepth(const QImage &image, const ThemeColor &centre)
{
    if (image.isNull())
        return {};
    const QImage pixels = image.convertToFormat(QImage::Format_RGBA8888);
    const int w = pixels.width();
    const int h = pixels.height();
    const int run = std::max(2, std::min(w, h) / 64);
    const auto isCentre = [&](int x, int y) {
        const uchar *p = pixels.constScanLine(y) + 4 * x;
        if (p[3] < 217) // below 0.85 opacity: the wallpaper would show through
            return false;
        const double difference = std::abs(p[0] / 255.0 - centre.red())
                                  + std::abs(p[1] / 255.0 - centre.green())
                                  + std::abs(p[2] / 255.0 - centre.blue());
        return difference / 3 <= 0.15;
    };
    // `at(along, depth)` gives the pixel `depth` in from the edge, `along` the side.
    const auto depthOf = [&](int length, int across, const auto &at) {
        const int limit = int(across * 0.3);
        constexpr int lines = 16;
        std::vector<int> depths;
        for (int i = 0; i < lines; ++i) {
            const int along = int(length * (0.3 + 0.4 * i / (lines - 1)));
            int found = limit;
            int held = 0;
            for (int depth = 0; depth < limit; ++depth) {
                held = at(std::min(along, length - 1), depth) ? held + 1 : 0;
                if (held == run) {
                    found = depth - run + 1;
                    break;
                }
            }
            depths.push_back(found);
        }
        std::sort(depths.begin(), depths.end());
        return double(depths[depths.size() * 4 / 5]);
    };
    return {depthOf(h, w, [&](int y, int d) { return isCentre(d, y); }),
            depthOf(w, h, [&](int x, int d) { return isCentre(x, d); }),
            depthOf(h, w, [&](int y, int d) { return isCentre(w - 1 - d, y); }),
            depthOf(w, h, [&](int x, int d) { return isCentre(x, h - 1 - d); })};
}

} // namespace

WidgetFrameArt::WidgetFrameArt(QString recipeID, QImage image, const ThemeColor &measuredCenter,
                               std::optional<ThemeColor> calmPanel)
    : m_recipeID(std::move(recipeID))
    , m_image(std::move(image))
    , m_centerColor(calmPanel.value_or(measuredCenter))
    , m_calmPanel(calmPanel)
{
    // The frame is shown at a fixed size whatever the painter's pixel size; max(1, …) keeps an
    // empty image from dividing by zero.
    const double shorter = std::max(1, std::min(m_image.width(), m_image.height()));
    const double scale = 160.0 / shorter;
    m_pointSize = QSizeF(m_image.width() * scale, m_image.height() * scale);
    if (!m_calmPanel)
        m_borderDepth = frameBorderDepth(m_image, m_centerColor) * scale;
    if (shorter > heldShorterSide) {
        const double held = heldShorterSide / shorter;
        m_image = m_image.scaled(
            QSize(qRound(m_image.width() * held), qRound(m_image.height() * held)),
            Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
}

DockShelf shelfForFrameMaterial(WidgetFrameMaterial material)
{
    switch (material) {
    case WidgetFrameMaterial::Glass:
        return DockShelf::Glass;
    case WidgetFrameMaterial::Wood:
        return DockShelf::Wood;
    case WidgetFrameMaterial::Stone:
        return DockShelf::Stone;
    case WidgetFrameMaterial::Parchment:
        return DockShelf::Parchment;
    case WidgetFrameMaterial::Carpet:
        return DockShelf::Paper;
    case WidgetFrameMaterial::Neon:
        return DockShelf::Neon;
    case WidgetFrameMaterial::Pixel:
        return DockShelf::Pixel;
    case WidgetFrameMaterial::Bevel:
        return DockShelf::Bevel;
    case WidgetFrameMaterial::Paper:
        return DockShelf::Paper;
    case WidgetFrameMaterial::Metal:
        return DockShelf::Metal;
    }
    return DockShelf::Glass;
}

WidgetFrameTokens WidgetFrameTokens::make(WidgetFrameMaterial material, const DockStyle &dock,
                                          const ThemeColor &textPrimary,
                                          const ThemeColor &textSecondary)
{
    WidgetFrameTokens tokens;
    tokens.material = material;
    tokens.shelfStyle = dock;
    tokens.shelfStyle.shelf = shelfForFrameMaterial(material);
    tokens.textPrimary = textPrimary;
    tokens.textSecondary = textSecondary;
    tokens.updateTextColors();
    return tokens;
}

WidgetFrameTokens WidgetFrameTokens::withArt(std::shared_ptr<const WidgetFrameArt> newArt) const
{
    WidgetFrameTokens tokens = *this;
    tokens.art = std::move(newArt);
    tokens.updateTextColors();
    return tokens;
}

void WidgetFrameTokens::updateTextColors()
{
    // Text sits on the painted centre once there is a painting; until then the unpainted frame
    // is drawn like the shelf, so the shelf colour is what it must read on.
    const ThemeColor background = art ? art->centerColor() : shelfStyle.shelfColor;
    textColor = textPrimary.withContrast(background);
    secondaryTextColor = textSecondary.withContrast(background);
}

} // namespace brivel
