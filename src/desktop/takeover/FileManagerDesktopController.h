// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/takeover/FileManagerDesktopRecord.h"

#include <QObject>

#include <functional>
#include <optional>

namespace brivel {

class FileManagerPreferencesAccessing;
class HostTakeover;
class ProgramRelaunching;

/// Hides the file manager's own desktop icons while Brivel's desktop layer shows the Desktop, and
/// gives the user's settings back afterwards: those of the session's file manager (through its
/// HostTakeover), else the stand-in "CreateDesktop". The record in the user defaults is the memory,
/// across launches and crashes, that the icons are hidden by Brivel. Main thread.
///
/// The preferences and the relauncher are not owned and must outlive the controller.
class FileManagerDesktopController final : public QObject
{
    Q_OBJECT
public:
    /// Starts hidden when the store holds a record (a damaged one too). The file manager is taken
    /// to draw its icons unless a record exists or "CreateDesktop" reads false.
    FileManagerDesktopController(FileManagerPreferencesAccessing &preferences,
                                 ProgramRelaunching &relauncher,
                                 FileManagerDesktopRecordStore recordStore,
                                 QObject *parent = nullptr);
    ~FileManagerDesktopController() override;

    bool isHiddenByBrivel() const { return m_isHiddenByBrivel; }
    /// An equal value changes nothing; a different one is stored, onHiddenChange is called and
    /// isHiddenByBrivelChanged emitted, in that order.
    void setIsHiddenByBrivel(bool hidden);
    /// Whether the file manager draws its desktop icons, as far as Brivel knows.
    bool fileManagerDrawsIcons() const { return m_fileManagerDrawsIcons; }
    /// As setIsHiddenByBrivel, with onDrawsIconsChange given the new value.
    void setFileManagerDrawsIcons(bool draws);

    /// Called right after isHiddenByBrivel changes value.
    const std::function<void()> &onHiddenChange() const { return m_onHiddenChange; }
    void setOnHiddenChange(std::function<void()> action) { m_onHiddenChange = std::move(action); }
    /// Called right after fileManagerDrawsIcons changes value, with the new value.
    const std::function<void(bool)> &onDrawsIconsChange() const { return m_onDrawsIconsChange; }
    void setOnDrawsIconsChange(std::function<void(bool)> action)
    {
        m_onDrawsIconsChange = std::move(action);
    }

    /// Records the current value and turns the file manager's icons off. Does nothing when already
    /// hidden; changes nothing when the record cannot be written.
    void hide();
    /// Writes the recorded value back and deletes the record once it verified; keeps the record
    /// for a later attempt when it did not. Without a record, repairs an orphaned false.
    void restore();
    /// For the file manager's icons found off with no record: turns them back on only when the
    /// false is Brivel's own (its marker is set); a false the user chose is left alone.
    void reviveOrphaned();

    /// The session file manager's own desktop icons, when it draws them (`host` must outlive
    /// the controller). With a plan found, hide turns those off instead of the stand-in
    /// preference; a record of them is given back through its settings whatever runs now.
    /// Without a plan found, nothing but Brivel draws desktop icons (`fileManagerDrawsIcons` false).
    void setHostTakeover(HostTakeover *host);
    HostTakeover *hostTakeover() const { return m_host; }

    /// Writes the value (none removes the key) and reads it back, up to two attempts. True when
    /// an attempt's read-back matched.
    bool writeCreateDesktop(std::optional<bool> value);

Q_SIGNALS:
    void isHiddenByBrivelChanged(bool hidden);
    void fileManagerDrawsIconsChanged(bool draws);

private:
    /// Whether icons are drawn when the setting says `on`: never without a program found.
    bool drawsWhenOn(bool on) const;
    void hideOnHost();
    void restoreOnHost(FileManagerDesktopRecord record);

    FileManagerPreferencesAccessing &m_preferences;
    ProgramRelaunching &m_relauncher;
    FileManagerDesktopRecordStore m_recordStore;
    std::function<void()> m_onHiddenChange;
    std::function<void(bool)> m_onDrawsIconsChange;
    HostTakeover *m_host = nullptr;
    bool m_isHiddenByBrivel = false;
    bool m_fileManagerDrawsIcons = true;
};

} // namespace brivel
