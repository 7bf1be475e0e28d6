// SPDX-License-Identifier: MIT
#include "desktop/layer/ShowDesktopPreference.h"

#include "platform/preferences/PreferenceDomains.h"

#include <QMetaType>
#include <QVariant>

#include <optional>

namespace brivel {

namespace {

// The system writes these keys as numbers or Booleans; a string such as "false" is something a
// user typed by hand and the system itself would not honour, so it counts as absent.
std::optional<bool> windowManagerNumber(const PreferenceDomains &domains, const char *key)
{
    const QVariant value = domains.copyValue(
        QString::fromLatin1(SystemShowDesktopPreference::domain), QString::fromLatin1(key));
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toDouble() != 0.0;
    default:
        return std::nullopt;
    }
}

} // namespace

bool SystemShowDesktopPreference::isClickRevealOff() const
{
    return windowManagerNumber(m_domains, clickKey) != true;
}

bool SystemShowDesktopPreference::isStageManagerOn() const
{
    return windowManagerNumber(m_domains, stageManagerKey) == true;
}

} // namespace brivel
