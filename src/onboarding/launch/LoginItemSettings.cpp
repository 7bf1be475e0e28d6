// SPDX-License-Identifier: MIT
#include "onboarding/launch/LoginItemSettings.h"

#include "foundation/Error.h"
#include "foundation/Logging.h"
#include "onboarding/launch/LaunchSetup.h"
#include "platform/autostart/AutostartEntry.h"

#include <exception>

namespace brivel {

MainAppLoginItem::MainAppLoginItem(QString executablePath)
    : m_executablePath(std::move(executablePath))
{
}

LoginItemControlling::Status MainAppLoginItem::status() const
{
    // An autostart entry needs nobody's approval, and the executable is this one, so the only
    // states there are are "there" and "not there".
    return AutostartEntry(entryFileName()).isEnabled() ? Status::Enabled : Status::NotRegistered;
}

void MainAppLoginItem::setEnabled(bool enabled)
{
    AutostartEntry entry(entryFileName());
    if (enabled) {
        AutostartEntry::Contents contents;
        contents.name = QStringLiteral("Brivel");
        contents.comment = QStringLiteral("Opens Brivel when you log in");
        contents.program = m_executablePath;
        // So the app can tell a start at login from one the user asked for.
        contents.arguments = {QString::fromLatin1(LaunchSetup::loginItemArgument)};
        if (!entry.install(contents))
            throw Error(Error::Kind::FileSystem,
                        QStringLiteral("The autostart entry could not be written."));
    } else if (!entry.remove()) {
        throw Error(Error::Kind::FileSystem,
                    QStringLiteral("The autostart entry could not be removed."));
    }
    qCInfo(lcApp).noquote() << QStringLiteral("Open at Login %1")
                                   .arg(enabled ? QStringLiteral("on") : QStringLiteral("off"));
}

LoginItemSettings::LoginItemSettings(std::unique_ptr<LoginItemControlling> item, QObject *parent)
    : QObject(parent)
    , m_item(std::move(item))
    , m_isEnabled(isEnabledStatus(m_item->status()))
{
}

LoginItemSettings::~LoginItemSettings() = default;

void LoginItemSettings::setEnabled(bool enabled)
{
    std::optional<QString> message;
    try {
        m_item->setEnabled(enabled);
    } catch (const std::exception &error) {
        // The service's own description goes to the log; the user gets a plain sentence.
        qCWarning(lcApp).noquote()
            << QStringLiteral("Open at Login could not be turned %1: %2")
                   .arg(enabled ? QStringLiteral("on") : QStringLiteral("off"),
                        QString::fromUtf8(error.what()));
        message = enabled ? QStringLiteral("Couldn't add Brivel to your login items.")
                          : QStringLiteral("Couldn't remove Brivel from your login items.");
    }
    setMessage(message);
    // From the status, not from `enabled`: a failed or half-done change shows what really holds.
    setIsEnabled(isEnabledStatus(m_item->status()));
}

void LoginItemSettings::refresh()
{
    setIsEnabled(isEnabledStatus(m_item->status()));
}

void LoginItemSettings::setIsEnabled(bool enabled)
{
    if (m_isEnabled == enabled)
        return;
    m_isEnabled = enabled;
    Q_EMIT isEnabledChanged(enabled);
}

void LoginItemSettings::setMessage(const std::optional<QString> &message)
{
    if (m_message == message)
        return;
    m_message = message;
    Q_EMIT messageChanged(message);
}

} // namespace brivel
