// SPDX-License-Identifier: MIT
#include "desktop/widgets/ThemedWidgetSurface.h"

#include "art/pixels/GaussianBlur.h"
#include "dock/shelf/DockShelfView.h"
#include "foundation/Luminance.h"
#include "foundation/ReadableText.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace brivel {

namespace {

// The painted frame's caps, in points of the art's point size (a fifth of its 160-point side).
constexpr double kFrameCap = 32;

QPainterPath roundedSurfaceShape(const QRectF &rect, double radius)
{
    QPainterPath path;
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, r, r);
    return path;
}

// Nine-patch: corners at their painted size, edges and middle stretched (never tiled).
void paintNinePatch(QPainter &painter, const QImage &image, QSizeF pointSize, const QRectF &target)
{
    if (image.isNull() || pointSize.isEmpty())
        return;
    const double sx = image.width() / pointSize.width();
    const double sy = image.height() / pointSize.height();
    const double capX = std::min(kFrameCap, target.width() / 2);
    const double capY = std::min(kFrameCap, target.height() / 2);
    const double srcCapX = std::min(kFrameCap * sx, image.width() / 2.0);
    const double srcCapY = std::min(kFrameCap * sy, image.height() / 2.0);
    const double srcX[] = {0, srcCapX, image.width() - srcCapX, double(image.width())};
    const double srcY[] = {0, srcCapY, image.height() - srcCapY, double(image.height())};
    const double dstX[] = {target.left(), target.left() + capX, target.right() - capX,
                           target.right()};
    const double dstY[] = {target.top(), target.top() + capY, target.bottom() - capY,
                           target.bottom()};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const QRectF source(QPointF(srcX[column], srcY[row]),
                                QPointF(srcX[column + 1], srcY[row + 1]));
            const QRectF destination(QPointF(dstX[column], dstY[row]),
                                     QPointF(dstX[column + 1], dstY[row + 1]));
            if (source.isEmpty() || destination.isEmpty())
                continue;
            painter.drawImage(destination, image, source);
        }
}

// Where a depth of `depth` points into a painted frame `source` points long lands once the
// nine-patch stretches it to `target`: within the caps at their drawn size, beyond them in the
// stretched middle.
double drawnDepth(double depth, double source, double target)
{
    if (depth <= 0 || source <= 0)
        return 0;
    const double cap = std::min(kFrameCap, target / 2);
    const double sourceCap = std::min(kFrameCap, source / 2);
    if (depth <= sourceCap)
        return depth * cap / sourceCap;
    const double middle = source - 2 * sourceCap;
    return middle > 0 ? cap + (depth - sourceCap) * (target - 2 * cap) / middle : cap;
}

void paintPlainSurface(QPainter &painter, const DesktopStyle &style, const QRectF &rect,
                       const QImage &backdrop)
{
    const QPainterPath shape = roundedSurfaceShape(rect, style.widgetCornerRadius);
    if (style.widgetMaterial == WidgetMaterial::Glass) {
        painter.save();
        painter.setClipPath(shape, Qt::IntersectClip);
        if (!backdrop.isNull()) {
            const double ratio = backdrop.width() / std::max(1.0, rect.width());
            painter.drawImage(rect, GaussianBlur::blurred(backdrop, 10 * ratio));
        }
        // The frost that lifts the blurred desktop, also the whole glass without a backdrop.
        painter.fillPath(shape, QColor::fromRgbF(1, 1, 1, 0.12f));
        painter.restore();
    }
    painter.fillPath(shape, style.widgetFill.toQColor());
    if (style.widgetBorderWidth > 0) {
        const double w = style.widgetBorderWidth;
        const QRectF inner = rect.adjusted(w / 2, w / 2, -w / 2, -w / 2);
        QPen pen(style.widgetBorderColor.toQColor(), w);
        painter.strokePath(roundedSurfaceShape(inner, style.widgetCornerRadius - w / 2), pen);
    }
}

