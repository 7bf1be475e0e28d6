// SPDX-License-Identifier: MIT
#include "wish/WishBarModel.h"

#include "shortcuts/HotKeyAction.h"
#include "foundation/SetIfChanged.h"
#include "onboarding/putmeinit/PutMeInItController.h"
#include "wish/ResolvedWish.h"
#include "wish/WishSession.h"

#include <algorithm>

namespace brivel {

WishBarModel::WishBarModel(WishSession &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
{
}

WishBarModel::~WishBarModel() = default;

void WishBarModel::setText(const QString &text)
{
    setIfChanged(this, m_text, text, &WishBarModel::textChanged);
}

void WishBarModel::setFocusRequest(int request)
{
    setIfChanged(this, m_focusRequest, request, &WishBarModel::focusRequestChanged);
}

PutMeInItController *WishBarModel::putMeInIt() const
{
    return m_putMeInIt.data();
}

void WishBarModel::setPutMeInIt(PutMeInItController *controller)
{
    if (m_putMeInIt == controller)
        return;
    m_putMeInIt = controller;
    Q_EMIT putMeInItChanged();
}

void WishBarModel::submit()
{
    if (m_text.trimmed().isEmpty())
        return;
    // The session trims again and ignores a wish while it is busy (the field is closed then);
    // it gets the text as typed.
    const QString wish = m_text;
    setText(QString());
    m_recallIndex.reset();
    std::optional<PersonPortrait> portrait;
    if (m_putMeInIt)
        portrait = m_putMeInIt->currentPortrait();
    m_session.make(wish, std::move(portrait));
}

void WishBarModel::recall(bool up)
{
    const QStringList &recent = m_session.recentWishes();
    const qsizetype count = recent.size();
    if (count == 0)
        return;
    if (!m_recallIndex) {
        if (!up) {
            setText(QString());
            return;
        }
        m_recallIndex = count - 1;
    } else if (up) {
        m_recallIndex = std::max<qsizetype>(*m_recallIndex - 1, 0);
    } else if (*m_recallIndex + 1 >= count) {
        m_recallIndex.reset();
        setText(QString());
        return;
    } else {
        m_recallIndex = *m_recallIndex + 1;
    }
    // The list may have shrunk under an index kept from an earlier showing.
    m_recallIndex = std::min(*m_recallIndex, count - 1);
    setText(recent.at(*m_recallIndex));
}

QCoro::Task<> WishBarModel::undoLastChange()
{
    // Raised before the undo starts, so a painting or plan of an earlier wish that ends later
    // leaves the undone state alone.
    m_session.raiseWishGeneration();
    co_await m_session.apply(ResolvedWish::undo(), QStringLiteral("undo"), std::nullopt,
                             WishOutcome::Route::Local, std::nullopt);
}

void WishBarModel::declineBringToLife()
{
    if (m_session.status().kind() == WishStatus::Kind::ConfirmingLife)
        m_session.setStatus(WishStatus::replied(QStringLiteral("Kept the still painting.")));
}

double WishBarModel::paintingProgress(double seconds)
{
    return std::clamp(seconds / 20.0, 0.0, 0.95);
}

double WishBarModel::animatingProgress(double seconds)
{
    return std::clamp(seconds / 75.0, 0.0, 0.95);
}

QString WishBarModel::idleHint(bool isInline)
{
    return isInline
               ? QStringLiteral(
                     "Return to wish · ↑ for recent wishes · %1 opens the floating Zuda Rur")
                     .arg(HotKeyAction::wishBar().defaultShortcut.displayString())
               : QStringLiteral("Return to wish · ↑ for recent · Ctrl+Z to undo · Esc to close");
}

QString WishBarModel::whatTheWishBarIs()
{
    return QStringLiteral("The Zuda Rur is Brivel's wish bar: it floats over any app. Type a wish "
                          "there, such as \u201ca misty garden at dusk\u201d, and your desktop, "
                          "Dock and widgets take that look.");
}

QString WishBarModel::recordingHint()
{
    return QStringLiteral("Press the new shortcut (with Ctrl, Alt, or Super) · Esc to cancel");
}

} // namespace brivel
