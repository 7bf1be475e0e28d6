// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopRootView.h"

#include "look/DesktopAppearance.h"
#include "desktop/layer/DesktopSceneView.h"
#include "desktop/layer/DesktopWindowModel.h"
#include "look/versions/VersionSwitchTiming.h"
#include "wallpaper/WallpaperLayerView.h"
#include "desktop/layer/WorldReveal.h"

#include <QGraphicsEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace brivel {

namespace {

/// A revealed world comes in over this long, whatever the style says.
constexpr std::chrono::milliseconds kRevealDuration{1800};

QEasingCurve revealCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment({0.2, 0}, {0.1, 1}, {1, 1});
    return curve;
}

} // namespace

/// How the new scene comes in: faded, or (a revealed world) blooming out of the centre.
class DesktopRootView::SceneReveal final : public QGraphicsEffect
{
public:
    SceneReveal(WorldReveal::Transition transition, QObject *parent)
        : QGraphicsEffect(parent)
        , m_transition(transition)
    {
    }

    void setProgress(double progress)
    {
        m_progress = progress;
        update();
    }

    /// `scene`, drawn whole into `rect`, as far in as the transition has come.
    void paint(QPainter &painter, const QRectF &rect, const QImage &scene) const
    {
        if (m_transition == WorldReveal::Transition::Opacity) {
            painter.save();
            painter.setOpacity(m_progress);
            painter.drawImage(rect, scene);
            painter.restore();
            return;
        }
        WorldReveal::Bloom{m_progress}.paint(painter, rect, scene);
    }

protected:
    void draw(QPainter *painter) override
    {
        // The source is drawn at the ratio of the device painted on, so at 2x the scene comes
        // in at full resolution.
        QPoint offset;
        const QPixmap scene = sourcePixmap(Qt::LogicalCoordinates, &offset, NoPad);
        paint(*painter, QRectF(offset, scene.deviceIndependentSize()), scene.toImage());
    }

private:
    WorldReveal::Transition m_transition;
    double m_progress = 0;
};

/// The picture of the scene a revision replaced, drawn at the given opacity under the new one.
class DesktopRootView::PreviousScene final : public QWidget
{
public:
    explicit PreviousScene(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    void setPicture(QImage picture)
    {
        m_picture = std::move(picture);
        m_opacity = 1;
        setVisible(!m_picture.isNull());
        update();
    }
    void setOpacity(double opacity)
    {
        m_opacity = opacity;
        update();
    }

    /// The picture at its opacity; nothing once the transition is over.
    void paint(QPainter &painter) const
    {
        if (m_picture.isNull())
            return;
        painter.save();
        painter.setOpacity(m_opacity);
        painter.drawImage(rect(), m_picture);
        painter.restore();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paint(painter);
    }

private:
    QImage m_picture;
    double m_opacity = 1;
};

DesktopRootView::DesktopRootView(DesktopWindowModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("desktopRoot"));
    // Moves anywhere over the window reach the Rare Zida's hot zone.
    setMouseTracking(true);
    const DesktopLayerContext &context = model.context();
    m_showsWorld = context.appearance && context.appearance->style().worldID.has_value();
    if (context.wallpapers && context.sleeper) {
        const DesktopStyle &style = context.appearance ? context.appearance->style()
                                                       : DesktopStyle::standard();
        m_wallpaper = new WallpaperLayerView(
            *context.wallpapers, *context.sleeper, style.wallpaper, style.artwork,
            model.geometry().frame.size(),
            int(style.versionTokens.value(QStringLiteral("wallpaper"))), this);
        if (context.reducesMotion)
            m_wallpaper->setReducesMotion(context.reducesMotion());
    }
    m_previous = new PreviousScene(this);
    m_scene = new DesktopSceneView(model, m_wallpaper, this);

    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setProgress(value.toDouble()); });
    connect(m_animation, &QVariantAnimation::finished, this, &DesktopRootView::endTransition);

    if (context.appearance)
        connect(context.appearance, &DesktopAppearance::revisionChanged, this,
                &DesktopRootView::onRevision);
    connect(&model, &DesktopWindowModel::geometryChanged, this, [this] {
        resize(m_model.geometry().frame.size().toSize());
        feedWallpaper();
    });
    resize(model.geometry().frame.size().toSize());
}

DesktopRootView::~DesktopRootView() = default;

DesktopSceneView *DesktopRootView::scene() const
{
    return m_scene;
}

