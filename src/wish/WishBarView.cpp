// SPDX-License-Identifier: MIT
#include "wish/WishBarView.h"

#include "shortcuts/GlobalHotKey.h"
#include "foundation/Clock.h"
#include "onboarding/putmeinit/PutMeInItToggle.h"
#include "wish/WishBarModel.h"
#include "wish/WishSession.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>
#include <utility>

namespace brivel {

namespace {

constexpr int kFieldPixels = 24;
constexpr int kStatusPixels = 13;
constexpr int kProgressWidth = 140;
const QColor kFailureOrange(255, 159, 10);

QFont pixelFont(const QFont &base, int pixels)
{
    QFont font = base;
    font.setPixelSize(pixels);
    return font;
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// "&" in a button title would otherwise mark a mnemonic and vanish.
QString buttonTitle(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

WishBarView::WishBarView(WishBarModel &model, GlobalHotKey *hotKey, const Clock &clock,
                         Options options, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_hotKey(hotKey)
    , m_clock(clock)
    , m_options(std::move(options))
{
    auto *stack = new QVBoxLayout(this);
    const int padding = m_options.isInline ? 0 : 20;
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(10);

    auto *input = new QHBoxLayout;
    input->setSpacing(12);
    auto *sparkles = new QLabel(this);
    sparkles->setPixmap(QIcon(QStringLiteral(":/icons/sparkles.svg"))
                            .pixmap(QSize(kFieldPixels, kFieldPixels), devicePixelRatioF()));
    input->addWidget(sparkles);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("wishField"));
    m_field->setPlaceholderText(QStringLiteral("What do you wish for?"));
    m_field->setFrame(false);
    m_field->setFont(pixelFont(font(), kFieldPixels));
    // The field draws no box of its own: it sits on the Bar's fill (or the home window's).
    QPalette fieldPalette = m_field->palette();
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(fieldPalette);
    m_field->setText(m_model.text());
    m_field->installEventFilter(this);
    input->addWidget(m_field, 1);
    m_input = input;
    if (m_options.fieldAccessory) {
        m_options.fieldAccessory->setParent(this);
        input->addWidget(m_options.fieldAccessory, 0, Qt::AlignVCenter);
    } else {
        // The floating Bar gets its controller after it is made.
        connect(&m_model, &WishBarModel::putMeInItChanged, this, &WishBarView::refreshPersonButton);
        refreshPersonButton();
    }
    if (!m_options.isInline && m_hotKey) {
        m_gear = new QToolButton(this);
        m_gear->setObjectName(QStringLiteral("controls"));
        m_gear->setAccessibleName(QStringLiteral("Brivel controls"));
        m_gear->setIcon(QIcon(QStringLiteral(":/icons/gearshape.svg")));
        m_gear->setIconSize(QSize(15, 15));
        m_gear->setAutoRaise(true);
        m_gear->setPopupMode(QToolButton::InstantPopup);
        m_gear->setStyleSheet(QStringLiteral("QToolButton { border: none; } "
                                             "QToolButton::menu-indicator { image: none; }"));
        m_controls = new QMenu(this);
        m_gear->setMenu(m_controls);
        input->addWidget(m_gear);
        refreshControls();
        connect(m_hotKey, &GlobalHotKey::shortcutChanged, this, [this] { refreshControls(); });
    }
    stack->addLayout(input);

    m_statusRow = new QWidget(this);
    m_statusLayout = new QHBoxLayout(m_statusRow);
    m_statusLayout->setContentsMargins(0, 0, 0, 0);
    m_statusLayout->setSpacing(10);
    stack->addWidget(m_statusRow);
    stack->addStretch(m_options.isInline ? 0 : 1);

    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(std::chrono::milliseconds(500));
    connect(m_progressTimer, &QTimer::timeout, this, [this] { refreshProgress(); });
    m_pulseTimer = new QTimer(this);
    m_pulseTimer->setInterval(std::chrono::milliseconds(33));
    connect(m_pulseTimer, &QTimer::timeout, this, [this] {
        if (!m_statusText)
            return;
        const double t = m_clock.now().toMSecsSinceEpoch() / 1000.0;
        QPalette palette = m_statusText->palette();
        palette.setColor(QPalette::WindowText,
                         withAlpha(this->palette().color(QPalette::WindowText),
                                   0.6 * (0.55 + 0.45 * std::sin(3 * t))));
        m_statusText->setPalette(palette);
    });

    connect(m_field, &QLineEdit::textEdited, &m_model, &WishBarModel::setText);
    connect(&m_model, &WishBarModel::textChanged, this, [this](const QString &text) {
        if (m_field->text() != text)
            m_field->setText(text);
    });
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (m_options.onSubmit)
            m_options.onSubmit();
    });
    connect(&m_model, &WishBarModel::focusRequestChanged, this, [this] { m_field->setFocus(); });
    connect(&m_model.session(), &WishSession::statusChanged, this, [this] { rebuildStatus(); });
    if (m_hotKey) {
        connect(m_hotKey, &GlobalHotKey::isRecordingChanged, this, [this] { rebuildStatus(); });
        connect(m_hotKey, &GlobalHotKey::noticeChanged, this, [this] { rebuildStatus(); });
    }
    rebuildStatus();
}

WishBarView::~WishBarView() = default;

void WishBarView::refreshPersonButton()
{
    delete m_personButton;
    PutMeInItController *controller = m_model.putMeInIt();
    if (!controller)
        return;
    m_personButton = new PutMeInItToggle(*controller, this);
    // Right after the field, before the controls.
    m_input->insertWidget(m_input->indexOf(m_field) + 1, m_personButton, 0, Qt::AlignVCenter);
}

void WishBarView::refreshControls()
{
    if (!m_controls)
        return;
    m_controls->clear();
    const HotKeyShortcut defaultShortcut = m_hotKey->action().defaultShortcut;
    m_controls->addSection(QStringLiteral("Zuda Rur Shortcut: ")
                           + m_hotKey->shortcut().displayString());
    QAction *record = m_controls->addAction(QStringLiteral("Record New Shortcut…"));
    connect(record, &QAction::triggered, m_hotKey, &GlobalHotKey::beginRecording);
    QAction *reset = m_controls->addAction(QStringLiteral("Reset to ")
                                           + defaultShortcut.displayString());
    reset->setObjectName(QStringLiteral("resetShortcut"));
    reset->setEnabled(m_hotKey->shortcut() != defaultShortcut);
    connect(reset, &QAction::triggered, m_hotKey,
            [hotKey = m_hotKey, defaultShortcut] { hotKey->setShortcut(defaultShortcut); });
    if (m_options.extraMenu) {
        m_controls->addSeparator();
        m_controls->addActions(m_options.extraMenu->actions());
    }
}

void WishBarView::clearStatusRow()
{
    m_progressTimer->stop();
    m_pulseTimer->stop();
    m_statusText = nullptr;
    m_progress = nullptr;
    m_dontAskAgain = nullptr;
    while (QLayoutItem *item = m_statusLayout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
}

QLabel *WishBarView::statusLabel(const QString &text, const QColor &color)
{
    auto *label = new QLabel(m_statusRow);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(pixelFont(font(), kStatusPixels));
    label->setWordWrap(true);
    // At most two lines: a long reply is cut rather than pushing the Bar's rows apart.
    label->setMaximumHeight(2 * label->fontMetrics().lineSpacing());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

void WishBarView::rebuildStatus()
{
    clearStatusRow();
    WishSession &session = m_model.session();
    // A repeat of a failed wish leaves the field open: a new wish takes its place.
    const bool working = !session.acceptsWish();
    if (working && m_field->isEnabled()) {
        // Disabling the focused field hands the focus to the next control; remember to take it
        // back so a refinement can be typed straight after the reply.
        m_refocusWhenEnabled = window()->focusWidget() == m_field;
        m_field->setEnabled(false);
    } else if (!working && !m_field->isEnabled()) {
        m_field->setEnabled(true);
        if (std::exchange(m_refocusWhenEnabled, false))
            m_field->setFocus();
    }
    const QColor primary = palette().color(QPalette::WindowText);
    const QColor secondary = withAlpha(primary, 0.6);
    const QColor tertiary = withAlpha(primary, 0.38);

    if (m_hotKey && m_hotKey->isRecording()) {
        m_statusText = statusLabel(WishBarModel::recordingHint(), primary);
        m_statusLayout->addWidget(m_statusText, 1);
        return;
    }
    const WishStatus &status = session.status();
    switch (status.kind()) {
    case WishStatus::Kind::Idle:
        if (m_hotKey && m_hotKey->notice())
            m_statusText = statusLabel(*m_hotKey->notice(), kFailureOrange);
        else
            m_statusText = statusLabel(WishBarModel::idleHint(m_options.isInline), tertiary);
        m_statusText->setToolTip(WishBarModel::whatTheWishBarIs());
        m_statusLayout->addWidget(m_statusText, 1);
        break;
    case WishStatus::Kind::Thinking: {
        auto *symbol = new QLabel(m_statusRow);
        symbol->setPixmap(QIcon(QStringLiteral(":/icons/sparkles.svg"))
                              .pixmap(QSize(kStatusPixels, kStatusPixels), devicePixelRatioF()));
        m_statusLayout->addWidget(symbol);
        m_statusText = statusLabel(QStringLiteral("Brivel is thinking…"), secondary);
        m_statusLayout->addWidget(m_statusText, 1);
        m_pulseTimer->start();
        break;
    }
    case WishStatus::Kind::Painting:
    case WishStatus::Kind::Animating: {
        m_progress = new QProgressBar(m_statusRow);
        m_progress->setFixedWidth(kProgressWidth);
        m_progress->setFixedHeight(6);
        m_progress->setRange(0, 1000);
        m_progress->setTextVisible(false);
        // A thin track in the text's colour, not the platform's boxed bar.
        m_progress->setStyleSheet(
            QStringLiteral("QProgressBar { border: none; border-radius: 3px; background: %1; }"
                           " QProgressBar::chunk { border-radius: 3px; background: %2; }")
                .arg(withAlpha(primary, 0.18).name(QColor::HexArgb),
                     withAlpha(primary, 0.85).name(QColor::HexArgb)));
        m_statusLayout->addWidget(m_progress);
        const QString lead = status.kind() == WishStatus::Kind::Painting
                                 ? QStringLiteral("Brivel is painting… ")
                                 : QStringLiteral("Bringing it to life… ");
        m_statusText = statusLabel(lead + status.text(), secondary);
        m_statusLayout->addWidget(m_statusText, 1);
        refreshProgress();
        m_progressTimer->start();
        break;
    }
    case WishStatus::Kind::Replied:
        m_statusText = statusLabel(status.text(), primary);
        m_statusLayout->addWidget(m_statusText, 1);
        break;
    case WishStatus::Kind::Failed:
        m_statusText = statusLabel(status.text(), kFailureOrange);
        m_statusLayout->addWidget(m_statusText, 1);
        break;
    case WishStatus::Kind::ChoosingWorld: {
        m_statusText = statusLabel(QStringLiteral("Which one?"), secondary);
        m_statusText->setWordWrap(false);
        m_statusLayout->addWidget(m_statusText);
        for (const WorldChoice &choice : status.choices()) {
            auto *button = new QPushButton(buttonTitle(choice.name), m_statusRow);
            // A tool tip is read as rich text when it looks like it; the wish is plain text.
            button->setToolTip(QStringLiteral("<p style='white-space:pre'>%1</p>")
                                   .arg(choice.wish.value_or(choice.name).toHtmlEscaped()));
            connect(button, &QPushButton::clicked, this,
                    [this, id = choice.id] { m_model.session().chooseWorld(id); });
            m_statusLayout->addWidget(button);
        }
        m_statusLayout->addStretch(1);
        break;
    }
    case WishStatus::Kind::ConfirmingLife: {
        const LivingQuote quote = status.quote().value_or(LivingQuote{});
        m_statusText = statusLabel(quote.question(), primary);
        m_statusLayout->addWidget(m_statusText, 1);
        auto *start = new QPushButton(quote.isCached ? QStringLiteral("Turn On")
                                                     : QStringLiteral("Bring to Life"),
                                      m_statusRow);
        start->setDefault(true);
        connect(start, &QPushButton::clicked, this,
                [this] { m_model.session().confirmBringToLife(m_dontAskAgainChecked); });
        m_statusLayout->addWidget(start);
        auto *notNow = new QPushButton(QStringLiteral("Not Now"), m_statusRow);
        connect(notNow, &QPushButton::clicked, &m_model, &WishBarModel::declineBringToLife);
        m_statusLayout->addWidget(notNow);
        if (!quote.isCached) {
            m_dontAskAgain = new QCheckBox(QStringLiteral("Don't ask again"), m_statusRow);
            m_dontAskAgain->setChecked(m_dontAskAgainChecked);
            connect(m_dontAskAgain, &QCheckBox::toggled, this,
                    [this](bool checked) { m_dontAskAgainChecked = checked; });
            m_statusLayout->addWidget(m_dontAskAgain);
        }
        break;
    }
    }
}

void WishBarView::refreshProgress()
{
    if (!m_progress)
        return;
    if (const std::optional<double> value = progress())
        m_progress->setValue(int(std::lround(*value * 1000)));
}

std::optional<double> WishBarView::progress() const
{
    if (!m_progress)
        return std::nullopt;
    const WishStatus &status = m_model.session().status();
    const double seconds = status.since().msecsTo(m_clock.now()) / 1000.0;
    if (status.kind() == WishStatus::Kind::Painting)
        return WishBarModel::paintingProgress(seconds);
    if (status.kind() == WishStatus::Kind::Animating)
        return WishBarModel::animatingProgress(seconds);
    return std::nullopt;
}

QString WishBarView::statusText() const
{
    return m_statusText ? m_statusText->text() : QString();
}

void WishBarView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The status colours derive from the text colour.
    if (event->type() == QEvent::PaletteChange)
        rebuildStatus();
}

bool WishBarView::eventFilter(QObject *watched, QEvent *event)
{
    // Inline there is no panel around the field to take the arrows.
    if (m_options.isInline && watched == m_field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            m_model.recall(key->key() == Qt::Key_Up);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WishBarView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Nothing to animate while the Bar is hidden; showing rebuilds the line and its timers.
    m_pulseTimer->stop();
    m_progressTimer->stop();
}

void WishBarView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    rebuildStatus();
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        m_field->setFocus();
    }
}

} // namespace brivel
