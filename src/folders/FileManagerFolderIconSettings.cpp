// SPDX-License-Identifier: MIT
#include "folders/FileManagerFolderIconSettings.h"

#include "foundation/SetIfChanged.h"
#include "foundation/Preferences.h"

#include <QStringList>

#include <algorithm>

namespace brivel {
namespace {

const QString kFileManagerIconsModeKey = QStringLiteral("finder.sceneFolderIcons");
const QString kFileManagerIconsChosenKey = QStringLiteral("finder.sceneFolderIcons.chosen");
const QString kFileManagerIconsTurnedOffKey = QStringLiteral(
    "finder.sceneFolderIcons.turnedOff014");

} // namespace

FileManagerFolderIconSettings::FileManagerFolderIconSettings(Preferences *defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    Q_ASSERT(defaults);
    // Every installation starts once with the feature off and nothing picked, whatever an
    // earlier version stored: stamping icons onto real folders must be the user's own choice.
    if (!defaults->boolValue(kFileManagerIconsTurnedOffKey)) {
        defaults->set(kFileManagerIconsModeKey, rawValue(FileManagerFolderIconMode::Off));
        defaults->remove(kFileManagerIconsChosenKey);
        defaults->set(kFileManagerIconsTurnedOffKey, true);
    }
    const QVariant stored = defaults->object(kFileManagerIconsModeKey);
    if (stored.typeId() == QMetaType::QString)
        m_mode = enumFromRawValue<FileManagerFolderIconMode>(stored.toString())
                     .value_or(FileManagerFolderIconMode::Off);
    if (const std::optional<QVariantList> chosen = defaults->array(kFileManagerIconsChosenKey)) {
        for (const QVariant &key : *chosen) {
            if (key.typeId() == QMetaType::QString)
                m_chosen.insert(key.toString());
        }
    }
}

void FileManagerFolderIconSettings::setMode(FileManagerFolderIconMode mode)
{
    setIfChanged(this, m_mode, mode, &FileManagerFolderIconSettings::modeChanged);
    if (m_defaults)
        m_defaults->set(kFileManagerIconsModeKey, rawValue(mode));
    if (m_onChange)
        m_onChange();
}

void FileManagerFolderIconSettings::setChosen(const QString &folderKey, bool isChosen)
{
    QSet<QString> next = m_chosen;
    if (isChosen)
        next.insert(folderKey);
    else
        next.remove(folderKey);
    assignChosen(next);
    QStringList sorted(m_chosen.cbegin(), m_chosen.cend());
    std::sort(sorted.begin(), sorted.end());
    if (m_defaults)
        m_defaults->set(kFileManagerIconsChosenKey, sorted);
    if (m_onChange)
        m_onChange();
}

void FileManagerFolderIconSettings::assignChosen(const QSet<QString> &chosen)
{
    setIfChanged(this, m_chosen, chosen, &FileManagerFolderIconSettings::chosenChanged);
}

} // namespace brivel