void paintCarpetSeam(QPainter &painter, const WidgetFrameTokens &tokens, const QRectF &rect)
{
    const double m = ThemedWidgetSurface::seamInset(rect.size());
    // The seam's outer edge is the rounded rectangle inset by m; the line lies inside it.
    const QRectF seam = rect.adjusted(m + 1, m + 1, -m - 1, -m - 1);
    // ThemeColor keeps its components within 0…1 already.
    QPen pen(tokens.shelfStyle.trimColor.withAlpha(0.7).toQColor(), 2, Qt::CustomDashLine,
             Qt::FlatCap, Qt::MiterJoin);
    pen.setDashPattern({3, 2}); // 6 on, 4 off in units of the 2-point line
    pen.setDashOffset(0);
    pen.setMiterLimit(10);
    painter.strokePath(roundedSurfaceShape(seam, m - 1), pen);
}

QImage shadowOf(const QImage &body, const ThemeColor &color, double sigma)
{
    QImage mask(body.size(), QImage::Format_RGBA8888_Premultiplied);
    mask.setDevicePixelRatio(1);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    QImage plain = body;
    plain.setDevicePixelRatio(1);
    painter.drawImage(0, 0, plain);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(mask.rect(), color.toQColor());
    painter.end();
    return sigma > 0 ? GaussianBlur::blurred(mask, sigma) : mask;
}

// Rendered pixels are rounded and glyph edges smoothed: aim a little above the ratio itself.
constexpr double kAimedContrast = ReadableText::minimumContrast + 0.25;

double surfaceLuminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return relativeLuminance(rgb.redF(), rgb.greenF(), rgb.blueF());
}

// The darkest and lightest ground a face's text may lie on.
struct GroundRange
{
    double darkest = 1;
    double lightest = 0;

    void take(double luminance)
    {
        darkest = std::min(darkest, luminance);
        lightest = std::max(lightest, luminance);
    }
    // The least contrast `text` has with any ground in the range: 1 when the text's own
    // luminance lies within it. A translucent text is taken as mixed with the ground under it.
    double worstContrast(const QColor &text) const
    {
        const double l = surfaceLuminance(text);
        if (l >= darkest && l <= lightest)
            return 1;
        const double a = text.alphaF();
        const auto over = [&](double ground) {
            return contrastRatio(a * l + (1 - a) * ground, ground);
        };
        return std::min(over(darkest), over(lightest));
    }
};

