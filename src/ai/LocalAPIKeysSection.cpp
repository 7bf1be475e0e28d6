// SPDX-License-Identifier: MIT
#include "ai/LocalAPIKeysSection.h"

#include "foundation/Preferences.h"
#include "widgets/PlainTextLabel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brivel {
namespace {

QLabel *headerLabel(const QString &text, QWidget *parent)
{
    QLabel *label = plainTextLabel(text, parent, {.wrap = true});
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel *secondaryLabel(const QString &text, QWidget *parent)
{
    QLabel *label = plainTextLabel(text, parent, {.wrap = true});
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

APIKeySection::APIKeySection(const QString &title, const QString &purpose, SecretItem item,
                             std::shared_ptr<SecretBackend> backend, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_item(std::move(item))
    , m_backend(std::move(backend))
{
    Q_ASSERT(m_backend);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(headerLabel(title, this));

    auto *rows = new QFormLayout;
    m_status = plainTextLabel(QString(), this, {.wrap = true});
    m_status->setObjectName(QStringLiteral("status"));
    rows->addRow(plainTextLabel(QStringLiteral("Status"), this, {.wrap = true}), m_status);

    m_keyField = new QLineEdit(this);
    m_keyField->setObjectName(QStringLiteral("keyField"));
    // Password mode also keeps the key out of the clipboard (no copy or cut from the field).
    m_keyField->setEchoMode(QLineEdit::Password);
    m_keyField->setPlaceholderText(QStringLiteral("Paste a new key"));
    m_keyField->setAccessibleName(QStringLiteral("Paste a new key"));
    rows->addRow(m_keyField);

    m_saveButton = new QPushButton(QStringLiteral("Save Key"), this);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setEnabled(false);
    rows->addRow(m_saveButton);
    layout->addLayout(rows);

    m_message = secondaryLabel(QString(), this);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->hide();
    layout->addWidget(m_message);

    layout->addWidget(secondaryLabel(
        purpose + QStringLiteral(" Stored only in your keyring and sent only to its provider."),
        this));

    connect(m_keyField, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_saveButton->setEnabled(!text.trimmed().isEmpty()); });
    connect(m_saveButton, &QPushButton::clicked, this, &APIKeySection::onSaveClicked);
    refresh();
}

APIKeySection::~APIKeySection() = default;

QString APIKeySection::message() const
{
    return m_message->text();
}

void APIKeySection::refresh()
{
    const std::optional<SecretItem> former = m_item.formerAppItem();
    setStored(m_item.exists(*m_backend) || (former && former->exists(*m_backend)));
}

void APIKeySection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

void APIKeySection::onSaveClicked()
{
    try {
        m_item.save(*m_backend, m_keyField->text());
        m_keyField->clear();
        setStored(true);
        m_message->setText(QStringLiteral("Saved."));
    } catch (const SecretItem::WriteError &) {
        // The store's status is already in the log; the user gets the plain sentence.
        m_message->setText(QStringLiteral("Couldn't save the key to the keyring."));
    }
    m_message->show();
}

void APIKeySection::setStored(bool stored)
{
    m_isStored = stored;
    m_status->setText(stored ? QStringLiteral("Saved in your keyring") : QStringLiteral("Not set"));
}

LocalAPIKeysSection::LocalAPIKeysSection(Preferences &defaults,
                                         std::shared_ptr<SecretBackend> backend, QWidget *parent)
    : QWidget(parent)
    , m_defaults(&defaults)
    , m_backend(std::move(backend))
{
    Q_ASSERT(m_backend);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(headerLabel(QStringLiteral("Developer"), this));
    m_switch = new QCheckBox(QStringLiteral("Use This Computer's API Keys"), this);
    m_switch->setObjectName(QStringLiteral("usesLocalKeys"));
    layout->addWidget(m_switch);
    layout->addWidget(secondaryLabel(
        QStringLiteral("Off: every call goes through Brivel's server with your account, as in a "
                       "release build. Takes effect after a relaunch."),
        this));
    m_keysLayout = new QVBoxLayout;
    layout->addLayout(m_keysLayout);
    layout->addStretch();

    connect(m_switch, &QCheckBox::toggled, this, &LocalAPIKeysSection::setUsesLocalKeys);
    connect(&defaults, &Preferences::valueChanged, this, [this](const QString &key) {
        if (key == QLatin1String(usesLocalKeysKey))
            syncFromDefaults();
    });
    syncFromDefaults();
}

LocalAPIKeysSection::~LocalAPIKeysSection() = default;

bool LocalAPIKeysSection::usesLocalKeys() const
{
    return m_defaults && m_defaults->boolValue(QLatin1String(usesLocalKeysKey));
}

void LocalAPIKeysSection::setUsesLocalKeys(bool uses)
{
    if (m_defaults && uses != usesLocalKeys())
        m_defaults->set(QLatin1String(usesLocalKeysKey), uses); // valueChanged syncs the view
}

QList<APIKeySection *> LocalAPIKeysSection::keySections() const
{
    QList<APIKeySection *> sections;
    for (const QPointer<APIKeySection> &section : m_keySections) {
        if (section)
            sections.append(section);
    }
    return sections;
}

void LocalAPIKeysSection::syncFromDefaults()
{
    const bool uses = usesLocalKeys();
    {
        const QSignalBlocker blocker(m_switch);
        m_switch->setChecked(uses);
    }
    if (uses == !keySections().isEmpty())
        return;
    if (!uses) {
        for (const QPointer<APIKeySection> &section : std::as_const(m_keySections))
            delete section.data();
        m_keySections.clear();
        return;
    }
    const struct
    {
        QString title;
        QString purpose;
        SecretItem item;
    } rows[] = {
        {QStringLiteral("Anthropic API Key"), QStringLiteral("Used to understand wishes."),
         SecretItem::anthropicAPIKey()},
        {QStringLiteral("OpenAI API Key"), QStringLiteral("Used to paint wallpapers and icons."),
         SecretItem::openAIAPIKey()},
    };
    for (const auto &row : rows) {
        auto *section = new APIKeySection(row.title, row.purpose, row.item, m_backend, this);
        m_keysLayout->addWidget(section);
        m_keySections.append(section);
    }
}

} // namespace brivel
