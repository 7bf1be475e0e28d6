// SPDX-License-Identifier: MIT
#include "onboarding/launch/WelcomeView.h"

#include "shortcuts/HotKeyAction.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace brivel {

namespace {

constexpr int kWelcomeWidth = 460;
constexpr int kWelcomePadding = 26;
constexpr int kWelcomeSpacing = 14;
constexpr int kWelcomeIconSide = 56;

QLabel *welcomeSecondaryLabel(const QString &text, qreal pointSizeFactor, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    label->setPalette(palette);
    if (pointSizeFactor != 1.0) {
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * pointSizeFactor);
        label->setFont(font);
    }
    return label;
}

} // namespace

WelcomeView::WelcomeView(ContinueHandler onContinue, NextStep next, QWidget *parent)
    : QWidget(parent)
    , m_onContinue(std::move(onContinue))
{
    setFixedWidth(kWelcomeWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kWelcomePadding, kWelcomePadding, kWelcomePadding, kWelcomePadding);
    column->setSpacing(kWelcomeSpacing);

    auto *icon = new QLabel(this);
    // The installed app has a window icon; a build run from its folder shows the wish sparkles.
    QIcon appIcon = QApplication::windowIcon();
    if (appIcon.isNull())
        appIcon = QIcon(QStringLiteral(":/icons/sparkles.svg"));
    icon->setPixmap(appIcon.pixmap(kWelcomeIconSide, kWelcomeIconSide));
    icon->setFixedSize(kWelcomeIconSide, kWelcomeIconSide);
    column->addWidget(icon);

    auto *title = new QLabel(QStringLiteral("Welcome to Brivel"), this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    column->addWidget(title);

    const bool signsIn = next == NextStep::SignIn;
    column->addWidget(welcomeSecondaryLabel(
        QStringLiteral("Next: %1, then make your first wish with %2 or the \u2726 in the tray.")
            .arg(signsIn ? QStringLiteral("sign in with your email")
                         : QStringLiteral("add your Anthropic and OpenAI keys"),
                 HotKeyAction::wishBar().defaultShortcut.displayString()),
        1.0, this));

    m_openAtLogin = new QCheckBox(QStringLiteral("Open Brivel when you log in"), this);
    m_openAtLogin->setChecked(true);
    column->addWidget(m_openAtLogin);
    m_desktopShortcut = new QCheckBox(QStringLiteral("Add a Brivel shortcut to your desktop"),
                                      this);
    column->addWidget(m_desktopShortcut);

    column->addWidget(welcomeSecondaryLabel(
        QStringLiteral(
            "When you quit Brivel, it stays in your applications menu, one click to reopen."),
        0.9, this));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_later = new QPushButton(QStringLiteral("Later"), this);
    m_next = new QPushButton(signsIn ? QStringLiteral("Sign in with email")
                                     : QStringLiteral("Add your model keys\u2026"),
                             this);
    m_next->setDefault(true);
    // The prominent button: filled with the accent colour.
    QPalette prominent = m_next->palette();
    prominent.setColor(QPalette::Button, prominent.color(QPalette::Highlight));
    prominent.setColor(QPalette::ButtonText, prominent.color(QPalette::HighlightedText));
    m_next->setPalette(prominent);
    buttons->addWidget(m_later);
    buttons->addWidget(m_next);
    column->addLayout(buttons);

    connect(m_later, &QPushButton::clicked, this, [this] { finish(false); });
    connect(m_next, &QPushButton::clicked, this, [this] { finish(true); });
}

bool WelcomeView::openAtLogin() const
{
    return m_openAtLogin->isChecked();
}

bool WelcomeView::desktopShortcut() const
{
    return m_desktopShortcut->isChecked();
}

void WelcomeView::keyPressEvent(QKeyEvent *event)
{
    // Outside a dialog a default button does not take Return by itself; a key the toggles leave
    // unused arrives here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_next->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WelcomeView::finish(bool takesNextStep)
{
    if (m_onContinue)
        m_onContinue(openAtLogin(), desktopShortcut(), takesNextStep);
}

} // namespace brivel
