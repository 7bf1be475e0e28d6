// SPDX-License-Identifier: MIT
#include "library/window/LibraryReplacePanel.h"

#include "foundation/OneShotEvent.h"
#include "library/window/LibraryReplacePlacement.h"
#include "platform/x11/X11FloatingPanel.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace brivel {

struct LibraryReplacePanel::Waiting
{
    OneShotEvent answered;
    LibraryReplaceDecision decision;
};

namespace {

// Esc and Return answer from anywhere in the panel: the keys reach it from whichever child has
// the focus, since none of its children take them.
class ReplaceQuestionWindow final : public QWidget
{
public:
    ReplaceQuestionWindow(std::function<void()> onCancel, std::function<void()> onReplace)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
        , m_onCancel(std::move(onCancel))
        , m_onReplace(std::move(onReplace))
    {
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            m_onCancel();
        else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            m_onReplace();
        else
            QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_onCancel;
    std::function<void()> m_onReplace;
};

} // namespace

LibraryReplacePanel::LibraryReplacePanel(QObject *parent) : QObject(parent) {}

LibraryReplacePanel::~LibraryReplacePanel()
{
    // A panel destroyed at quit must not leave its caller suspended for ever.
    finish(LibraryReplaceDecision::cancel());
}

QCoro::Task<LibraryReplaceDecision> LibraryReplacePanel::confirm(LibraryReplaceRequest request)
{
    // The question open before is answered first, so only one panel is ever on screen.
    finish(LibraryReplaceDecision::cancel());
    const auto waiting = std::make_shared<Waiting>();
    m_waiting = waiting;
    showPanel(request);
    co_await waiting->answered;
    // `this` may be gone by now: only the shared answer is read.
    co_return waiting->decision;
}

void LibraryReplacePanel::finish(LibraryReplaceDecision decision)
{
    if (m_panel != nullptr) {
        m_panel->hide();
        m_panel->deleteLater();
        m_panel.clear();
    }
    if (m_waiting == nullptr)
        return;
    // Taken out first: the resumed caller may ask again at once.
    const std::shared_ptr<Waiting> waiting = std::exchange(m_waiting, nullptr);
    waiting->decision = decision;
    waiting->answered.fire();
}

void LibraryReplacePanel::showPanel(const LibraryReplaceRequest &request)
{
    auto *dontAsk = new QCheckBox(QStringLiteral("Don’t ask again"));
    const QPointer<QCheckBox> box(dontAsk);
    QPointer<LibraryReplacePanel> self(this);
    auto *panel = new ReplaceQuestionWindow(
        [self] {
            if (self != nullptr)
                self->finish(LibraryReplaceDecision::cancel());
        },
        [self, box] {
            if (self != nullptr)
                self->finish(LibraryReplaceDecision::replace(box != nullptr && box->isChecked()));
        });
    panel->setAccessibleName(request.title);
    auto *layout = new QVBoxLayout(panel);
    auto *title = new QLabel(request.title);
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    title->setFont(titleFont);
    auto *detail = new QLabel(request.detail);
    detail->setTextFormat(Qt::PlainText);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    auto *replace = new QPushButton(QStringLiteral("Replace"));
    replace->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(dontAsk);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(replace);
    layout->addWidget(title);
    layout->addWidget(detail);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, [this] { finish(LibraryReplaceDecision::cancel()); });
    connect(replace, &QPushButton::clicked, this,
            [this, dontAsk] { finish(LibraryReplaceDecision::replace(dontAsk->isChecked())); });

    panel->adjustSize();
    const QScreen *screen = QGuiApplication::screenAt(request.anchor.center().toPoint());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    const QRectF visible = screen != nullptr ? QRectF(screen->availableGeometry())
                                             : QRectF(QPointF(0, 0), QSizeF(panel->size()));
    panel->move(LibraryReplacePlacement::panelOrigin(QSizeF(panel->size()), request.anchor, visible)
                    .toPoint());
    m_panel = panel;
    panel->winId();
    if (panel->windowHandle() != nullptr)
        X11FloatingPanel::keepOnAllDesktopsOutOfTaskbar(*panel->windowHandle());
    panel->show();
    panel->raise();
    panel->activateWindow();
}

} // namespace brivel