ThemeColor themeColorOf(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return ThemeColor(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
}

// `preferred` when it reads over the whole range, else white or near-black, whichever reads
// better there.
ThemeColor readableOver(const GroundRange &ground, const ThemeColor &preferred)
{
    if (ground.worstContrast(preferred.toQColor()) >= kAimedContrast)
        return preferred;
    const QColor white(Qt::white);
    const QColor nearBlack = ReadableText::textColourOn(white, white);
    return themeColorOf(ground.worstContrast(white) >= ground.worstContrast(nearBlack) ? white
                                                                                       : nearBlack);
}

// What a plain surface shows over an opaque `under`: the glass's frost, then the fill.
QColor plainGroundOver(const DesktopStyle &style, const QColor &under)
{
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(under);
    QPainter painter(&pixel);
    if (style.widgetMaterial == WidgetMaterial::Glass)
        painter.fillRect(QRect(0, 0, 1, 1), QColor::fromRgbF(1, 1, 1, 0.12f));
    painter.fillRect(QRect(0, 0, 1, 1), style.widgetFill.toQColor());
    painter.end();
    return pixel.pixelColor(0, 0);
}

// A plain surface's ground over any wallpaper lies between its look over black and over white.
GroundRange plainGround(const DesktopStyle &style)
{
    GroundRange range;
    range.take(surfaceLuminance(plainGroundOver(style, Qt::black)));
    range.take(surfaceLuminance(plainGroundOver(style, Qt::white)));
    return range;
}

// Whether `a` and `b` frame a widget alike: neither framed, or both in the same material, shelf
// and art (the same art is the same object).
// The frame's material and shelf, its picture aside.
bool sameFrameMaterial(const DesktopStyle &a, const DesktopStyle &b)
{
    if (!a.widgetFrame || !b.widgetFrame)
        return a.widgetFrame.has_value() == b.widgetFrame.has_value();
    const WidgetFrameTokens &x = *a.widgetFrame;
    const WidgetFrameTokens &y = *b.widgetFrame;
    return x.material == y.material && x.shelfStyle == y.shelfStyle;
}

bool sameFrame(const DesktopStyle &a, const DesktopStyle &b)
{
    return sameFrameMaterial(a, b) && (!a.widgetFrame || a.widgetFrame->art == b.widgetFrame->art);
}

// Whether readableStyle reads the same ground and the same colours in `a` and `b`, the frame's
// picture aside: every other field it or the body it paints reads.
bool sameReadingGround(const DesktopStyle &a, const DesktopStyle &b)
{
    if (!sameFrameMaterial(a, b))
        return false;
    if (a.widgetFrame) {
        return a.widgetFrame->textColor == b.widgetFrame->textColor
               && a.widgetFrame->secondaryTextColor == b.widgetFrame->secondaryTextColor
               && a.widgetPadding == b.widgetPadding;
    }
    return a.widgetMaterial == b.widgetMaterial && a.widgetFill == b.widgetFill
           && a.widgetTextColor == b.widgetTextColor
           && a.widgetSecondaryTextColor == b.widgetSecondaryTextColor;
}

// Whether the body and shadow `raster` draws for `a` are those it draws for `b`: every field
// paintBody and the shadow read.
bool sameBody(const DesktopStyle &a, const DesktopStyle &b)
{
    return sameFrame(a, b) && a.widgetMaterial == b.widgetMaterial && a.widgetFill == b.widgetFill
           && a.widgetCornerRadius == b.widgetCornerRadius
           && a.widgetBorderWidth == b.widgetBorderWidth
           && a.widgetBorderColor == b.widgetBorderColor
           && a.widgetShadowColor == b.widgetShadowColor
           && a.widgetShadowRadius == b.widgetShadowRadius;
}

// Whether paintBody draws the wallpaper behind: plain glass does, frames and fills do not.
bool showsBackdrop(const DesktopStyle &style)
{
    return !style.widgetFrame && style.widgetMaterial == WidgetMaterial::Glass;
}

// The colours readableStyle chose for one style and size. The style is kept without its
// pictures: a choice outlives the world it was made for, and must not keep that world's painting,
// app symbols, vignettes or frame in memory. The frame's picture, which the choice depends on, is
// known by identity alone.
struct ReadableChoice
{
    DesktopStyle given; // without pictures
    std::weak_ptr<const WidgetFrameArt> frameArt;
    QSizeF size;
    ThemeColor fill;
    ThemeColor text;
    ThemeColor secondaryText;
    ThemeColor frameText;
    ThemeColor frameSecondaryText;
};

// The last few choices: a framed style is judged by painting its body twice, shadows and all,
// and every widget of a world asks again for each style the desktop passes through as it starts.
// Main thread, as the surfaces.
std::vector<ReadableChoice> &readableChoices()
{
    static std::vector<ReadableChoice> choices;
    return choices;
}

constexpr std::size_t kReadableChoicesKept = 8;

DesktopStyle withoutPictures(DesktopStyle style)
{
    style.artwork.reset();
    style.appSymbols.reset();
    style.sceneFolders.reset();
    if (style.widgetFrame)
        style.widgetFrame->art.reset();
    return style;
}

std::shared_ptr<const WidgetFrameArt> frameArtOf(const DesktopStyle &style)
{
    return style.widgetFrame ? style.widgetFrame->art : nullptr;
}

bool isChoiceFor(const ReadableChoice &choice, const DesktopStyle &style, QSizeF size)
{
    // Compared by owner: the weak pointer keeps the picture's control block, so a picture made
    // later at the same address is still told apart.
    const std::shared_ptr<const WidgetFrameArt> art = frameArtOf(style);
    return choice.size == size && !choice.frameArt.owner_before(art)
           && !art.owner_before(choice.frameArt) && sameReadingGround(choice.given, style);
}

} // namespace

