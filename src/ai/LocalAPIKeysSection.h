// SPDX-License-Identifier: MIT
#pragma once

#include "ai/SecretItem.h"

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

/// One settings section for one provider's API key kept in a keyring item. Header: the title;
/// rows: "Status" ("Saved in your keyring" when the item or its former-app twin exists, else
/// "Not set"), a secure field "Paste a new key", a "Save Key" button enabled only while the typed
/// text is not blank, and the last message in the secondary style; footer: the purpose followed by
/// " Stored only in your keyring and sent only to its provider.".
/// "Save Key" saves the typed text: on success the field is cleared, the status becomes saved and
/// the message is "Saved."; on failure the message is "Couldn't save the key to the keyring." and
/// the field and status stay. The typed key is never shown in clear. There is no way to remove a
/// key here. The backend must outlive the section.
class APIKeySection final : public QWidget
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

    /// Reads again whether the item (or its former-app twin) exists. Done on construction and
    /// each time the section comes on screen (the key may have been saved elsewhere meanwhile).
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onSaveClicked();
    void setStored(bool stored);

    QString m_title;
    SecretItem m_item;
    std::shared_ptr<SecretBackend> m_backend;
    bool m_isStored = false;
    QLabel *m_status = nullptr;
    QLineEdit *m_keyField = nullptr;
    QPushButton *m_saveButton = nullptr;
    QLabel *m_message = nullptr;
};

/// The developer setting "Use This Computer's API Keys": a "Developer" section with the switch,
/// bound to the user-defaults Boolean `usesLocalKeysKey` (off when absent), and a footer saying it
/// takes effect after a relaunch. While the switch is on, the Anthropic key section follows, then
/// the OpenAI one, each built fresh when the switch turns on; turning it off only hides them (the
/// stored keys stay). The setting is read by nobody until the next launch. The defaults and the
/// backend must outlive the section.
class LocalAPIKeysSection final : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *usesLocalKeysKey = "developer.usesLocalKeys";

    LocalAPIKeysSection(Preferences &defaults, std::shared_ptr<SecretBackend> backend,
                        QWidget *parent = nullptr);
    ~LocalAPIKeysSection() override;

    bool usesLocalKeys() const;
    void setUsesLocalKeys(bool uses);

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
