// SPDX-License-Identifier: MIT
#include "library/window/LibraryVersionsPanel.h"

#include "ui/VisibleFrameAboveDock.h"
#include "library/window/FloatingPanel.h"
#include "library/window/LibraryVersionsView.h"

#include <QWidget>

namespace brivel {

LibraryVersionsPanel::LibraryVersionsPanel(Thumbnailing &thumbnailer, QObject *parent)
    : QObject(parent)
    , m_thumbnails(thumbnailer, this)
{
}

LibraryVersionsPanel::~LibraryVersionsPanel()
{
    delete m_panel.data();
}

void LibraryVersionsPanel::show(const QString &title, const QList<LibraryItem> &versions,
                                const ArtLibraryKeeper &library,
                                std::function<void(const LibraryItem &)> onPick,
                                std::optional<QRect> frame)
{
    // One panel at a time: the earlier one goes for good.
    if (m_panel != nullptr)
        m_panel->deleteLater();
    m_panel.clear();

    QPointer<LibraryVersionsPanel> self(this);
    auto picked = [self, onPick = std::move(onPick)](const LibraryItem &version) {
        onPick(version);
        // The caller's action may have ended this controller; then there is nothing to close.
        if (!self.isNull() && self->m_panel != nullptr)
            self->m_panel->close();
    };
    auto *view = new LibraryVersionsView(title, versions, library, m_thumbnails, std::move(picked));
    if (!frame) {
        if (const std::optional<QRectF> above = visibleFrameAboveDock(pointerScreen()))
            frame = above->toRect();
    }
    QWidget *panel = makeFloatingPanel(view, QStringLiteral("Versions"), frame);
    m_panel = panel;
    panel->show();
    panel->raise();
    panel->activateWindow();
}

} // namespace brivel
