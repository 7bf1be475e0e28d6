// SPDX-License-Identifier: MIT
#pragma once

#include "look/versions/VersionSwitchState.h"
#include "look/versions/VersionSwitchTiming.h"
#include "foundation/CancelToken.h"

#include <QCoroTask>
#include <QEasingCurve>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <utility>

class QVariantAnimation;

namespace brivel {

class Sleeper;

/// The widget side of a version switch, shared by every value type: it stacks the current
/// version's widget over the previous one's, both filling it, and runs the transition between
/// them — a brush wipe, or with Reduce Motion an opacity fade. A transition ends when its
/// animation completes or, at the latest, after a safety pause of 1.5 × its duration on the
/// injected sleeper; that pause ends whichever transition is running then. Main thread only.
class VersionSwitchingView : public QWidget
{
public:
    ~VersionSwitchingView() override;

    static constexpr std::chrono::milliseconds wipeDuration = VersionSwitchTiming::wipeDuration;
    static constexpr std::chrono::milliseconds fadeDuration = VersionSwitchTiming::fadeDuration;
    /// Cubic Bézier (0.42, 0)–(0.58, 1), used for the wipe.
    static QEasingCurve easeInOut() { return VersionSwitchTiming::easeInOut(); }
    /// Cubic Bézier (0, 0)–(0.58, 1), used for the fade.
    static QEasingCurve easeOut() { return VersionSwitchTiming::easeOut(); }

    bool reducesMotion() const { return m_reducesMotion; }
    /// Chooses the next transition; a running one switches its effect at once.
    void setReducesMotion(bool reduces);

    /// The running transition's eased progress, 0…1; 1 when idle.
    double progress() const { return m_progress; }
    bool isTransitioning() const { return m_previousView != nullptr; }
    QWidget *currentView() const { return m_currentView; }
    /// The covered version's widget; null when idle.
    QWidget *previousView() const { return m_previousView; }

protected:
    /// `sleeper` runs the safety pause and must outlive this widget.
    VersionSwitchingView(Sleeper &sleeper, QWidget *parent);

    /// Shows `current` alone at once (taking ownership), dropping both shown widgets.
    void showAtOnce(QWidget *current);
    /// Covers the shown widget with `current` (taking ownership) through a transition.
    void startTransition(QWidget *current);
    /// Puts freshly built widgets in place of the shown ones, keeping a running transition.
    void replaceViews(QWidget *current, QWidget *previous);
    /// Called when a transition ends, so that the value side forgets the covered version.
    virtual void forgetPrevious() = 0;

    void resizeEvent(QResizeEvent *event) override;

private:
    void adopt(QWidget *view);
    void endTransition();
    void syncEffect();
    static QCoro::Task<> endAfterSafetyPause(QPointer<VersionSwitchingView> view, Sleeper *sleeper,
                                             std::chrono::milliseconds pause, CancelToken alive);

    Sleeper &m_sleeper;
    CancelToken m_alive; // cancelled on destruction, which wakes a pending safety pause
    QVariantAnimation *m_animation;
    QPointer<QWidget> m_currentView;
    QPointer<QWidget> m_previousView;
    double m_progress = 1;
    bool m_reducesMotion = false;
};

/// Shows the current version of a value through a content factory and reveals a new version
/// over the previous one when the value changes after its version token changed (see
/// VersionSwitchState). A value change without a token change replaces what is shown at once,
/// cutting a running transition short. The first value is shown without a transition whatever
/// the token. `Value` needs `==` and copies.
template<typename Value>
class VersionSwitching final : public VersionSwitchingView
{
public:
    /// Builds the widget for one version; the switch takes ownership and sizes it to itself.
    using Content = std::function<QWidget *(const Value &)>;

    VersionSwitching(Value value, int token, Content content, Sleeper &sleeper,
                     QWidget *parent = nullptr)
        : VersionSwitchingView(sleeper, parent)
        , m_value(value)
        , m_token(token)
        , m_content(std::move(content))
        , m_state(std::move(value), token)
    {
        showAtOnce(m_content(m_state.current));
    }

    const VersionSwitchState<Value> &state() const { return m_state; }

    void setValue(Value value) { set(std::move(value), m_token); }
    void setToken(int token) { set(m_value, token); }
    /// A new value and token in one step: a token change that comes with a new value starts one
    /// transition, as if the token had come first.
    void set(Value value, int token)
    {
        if (value == m_value && token == m_token)
            return;
        m_value = std::move(value);
        m_token = token;
        const Value shown = m_state.current;
        if (m_state.update(m_value, m_token))
            startTransition(m_content(m_state.current));
        else if (!(m_state.current == shown))
            showAtOnce(m_content(m_state.current));
    }

    /// Builds the shown versions' widgets again, for when something the factory reads besides
    /// the value changed.
    void rebuildContent()
    {
        replaceViews(m_content(m_state.current),
                     m_state.previous ? m_content(*m_state.previous) : nullptr);
    }

protected:
    void forgetPrevious() override { m_state.previous.reset(); }

private:
    Value m_value;
    int m_token;
    Content m_content;
    VersionSwitchState<Value> m_state;
};

} // namespace brivel
