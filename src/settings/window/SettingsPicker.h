// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"

#include <QComboBox>

#include <optional>

namespace brivel {

struct AppearanceChoice;

/// A picker over fixed choices, listed in the given order: each entry shows the choice's title
/// and carries its value as item data.
QComboBox *makeSettingsPicker(const QList<AppearanceChoice> &choices, const QString &objectName,
                              QWidget *parent);
/// Shows the entry whose value is `value` (none when no entry has it), without signals.
void showPickerValue(QComboBox *picker, const QString &value);
/// The value of the picker's entry at `index`; empty for no entry.
QString pickerValue(const QComboBox *picker, int index);
/// Runs `choose` with the case of every entry the user picks, the one already shown included (a
/// pick is a choice even when it changes nothing), for as long as `context` lives.
template<typename E, typename Choose>
void onSettingsPick(QComboBox *picker, QObject *context, Choose choose)
{
    QObject::connect(picker, &QComboBox::activated, context, [picker, choose](int index) {
        if (const std::optional<E> value = enumFromRawValue<E>(pickerValue(picker, index)))
            choose(*value);
    });
}
/// Enables or disables a control together with its label in the form that holds it.
void setSettingsRowEnabled(QWidget *field, bool enabled);

} // namespace brivel
