// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/filemanager/FileManagerDesktopRecord.h"

#include <QObject>

#include <functional>
#include <optional>

namespace brivel {

class HostTakeover;
class ProgramRelaunching;

/// Hides the file manager's own desktop icons while Brivel's desktop layer shows the Desktop, and
/// gives the user's settings back afterwards: those of the session's file manager, through its
/// HostTakeover. Where no program drawing desktop icons is found nothing is turned off or
/// recorded. The record in the user defaults is the memory, across launches and crashes, that the
/// icons are hidden by Brivel. Main thread.
///
/// The relauncher is not owned and must outlive the controller.
class FileManagerDesktopController final : public QObject
{
    Q_OBJECT
public:
    /// Starts hidden when the store holds a record (a damaged one too). The file manager is taken
    /// to draw its icons unless a record exists (until setHostTakeover says none was found).
    FileManagerDesktopController(ProgramRelaunching &relauncher,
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

    /// Records the current values and turns the file manager's icons off. With a record left by
    /// an earlier run, turns off only what the program found now has beyond it; changes nothing
    /// when the record cannot be written; records nothing where no program drawing desktop icons
    /// was found.
    void hide();
    /// Writes the recorded values back and deletes the record once they verified; keeps what is
    /// left to give back for a later attempt. A damaged record gives what it may have turned off
    /// its defaults; where nothing of that is found it stays, the way back for when it is.
    void restore();
    /// Forgets a damaged record where nothing that draws desktop icons is found, for a caller
    /// that knows the session's desktop is up (something else of it was found).
    void forgetDamagedRecordWhereNothingIsFound();

    /// The session file manager's own desktop icons, when it draws them (`host` must outlive
    /// the controller). With a plan found, hide turns those off; a record of them is given back
    /// through its settings whatever runs now. Without a plan found, nothing but Brivel draws
    /// desktop icons (`fileManagerDrawsIcons` false). A record an earlier version left of a
    /// stand-in (no setting of this computer in it), or a damaged one where what is found holds
    /// none of Brivel's values, is forgotten here.
    void setHostTakeover(HostTakeover *host);
    HostTakeover *hostTakeover() const { return m_host; }

Q_SIGNALS:
    void isHiddenByBrivelChanged(bool hidden);
    void fileManagerDrawsIconsChanged(bool draws);

private:
    /// Whether the file manager draws icons while Brivel hides nothing: never without a program
    /// found.
    bool drawsWhenShown() const;
    /// Records what `host` turns off after what `record` already holds, saves both, then applies.
    void takeOver(HostTakeover &host, FileManagerDesktopRecord record);
    void restoreOnHost(FileManagerDesktopRecord record);
    void forgetRecordOfNothing();

    ProgramRelaunching &m_relauncher;
    FileManagerDesktopRecordStore m_recordStore;
    std::function<void()> m_onHiddenChange;
    std::function<void(bool)> m_onDrawsIconsChange;
    HostTakeover *m_host = nullptr;
    bool m_isHiddenByBrivel = false;
    bool m_fileManagerDrawsIcons = true;
};

} // namespace brivel
