// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;

namespace brivel {

class DockAccessibilityGuide;
class DockSizeSettings;
class WindowThumbnailSettings;

/// The Dock's rows about minimized windows, with no header or footer of their own (the Dock
/// section places them inside its group, as one row across both columns): whether
/// they show (through the guide, which explains and asks for Accessibility first; a declined
/// explanation springs the switch back), how they are shown (only with `sizes`), whether they
/// show live previews (only with `thumbnails`; asks for Screen Recording the same way), and the
/// hints while a permission is missing. The style and previews are disabled while minimized
/// windows are hidden. Follows changes made elsewhere. The owners must outlive the controls.
/// Main thread.
class MinimizedWindowControls final : public QWidget
{
    Q_OBJECT
public:
    MinimizedWindowControls(DockAccessibilityGuide &guide, WindowThumbnailSettings *thumbnails,
                            DockSizeSettings *sizes, QWidget *parent = nullptr);
    ~MinimizedWindowControls() override;

    QCheckBox *showsSwitch() const { return m_shows; }
    /// Null without `sizes`.
    QComboBox *stylePicker() const { return m_style; }
    QLabel *accessibilityHint() const { return m_accessibilityHint; }
    /// Null without `thumbnails`.
    QCheckBox *previewsSwitch() const { return m_previews; }
    /// Null without `thumbnails`.
    QLabel *screenRecordingHint() const { return m_screenRecordingHint; }

private:
    void syncFromOwners();

    QPointer<DockAccessibilityGuide> m_guide;
    QPointer<WindowThumbnailSettings> m_thumbnails;
    QPointer<DockSizeSettings> m_sizes;
    QCheckBox *m_shows = nullptr;
    QComboBox *m_style = nullptr;
    QLabel *m_accessibilityHint = nullptr;
    QCheckBox *m_previews = nullptr;
    QLabel *m_screenRecordingHint = nullptr;
};

} // namespace brivel
