// SPDX-License-Identifier: MIT
#include "account/AccountPanel.h"

#include "account/AccountController.h"
#include "account/LinkButton.h"
#include "account/RoundedFillPanel.h"
#include "ui/PlainTextLabel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace brivel {
namespace {

QLabel *accountSecondaryText(const QString &text, QWidget *parent)
{
    QLabel *label = plainTextLabel(text, parent, {.wrap = true});
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QHBoxLayout *row()
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

AccountPanel::AccountPanel(AccountController &account, const std::optional<QUrl> &siteURL,
                           QWidget *parent)
    : QWidget(parent)
    , m_account(&account)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    m_signedOutPage = new QWidget(this);
    buildSignedOut(m_signedOutPage, siteURL);
    layout->addWidget(m_signedOutPage);
    m_emailSentPage = new QWidget(this);
    buildEmailSent(m_emailSentPage);
    layout->addWidget(m_emailSentPage);
    m_signedInPage = new QWidget(this);
    buildSignedIn(m_signedInPage);
    layout->addWidget(m_signedInPage);

    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("busy"));
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setFixedSize(80, 6);
    layout->addWidget(m_busy);

    m_message = plainTextLabel(QString(), this, {.wrap = true});
    m_message->setObjectName(QStringLiteral("message"));
    QPalette messagePalette = m_message->palette();
    messagePalette.setColor(QPalette::WindowText, QColor(0xff, 0x95, 0x00));
    m_message->setPalette(messagePalette);
    QFont callout = m_message->font();
    if (callout.pointSizeF() > 0)
        callout.setPointSizeF(callout.pointSizeF() * 12 / 13);
    m_message->setFont(callout);
    layout->addWidget(m_message);

    // The cooldown is counted on the controller's clock; the panel only redraws the title.
    m_resendTicker = new QTimer(this);
    m_resendTicker->setInterval(1000);
    connect(m_resendTicker, &QTimer::timeout, this, &AccountPanel::syncResendButton);

    for (auto signal : {&AccountController::phaseChanged, &AccountController::worldsChanged,
                        &AccountController::isWorkingChanged, &AccountController::messageChanged,
                        &AccountController::resendAvailableAtChanged})
        connect(&account, signal, this, &AccountPanel::sync);
    connect(&account, &AccountController::emailFocusRequestChanged, this,
            &AccountPanel::focusEmailIfAsked);
    sync();
}

AccountPanel::~AccountPanel() = default;

bool AccountPanel::looksLikeCode(const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.size() < 6)
        return false;
    // Counted in characters, not UTF-16 units: numbers outside the BMP take two units each.
    qsizetype characters = 0;
    for (char32_t c : trimmed.toUcs4()) {
        if (!QChar::isNumber(c))
            return false;
        ++characters;
    }
    return characters >= 6 && characters <= 10;
}

void AccountPanel::buildSignedOut(QWidget *page, const std::optional<QUrl> &siteURL)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    const QString host = siteURL && !siteURL->host().isEmpty()
                             ? siteURL->host()
                             : QStringLiteral("the Brivel website");
    auto *intro = accountSecondaryText(
        QStringLiteral(
            "Sign in with the email you used on %1. Any world you painted there comes with you.")
            .arg(host),
        page);
    intro->setObjectName(QStringLiteral("signedOutText"));
    layout->addWidget(intro);

    QHBoxLayout *fields = row();
    m_emailField = new QLineEdit(page);
    m_emailField->setObjectName(QStringLiteral("emailField"));
    m_emailField->setPlaceholderText(QStringLiteral("you@example.com"));
    m_emailField->setAccessibleName(QStringLiteral("Email"));
    fields->addWidget(m_emailField, 1);
    m_sendButton = new QPushButton(QStringLiteral("Email Me a Link"), page);
    m_sendButton->setObjectName(QStringLiteral("sendLinkButton"));
    fields->addWidget(m_sendButton);
    layout->addLayout(fields);

    connect(m_emailField, &QLineEdit::textChanged, this, &AccountPanel::sync);
    connect(m_emailField, &QLineEdit::returnPressed, this, &AccountPanel::onSendLink);
    connect(m_sendButton, &QPushButton::clicked, this, &AccountPanel::onSendLink);
}

