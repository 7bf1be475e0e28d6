// SPDX-License-Identifier: MIT
#pragma once

#include <QEasingCurve>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <chrono>

class QVariantAnimation;

namespace brivel {

class DesktopSceneView;
class DesktopWindowModel;
class WallpaperLayerView;

/// Everything one desktop window shows. The wallpaper layer lives as long as the window and
/// takes each new style in place, so its held picture and its own switch survive every scene
/// revision (without a cache or sleeper in the context there is none). Above it the scene: each
/// new revision of the appearance replaces it with a fresh DesktopSceneView, and the picture of
/// the old one stays under the new one while the new one fades in over the style's
/// `themeTransitionDuration` (ease-in-out, the old one fading out); a revealed world blooms out
/// of the centre over the old picture held as it was, for 1.8 s on the curve (0.2, 0)–(0.1, 1),
/// or with Reduce Motion fades as above over 1.8 s. A revision during a transition starts from
/// what shows: the old picture and the incoming scene, as far in as they had come. Both are
/// drawn at the display's pixel ratio. The first world to replace the starting look
/// without a reveal (the app appearing) comes in at once. Follows the model's frame. Main thread only; the model outlives it.
class DesktopRootView final : public QWidget
{
    Q_OBJECT
public:
    explicit DesktopRootView(DesktopWindowModel &model, QWidget *parent = nullptr);
    ~DesktopRootView() override;

    WallpaperLayerView *wallpaperLayer() const { return m_wallpaper; }
    /// The current revision's scene.
    DesktopSceneView *scene() const;

    bool isTransitioning() const;
    /// The running (or last) transition's length and curve.
    std::chrono::milliseconds transitionDuration() const { return m_duration; }
    const QEasingCurve &transitionCurve() const { return m_curve; }
    /// Whether the running transition holds the old picture at full strength (a revealed world)
    /// rather than fading it out.
    bool holdsPreviousScene() const { return m_holdsPrevious; }
    /// Whether the new scene blooms in (a revealed world without Reduce Motion) or fades in.
    bool bloomsIn() const { return m_isBloom; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    class PreviousScene;
    class SceneReveal;

    void onRevision();
    /// The old picture and the scene as they show now, over nothing, at this view's ratio.
    QImage shownScenes();
    void feedWallpaper();
    void setProgress(double progress);
    void endTransition();

    DesktopWindowModel &m_model;
    WallpaperLayerView *m_wallpaper = nullptr;
    PreviousScene *m_previous = nullptr;
    QPointer<DesktopSceneView> m_scene;
    QVariantAnimation *m_animation;
    std::chrono::milliseconds m_duration{0};
    QEasingCurve m_curve;
    bool m_holdsPrevious = false;
    bool m_isBloom = false;
    bool m_showsWorld = false; // the scene shows a world, not the starting look
};

} // namespace brivel