DesktopStyle ThemedWidgetSurface::readableStyle(const DesktopStyle &style, QSizeF size)
{
    std::vector<ReadableChoice> &choices = readableChoices();
    for (const ReadableChoice &choice : choices) {
        if (!isChoiceFor(choice, style, size))
            continue;
        DesktopStyle readable = style;
        readable.widgetFill = choice.fill;
        readable.widgetTextColor = choice.text;
        readable.widgetSecondaryTextColor = choice.secondaryText;
        if (readable.widgetFrame) {
            readable.widgetFrame->textColor = choice.frameText;
            readable.widgetFrame->secondaryTextColor = choice.frameSecondaryText;
        }
        return readable;
    }
    const DesktopStyle readable = judgedReadableStyle(style, size);
    if (choices.size() >= kReadableChoicesKept)
        choices.erase(choices.begin());
    ReadableChoice &choice = choices.emplace_back();
    choice.given = withoutPictures(style);
    choice.frameArt = frameArtOf(style);
    choice.size = size;
    choice.fill = readable.widgetFill;
    choice.text = readable.widgetTextColor;
    choice.secondaryText = readable.widgetSecondaryTextColor;
    if (readable.widgetFrame) {
        choice.frameText = readable.widgetFrame->textColor;
        choice.frameSecondaryText = readable.widgetFrame->secondaryTextColor;
    }
    return readable;
}

DesktopStyle ThemedWidgetSurface::judgedReadableStyle(const DesktopStyle &style, QSizeF size)
{
    DesktopStyle readable = style;
    if (readable.widgetFrame) {
        // The frame's painting or shelf lies under the face: its own pixels decide, sampled
        // over a black and a white wallpaper for any part of it that lets the wallpaper through.
        const QSize side(std::max(1, int(std::ceil(size.width()))),
                         std::max(1, int(std::ceil(size.height()))));
        const QRect face =
            contentRect(style, size).toAlignedRect().intersected(QRect(QPoint(), side));
        GroundRange ground;
        for (const QColor under : {QColor(Qt::black), QColor(Qt::white)}) {
            QImage body(side, QImage::Format_ARGB32_Premultiplied);
            body.fill(under);
            QPainter painter(&body);
            paintBody(painter, style, size, {});
            painter.end();
            for (int y = face.top(); y <= face.bottom(); ++y)
                for (int x = face.left(); x <= face.right(); ++x)
                    ground.take(surfaceLuminance(body.pixelColor(x, y)));
        }
        WidgetFrameTokens &tokens = *readable.widgetFrame;
        tokens.textColor = readableOver(ground, tokens.textColor);
        tokens.secondaryTextColor = readableOver(ground, tokens.secondaryTextColor);
        return readable;
    }
    // A translucent surface lets the wallpaper through, and that may be any colour: where the
    // face's colours would not read, the fill is made just opaque enough that they do.
    const QColor opaqueFill = readable.widgetFill.withAlpha(1).toQColor();
    const auto readsOnFill = [&](ThemeColor &text) {
        if (ReadableText::contrast(text.toQColor(), opaqueFill) < kAimedContrast)
            text = themeColorOf(ReadableText::textColourOn(opaqueFill, text.toQColor()));
    };
    const auto reads = [&](const DesktopStyle &candidate) {
        const GroundRange ground = plainGround(candidate);
        return ground.worstContrast(candidate.widgetTextColor.toQColor()) >= kAimedContrast
               && ground.worstContrast(candidate.widgetSecondaryTextColor.toQColor())
                      >= kAimedContrast;
    };
    if (reads(readable))
        return readable;
    readsOnFill(readable.widgetTextColor);
    readsOnFill(readable.widgetSecondaryTextColor);
    double low = readable.widgetFill.alpha();
    double high = 1;
    DesktopStyle candidate = readable;
    for (int step = 0; step < 16; ++step) {
        const double middle = (low + high) / 2;
        candidate.widgetFill = readable.widgetFill.withAlpha(middle);
        (reads(candidate) ? high : low) = middle;
    }
    readable.widgetFill = readable.widgetFill.withAlpha(high);
    return readable;
}

ThemedWidgetSurface::ThemedWidgetSurface(QSizeF size, QWidget *content, StyleSink handDown,
                                         QWidget *parent)
    : QWidget(parent)
    , m_size(size)
    , m_content(content)
    , m_handDown(std::move(handDown))
    , m_style(DesktopStyle::standard())
{
    setAttribute(Qt::WA_TranslucentBackground);
    if (m_content)
        m_content->setParent(this);
    setStyle(m_style);
}

