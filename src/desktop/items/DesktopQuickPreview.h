// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

#include <optional>

namespace brivel {

class QuickPreviewPanel;

/// What the desktop previews on Space: the files handed to the preview panel, and the panel's
/// data source while the desktop has it. `urls` keep the last list shown until the next toggle
/// that opens the panel. Main thread.
class DesktopQuickPreview final : public QObject
{
    Q_OBJECT
public:
    /// `panel` is the shared preview panel (not owned, may be null: then toggling does nothing).
    explicit DesktopQuickPreview(QuickPreviewPanel *panel, QObject *parent = nullptr);

    const QList<QUrl> &urls() const { return m_urls; }

    /// Closes the panel when it shows (whatever `urls` holds); otherwise, when `urls` is not
    /// empty, shows it on them in front, as the key window.
    void toggle(const QList<QUrl> &urls);

    // The panel's data source.
    int numberOfPreviewItems() const { return int(m_urls.size()); }
    /// The URL at `index`; none when the index is negative or not below the count.
    std::optional<QUrl> previewItem(int index) const;

private:
    QuickPreviewPanel *m_panel = nullptr;
    QList<QUrl> m_urls;
};

} // namespace brivel
