// SPDX-License-Identifier: MIT
#include "desktop/takeover/FileManagerDesktopController.h"

#include "platform/preferences/PreferenceValues.h"
#include "desktop/takeover/SystemFileManagerPreferences.h"
#include "foundation/ProgramRelauncher.h"
#include "foundation/Logging.h"
#include "foundation/SetIfChanged.h"
#include "platform/hostdesktop/HostTakeover.h"

namespace brivel {

namespace {

const char *valueText(std::optional<bool> value)
{
    if (!value)
        return "nil";
    return *value ? "true" : "false";
}

bool readBackMatches(std::optional<bool> asked, const QVariant &readBack)
{
    const bool readable = PreferenceValues::isNumber(readBack)
                          || readBack.typeId() == QMetaType::QString;
    if (!asked)
        return !readable; // a value of a type the preference cannot hold counts as removed
    return readable && PreferenceValues::toBool(readBack) == asked;
}

} // namespace

FileManagerDesktopController::FileManagerDesktopController(
    FileManagerPreferencesAccessing &preferences, ProgramRelaunching &relauncher,
    FileManagerDesktopRecordStore recordStore, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_relauncher(relauncher)
    , m_recordStore(std::move(recordStore))
{
    m_isHiddenByBrivel = m_recordStore.load().has_value();
    m_fileManagerDrawsIcons = !m_isHiddenByBrivel && m_preferences.createDesktop().value_or(true);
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

bool FileManagerDesktopController::writeCreateDesktop(std::optional<bool> value)
{
    for (int attempt = 1; attempt <= 2; ++attempt) {
        m_preferences.setCreateDesktop(value);
        // Twice: the first pushes our write out, the second reads in what another process may
        // have written over it meanwhile. A synchronize that fails means the value never
        // left this process, so the attempt fails whatever the in-memory read-back says.
        const bool synchronized = m_preferences.synchronize();
        const bool resynchronized = m_preferences.synchronize();
        if (synchronized && resynchronized
            && readBackMatches(value, m_preferences.copyCreateDesktop()))
            return true;
        qCWarning(lcDesktopLayer,
                  "The file manager's desktop preference read back wrong after writing "
                  "(attempt %d)",
                  attempt);
    }
    return false;
}

void FileManagerDesktopController::hide()
{
    if (m_isHiddenByBrivel)
        return;
    if (m_host && m_host->isFound()) {
        hideOnHost();
        return;
    }

    const std::optional<bool> current = m_preferences.createDesktop();
    const bool falseIsOurs = current == false && m_recordStore.brivelWroteFalse();
    // A false Brivel left behind (its revival did not verify) is not the user's setting: record
    // the default, so that restoring turns the icons back on.
    const FileManagerDesktopRecord record{falseIsOurs ? std::nullopt : current};
    if (!m_recordStore.save(record)) {
        qCWarning(lcDesktopLayer,
                  "Could not record the file manager's desktop setting; not changing it");
        return;
    }
    // As on the host: the way back exists before the first write.
    setIsHiddenByBrivel(true);

    if (current != false) {
        // Set before writing: should Brivel die between the two, the marker still says the false
        // is ours, and a later repair may undo it without ever touching a false the user chose.
        m_recordStore.setBrivelWroteFalse(true);
        if (!writeCreateDesktop(false)) {
            if (m_preferences.createDesktop() == false) {
                qCWarning(lcDesktopLayer, "The file manager's desktop is off though the write "
                                          "didn't verify; Brivel keeps its record to restore it");
                setIsHiddenByBrivel(true);
                setFileManagerDrawsIcons(false);
                m_relauncher.relaunch();
            } else {
                qCWarning(lcDesktopLayer, "The file manager's desktop preference did not change; "
                                          "leaving the file manager alone");
                m_recordStore.remove();
                m_recordStore.setBrivelWroteFalse(false);
                setIsHiddenByBrivel(false);
            }
            return;
        }
        m_relauncher.relaunch();
    }

    setIsHiddenByBrivel(true);
    setFileManagerDrawsIcons(false);
    qCInfo(lcDesktopLayer, "Turned off the file manager's desktop (original value: %s)",
           valueText(record.originalCreateDesktop));
}

void FileManagerDesktopController::restore()
{
    const std::optional<FileManagerDesktopRecord> record = m_recordStore.load();
    if (!record) {
        setIsHiddenByBrivel(false);
        reviveOrphaned();
        return;
    }
    if (!record->host.isEmpty() || (record->isDamaged && m_host && m_host->isFound())) {
        restoreOnHost(std::move(*record));
        return;
    }

    const std::optional<bool> original = record->originalCreateDesktop;
    if (!writeCreateDesktop(original)) {
        qCWarning(lcDesktopLayer,
                  "Could not restore the file manager's desktop preference; will retry next time");
        return;
    }

    // Only now that the value verified: the record is the one copy of the user's setting.
    m_recordStore.remove();
    m_recordStore.setBrivelWroteFalse(false);
    setIsHiddenByBrivel(false);
    setFileManagerDrawsIcons(drawsWhenOn(original.value_or(true)));
    qCInfo(lcDesktopLayer, "Restored the file manager's desktop (value: %s)", valueText(original));
    m_relauncher.relaunch();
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
    setFileManagerDrawsIcons(true);
    qCInfo(lcDesktopLayer, "Restored the file manager's desktop icons");
    m_relauncher.relaunch();
}

void FileManagerDesktopController::reviveOrphaned()
{
    const std::optional<bool> current = m_preferences.createDesktop();
    if (current != false) {
        // The false Brivel once wrote is gone; a stale marker would later mistake a false the
        // user sets for Brivel's.
        m_recordStore.setBrivelWroteFalse(false);
        setFileManagerDrawsIcons(drawsWhenOn(true));
        return;
    }

    // Without the marker this false is not Brivel's: the user (or another tool) turned the file
    // manager's desktop off, and that choice is theirs to keep.
    if (!m_recordStore.brivelWroteFalse()) {
        qCInfo(lcDesktopLayer,
               "The file manager's desktop is off by the user's own setting; leaving it off");
        setFileManagerDrawsIcons(false);
        return;
    }

    qCWarning(lcDesktopLayer,
              "The file manager's desktop was off with nothing of Brivel's hiding it; turning it "
              "back on");
    if (writeCreateDesktop(std::nullopt)) {
        m_recordStore.setBrivelWroteFalse(false);
        m_relauncher.relaunch();
    }
    setFileManagerDrawsIcons(drawsWhenOn(m_preferences.createDesktop().value_or(true)));
}

void FileManagerDesktopController::setHostTakeover(HostTakeover *host)
{
    m_host = host;
    if (!m_isHiddenByBrivel)
        setFileManagerDrawsIcons(drawsWhenOn(m_preferences.createDesktop().value_or(true)));
}

bool FileManagerDesktopController::drawsWhenOn(bool on) const
{
    // Where no program that draws desktop icons was found, nothing draws them whatever the
    // setting says: the layer must show the Desktop's items itself.
    return on && !(m_host && !m_host->isFound());
}

} // namespace brivel