ThemedWidgetSurface::~ThemedWidgetSurface() = default;

void ThemedWidgetSurface::setSurfaceSize(QSizeF size)
{
    if (size == m_size)
        return;
    m_size = size;
    m_raster = {};
    if (m_style.widgetFrame)
        handDownReadable(); // the frame's ground under the face changes with its size
    placeBody(QRectF(pos() + QPointF(outset().left(), outset().top()), m_size));
}

void ThemedWidgetSurface::setStyle(const DesktopStyle &style)
{
    const DesktopStyle drawnBefore = m_drawn;
    const DesktopStyle before = std::exchange(m_style, style);
    handDownReadable();
    // A desktop passes every widget each of its styles as it starts, most of them drawing the
    // same body: the shadow and the shelf's are blurs, so an unchanged body keeps its picture.
    if (!sameBody(before, m_style) || !sameBody(drawnBefore, m_drawn))
        m_raster = {};
    layoutContent();
    update();
}

void ThemedWidgetSurface::handDownReadable()
{
    m_drawn = readableStyle(m_style, m_size);
    if (m_handDown)
        m_handDown(handedDownStyle(m_drawn));
}

void ThemedWidgetSurface::setBackdrop(const QImage &backdrop)
{
    const bool same = backdrop == m_backdrop;
    m_backdrop = backdrop;
    if (same || !showsBackdrop(m_drawn))
        return;
    m_raster = {};
    update();
}

QMargins ThemedWidgetSurface::outset() const
{
    const int room = int(std::ceil(std::max(0.0, m_style.widgetShadowRadius) * 1.5));
    return {room, room, room, room};
}

void ThemedWidgetSurface::placeBody(const QRectF &body)
{
    const QMargins room = outset();
    const QPoint origin(int(std::lround(body.left())) - room.left(),
                        int(std::lround(body.top())) - room.top());
    setGeometry(QRect(origin, QSize(int(std::ceil(m_size.width())) + room.left() + room.right(),
                                    int(std::ceil(m_size.height())) + room.top() + room.bottom())));
    layoutContent();
}

double ThemedWidgetSurface::frameUnit(double height)
{
    return 0.16 * std::min(height, 160.0);
}

double ThemedWidgetSurface::seamInset(QSizeF size)
{
    return 0.09 * std::min(size.width(), size.height());
}

QRectF ThemedWidgetSurface::panelRect(QSizeF size)
{
    const double inset = 0.7 * frameUnit(size.height());
    return QRectF(QPointF(), size).adjusted(inset, inset, -inset, -inset);
}

QRectF ThemedWidgetSurface::contentRect(const DesktopStyle &style, QSizeF size)
{
    const QRectF body(QPointF(), size);
    if (style.widgetFrame && style.widgetFrame->art) {
        const double k = frameUnit(size.height());
        const QRectF content = body.adjusted(k, k, -k, -k);
        // The border's caps keep their painted size, so a border painted deeper than the frame
        // unit would lie under the face's outer lines: the face keeps clear of it, with a gap.
        const WidgetFrameArt &art = *style.widgetFrame->art;
        const QMarginsF depth = art.borderDepth();
        const QSizeF source = art.pointSize();
        const double gap = 0.25 * k;
        const double left = drawnDepth(depth.left(), source.width(), size.width());
        const double top = drawnDepth(depth.top(), source.height(), size.height());
        const double right = drawnDepth(depth.right(), source.width(), size.width());
        const double bottom = drawnDepth(depth.bottom(), source.height(), size.height());
        if (left + top + right + bottom <= 0)
            return content;
        return content.intersected(
            body.adjusted(left + gap, top + gap, -right - gap, -bottom - gap));
    }
    const EdgeInsets &p = style.widgetPadding;
    QRectF content = body.adjusted(p.leading, p.top, -p.trailing, -p.bottom);
    if (!style.widgetFrame)
        return content;
    // A bare material whose border is drawn inside the body (a carpet's seam, a neon tube) keeps
    // the face clear of it: the lines shrink to fit rather than run over the border.
    switch (style.widgetFrame->material) {
    case WidgetFrameMaterial::Carpet: {
        const double clear = seamInset(size) + 5; // the seam's inset, its 2-point line, a gap
        return content.intersected(body.adjusted(clear, clear, -clear, -clear));
    }
    case WidgetFrameMaterial::Neon: {
        // The inner line is a capsule 7 points in: at the face's top and bottom rows its round
        // ends come in further.
        const double tube = 8;
        content = content.intersected(body.adjusted(tube, tube, -tube, -tube));
        const double radius = size.height() / 2 - tube;
        const double half = std::min(radius, content.height() / 2);
        const double curve = radius - std::sqrt(std::max(0.0, radius * radius - half * half));
        return content.intersected(body.adjusted(tube + curve, 0, -tube - curve, 0));
    }
    default:
        return content;
    }
}

