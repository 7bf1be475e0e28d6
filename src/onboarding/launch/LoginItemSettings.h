// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace brivel {

/// Registers the app to open when the user logs in.
class LoginItemControlling
{
public:
    enum class Status {
        NotRegistered,
        Enabled
    };

    virtual ~LoginItemControlling() = default;
    virtual Status status() const = 0;
    /// Registers (true) or unregisters (false). Throws Error with the service's description when
    /// that fails.
    virtual void setEnabled(bool enabled) = 0;
};

/// The app's login item as the XDG autostart entry "com.quillforge.brivel.desktop" whose Exec runs
/// `executablePath` with the argument "--launched-as-login-item". Enabled while that entry exists
/// and is not hidden or disabled. Logs under "App".
class MainAppLoginItem final : public LoginItemControlling
{
public:
    explicit MainAppLoginItem(QString executablePath);

    static QString entryFileName() { return QStringLiteral("com.quillforge.brivel.desktop"); }

    Status status() const override;
    /// Logs "Open at Login on" / "Open at Login off" after a success; throws Error(FileSystem)
    /// when the entry could not be written or removed.
    void setEnabled(bool enabled) override;

private:
    QString m_executablePath;
};

/// The observable open-at-login switch of the settings and welcome windows. Each public call
/// emits each signal at most once, and only when its value changed. Main thread.
class LoginItemSettings final : public QObject
{
    Q_OBJECT
public:
    /// `isEnabled` from the item's status now; no message.
    explicit LoginItemSettings(std::unique_ptr<LoginItemControlling> item,
                               QObject *parent = nullptr);
    ~LoginItemSettings() override;

    LoginItemControlling &item() const { return *m_item; }
    /// True when the app opens at login.
    bool isEnabled() const { return m_isEnabled; }
    /// The note shown under the switch: why a change failed.
    const std::optional<QString> &message() const { return m_message; }

    /// Registers or unregisters, then sets `message` (the failure or none) and
    /// `isEnabled` from the status the item reports afterwards, whether or not the change worked.
    void setEnabled(bool enabled);
    /// Re-reads the item's status into `isEnabled` (the user may have changed it elsewhere).
    void refresh();

    static bool isEnabledStatus(LoginItemControlling::Status status)
    {
        return status == LoginItemControlling::Status::Enabled;
    }

Q_SIGNALS:
    void isEnabledChanged(bool enabled);
    void messageChanged(const std::optional<QString> &message);

private:
    void setIsEnabled(bool enabled);
    void setMessage(const std::optional<QString> &message);

    std::unique_ptr<LoginItemControlling> m_item;
    bool m_isEnabled = false;
    std::optional<QString> m_message;
};

} // namespace brivel
