// SPDX-License-Identifier: MIT
#include "folders/SceneFolderSettings.h"

#include "foundation/SetIfChanged.h"
#include "foundation/Preferences.h"

#include <QStringList>

#include <algorithm>

namespace brivel {
namespace {

const QString kFolderStyleKey = QStringLiteral("desktop.folderStyle");
const QString kMatchesNamesKey = QStringLiteral("desktop.folderArtMatchesNames");
const QString kImageFilesKey = QStringLiteral("desktop.imageFiles");
const QString kDocumentFilesKey = QStringLiteral("desktop.documentFiles");
const QString kHidesPreviewsKey = QStringLiteral("desktop.hidesFilePreviews");
const QString kPaintsNewScenesKey = QStringLiteral("desktop.paintsNewScenes");
const QString kWorldsToRetryKey = QStringLiteral("desktop.sceneWorldsToRetry");

// Only a stored string that is exactly a raw value counts; anything else is the default.
template<typename E>
E storedSettingEnum(const Preferences &defaults, const QString &key, E fallback)
{
    const QVariant stored = defaults.object(key);
    if (stored.typeId() != QMetaType::QString)
        return fallback;
    return enumFromRawValue<E>(stored.toString()).value_or(fallback);
}

} // namespace

SceneFolderSettings::SceneFolderSettings(Preferences *defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    Q_ASSERT(defaults);
    m_style = storedSettingEnum(*defaults, kFolderStyleKey, DesktopFolderStyle::Scene);
    m_matchesFolderNames = defaults->boolValue(kMatchesNamesKey);
    m_imageFiles = storedSettingEnum(*defaults, kImageFilesKey,
                                     DesktopImageFileStyle::RealPreviews);
    m_documentFiles = storedSettingEnum(*defaults, kDocumentFilesKey,
                                        DesktopImageFileStyle::RealPreviews);
    m_hidesFilePreviews = defaults->boolValue(kHidesPreviewsKey);
    // Painting on its own is the default, so only a real stored Boolean can turn it off; a
    // string "false" left by something else does not.
    const QVariant paints = defaults->object(kPaintsNewScenesKey);
    m_paintsNewScenes = paints.typeId() == QMetaType::Bool ? paints.toBool() : true;
    if (const std::optional<QVariantList> retry = defaults->array(kWorldsToRetryKey)) {
        for (const QVariant &id : *retry) {
            if (id.typeId() == QMetaType::QString)
                m_worldsToRetry.insert(id.toString());
        }
    }
}

void SceneFolderSettings::setStyle(DesktopFolderStyle style)
{
    setIfChanged(this, m_style, style, &SceneFolderSettings::styleChanged);
    if (m_defaults)
        m_defaults->set(kFolderStyleKey, rawValue(style));
    changed();
}

void SceneFolderSettings::setMatchesFolderNames(bool matches)
{
    setIfChanged(this, m_matchesFolderNames, matches,
                 &SceneFolderSettings::matchesFolderNamesChanged);
    if (m_defaults)
        m_defaults->set(kMatchesNamesKey, matches);
}

void SceneFolderSettings::setImageFiles(DesktopImageFileStyle style)
{
    setIfChanged(this, m_imageFiles, style, &SceneFolderSettings::imageFilesChanged);
    if (m_defaults)
        m_defaults->set(kImageFilesKey, rawValue(style));
    changed();
}

void SceneFolderSettings::setDocumentFiles(DesktopImageFileStyle style)
{
    setIfChanged(this, m_documentFiles, style, &SceneFolderSettings::documentFilesChanged);
    if (m_defaults)
        m_defaults->set(kDocumentFilesKey, rawValue(style));
    changed();
}

void SceneFolderSettings::setHidesFilePreviews(bool hides)
{
    setIfChanged(this, m_hidesFilePreviews, hides, &SceneFolderSettings::hidesFilePreviewsChanged);
    if (m_defaults)
        m_defaults->set(kHidesPreviewsKey, hides);
    changed();
}

void SceneFolderSettings::setPaintsNewScenes(bool paints)
{
    setIfChanged(this, m_paintsNewScenes, paints, &SceneFolderSettings::paintsNewScenesChanged);
    if (m_defaults)
        m_defaults->set(kPaintsNewScenesKey, paints);
    changed();
}

void SceneFolderSettings::setRetry(const QString &recipeID, bool retry)
{
    if (retry)
        m_worldsToRetry.insert(recipeID);
    else
        m_worldsToRetry.remove(recipeID);
    // The set is edited in place, so observers hear of every call, changed or not.
    Q_EMIT worldsToRetryChanged();
    QStringList sorted(m_worldsToRetry.cbegin(), m_worldsToRetry.cend());
    std::sort(sorted.begin(), sorted.end());
    if (m_defaults)
        m_defaults->set(kWorldsToRetryKey, sorted);
}

void SceneFolderSettings::changed()
{
    if (m_onChange)
        m_onChange();
}

} // namespace brivel
