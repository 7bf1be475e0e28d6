// SPDX-License-Identifier: MIT
#include "onboarding/putmeinit/SelfieCaptureView.h"

#include "foundation/Logging.h"
#include "onboarding/putmeinit/CameraPreview.h"
#include "onboarding/putmeinit/PutMeInItSymbol.h"
#include "onboarding/putmeinit/SelfieCaptureFlow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace brivel {

namespace {

const char *const kSelfieConsentPoints[] = {
    "Brivel takes one photo of you with this computer's camera. It's kept only on this computer, "
    "and you can delete it any time in Settings.",
    "When you wish with Zir Oz Ar Ur on, that photo is sent once, with your wish, through Brivel's "
    "server to OpenAI to paint you into that world. Neither Brivel's server nor Brivel keeps it "
    "there.",
    "Requests with your photo are checked first: Brivel paints you only in scenes you'd want on "
    "your own desktop.",
    "The painting with you in it stays on this computer. If you bring it to life, the painting "
    "(never your photo) goes to Google to animate it, and your face is kept exactly as painted.",
    "Only use a photo of yourself.",
};

void styleSelfieProminent(QPushButton *button)
{
    // The bordered prominent style: filled with the accent colour, white title.
    const QPalette palette = button->palette();
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                                         " border-radius: 6px; padding: 4px 14px; }"
                                         "QPushButton:pressed { background: %3; }")
                              .arg(palette.color(QPalette::Highlight).name(),
                                   palette.color(QPalette::HighlightedText).name(),
                                   palette.color(QPalette::Highlight).darker(120).name()));
}

} // namespace

SelfieCaptureView::SelfieCaptureView(SelfieCaptureFlow &flow, std::function<void()> onLayoutChange,
                                     QWidget *parent)
    : QWidget(parent)
    , m_flow(flow)
    , m_onLayoutChange(std::move(onLayoutChange))
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(padding, padding, padding, padding);
    m_layout->setSpacing(0);
    rebuild();
    connect(&m_flow, &SelfieCaptureFlow::stepChanged, this, [this] {
        rebuild();
        if (m_onLayoutChange)
            m_onLayoutChange();
    });
}

SelfieCaptureView::~SelfieCaptureView() = default;

QPushButton *SelfieCaptureView::button(const QString &title) const
{
    if (!m_page)
        return nullptr;
    for (QPushButton *button : m_page->findChildren<QPushButton *>()) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

QStringList SelfieCaptureView::texts() const
{
    QStringList texts;
    if (m_page) {
        for (const QLabel *label : m_page->findChildren<QLabel *>()) {
            if (!label->text().isEmpty())
                texts.append(label->text());
        }
    }
    return texts;
}

void SelfieCaptureView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // A window that opens at the camera step starts the camera by itself; one that opens at
    // the consent page waits for the user.
    if (m_flow.step().kind == SelfieCaptureFlow::Step::Kind::AskingCamera)
        m_flow.startCamera();
}

