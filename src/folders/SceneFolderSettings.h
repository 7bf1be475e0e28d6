// SPDX-License-Identifier: MIT
#pragma once

#include "look/DesktopImageFileStyle.h"
#include "folders/DesktopFolderStyle.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

namespace brivel {

class Preferences;

/// The user's options for how folders and files look on the desktop, whether folder paintings
/// are made without being asked, and the worlds owed a retry of their folder painting. Kept in
/// the user defaults under "desktop.*"; read once at construction. Main thread.
///
/// Every setter writes its key, also when the value is unchanged; a property's signal fires only
/// when its value changed, except `worldsToRetryChanged`, which fires on every `setRetry`. The
/// five look setters then call `onChange` (also for an unchanged value); `setMatchesFolderNames`
/// and `setRetry` never do.
class SceneFolderSettings final : public QObject
{
    Q_OBJECT
public:
    /// Reads every option from `defaults`, which must outlive this object.
    explicit SceneFolderSettings(Preferences *defaults, QObject *parent = nullptr);

    DesktopFolderStyle style() const { return m_style; }
    bool matchesFolderNames() const { return m_matchesFolderNames; }
    DesktopImageFileStyle imageFiles() const { return m_imageFiles; }
    DesktopImageFileStyle documentFiles() const { return m_documentFiles; }
    bool hidesFilePreviews() const { return m_hidesFilePreviews; }
    bool paintsNewScenes() const { return m_paintsNewScenes; }
    const QSet<QString> &worldsToRetry() const { return m_worldsToRetry; }

    void setStyle(DesktopFolderStyle style);
    void setMatchesFolderNames(bool matches);
    void setImageFiles(DesktopImageFileStyle style);
    void setDocumentFiles(DesktopImageFileStyle style);
    void setHidesFilePreviews(bool hides);
    void setPaintsNewScenes(bool paints);
    /// Adds `recipeID` to the retry set (`retry`) or removes it, then stores the whole set as a
    /// sorted array of strings.
    void setRetry(const QString &recipeID, bool retry);

    /// Called after each look setter; may be empty.
    const std::function<void()> &onChange() const { return m_onChange; }
    void setOnChange(std::function<void()> handler) { m_onChange = std::move(handler); }

Q_SIGNALS:
    void styleChanged();
    void matchesFolderNamesChanged();
    void imageFilesChanged();
    void documentFilesChanged();
    void hidesFilePreviewsChanged();
    void paintsNewScenesChanged();
    void worldsToRetryChanged();

private:
    void changed();

    DesktopFolderStyle m_style = DesktopFolderStyle::Scene;
    bool m_matchesFolderNames = false;
    DesktopImageFileStyle m_imageFiles = DesktopImageFileStyle::RealPreviews;
    DesktopImageFileStyle m_documentFiles = DesktopImageFileStyle::RealPreviews;
    bool m_hidesFilePreviews = false;
    bool m_paintsNewScenes = true;
    QSet<QString> m_worldsToRetry;
    std::function<void()> m_onChange;
    QPointer<Preferences> m_defaults;
};

} // namespace brivel
