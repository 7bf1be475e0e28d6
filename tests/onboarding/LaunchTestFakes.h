// SPDX-License-Identifier: MIT
#pragma once

#include "onboarding/launch/LoginItemSettings.h"
#include "platform/trash/Trashing.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>

namespace brivel::test {

/// A login item that records every change and reports what was last set.
class LaunchFakeLoginItem final : public LoginItemControlling
{
public:
    explicit LaunchFakeLoginItem(QList<bool> *calls, bool enabled = false)
        : m_calls(calls)
        , m_enabled(enabled)
    {
    }
    Status status() const override { return m_enabled ? Status::Enabled : Status::NotRegistered; }
    void setEnabled(bool enabled) override
    {
        m_calls->append(enabled);
        m_enabled = enabled;
    }

private:
    QList<bool> *m_calls;
    bool m_enabled;
};

/// Records the names it trashed; "trashes" by renaming to "<name>.trashed".
class LaunchRecordingTrash final : public Trashing
{
public:
    QString moveToTrash(const QString &path) override
    {
        trashed.append(QFileInfo(path).fileName());
        return QFile::rename(path, path + QStringLiteral(".trashed"))
                   ? path + QStringLiteral(".trashed")
                   : QString();
    }
    QStringList trashed;
};

} // namespace brivel::test
