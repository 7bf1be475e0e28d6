// SPDX-License-Identifier: MIT
#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace brivel {

class PutMeInItController;
class WishSession;

/// The state behind one Zuda Rur: the text being typed, a counter by which it asks its view to
/// focus the field, and the position while stepping through the session's recent wishes. Turns
/// the text into a wish for the shared session and ⌘Z into an undo of the last change. Each
/// signal is emitted only on a change. `session` must outlive the model. Main thread.
class WishBarModel final : public QObject
{
    Q_OBJECT
public:
    explicit WishBarModel(WishSession &session, QObject *parent = nullptr);
    ~WishBarModel() override;

    WishSession &session() const { return m_session; }
    /// The user's photo controller a submitted wish takes its portrait from; none until the
    /// composition sets it (held weakly).
    PutMeInItController *putMeInIt() const;
    void setPutMeInIt(PutMeInItController *controller);

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    int focusRequest() const { return m_focusRequest; }
    void setFocusRequest(int request);
    /// The recalled entry of the session's recent wishes; none while not recalling.
    std::optional<qsizetype> recallIndex() const { return m_recallIndex; }
    /// Ends recalling without notifying (the Bar is being shown afresh).
    void forgetRecall() { m_recallIndex.reset(); }

    /// A text of only white space is ignored, field and all. Otherwise empties the field, ends
    /// recalling and starts the session's wish with the text as typed, with the portrait the
    /// photo controller hands out (if any); returns without waiting.
    void submit();
    /// Steps through the recent wishes: up from the newest to the oldest (which then repeats),
    /// down back towards the newest and past it to an empty field. Nothing happens without
    /// recent wishes.
    void recall(bool up);
    /// Moves the session's generation on, so the later stages of a wish still running are
    /// dropped, then has the session undo the last change as a local wish.
    QCoro::Task<> undoLastChange();
    /// "Not Now" on the Bring to Life question: while the question is still open, the session
    /// replies that the still painting is kept; otherwise nothing.
    void declineBringToLife();

    /// Fill of the painting progress bar after `seconds`: it reaches 95 % after 19 s and waits.
    static double paintingProgress(double seconds);
    /// Fill of the Bring to Life progress bar: 95 % after 71.25 s.
    static double animatingProgress(double seconds);
    /// The idle line under the field of the floating Bar, or of the inline one.
    static QString idleHint(bool isInline);
    /// What the Zuda Rur is, in a sentence, for the tooltips where its name first meets the user.
    static QString whatTheWishBarIs();
    /// The line shown while a new shortcut is being recorded.
    static QString recordingHint();

Q_SIGNALS:
    void textChanged(const QString &text);
    void focusRequestChanged(int request);
    void putMeInItChanged();

private:
    WishSession &m_session;
    QPointer<PutMeInItController> m_putMeInIt;
    QString m_text;
    int m_focusRequest = 0;
    std::optional<qsizetype> m_recallIndex;
};

} // namespace brivel
