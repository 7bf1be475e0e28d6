// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace brivel {

/// The restore agent: something that starts this executable with "--restore-after-crash" at the
/// next login, registered exactly while a system setting is left to give back.
class RestoreHelperService
{
public:
    enum class Status {
        NotRegistered,
        Enabled,
        /// Registered, but to start another program (this one moved or was rebuilt elsewhere), so
        /// the next login runs nothing of ours: to be written again, or removed when not needed.
        StartsAnotherProgram,
    };

    virtual ~RestoreHelperService() = default;
    virtual Status status() const = 0;
    /// Both throw Error(FileSystem) with a description when they fail.
    virtual void registerService() = 0;
    virtual void unregisterService() = 0;
};

/// The agent as an XDG autostart entry "com.quillforge.brivel.restore.desktop" whose Exec runs
/// `executablePath` with "--restore-after-crash". An enabled entry whose Exec runs anything else
/// (another file, links resolved, or other arguments) reports StartsAnotherProgram.
class SystemRestoreHelperService final : public RestoreHelperService
{
public:
    explicit SystemRestoreHelperService(QString executablePath);

    static QString entryFileName()
    {
        return QStringLiteral("com.quillforge.brivel.restore.desktop");
    }

    Status status() const override;
    void registerService() override;
    void unregisterService() override;

private:
    QString m_executablePath;
};

} // namespace brivel