bool DesktopRootView::isTransitioning() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void DesktopRootView::onRevision()
{
    const DesktopAppearance &appearance = *m_model.context().appearance;
    const DesktopStyle &style = appearance.style();
    const bool reducesMotion = m_model.context().reducesMotion && m_model.context().reducesMotion();

    // The new inputs go to the one wallpaper layer first: a bumped "wallpaper" token with a
    // painting not yet cached keeps the old picture there instead of leaving a hole.
    if (m_wallpaper)
        m_wallpaper->setReducesMotion(reducesMotion);
    feedWallpaper();

    m_animation->stop();
    // The first world installed over the starting look, unless revealed as new, is the app
    // appearing, not a change of world: it replaces that look at once, with no picture of it
    // taken and no transition run.
    const bool appears = !m_showsWorld && style.worldID.has_value() && !appearance.revealsWorld();
    m_showsWorld = style.worldID.has_value();
    if (!appears)
        m_previous->setPicture(shownScenes());
    // The old scene may be on the call stack (its pill's menu); it goes once that returns.
    if (m_scene) {
        m_scene->hide();
        m_scene->deleteLater();
    }
    m_scene = new DesktopSceneView(m_model, m_wallpaper, this);
    m_scene->setGeometry(rect());
    m_scene->show();

    const WorldReveal::Transition transition = appearance.revealsWorld()
                                                   ? WorldReveal::transition(reducesMotion)
                                                   : WorldReveal::Transition::Opacity;
    m_isBloom = transition == WorldReveal::Transition::Bloom;
    // A bloom opens over the old scene held as it was; a fade crosses the two.
    m_holdsPrevious = m_isBloom;
    if (!appearance.revealsWorld()) {
        m_duration = std::chrono::milliseconds(qRound(style.themeTransitionDuration * 1000));
        m_curve = VersionSwitchTiming::easeInOut();
    } else {
        m_duration = kRevealDuration;
        m_curve = reducesMotion ? VersionSwitchTiming::easeInOut() : revealCurve();
    }
    if (appears || m_duration.count() <= 0) {
        endTransition();
        return;
    }
    m_scene->setGraphicsEffect(new SceneReveal(transition, m_scene));
    setProgress(0);
    m_animation->setDuration(int(m_duration.count()));
    m_animation->setEasingCurve(m_curve);
    m_animation->start();
}

QImage DesktopRootView::shownScenes()
{
    const double ratio = devicePixelRatioF();
    const auto transparentPicture = [&] {
        QImage picture(size() * ratio, QImage::Format_RGBA8888_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        return picture;
    };
    QImage scene = transparentPicture();
    if (!m_scene)
        return scene;
    // Between transitions there is no effect and no old picture: the scene is all that shows.
    auto *reveal = dynamic_cast<SceneReveal *>(m_scene->graphicsEffect());
    if (!reveal) {
        m_scene->render(&scene, {}, {}, QWidget::DrawChildren);
        return scene;
    }
    // A transition cut short by a newer revision (a second look while one still comes in)
    // leaves the old picture partly showing under the incoming scene, which is partly in: both
    // are kept as they stand, or the icons would blink out and come in again. The scene is
    // taken whole, without its effect, and the effect's own drawing puts it as far in as it was.
    reveal->setEnabled(false);
    m_scene->render(&scene, {}, {}, QWidget::DrawChildren);
    reveal->setEnabled(true);
    QImage shown = transparentPicture();
    QPainter painter(&shown);
    m_previous->paint(painter);
    reveal->paint(painter, rect(), scene);
    return shown;
}

void DesktopRootView::feedWallpaper()
{
    if (!m_wallpaper)
        return;
    const DesktopStyle &style = m_model.context().appearance ? m_model.context().appearance->style()
                                                             : DesktopStyle::standard();
    m_wallpaper->setInputs(style.wallpaper, style.artwork, m_model.geometry().frame.size(),
                           int(style.versionTokens.value(QStringLiteral("wallpaper"))));
}

void DesktopRootView::setProgress(double progress)
{
    if (!m_holdsPrevious)
        m_previous->setOpacity(1 - progress);
    if (m_scene) {
        if (auto *effect = dynamic_cast<SceneReveal *>(m_scene->graphicsEffect()))
            effect->setProgress(progress);
    }
}

void DesktopRootView::endTransition()
{
    m_previous->setPicture({});
    // The effect renders the scene offscreen on every frame; not needed once it is in. A bloom's
    // last frame would keep the display's corners half clear, fading the icons there for as long
    // as the world is shown, so the scene is shown whole.
    if (m_scene)
        m_scene->setGraphicsEffect(nullptr);
}

void DesktopRootView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_wallpaper)
        m_wallpaper->setGeometry(rect());
    m_previous->setGeometry(rect());
    if (m_scene)
        m_scene->setGeometry(rect());
}

void DesktopRootView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_scene)
        m_scene->pointerMoved(event->globalPosition());
    QWidget::mouseMoveEvent(event);
}

void DesktopRootView::leaveEvent(QEvent *event)
{
    if (m_scene)
        m_scene->pointerLeft();
    QWidget::leaveEvent(event);
}

} // namespace brivel
