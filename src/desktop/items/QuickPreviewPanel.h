// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

class DesktopQuickPreview;

/// The preview window files are shown in when the user presses Space on the desktop: one shared
/// panel that reads its files from a data source. Main thread.
class QuickPreviewPanel
{
public:
    virtual ~QuickPreviewPanel() = default;

    virtual bool isVisible() const = 0;
    /// Hides the panel; its data source stays.
    virtual void orderOut() = 0;
    /// Shows the panel in front of other windows and gives it the keyboard.
    virtual void makeKeyAndOrderFront() = 0;
    /// Reads the data source again and shows its first item.
    virtual void reloadData() = 0;
    /// Where the panel reads its items; may be null (no items). Not owned: the panel watches it
    /// and shows nothing once it is gone.
    virtual void setDataSource(const DesktopQuickPreview *source) = 0;
};

} // namespace brivel
