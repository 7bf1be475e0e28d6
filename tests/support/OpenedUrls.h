// SPDX-License-Identifier: MIT
#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

namespace brivel::test {

/// Catches every URL of `scheme` handed to QDesktopServices while it lives, so nothing is
/// launched, and keeps them in order.
class OpenedUrls final : public QObject
{
    Q_OBJECT
public:
    explicit OpenedUrls(const QString &scheme)
        : m_scheme(scheme)
    {
        QDesktopServices::setUrlHandler(m_scheme, this, "open");
    }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(m_scheme); }

    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl &url) { urls.append(url); }

private:
    QString m_scheme;
};

} // namespace brivel::test
