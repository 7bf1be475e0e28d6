// SPDX-License-Identifier: MIT
#include "foundation/BundleInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>

namespace brivel {

BundleInfo::BundleInfo(QJsonObject values, QProcessEnvironment environment)
    : m_values(std::move(values))
    , m_environment(std::move(environment))
{
}

BundleInfo BundleInfo::fromResources()
{
    QFile file(QStringLiteral(":/Info.json"));
    QJsonObject values;
    if (file.open(QIODevice::ReadOnly))
        values = QJsonDocument::fromJson(file.readAll()).object();
    return BundleInfo(values, QProcessEnvironment::systemEnvironment());
}

std::optional<QString> BundleInfo::string(const QString &key) const
{
    if (m_environment.contains(key))
        return m_environment.value(key);
    const QJsonValue value = m_values.value(key);
    if (value.isString())
        return value.toString();
    return std::nullopt;
}

QString BundleInfo::bundleIdentifier() const
{
    const std::optional<QString> identifier = string(QStringLiteral("CFBundleIdentifier"));
    return identifier && !identifier->isEmpty() ? *identifier
                                                : QStringLiteral("com.quillforge.brivel");
}

QString appBundleIdentifier()
{
    static const QString identifier = BundleInfo::fromResources().bundleIdentifier();
    return identifier;
}

QString appBundlePath()
{
    const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation,
                                                 QStringLiteral("com.quillforge.brivel.desktop"));
    return entry.isEmpty() ? QCoreApplication::applicationFilePath() : entry;
}

QString appVersionText(const BundleInfo &bundle)
{
    const QString dash(QChar(0x2014));
    const QString version =
        bundle.string(QStringLiteral("CFBundleShortVersionString")).value_or(dash);
    const QString build = bundle.string(QStringLiteral("CFBundleVersion")).value_or(dash);
    return version + QStringLiteral(" (") + build + QLatin1Char(')');
}

} // namespace brivel
