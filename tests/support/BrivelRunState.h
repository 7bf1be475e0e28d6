// SPDX-License-Identifier: MIT
#pragma once

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QVariant>

namespace brivel::test {

/// What a run of the real app left in its files, read from outside the app: the support folder
/// under `dataHome`, the autostart folder under `configHome`, the system-setting stand-ins.
class BrivelRunState
{
public:
    BrivelRunState(QString dataHome, QString configHome)
        : m_dataHome(std::move(dataHome))
        , m_configHome(std::move(configHome))
    {
    }

    QString supportFolder() const { return m_dataHome + QStringLiteral("/Brivel"); }

    /// A JSON file of the support folder ("dock.json"); empty when it is missing or no object.
    QJsonObject supportFile(const QString &name) const
    {
        QFile file(supportFolder() + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    /// The current entry of the stored history; empty when there is none yet.
    QJsonObject currentHistoryEntry() const
    {
        const QJsonObject history = supportFile(QStringLiteral("themes/history.json"));
        return history.value(QLatin1String("entries"))
            .toArray()
            .at(history.value(QLatin1String("currentIndex")).toInt())
            .toObject();
    }

    bool savedWorldHolds(const QString &worldName) const
    {
        const QDir worlds(supportFolder() + QStringLiteral("/worlds"));
        for (const QString &world : worlds.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile file(worlds.filePath(world + QStringLiteral("/world.json")));
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(worldName.toUtf8()))
                return true;
        }
        return false;
    }

    /// The agent that gives the system its settings back after a crash.
    QString restoreEntry() const
    {
        return m_configHome + QStringLiteral("/autostart/com.quillforge.brivel.restore.desktop");
    }

private:
    QString m_dataHome;
    QString m_configHome;
};

} // namespace brivel::test
