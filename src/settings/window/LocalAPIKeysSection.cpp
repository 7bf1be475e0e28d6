// SPDX-License-Identifier: MIT
#include "settings/window/LocalAPIKeysSection.h"

#include "ai/ModelAccess.h"
#include "foundation/Preferences.h"
#include "platform/secrets/FallbackSecretBackend.h"
#include "ui/PlainTextLabel.h"
#include "ui/SettingsSectionText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace brivel {

APIKeySection::APIKeySection(const QString &title, const QString &purpose, SecretItem item,
                             std::shared_ptr<SecretBackend> backend, QWidget *parent)
    : SettingsGroup(title, parent)
    , m_title(title)
    , m_purpose(purpose)
    , m_item(std::move(item))
    , m_backend(std::move(backend))
{
    Q_ASSERT(m_backend);
    m_status = plainTextLabel(QString(), this, {.wrap = true});
    m_status->setObjectName(QStringLiteral("status"));
    addRow(QStringLiteral("Status"), m_status);

    m_keyField = new QLineEdit(this);
    m_keyField->setObjectName(QStringLiteral("keyField"));
    // Password mode also keeps the key out of the clipboard (no copy or cut from the field).
    m_keyField->setEchoMode(QLineEdit::Password);
    m_keyField->setPlaceholderText(QStringLiteral("Paste a new key"));
    m_keyField->setAccessibleName(QStringLiteral("Paste a new key"));
    addRow(m_keyField);

    auto *buttonRow = new QWidget(this);
    auto *buttons = new QHBoxLayout(buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_message = makeSettingsSecondaryText(QString(), QStringLiteral("message"), buttonRow);
    m_message->hide();
    buttons->addWidget(m_message, 1);
    m_saveButton = new QPushButton(QStringLiteral("Save Key"), buttonRow);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setEnabled(false);
    buttons->addWidget(m_saveButton, 0, Qt::AlignRight);
    addRow(buttonRow);

    m_footer = addFooter(QString());

    connect(m_keyField, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_saveButton->setEnabled(!text.trimmed().isEmpty()); });
    // Return in the field saves, as the button would.
    connect(m_keyField, &QLineEdit::returnPressed, this, [this] {
        if (m_saveButton->isEnabled())
            m_saveButton->click();
    });
    connect(m_saveButton, &QPushButton::clicked, this, &APIKeySection::onSaveClicked);
    refresh();
}

APIKeySection::~APIKeySection() = default;

QString APIKeySection::message() const
{
    return m_message->text();
}

bool APIKeySection::keepsKeys() const
{
    const auto *fallback = dynamic_cast<const FallbackSecretBackend *>(m_backend.get());
    return !fallback || !fallback->isInMemory();
}

void APIKeySection::refresh()
{
    const std::optional<SecretItem> former = m_item.formerAppItem();
    // The lookup also finds out whether the session has a keyring at all.
    setStored(m_item.exists(*m_backend) || (former && former->exists(*m_backend)));
}

void APIKeySection::showEvent(QShowEvent *event)
{
    SettingsGroup::showEvent(event);
    refresh();
}

void APIKeySection::onSaveClicked()
{
    try {
        m_item.save(*m_backend, m_keyField->text());
        m_keyField->clear();
        setStored(true);
        m_message->setText(keepsKeys() ? QStringLiteral("Saved.")
                                       : QStringLiteral("Saved until Brivel quits."));
    } catch (const SecretItem::WriteError &) {
        // The store's status is already in the log; the user gets the plain sentence.
        m_message->setText(QStringLiteral("Couldn't save the key to the keyring."));
    }
    m_message->show();
}

void APIKeySection::setStored(bool stored)
{
    m_isStored = stored;
    const bool keeps = keepsKeys();
    if (!stored)
        m_status->setText(QStringLiteral("Not set"));
    else
        m_status->setText(keeps ? QStringLiteral("Saved in your keyring")
                                : QStringLiteral("Kept until Brivel quits"));
    m_footer->setText(
        m_purpose
        + (keeps ? QStringLiteral(" Stored only in your keyring and sent only to its provider.")
                 : QStringLiteral(" This computer has no keyring, so the key can't be kept: "
                                  "Brivel uses it until it quits, and sends it only to its "
                                  "provider.")));
}

LocalAPIKeysSection::LocalAPIKeysSection(Preferences &defaults,
                                         std::shared_ptr<SecretBackend> backend,
                                         bool hasAccountService, QWidget *parent)
    : QWidget(parent)
    , m_defaults(&defaults)
    , m_backend(std::move(backend))
{
    Q_ASSERT(m_backend);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    auto *group = new SettingsGroup(QStringLiteral("Model Keys"), this);
    m_switch = new QCheckBox(QStringLiteral("Use This Computer's API Keys"), group);
    m_switch->setObjectName(QStringLiteral("usesLocalKeys"));
    group->addRow(m_switch);
    group->addFooter(footerText(hasAccountService));
    layout->addWidget(group);
    m_keysLayout = new QVBoxLayout;
    m_keysLayout->setSpacing(18);
    layout->addLayout(m_keysLayout);

    connect(m_switch, &QCheckBox::toggled, this, &LocalAPIKeysSection::setUsesLocalKeys);
    connect(&defaults, &Preferences::valueChanged, this, [this](const QString &key) {
        if (key == QLatin1String(ModelAccess::usesLocalKeysKey))
            syncFromDefaults();
    });
    syncFromDefaults();
}

LocalAPIKeysSection::~LocalAPIKeysSection() = default;

QString LocalAPIKeysSection::footerText(bool hasAccountService)
{
    return QStringLiteral("On: wishes and paintings go straight to Anthropic and OpenAI with "
                          "your own keys, and they bill you for them. ")
           + (hasAccountService
                  ? QStringLiteral("Off: they go through Brivel's account service. ")
                  : QStringLiteral("This build has no account service: without your keys, "
                                   "Brivel can't make wishes or paint. "))
           + QStringLiteral("A change counts from the next request.");
}

bool LocalAPIKeysSection::usesLocalKeys() const
{
    return m_defaults && m_defaults->boolValue(QLatin1String(ModelAccess::usesLocalKeysKey));
}

void LocalAPIKeysSection::setUsesLocalKeys(bool uses)
{
    if (m_defaults && uses != usesLocalKeys())
        m_defaults->set(QLatin1String(ModelAccess::usesLocalKeysKey),
                        uses); // valueChanged syncs the view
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
    QWidget *previous = m_switch;
    for (const auto &row : rows) {
        auto *section = new APIKeySection(row.title, row.purpose, row.item, m_backend, this);
        m_keysLayout->addWidget(section);
        m_keySections.append(section);
        // Made after the rest of the window, they would come last in its focus chain: Tab goes
        // from the switch to the first key's field and button, then to the second's.
        setTabOrder(previous, section->keyField());
        setTabOrder(section->keyField(), section->saveButton());
        previous = section->saveButton();
    }
}

} // namespace brivel