DesktopStyle ThemedWidgetSurface::handedDownStyle(const DesktopStyle &style)
{
    DesktopStyle inner = style;
    if (style.widgetFrame) {
        inner.widgetTextColor = style.widgetFrame->textColor;
        inner.widgetSecondaryTextColor = style.widgetFrame->secondaryTextColor;
    }
    return inner;
}

void ThemedWidgetSurface::paintBody(QPainter &painter, const DesktopStyle &style, QSizeF size,
                                    const QImage &backdrop)
{
    const QRectF rect(QPointF(), size);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!style.widgetFrame) {
        paintPlainSurface(painter, style, rect, backdrop);
        return;
    }
    const WidgetFrameTokens &tokens = *style.widgetFrame;
    if (tokens.art) {
        paintNinePatch(painter, tokens.art->image(), tokens.art->pointSize(), rect);
        if (const std::optional<ThemeColor> &panel = tokens.art->calmPanel()) {
            const QRectF panelArea = panelRect(size);
            const double radius = 0.7 * frameUnit(size.height()) / 3;
            painter.fillPath(roundedSurfaceShape(panelArea, radius), panel->toQColor());
        }
        return;
    }
    DockShelfView{tokens.shelfStyle, false, false, false}.paint(painter, rect);
    if (tokens.material == WidgetFrameMaterial::Carpet)
        paintCarpetSeam(painter, tokens, rect);
}

const QImage &ThemedWidgetSurface::raster(double ratio)
{
    if (!m_raster.isNull() && m_rasterRatio == ratio)
        return m_raster;
    const QMargins room = outset();
    const QSize full(int(std::ceil((m_size.width() + room.left() + room.right()) * ratio)),
                     int(std::ceil((m_size.height() + room.top() + room.bottom()) * ratio)));
    QImage body(full, QImage::Format_RGBA8888_Premultiplied);
    body.fill(Qt::transparent);
    {
        QPainter painter(&body);
        painter.scale(ratio, ratio);
        painter.translate(room.left(), room.top());
        paintBody(painter, m_drawn, m_size, m_backdrop);
    }
    // Kept in the format backing stores and grabs use, so each repaint is a plain blend and not
    // a conversion of the whole picture.
    QImage composed(full, QImage::Format_ARGB32_Premultiplied);
    composed.fill(Qt::transparent);
    {
        QPainter painter(&composed);
        if (m_style.widgetShadowRadius > 0 && m_style.widgetShadowColor.alpha() > 0)
            painter.drawImage(
                0, 0,
                shadowOf(body, m_style.widgetShadowColor, m_style.widgetShadowRadius / 2 * ratio));
        painter.drawImage(0, 0, body);
    }
    composed.setDevicePixelRatio(ratio);
    m_raster = composed;
    m_rasterRatio = ratio;
    return m_raster;
}

void ThemedWidgetSurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The scale of the device really painted on: a render into a 2x picture has it, while the
    // widget's own ratio is its window's.
    const double scale = painter.deviceTransform().m11();
    painter.drawImage(QPointF(0, 0), raster(scale > 0 ? scale : devicePixelRatioF()));
}

void ThemedWidgetSurface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutContent();
}

void ThemedWidgetSurface::layoutContent()
{
    if (!m_content)
        return;
    const QMargins room = outset();
    const QRectF inner = contentRect(m_style, m_size).translated(room.left(), room.top());
    m_content->setGeometry(inner.toAlignedRect());
}

} // namespace brivel
