// SPDX-License-Identifier: MIT
#pragma once

#include "ui/DockWindowLevel.h"
#include "platform/x11/X11Strut.h"

#include <QWidget>

namespace brivel {

/// A borderless top-level panel for the Dock, its stacks and its fan: it never
/// takes the keyboard focus and clicks on it never activate the app. On X11 it is a dock
/// window (`_NET_WM_WINDOW_TYPE_DOCK`) on every desktop, out of task bars and pagers, so the
/// window manager places it exactly where asked (also over panels or off the visible area)
/// and keeps it above ordinary windows. Its role, level and strut are written before every
/// show. It is see-through only while a compositing manager runs (`WindowTranslucency`); its
/// owner shapes it to what it draws without one. Main thread.
class DockPanel : public QWidget
{
    Q_OBJECT
public:
    explicit DockPanel(QWidget *parent = nullptr);
    ~DockPanel() override;

    DockWindowLevel level() const { return m_level; }
    /// Applies at once when shown, else at the next show.
    void setLevel(DockWindowLevel level);

    /// The space the panel reserves at the screen edge (device pixels, X's root coordinates);
    /// empty reserves none, the initial state. Applies at once when the native window exists.
    const X11Strut &strut() const { return m_strut; }
    void setStrut(const X11Strut &strut);

    void setVisible(bool visible) override;

    /// Keeps the panel to `shape` (its own coordinates): it shows and takes the pointer only
    /// there, for a window whose clear pixels nothing composites. What the new shape adds is
    /// painted anew, as painting was clipped to the old one. Only the part within the panel's
    /// rectangle is kept, and a shape with none there (empty, or wholly past the edges) is
    /// ignored: a window shaped to nothing would never be painted back.
    void setShape(const QRegion &shape);

    /// Whether a shown panel (the Dock, a stack, the fan) covers `globalPosition`.
    static bool isShownAt(const QPoint &globalPosition);

Q_SIGNALS:
    /// A compositing manager started (true) or stopped: the panel's native window was made
    /// anew, see-through or opaque, and what it draws wants another shape.
    void compositingChanged(bool composited);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyRole();

    DockWindowLevel m_level = DockWindowLevel::Dock;
    X11Strut m_strut;
};

} // namespace brivel
