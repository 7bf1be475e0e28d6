// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

namespace brivel {

/// App-wide notifications between subsystems. One instance, made by the composition root and
/// handed to whoever posts or listens. Main thread.
class AppNotifications final : public QObject
{
    Q_OBJECT
public:
    explicit AppNotifications(QObject *parent = nullptr);

    /// Posted after a painted piece, a world, a symbol plan or a living manifest was written
    /// successfully; never for a write that failed. The art library re-imports on it.
    void postArtSaved() { Q_EMIT artSaved(); }
    /// Brings the main window forward with the account's e-mail field focused.
    void postSignInRequested() { Q_EMIT signInRequested(); }
    /// Opens Settings at the model keys, where a build without an account service gets its way
    /// to the models.
    void postModelKeysRequested() { Q_EMIT modelKeysRequested(); }

Q_SIGNALS:
    void artSaved();
    void signInRequested();
    void modelKeysRequested();
};

} // namespace brivel
