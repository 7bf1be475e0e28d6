// SPDX-License-Identifier: MIT
#include "folders/FinderFolderIconSettings.h"

#include "foundation/SetIfChanged.h"
#include "foundation/UserDefaults.h"

#include <QStringList>

#include <algorithm>

namespace brivel {
namespace {

const QString kFinderIconsModeKey = QStringLiteral("finder.sceneFolderIcons");
const QString kFinderIconsChosenKey = QStringLiteral("finder.sceneFolderIcons.chosen");
const QString kFinderIconsTurnedOffKey = QStringLiteral("finder.sceneFolderIcons.turnedOff014");

} // namespace

FinderFolderIconSettings::FinderFolderIconSettings(UserDefaults *defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    Q_ASSERT(defaults);
    // Every installation starts once with the feature off and nothing picked, whatever an
    // earlier version stored: stamping icons onto real folders must be the user's own choice.
    if (!defaults->boolValue(kFinderIconsTurnedOffKey)) {
        defaults->set(kFinderIconsModeKey, rawValue(FinderFolderIconMode::Off));
        defaults->remove(kFinderIconsChosenKey);
        defaults->set(kFinderIconsTurnedOffKey, true);
    }
    const QVariant stored = defaults->object(kFinderIconsModeKey);
    if (stored.typeId() == QMetaType::QString)
        m_mode = enumFromRawValue<FinderFolderIconMode>(stored.toString())
                     .value_or(FinderFolderIconMode::Off);
    if (const std::optional<QVariantList> chosen = defaults->array(kFinderIconsChosenKey)) {
        for (const QVariant &key : *chosen) {
            if (key.typeId() == QMetaType::QString)
                m_chosen.insert(key.toString());
        }
    }
}

void FinderFolderIconSettings::setMode(FinderFolderIconMode mode)
{
    setIfChanged(this, m_mode, mode, &FinderFolderIconSettings::modeChanged);
    if (m_defaults)
        m_defaults->set(kFinderIconsModeKey, rawValue(mode));
    if (m_onChange)
        m_onChange();
}

void FinderFolderIconSettings::setChosen(const QString &folderKey, bool isChosen)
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
        m_defaults->set(kFinderIconsChosenKey, sorted);
    if (m_onChange)
        m_onChange();
}

void FinderFolderIconSettings::assignChosen(const QSet<QString> &chosen)
{
    setIfChanged(this, m_chosen, chosen, &FinderFolderIconSettings::chosenChanged);
}

} // namespace brivel