void AccountPanel::buildEmailSent(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    m_sentText = accountSecondaryText(QString(), page);
    m_sentText->setObjectName(QStringLiteral("emailSentText"));
    layout->addWidget(m_sentText);

    QHBoxLayout *controls = row();
    m_codeField = new QLineEdit(page);
    m_codeField->setObjectName(QStringLiteral("codeField"));
    m_codeField->setPlaceholderText(QStringLiteral("123456"));
    m_codeField->setAccessibleName(QStringLiteral("Code"));
    m_codeField->setFixedWidth(120);
    controls->addWidget(m_codeField);
    m_signInButton = new QPushButton(QStringLiteral("Sign In"), page);
    m_signInButton->setObjectName(QStringLiteral("signInButton"));
    m_signInButton->setDefault(true);
    controls->addWidget(m_signInButton);
    m_resendButton = new QPushButton(page);
    m_resendButton->setObjectName(QStringLiteral("resendButton"));
    controls->addWidget(m_resendButton);
    m_anotherEmailButton = makeLinkButton(QStringLiteral("Use Another Email"), page);
    m_anotherEmailButton->setObjectName(QStringLiteral("anotherEmailButton"));
    controls->addWidget(m_anotherEmailButton);
    controls->addStretch();
    layout->addLayout(controls);

    connect(m_codeField, &QLineEdit::textChanged, this, &AccountPanel::sync);
    connect(m_codeField, &QLineEdit::returnPressed, this, &AccountPanel::onVerifyCode);
    connect(m_signInButton, &QPushButton::clicked, this, &AccountPanel::onVerifyCode);
    connect(m_resendButton, &QPushButton::clicked, this, &AccountPanel::onResend);
    connect(m_anotherEmailButton, &QPushButton::clicked, this, [this] {
        m_stepAsked = true;
        if (m_account)
            m_account->signOut();
    });
}

void AccountPanel::buildSignedIn(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    // The waiting-world card: a rounded panel a shade off the window's background.
    m_worldCard = new RoundedFillPanel(0.06, 12, page);
    m_worldCard->setObjectName(QStringLiteral("worldCard"));
    auto *card = new QVBoxLayout(m_worldCard);
    card->setContentsMargins(14, 14, 14, 14);
    card->setSpacing(10);
    QHBoxLayout *heading = row();
    auto *symbol = new QLabel(m_worldCard);
    const int symbolSide = fontMetrics().height();
    symbol->setPixmap(QIcon(QStringLiteral(":/icons/sparkles.svg")).pixmap(symbolSide, symbolSide));
    heading->addWidget(symbol);
    auto *title = plainTextLabel(QStringLiteral("Your world is waiting"), m_worldCard,
                                 {.wrap = true});
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    heading->addWidget(title, 1);
    card->addLayout(heading);
    m_worldText = accountSecondaryText(QString(), m_worldCard);
    m_worldText->setObjectName(QStringLiteral("worldText"));
    card->addWidget(m_worldText);
    m_applyButton = new QPushButton(QStringLiteral("Make It My Desktop"), m_worldCard);
    m_applyButton->setObjectName(QStringLiteral("applyButton"));
    m_applyButton->setDefault(true);
    card->addWidget(m_applyButton, 0, Qt::AlignLeft);
    layout->addWidget(m_worldCard);

    QHBoxLayout *status = row();
    m_signedInText = accountSecondaryText(QString(), page);
    m_signedInText->setObjectName(QStringLiteral("signedInText"));
    status->addWidget(m_signedInText, 1);
    m_signOutButton = makeLinkButton(QStringLiteral("Sign Out"), page);
    m_signOutButton->setObjectName(QStringLiteral("signOutButton"));
    status->addWidget(m_signOutButton);
    layout->addLayout(status);

    connect(m_applyButton, &QPushButton::clicked, this, &AccountPanel::onApplyWorld);
    connect(m_signOutButton, &QPushButton::clicked, this, [this] {
        if (m_account)
            m_account->signOut();
    });
}

