// SPDX-License-Identifier: MIT
#include "settings/window/ShortcutRecorderRow.h"

#include "shortcuts/GlobalHotKey.h"
#include "ui/SettingsSectionText.h"
#include "settings/window/Beeper.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brivel {
namespace {

constexpr quint32 kEscapeKeyCode = 53;

} // namespace

ShortcutRecorderRow::ShortcutRecorderRow(const QString &title, GlobalHotKey &hotKey, Beeper &beeper,
                                         QWidget *parent)
    : QWidget(parent)
    , m_hotKey(&hotKey)
    , m_beeper(beeper)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    auto *row = new QHBoxLayout;
    m_title = new QLabel(title, this);
    m_title->setTextFormat(Qt::PlainText);
    row->addWidget(m_title);
    row->addStretch(1);
    m_shortcut = new QLabel(this);
    m_shortcut->setObjectName(QStringLiteral("shortcut"));
    m_shortcut->setTextFormat(Qt::PlainText);
    row->addWidget(m_shortcut);
    m_record = new QPushButton(QStringLiteral("Record Shortcut"), this);
    m_record->setObjectName(QStringLiteral("record"));
    row->addWidget(m_record);
    m_reset = new QPushButton(QStringLiteral("Reset"), this);
    m_reset->setObjectName(QStringLiteral("reset"));
    row->addWidget(m_reset);
    layout->addLayout(row);

    m_notice = makeSettingsWarning(QString(), QStringLiteral("notice"), this);
    layout->addWidget(m_notice);

    connect(m_record, &QPushButton::clicked, this, &ShortcutRecorderRow::startRecording);
    connect(m_reset, &QPushButton::clicked, this, [this] {
        if (m_hotKey)
            m_hotKey->setShortcut(m_hotKey->action().defaultShortcut);
    });
    connect(&hotKey, &GlobalHotKey::shortcutChanged, this, &ShortcutRecorderRow::refresh);
    connect(&hotKey, &GlobalHotKey::noticeChanged, this, &ShortcutRecorderRow::refresh);
    connect(&hotKey, &GlobalHotKey::isRecordingChanged, this, [this](bool recording) {
        // Recording ended elsewhere: the keys belong to the window again.
        if (!recording)
            stopRecording(false);
        refresh();
    });
    refresh();
}

ShortcutRecorderRow::~ShortcutRecorderRow()
{
    stopRecording(true);
}

GlobalHotKey *ShortcutRecorderRow::hotKey() const
{
    return m_hotKey;
}

void ShortcutRecorderRow::startRecording()
{
    if (!m_hotKey || m_capturing)
        return;
    m_hotKey->beginRecording();
    qApp->installEventFilter(this);
    m_capturing = true;
    refresh();
}

void ShortcutRecorderRow::stopRecording(bool cancel)
{
    if (m_capturing) {
        qApp->removeEventFilter(this);
        m_capturing = false;
    }
    if (cancel && m_hotKey)
        m_hotKey->cancelRecording();
}

bool ShortcutRecorderRow::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_capturing)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed, so the app's own shortcuts leave the key alone; its key press follows.
        event->accept();
        return true;
    case QEvent::KeyPress:
        event->accept();
        handleKeyPress(*static_cast<QKeyEvent *>(event));
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void ShortcutRecorderRow::hideEvent(QHideEvent *event)
{
    stopRecording(true);
    QWidget::hideEvent(event);
}

void ShortcutRecorderRow::handleKeyPress(const QKeyEvent &event)
{
    if (!m_hotKey || HotKeyShortcut::isModifierKey(event.key()))
        return;
    if (HotKeyShortcut::eventKeyCode(event) == kEscapeKeyCode) {
        stopRecording(true);
        return;
    }
    if (const std::optional<HotKeyShortcut> shortcut = HotKeyShortcut::fromEvent(event)) {
        stopRecording(false);
        m_hotKey->setShortcut(*shortcut);
        return;
    }
    m_beeper.beep();
}

void ShortcutRecorderRow::refresh()
{
    if (!m_hotKey)
        return;
    const bool recording = m_hotKey->isRecording();
    if (recording) {
        m_shortcut->setText(QStringLiteral("Press keys… (Esc to cancel)"));
        m_shortcut->setForegroundRole(QPalette::PlaceholderText);
    } else {
        m_shortcut->setText(m_hotKey->shortcut().displayString());
        m_shortcut->setForegroundRole(QPalette::WindowText);
    }
    m_record->setEnabled(!recording);
    m_reset->setEnabled(!recording && m_hotKey->shortcut() != m_hotKey->action().defaultShortcut);
    const std::optional<QString> &notice = m_hotKey->notice();
    m_notice->setText(notice.value_or(QString()));
    m_notice->setVisible(notice.has_value());
}

} // namespace brivel
