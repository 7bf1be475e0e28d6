// SPDX-License-Identifier: MIT
#include "desktop/takeover/FileManagerDesktopController.h"

#include "foundation/ProgramRelauncher.h"
#include "foundation/Logging.h"
#include "foundation/SetIfChanged.h"
#include "platform/hostdesktop/HostTakeover.h"

namespace brivel {

FileManagerDesktopController::FileManagerDesktopController(
    ProgramRelaunching &relauncher, FileManagerDesktopRecordStore recordStore, QObject *parent)
    : QObject(parent)
    , m_relauncher(relauncher)
    , m_recordStore(std::move(recordStore))
{
    m_isHiddenByBrivel = m_recordStore.load().has_value();
    m_fileManagerDrawsIcons = !m_isHiddenByBrivel;
}

FileManagerDesktopController::~FileManagerDesktopController() = default;

void FileManagerDesktopController::setIsHiddenByBrivel(bool hidden)
{
    setIfChanged(this, m_isHiddenByBrivel, hidden,
                 &FileManagerDesktopController::isHiddenByBrivelChanged, m_onHiddenChange);
}

void FileManagerDesktopController::setFileManagerDrawsIcons(bool draws)
{
    setIfChanged(this, m_fileManagerDrawsIcons, draws,
                 &FileManagerDesktopController::fileManagerDrawsIconsChanged, m_onDrawsIconsChange);
}

void FileManagerDesktopController::hide()
{
    if (m_isHiddenByBrivel)
        return;
    if (m_host && m_host->isFound()) {
        hideOnHost();
        return;
    }
    // Nothing to turn off and nothing to give back later: no record, so no restore helper.
    qCInfo(lcDesktopLayer, "No program drawing the desktop's icons was found; nothing of it is "
                           "turned off");
    setFileManagerDrawsIcons(false);
}

void FileManagerDesktopController::restore()
{
    const std::optional<FileManagerDesktopRecord> record = m_recordStore.load();
    if (!record) {
        setIsHiddenByBrivel(false);
        setFileManagerDrawsIcons(drawsWhenShown());
        return;
    }
    if (!record->host.isEmpty() || (record->isDamaged && m_host && m_host->isFound())) {
        restoreOnHost(std::move(*record));
        return;
    }
    forgetRecordOfNothing();
}

void FileManagerDesktopController::forgetRecordOfNothing()
{
    // A record that names no setting of this computer's file manager (an earlier version's, or
    // one damaged where no such program is found) has nothing to give back.
    m_recordStore.remove();
    setIsHiddenByBrivel(false);
    setFileManagerDrawsIcons(drawsWhenShown());
    qCInfo(lcDesktopLayer, "Forgot a record of the desktop's icons that named nothing on this "
                           "computer");
}

void FileManagerDesktopController::hideOnHost()
{
    std::optional<QList<HostSettingRecord>> values = m_host->record();
    FileManagerDesktopRecord record;
    if (values)
        record.host = std::move(*values);
    if (!values || !m_recordStore.save(record)) {
        qCWarning(lcDesktopLayer,
                  "Could not record the file manager's desktop setting; not changing it");
        return;
    }
    // The way back (the restore agent) is set up as soon as the record is on disk, before any
    // value changes: a crash between two writes must still find it.
    setIsHiddenByBrivel(true);
    if (!m_host->apply()) {
        record.host = HostTakeover::giveBack(m_host->settings(), record.host);
        if (record.host.isEmpty()) {
            qCWarning(lcDesktopLayer, "The file manager's desktop preference did not change; "
                                      "leaving the file manager alone");
            m_recordStore.remove();
            setIsHiddenByBrivel(false);
            return;
        }
        // Part of it is off and could not be put back: keep what is left to restore.
        m_recordStore.save(record);
        qCWarning(lcDesktopLayer, "The file manager's desktop is off though the write didn't "
                                  "verify; Brivel keeps its record to restore it");
    }
    setIsHiddenByBrivel(true);
    setFileManagerDrawsIcons(false);
    qCInfo(lcDesktopLayer).noquote()
        << QStringLiteral("Turned off the file manager's desktop icons: %1")
               .arg(m_host->plan().name);
    m_relauncher.relaunch();
}

void FileManagerDesktopController::restoreOnHost(FileManagerDesktopRecord record)
{
    // A record that could not be read holds none of the user's values: what still holds
    // Brivel's own gets the desktop's default.
    if (record.isDamaged)
        m_host->giveBackDefaults();
    if (m_host)
        record.host = HostTakeover::giveBack(m_host->settings(), record.host);
    if (!m_host || !record.host.isEmpty()) {
        m_recordStore.save(record);
        qCWarning(lcDesktopLayer,
                  "Could not restore the file manager's desktop preference; will retry next time");
        return;
    }
    m_recordStore.remove();
    setIsHiddenByBrivel(false);
    setFileManagerDrawsIcons(drawsWhenShown());
    qCInfo(lcDesktopLayer, "Restored the file manager's desktop icons");
    m_relauncher.relaunch();
}

void FileManagerDesktopController::setHostTakeover(HostTakeover *host)
{
    m_host = host;
    // An earlier version recorded a stand-in that no file manager here reads: nothing is off
    // under it, so no restore helper is kept for it.
    if (const std::optional<FileManagerDesktopRecord> record = m_recordStore.load();
        record && record->host.isEmpty() && !record->isDamaged) {
        forgetRecordOfNothing();
        return;
    }
    if (!m_isHiddenByBrivel)
        setFileManagerDrawsIcons(drawsWhenShown());
}

bool FileManagerDesktopController::drawsWhenShown() const
{
    // Where no program that draws desktop icons was found, nothing draws them: the layer must
    // show the Desktop's items itself.
    return !(m_host && !m_host->isFound());
}

} // namespace brivel
