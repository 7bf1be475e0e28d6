// SPDX-License-Identifier: MIT
#pragma once

#include "ai/SecretItem.h"
#include "ui/SettingsGroup.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace brivel {

class SecretBackend;
class Preferences;

/// One settings group for one provider's API key kept in a keyring item. Header: the title; rows:
/// "Status" ("Saved in your keyring" when the item or its former-app twin exists, else "Not
/// set"), a secure field "Paste a new key", a "Save Key" button enabled only while the typed text
/// is not blank, and the last message in the secondary style; footer: the purpose followed by
/// " Stored only in your keyring and sent only to its provider.".
/// "Save Key" saves the typed text: on success the field is cleared, the status becomes saved and
/// the message is "Saved."; on failure the message is "Couldn't save the key to the keyring." and
/// the field and status stay. The typed key is never shown in clear. There is no way to remove a
/// key here. Where the session has no keyring (the backend keeps keys in memory), the status,
/// message and footer say that the key is kept only until Brivel quits. The backend must outlive
/// the section.
class APIKeySection final : public SettingsGroup
{
    Q_OBJECT
public:
    APIKeySection(const QString &title, const QString &purpose, SecretItem item,
                  std::shared_ptr<SecretBackend> backend, QWidget *parent = nullptr);
    ~APIKeySection() override;

    const QString &title() const { return m_title; }
    const SecretItem &item() const { return m_item; }
    bool isStored() const { return m_isStored; }
    /// The last message ("Saved.", "Couldn't save the key to the keyring."), empty at first.
    QString message() const;
    QLineEdit *keyField() const { return m_keyField; }
    QPushButton *saveButton() const { return m_saveButton; }

    /// Reads again whether the item (or its former-app twin) exists. Done on construction and
    /// each time the section comes on screen (the key may have been saved elsewhere meanwhile).
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onSaveClicked();
    void setStored(bool stored);
    /// False where the session has no keyring and keys live in memory for the run.
    bool keepsKeys() const;

    QString m_title;
    QString m_purpose;
    SecretItem m_item;
    std::shared_ptr<SecretBackend> m_backend;
    bool m_isStored = false;
    QLabel *m_status = nullptr;
    QLineEdit *m_keyField = nullptr;
    QPushButton *m_saveButton = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_footer = nullptr;
};

/// The group "Model Keys": the switch "Use This Computer's API Keys", bound to the Boolean
/// "developer.usesLocalKeys" (off when absent), and a footer saying what it does in this build
/// (with or without an account service) and that a change counts from the next request. While
/// the switch is on, the Anthropic key group follows, then the OpenAI one, each built fresh when
/// the switch turns on; turning it off only hides them (the stored keys stay). The defaults and
/// the backend must outlive the section.
class LocalAPIKeysSection final : public QWidget
{
    Q_OBJECT
public:
    LocalAPIKeysSection(Preferences &defaults, std::shared_ptr<SecretBackend> backend,
                        bool hasAccountService, QWidget *parent = nullptr);
    ~LocalAPIKeysSection() override;

    static QString footerText(bool hasAccountService);

    bool usesLocalKeys() const;
    void setUsesLocalKeys(bool uses);
    QCheckBox *usesLocalKeysSwitch() const { return m_switch; }

    /// The key sections shown, in order; empty while the switch is off.
    QList<APIKeySection *> keySections() const;

private:
    void syncFromDefaults();

    QPointer<Preferences> m_defaults;
    std::shared_ptr<SecretBackend> m_backend;
    QCheckBox *m_switch = nullptr;
    QVBoxLayout *m_keysLayout = nullptr;
    QList<QPointer<APIKeySection>> m_keySections;
};

} // namespace brivel
