// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QUrl>

namespace brivel {

/// What importing one URL into the Desktop folder did. `source` is always the URL as it was
/// handed in; `destination` is set for Moved and Copied, `message` for Failed. Equal when the
/// kind and every field are equal.
struct DesktopImportOutcome
{
    enum class Kind {
        Moved,
        Copied,
        SkippedAlreadyOnDesktop,
        SkippedContainsDesktop,
        Failed
    };

    Kind kind = Kind::Failed;
    QUrl source;
    QUrl destination;
    QString message;

    static DesktopImportOutcome moved(const QUrl &source, const QUrl &destination)
    {
        return {Kind::Moved, source, destination, QString()};
    }
    static DesktopImportOutcome copied(const QUrl &source, const QUrl &destination)
    {
        return {Kind::Copied, source, destination, QString()};
    }
    static DesktopImportOutcome skipped(Kind kind, const QUrl &source)
    {
        return {kind, source, QUrl(), QString()};
    }
    static DesktopImportOutcome failed(const QUrl &source, const QString &message)
    {
        return {Kind::Failed, source, QUrl(), message};
    }

    friend bool operator==(const DesktopImportOutcome &, const DesktopImportOutcome &) = default;
};

} // namespace brivel
