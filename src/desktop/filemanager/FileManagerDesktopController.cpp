// SPDX-License-Identifier: MIT
#include "desktop/filemanager/FileManagerDesktopController.h"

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
    std::optional<FileManagerDesktopRecord> record = m_recordStore.load();
    if (!record && !(m_host && m_host->isFound())) {
        // Nothing to turn off and nothing to give back later: no record, so no restore helper.
        qCInfo(lcDesktopLayer, "No program drawing the desktop's icons was found; nothing of it "
                               "is turned off");
        setFileManagerDrawsIcons(false);
        return;
    }
    if (!record) {
        takeOver(*m_host, FileManagerDesktopRecord{});
        return;
    }
    // A record left by an earlier run already holds the user's values of what it names; what
    // draws icons now beyond it (another desktop's file manager since) is turned off as well.
    if (m_host && m_host->isFound()) {
        HostTakeover rest = m_host->beyond(record->host);
        if (rest.isFound()) {
            takeOver(rest, std::move(*record));
            return;
        }
    }
    setIsHiddenByBrivel(true);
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
    if (record->host.isEmpty() && !record->isDamaged) {
        forgetRecordOfNothing();
        return;
    }
    restoreOnHost(std::move(*record));
}

void FileManagerDesktopController::forgetDamagedRecordWhereNothingIsFound()
{
    const std::optional<FileManagerDesktopRecord> record = m_recordStore.load();
    if (record && record->isDamaged && record->host.isEmpty()
        && (!m_host || m_host->lostRecordPlan().isEmpty()))
        forgetRecordOfNothing();
}

void FileManagerDesktopController::forgetRecordOfNothing()
{
    // A record that names no setting of this computer's file manager (an earlier version's, or a
    // damaged one where what is found holds nothing of Brivel's) has nothing to give back.
    m_recordStore.remove();
    setIsHiddenByBrivel(false);
    setFileManagerDrawsIcons(drawsWhenShown());
    qCInfo(lcDesktopLayer, "Forgot a record of the desktop's icons that named nothing on this "
                           "computer");
}

void FileManagerDesktopController::takeOver(HostTakeover &host, FileManagerDesktopRecord record)
{
    const qsizetype earlier = record.host.size();
    const std::optional<QList<HostSettingRecord>> values = host.record();
    if (values) {
        record.host.append(*values);
        record.isDamaged = false; // what draws icons now is recorded as it was found
    }
    if (!values || !m_recordStore.save(record)) {
        qCWarning(lcDesktopLayer,
                  "Could not record the file manager's desktop setting; not changing it");
        return;
    }
    // The way back (the restore agent) is set up as soon as the record is on disk, before any
    // value changes: a crash between two writes must still find it.
    setIsHiddenByBrivel(true);
    if (!host.apply()) {
        record.host = record.host.mid(0, earlier)
                      + HostTakeover::giveBack(host.settings(), *values);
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
        << QStringLiteral("Turned off the file manager's desktop icons: %1").arg(host.plan().name);
    m_relauncher.relaunch();
}

void FileManagerDesktopController::restoreOnHost(FileManagerDesktopRecord record)
{
    // A record that could not be read holds none of the user's values: what still holds
    // Brivel's own gets the desktop's default. Where nothing it may have turned off is found now
    // (a restore helper started before the desktop), the record is the only way back: it stays.
    if (record.isDamaged) {
        if (!m_host || m_host->lostRecordPlan().isEmpty()) {
            qCWarning(lcDesktopLayer, "No program that draws the desktop's icons is found now; "
                                      "keeping the way back to their defaults for when it is");
            return;
        }
        if (!m_host->giveBackDefaults()) {
            qCWarning(lcDesktopLayer, "Could not restore the file manager's desktop preference; "
                                      "will retry next time");
            return;
        }
        record.isDamaged = false;
    }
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
    const std::optional<FileManagerDesktopRecord> record = m_recordStore.load();
    // An earlier version recorded a stand-in that no file manager here reads: nothing is off
    // under it, so no restore helper is kept for it. Nor under a damaged record where what is
    // found holds none of Brivel's values.
    if (record && record->host.isEmpty()
        && (!record->isDamaged
            || (m_host && !m_host->lostRecordPlan().isEmpty() && m_host->leftTaken().isEmpty()))) {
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
