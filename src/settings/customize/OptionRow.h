// SPDX-License-Identifier: MIT
#pragma once

#include "settings/AppearanceChoices.h"
#include "look/customize/CustomizeTarget.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace brivel {

class AppearanceSettings;

/// One option of the Customize view: a picker titled with the option's title over `choices`,
/// selecting the value resolved for the target (none selected when it matches no choice), and
/// "Reset to Default", enabled only while the value is set at the target's own layer. Choosing
/// stores the value at that layer. The tooltip, on the label and the row alike, says where the
/// value comes from. The row shows what `refresh` last resolved. Main thread.
class OptionRow final : public QWidget
{
    Q_OBJECT
public:
    OptionRow(AppearanceOption option, QList<AppearanceChoice> choices,
              const CustomizeTarget &target, AppearanceSettings *customization,
              QWidget *parent = nullptr);

    AppearanceOption option() const { return m_option; }
    /// The option's title, for the form's label column (the form takes it over).
    QLabel *label() const { return m_label; }
    QComboBox *picker() const { return m_picker; }
    QPushButton *resetButton() const { return m_reset; }

    /// Resolves the value again and shows it, with its source.
    void refresh();

    /// "Set here." when the value comes from the target's own layer, else "From " and the
    /// source's raw value ("Brivel's default" for the default) and a full stop.
    static QString sourceTooltip(const CustomizeTarget &target,
                                 std::optional<AppearanceOptionLayer> source);

private:
    bool isSetHere(std::optional<AppearanceOptionLayer> source) const;

    AppearanceOption m_option;
    QList<AppearanceChoice> m_choices;
    CustomizeTarget m_target;
    QPointer<AppearanceSettings> m_customization;
    QLabel *m_label = nullptr;
    QComboBox *m_picker = nullptr;
    QPushButton *m_reset = nullptr;
};

} // namespace brivel
