// SPDX-License-Identifier: MIT
#pragma once

#include "folders/FileManagerFolderIconMode.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

namespace brivel {

class Preferences;

/// The user's choice of folders whose file-manager icons show the world's paintings, kept in the
/// user defaults under "finder.sceneFolderIcons" (the mode's raw value) and
/// "finder.sceneFolderIcons.chosen" (the picked folders' assignment keys, sorted). Read once at
/// construction; the first construction on an installation switches the feature off once and
/// marks that with "finder.sceneFolderIcons.turnedOff014". Main thread.
///
/// Both setters always write their key and then call `onChange`; `modeChanged` and
/// `chosenChanged` fire only when the value really changed.
class FileManagerFolderIconSettings final : public QObject
{
    Q_OBJECT
public:
    /// Reads the settings from `defaults`, which must outlive this object.
    explicit FileManagerFolderIconSettings(Preferences *defaults, QObject *parent = nullptr);

    FileManagerFolderIconMode mode() const { return m_mode; }
    const QSet<QString> &chosen() const { return m_chosen; }

    void setMode(FileManagerFolderIconMode mode);
    /// Adds the folder key to `chosen` (`isChosen`) or removes it, then stores the whole set.
    void setChosen(const QString &folderKey, bool isChosen);
    /// Replaces the whole set in memory only; notifies only when it differs.
    void assignChosen(const QSet<QString> &chosen);

    /// Whether the file manager here can show folder pictures at all (no file metadata kept, no
    /// picture shown); set once at start, never stored.
    bool canShowHere() const { return m_canShowHere; }
    void setCanShowHere(bool can) { m_canShowHere = can; }
    /// What the user reads where folder pictures cannot be shown here.
    static QString cannotShowText()
    {
        return QStringLiteral("The file manager on this computer can't show folder pictures: "
                              "GIO keeps no file metadata here (its metadata service isn't "
                              "running).");
    }

    /// Called after each setter; may be empty.
    const std::function<void()> &onChange() const { return m_onChange; }
    void setOnChange(std::function<void()> handler) { m_onChange = std::move(handler); }

Q_SIGNALS:
    void modeChanged();
    void chosenChanged();

private:
    FileManagerFolderIconMode m_mode = FileManagerFolderIconMode::Off;
    QSet<QString> m_chosen;
    std::function<void()> m_onChange;
    QPointer<Preferences> m_defaults;
    bool m_canShowHere = true;
};

} // namespace brivel