void AccountPanel::sync()
{
    if (!m_account)
        return;
    const AccountController::Phase &phase = m_account->phase();
    const bool working = m_account->isWorking();
    // Read before a page hides: the page that held the focus may be on its way out.
    const bool focusHere = isAncestorOf(QApplication::focusWidget());

    m_signedOutPage->setVisible(phase.kind == AccountController::Phase::Kind::signedOut);
    m_sendButton->setEnabled(!m_emailField->text().isEmpty() && !working
                             && m_account->resendSecondsLeft() == 0);

    const bool sent = phase.kind == AccountController::Phase::Kind::emailSent;
    m_emailSentPage->setVisible(sent);
    // A code belongs to the e-mail it came in: signed in or out, the next sign-in starts empty.
    if (!sent && !m_codeField->text().isEmpty()) {
        const QSignalBlocker quiet(m_codeField);
        m_codeField->clear();
    }
    if (sent)
        m_sentText->setText(
            QStringLiteral(
                "We emailed %1. Click the link on this computer, or enter the code below. "
                "If you asked more than once, use the newest code.")
                .arg(phase.email));
    m_signInButton->setEnabled(looksLikeCode(m_codeField->text()) && !working);
    // Both the resend title and the e-mail step's button wait for the cooldown to end.
    if (phase.kind != AccountController::Phase::Kind::signedIn && !m_resendTicker->isActive())
        m_resendTicker->start();
    else if (phase.kind == AccountController::Phase::Kind::signedIn)
        m_resendTicker->stop();
    syncResendButton();

    const bool signedIn = phase.kind == AccountController::Phase::Kind::signedIn;
    m_signedInPage->setVisible(signedIn);
    m_shownWorld = signedIn ? m_account->waitingWorld() : std::nullopt;
    m_worldCard->setVisible(m_shownWorld.has_value());
    if (m_shownWorld)
        m_worldText->setText(
            QStringLiteral("\u201c%1\u201d from your wish \u201c%2\u201d. Its wallpaper and folder "
                           "paintings come along, and the Dock's objects are painted for "
                           "your own apps.")
                .arg(m_shownWorld->displayName(), m_shownWorld->wish));
    m_applyButton->setEnabled(!working);
    if (signedIn)
        m_signedInText->setText(QStringLiteral("Signed in as %1").arg(phase.email));

    // The page that held the focus (its button disabled while the step ran) is gone: the next
    // step's field takes it, so a code or an address typed next goes where it belongs.
    if (std::exchange(m_shownPhase, phase.kind) != phase.kind
        && (std::exchange(m_stepAsked, false) || focusHere)) {
        if (sent)
            m_codeField->setFocus(Qt::OtherFocusReason);
        else if (phase.kind == AccountController::Phase::Kind::signedOut)
            m_emailField->setFocus(Qt::OtherFocusReason);
    }

    m_busy->setVisible(working);
    const std::optional<QString> &message = m_account->message();
    m_message->setVisible(message.has_value());
    m_message->setText(message.value_or(QString()));
}

void AccountPanel::syncResendButton()
{
    if (!m_account)
        return;
    const qint64 secondsLeft = m_account->resendSecondsLeft();
    m_resendButton->setText(secondsLeft < 1 ? QStringLiteral("Resend code")
                                            : QStringLiteral("Resend in %1s").arg(secondsLeft));
    m_resendButton->setEnabled(!m_account->isWorking() && secondsLeft == 0);
    // The cooldown of the e-mail step ends on the same clock.
    m_sendButton->setEnabled(!m_emailField->text().isEmpty() && !m_account->isWorking()
                             && secondsLeft == 0);
}

void AccountPanel::focusEmailIfAsked()
{
    if (m_account && m_account->emailFocusRequest() >= 1
        && m_account->phase().kind == AccountController::Phase::Kind::signedOut)
        m_emailField->setFocus(Qt::OtherFocusReason);
}

void AccountPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A request made before the panel existed still counts, but only on the first showing.
    if (!std::exchange(m_shownBefore, true))
        focusEmailIfAsked();
}

void AccountPanel::onSendLink()
{
    m_stepAsked = true;
    if (m_account)
        m_account->sendSignInLink(m_emailField->text());
}

void AccountPanel::onVerifyCode()
{
    if (m_account)
        m_account->verifyCode(m_codeField->text());
}

void AccountPanel::onResend()
{
    if (m_account)
        m_account->resendCode();
}

void AccountPanel::onApplyWorld()
{
    if (m_account && m_shownWorld)
        m_account->applyWorld(*m_shownWorld);
}

} // namespace brivel
