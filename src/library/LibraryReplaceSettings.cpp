// SPDX-License-Identifier: MIT
#include "library/LibraryReplaceSettings.h"

#include "foundation/SetIfChanged.h"
#include "foundation/Preferences.h"

#include <QVariant>

namespace brivel {

LibraryReplaceSettings::LibraryReplaceSettings(Preferences &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(&defaults)
{
    // Only a real Boolean counts: a string such as "false" left by something else must not
    // silently stop the question.
    const QVariant stored = m_defaults->object(QString::fromLatin1(asksKey));
    if (stored.typeId() == QMetaType::Bool)
        m_asksBeforeReplacing = stored.toBool();
}

void LibraryReplaceSettings::setAsksBeforeReplacing(bool asks)
{
    setIfChanged(this, m_asksBeforeReplacing, asks,
                 &LibraryReplaceSettings::asksBeforeReplacingChanged);
    // Written even when unchanged here: the stored value may have been changed or mistyped
    // behind the settings' back.
    m_defaults->set(QString::fromLatin1(asksKey), asks);
}

} // namespace brivel