void SelfieCaptureView::keyPressEvent(QKeyEvent *event)
{
    QPushButton *target = nullptr;
    if (event->key() == Qt::Key_Escape)
        target = m_cancel;
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        target = m_default;
    if (target) {
        target->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SelfieCaptureView::addText(const QString &text, TextStyle style)
{
    auto *label = new QLabel(text, m_page);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    switch (style) {
    case TextStyle::Title:
        font.setPointSizeF(font.pointSizeF() * 1.4);
        font.setWeight(QFont::DemiBold);
        break;
    case TextStyle::Headline:
        font.setWeight(QFont::DemiBold);
        break;
    case TextStyle::Callout:
        font.setPointSizeF(font.pointSizeF() * 0.92);
        [[fallthrough]];
    case TextStyle::Secondary: {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
        label->setPalette(palette);
        break;
    }
    case TextStyle::Plain:
        break;
    }
    label->setFont(font);
    m_pageLayout->addWidget(label);
}

void SelfieCaptureView::addButtons(const QString &first, std::function<void()> firstAction,
                                   const QString &second, std::function<void()> secondAction,
                                   bool secondProminent)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    auto *leading = new QPushButton(first, m_page);
    connect(leading, &QPushButton::clicked, this, std::move(firstAction));
    row->addWidget(leading);
    row->addStretch(1);
    if (!second.isEmpty()) {
        auto *trailing = new QPushButton(second, m_page);
        connect(trailing, &QPushButton::clicked, this, std::move(secondAction));
        if (secondProminent)
            styleSelfieProminent(trailing);
        row->addWidget(trailing);
    }
    m_pageLayout->addLayout(row);
}

void SelfieCaptureView::rebuild()
{
    using Kind = SelfieCaptureFlow::Step::Kind;
    if (m_page) {
        m_page->hide();
        m_page->deleteLater();
    }
    m_picture = nullptr;
    m_cancel = nullptr;
    m_default = nullptr;
    m_page = new QWidget(this);
    m_pageLayout = new QVBoxLayout(m_page);
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    m_pageLayout->setSpacing(spacing);
    m_layout->addWidget(m_page, 0, Qt::AlignTop);

    SelfieCaptureFlow *flow = &m_flow;
    const auto close = [flow] { flow->close(); };
    switch (m_flow.step().kind) {
    case Kind::Consent: {
        addText(QStringLiteral("Put yourself in your worlds"), TextStyle::Title);
        for (const char *point : kSelfieConsentPoints) {
            auto *row = new QHBoxLayout;
            row->setSpacing(8);
            auto *icon = new QLabel(m_page);
            const int side = fontMetrics().height();
            icon->setPixmap(putMeInItSymbol(QStringLiteral("checkmark.circle"),
                                            palette().color(QPalette::Highlight), side,
                                            devicePixelRatioF()));
            icon->setAlignment(Qt::AlignTop);
            auto *text = new QLabel(QString::fromUtf8(point), m_page);
            text->setTextFormat(Qt::PlainText);
            text->setWordWrap(true);
            row->addWidget(icon, 0, Qt::AlignTop);
            row->addWidget(text, 1);
            m_pageLayout->addLayout(row);
        }
        addButtons(
            QStringLiteral("Not Now"), close, QStringLiteral("This Is Me — Continue"),
            [flow] { flow->agree(); }, true);
        m_cancel = button(QStringLiteral("Not Now"));
        m_default = button(QStringLiteral("This Is Me — Continue"));
        break;
    }
    case Kind::AskingCamera: {
        auto *box = new QWidget(m_page);
        box->setMinimumHeight(pictureHeight);
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->addStretch(1);
        auto *spinner = new QProgressBar(box);
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setMaximumWidth(160);
        boxLayout->addWidget(spinner, 0, Qt::AlignHCenter);
        auto *label = new QLabel(QStringLiteral("Opening the camera…"), box);
        boxLayout->addWidget(label, 0, Qt::AlignHCenter);
        boxLayout->addStretch(1);
        m_pageLayout->addWidget(box);
        break;
    }
    case Kind::CameraOff:
        addText(QStringLiteral("The camera is off for Brivel"), TextStyle::Headline);
        addText(QStringLiteral("Zir Oz Ar Ur needs one photo from your camera. Your account needs "
                               "access to the camera's device, on most systems by being in "
                               "the “video” group."),
                TextStyle::Secondary);
        // The device's access is the user's group membership: no settings page changes it.
        addButtons(QStringLiteral("Close"), close);
        break;
    case Kind::Live:
        addText(QStringLiteral("Look at the camera, in good light."), TextStyle::Headline);
        m_picture = new CameraPreview(true, m_page);
        m_picture->setFixedHeight(pictureHeight);
        m_picture->follow(m_flow.camera());
        m_pageLayout->addWidget(m_picture);
        addButtons(
            QStringLiteral("Cancel"), close, QStringLiteral("Take Photo"),
            [flow] { flow->takePhoto(); }, true);
        m_cancel = button(QStringLiteral("Cancel"));
        m_default = button(QStringLiteral("Take Photo"));
        break;
    case Kind::Review:
        addText(QStringLiteral("Use this photo?"), TextStyle::Headline);
        if (!m_flow.photo().isNull()) {
            m_picture = new CameraPreview(false, m_page);
            m_picture->setFixedHeight(pictureHeight);
            m_picture->setImage(m_flow.photo());
            m_pageLayout->addWidget(m_picture);
        }
        addText(QStringLiteral("It stays on this computer. Delete it any time in Settings › Zir "
                               "Oz Ar Ur."),
                TextStyle::Callout);
        addButtons(
            QStringLiteral("Retake"), [flow] { flow->retake(); }, QStringLiteral("Use Photo"),
            [flow] { flow->usePhoto(); }, true);
        m_default = button(QStringLiteral("Use Photo"));
        break;
    case Kind::Failed:
        addText(m_flow.step().message, TextStyle::Plain);
        addButtons(
            QStringLiteral("Close"), close, QStringLiteral("Try Again"),
            [flow] { flow->startCamera(); }, false);
        break;
    }
    m_page->show();
    if (isVisible())
        setFocus();
}

} // namespace brivel
