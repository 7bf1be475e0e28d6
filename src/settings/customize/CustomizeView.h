// SPDX-License-Identifier: MIT
#pragma once

#include "look/customize/CustomizeViewInputs.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QFormLayout;
class QScrollArea;

namespace brivel {

class OptionRow;
class PhotoPicking;

/// The Customize panel's content for one target (a folder, a file, a painted Dock object or a
/// world): a grouped form headed Customize “<name>” with the options the target's own layer
/// allows, and a second section with the reset button. It keeps no state of its own: every row
/// shows the value resolved from `inputs.customization` and writes straight through it, and all
/// rows re-resolve when the overrides, the file-manager icon settings or the Animated switch
/// change. Asks
/// for at least 480 wide. Main thread.
class CustomizeView final : public QWidget
{
    Q_OBJECT
public:
    /// Asks the user for a colour starting at `initial`; nothing when cancelled.
    using ColorChoosing = std::function<std::optional<QColor>(const QColor &initial)>;

    /// `photos` answers "Use My Own Image…" (the button is left out without it) and must outlive
    /// the view.
    explicit CustomizeView(CustomizeViewInputs inputs, PhotoPicking *photos = nullptr,
                           QWidget *parent = nullptr);
    ~CustomizeView() override;

    const CustomizeViewInputs &inputs() const { return m_inputs; }
    /// Replaces the colour dialog (a QColorDialog offering opacity).
    void setColorChooser(ColorChoosing chooser) { m_chooseColor = std::move(chooser); }

    /// Every option row, in form order.
    QList<OptionRow *> optionRows() const;
    /// Resolves every row again.
    void refresh();

    QSize sizeHint() const override;

    /// "Customize “<name>”".
    static QString headerText(const QString &name);

private:
    void addOptionRow(AppearanceOption option);
    void addItemRows();
    void addDockObjectRows();
    void addWorldRows();
    void addPaintingRow();
    void addPictureButtons();
    void addClassicLookSwitch();
    void addFileManagerSwitch();
    void addAnimatedSwitch();
    void addAccentColorRow();
    void pickAccentColor();
    void chooseOwnImage();

    CustomizeViewInputs m_inputs;
    PhotoPicking *m_photos = nullptr;
    ColorChoosing m_chooseColor;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QFormLayout *m_form = nullptr;
    QList<std::function<void()>> m_refreshers;
};

} // namespace brivel
