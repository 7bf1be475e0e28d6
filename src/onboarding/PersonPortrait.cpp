// SPDX-License-Identifier: MIT
#include "onboarding/PersonPortrait.h"

#include <QCryptographicHash>

namespace brivel {

QString PersonPortrait::fingerprint() const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(jpeg);
    hash.addData(rawValue(role).toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

QString PersonPortrait::description() const
{
    return QStringLiteral("PersonPortrait(") + rawValue(role) + QStringLiteral(", photo redacted)");
}

QDebug operator<<(QDebug debug, const PersonPortrait &portrait)
{
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << portrait.description();
    return debug;
}

} // namespace brivel
