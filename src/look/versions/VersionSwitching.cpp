// SPDX-License-Identifier: MIT
#include "look/versions/VersionSwitching.h"

#include "foundation/Error.h"
#include "foundation/Sleeper.h"
#include "look/BrushWipe.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

namespace brivel {

VersionSwitchingView::VersionSwitchingView(Sleeper &sleeper, QWidget *parent)
    : QWidget(parent)
    , m_sleeper(sleeper)
    , m_animation(new QVariantAnimation(this))
{
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toDouble();
        syncEffect();
    });
    connect(m_animation, &QAbstractAnimation::finished, this, [this] { endTransition(); });
}

VersionSwitchingView::~VersionSwitchingView()
{
    m_animation->stop();
    m_alive.cancel();
}

void VersionSwitchingView::setReducesMotion(bool reduces)
{
    if (reduces == m_reducesMotion)
        return;
    m_reducesMotion = reduces;
    syncEffect();
}

void VersionSwitchingView::showAtOnce(QWidget *current)
{
    m_animation->stop();
    delete m_previousView;
    delete m_currentView;
    m_progress = 1;
    adopt(current);
    m_currentView = current;
}

void VersionSwitchingView::startTransition(QWidget *current)
{
    m_animation->stop();
    delete m_previousView;
    m_previousView = m_currentView;
    if (m_previousView)
        m_previousView->setGraphicsEffect(nullptr);
    adopt(current);
    m_currentView = current;
    m_progress = 0;
    syncEffect();

    const std::chrono::milliseconds duration = m_reducesMotion ? fadeDuration : wipeDuration;
    m_animation->setDuration(int(duration.count()));
    m_animation->setEasingCurve(m_reducesMotion ? easeOut() : easeInOut());
    m_animation->start();
    // The animation alone could leave the old version on screen for good if its timer never
    // completes (a window that is not shown gets no animation ticks); the pause backs it up.
    // It does not know which transition it belongs to, so a second transition soon after the
    // first may be cut short: accepted, the newest version is then shown in full.
    endAfterSafetyPause(this, &m_sleeper, duration * 3 / 2, m_alive);
}

void VersionSwitchingView::replaceViews(QWidget *current, QWidget *previous)
{
    delete m_previousView;
    delete m_currentView;
    adopt(previous);
    adopt(current);
    m_previousView = previous;
    m_currentView = current;
    syncEffect();
}

void VersionSwitchingView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (QWidget *view : {m_previousView.data(), m_currentView.data()}) {
        if (view)
            view->setGeometry(rect());
    }
}

void VersionSwitchingView::adopt(QWidget *view)
{
    if (!view)
        return;
    view->setParent(this);
    view->setGeometry(rect());
    view->show();
    view->raise(); // the newest version lies on top
}

void VersionSwitchingView::endTransition()
{
    m_animation->stop();
    m_progress = 1;
    if (m_previousView) {
        delete m_previousView;
        forgetPrevious();
    }
    syncEffect();
}

void VersionSwitchingView::syncEffect()
{
    if (!m_currentView)
        return;
    if (!m_previousView) {
        m_currentView->setGraphicsEffect(nullptr);
        return;
    }
    QGraphicsEffect *effect = m_currentView->graphicsEffect();
    if (m_reducesMotion) {
        auto *fade = qobject_cast<QGraphicsOpacityEffect *>(effect);
        if (!fade) {
            fade = new QGraphicsOpacityEffect;
            m_currentView->setGraphicsEffect(fade);
        }
        fade->setOpacity(m_progress);
    } else {
        auto *wipe = dynamic_cast<BrushWipe *>(effect);
        if (!wipe) {
            wipe = new BrushWipe(m_progress);
            m_currentView->setGraphicsEffect(wipe);
        }
        wipe->setProgress(m_progress);
    }
}

QCoro::Task<> VersionSwitchingView::endAfterSafetyPause(QPointer<VersionSwitchingView> view,
                                                        Sleeper *sleeper,
                                                        std::chrono::milliseconds pause,
                                                        CancelToken alive)
{
    try {
        co_await sleeper->sleep(pause, alive);
    } catch (const Error &) {
        // Only the widget's destruction cancels the pause; there is nothing left to end.
    }
    if (alive.isCancelled() || !view)
        co_return;
    view->endTransition();
}

} // namespace brivel
