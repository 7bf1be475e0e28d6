// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryItem.h"
#include "library/LibraryThumbnails.h"
#include "library/LibraryVersionsShowing.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <optional>

namespace brivel {

class ArtLibraryKeeper;
class Thumbnailing;

/// The small floating window that lists the versions of a piece of the current world and hands
/// the one picked back to its caller. One panel at a time; it keeps its own thumbnail cache for
/// the run. GUI thread.
class LibraryVersionsPanel final
    : public QObject
    , public LibraryVersionsShowing
{
    Q_OBJECT
public:
    /// `thumbnailer` must outlive the panel.
    explicit LibraryVersionsPanel(Thumbnailing &thumbnailer, QObject *parent = nullptr);
    ~LibraryVersionsPanel() override;

    /// Closes the panel shown before, then shows a new one titled "Versions" with `title` as its
    /// heading, centred in the area above the Dock of the screen under the pointer (or in
    /// `frame`, when given). A pick runs `onPick` with the version, then closes the panel.
    void show(const QString &title, const QList<LibraryItem> &versions,
              const ArtLibraryKeeper &library, std::function<void(const LibraryItem &)> onPick,
              std::optional<QRect> frame);
    /// As above, above the Dock of the screen under the pointer.
    void show(const QString &title, const QList<LibraryItem> &versions,
              const ArtLibraryKeeper &library,
              std::function<void(const LibraryItem &)> onPick) override
    {
        show(title, versions, library, std::move(onPick), std::nullopt);
    }

    /// The panel now or last shown; it stays after the user closes it, until the next `show`.
    QWidget *panel() const { return m_panel; }
    LibraryThumbnails &thumbnails() { return m_thumbnails; }

private:
    LibraryThumbnails m_thumbnails;
    QPointer<QWidget> m_panel;
};

} // namespace brivel
