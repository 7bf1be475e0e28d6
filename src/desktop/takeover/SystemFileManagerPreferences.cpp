// SPDX-License-Identifier: MIT
#include "desktop/takeover/SystemFileManagerPreferences.h"

#include "platform/preferences/PreferenceValues.h"
#include "platform/preferences/PreferenceDomains.h"

namespace brivel {

const QString SystemFileManagerPreferences::Domain = QStringLiteral("com.apple.finder");
const QString SystemFileManagerPreferences::CreateKey = QStringLiteral("CreateDesktop");

SystemFileManagerPreferences::SystemFileManagerPreferences(PreferenceDomains &domains)
    : m_domains(domains)
{
}

std::optional<bool> SystemFileManagerPreferences::createDesktop()
{
    // Another process, or the user with an editor, may have changed it since we last looked.
    m_domains.synchronize(Domain);
    return PreferenceValues::toBool(copyCreateDesktop());
}

void SystemFileManagerPreferences::setCreateDesktop(std::optional<bool> value)
{
    if (value) {
        m_domains.setValue(Domain, CreateKey, QVariant(*value));
        return;
    }
    m_domains.setValue(Domain, CreateKey, QVariant());
    // A copy at the current-host level would outrank the removed one and keep the icons as they
    // are, so it goes too.
    m_domains.setValue(Domain, CreateKey, QVariant(), PreferenceLevel::CurrentHost);
    m_domains.synchronize(Domain, PreferenceLevel::CurrentHost);
}

bool SystemFileManagerPreferences::synchronize()
{
    return m_domains.synchronize(Domain);
}

QVariant SystemFileManagerPreferences::copyCreateDesktop() const
{
    return m_domains.copyValue(Domain, CreateKey);
}

} // namespace brivel
