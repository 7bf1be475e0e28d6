// SPDX-License-Identifier: MIT
#pragma once

#include "userfiles/DesktopItem.h"
#include "folders/FileManagerFolderIconSettings.h"
#include "look/SceneFolderTokens.h"
#include "foundation/CancelToken.h"

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

#include <functional>

namespace brivel {

class FileManagerFolderIconWriter;
class Sleeper;

/// Keeps the file-manager icons of the Desktop's folders in line with the user's choice, the
/// world on screen and the desktop layer's visibility: each pass renders every target folder's
/// painting as a framed folder icon (256 × 256) and has the writer stamp it, and restores the
/// folders that are no longer targets. Requests are coalesced: one pass 1.5 s after the last.
/// Main thread; settings, writer and sleeper must outlive it.
class FileManagerFolderIcons : public QObject
{
    Q_OBJECT
public:
    /// What the current desktop and world offer a pass.
    struct Source
    {
        QList<DesktopItem> items;        // the Desktop folder's items
        QMap<QString, QImage> paintings; // item file URL (as text) → its scene painting
        SceneFolderTokens tokens = SceneFolderTokens::standard();
        QImage swatch; // the world's frame swatch; null when none
    };
    using SourceProvider = std::function<Source()>;
    /// Draws a folder icon of 256 × 256 pixels showing `painting`; a null image when it cannot.
    using Render = std::function<QImage(const QImage &painting, const SceneFolderTokens &tokens,
                                        const QImage &swatch)>;

    /// Sets the settings' `onChange` to schedule a pass here.
    FileManagerFolderIcons(FileManagerFolderIconSettings *settings,
                           FileManagerFolderIconWriter *writer, Sleeper *sleeper,
                           QObject *parent = nullptr);
    ~FileManagerFolderIcons() override;

    /// The user's choice, as the Customize panel shows it.
    FileManagerFolderIconSettings *settings() const { return m_settings; }

    /// Until one is set, a pass sees no items, no paintings, the standard tokens and no swatch.
    void setSource(SourceProvider source) { m_source = std::move(source); }
    /// `renderIcon` until another is set.
    void setRender(Render render) { m_render = std::move(render); }

    /// The scene folder icon with its tab, `painting` in its window, at 256 × 256 pixels.
    static QImage renderIcon(const QImage &painting, const SceneFolderTokens &tokens,
                             const QImage &swatch);

    bool isActive() const { return m_isActive; }
    /// Follows the desktop layer: cancels any pending pass, then schedules one when switched
    /// on, or restores every folder when switched off.
    void setActive(bool active);

    /// Cancels the pending pass and schedules a new one 1.5 s from now.
    void scheduleSync();
    /// One pass over the Desktop now.
    void sync();
    /// Restores every folder the ledger knows (after one backup) and forgets what was applied;
    /// logs "Folder icon restored: <folder name>" for each.
    void restoreAll();

    /// Folder path → cache key of the painting last stamped on it.
    const QHash<QString, qint64> &applied() const { return m_applied; }

private:
    QCoro::Task<> syncAfterPause(CancelToken token);

    QPointer<FileManagerFolderIconSettings> m_settings;
    FileManagerFolderIconWriter *m_writer;
    Sleeper *m_sleeper;
    CancelToken m_pending;
    QHash<QString, qint64> m_applied;
    bool m_isActive = true;
    SourceProvider m_source;
    Render m_render;
};

} // namespace brivel
