// SPDX-License-Identifier: MIT
#include "settings/window/SettingsPicker.h"

#include "settings/AppearanceChoices.h"

#include <QComboBox>
#include <QFormLayout>
#include <QSignalBlocker>

namespace brivel {

QComboBox *makeSettingsPicker(const QList<AppearanceChoice> &choices, const QString &objectName,
                              QWidget *parent)
{
    auto *picker = new QComboBox(parent);
    picker->setObjectName(objectName);
    for (const AppearanceChoice &choice : choices)
        picker->addItem(choice.title, choice.value);
    picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return picker;
}

void showPickerValue(QComboBox *picker, const QString &value)
{
    const QSignalBlocker blocker(picker);
    picker->setCurrentIndex(picker->findData(value));
}

QString pickerValue(const QComboBox *picker, int index)
{
    return picker->itemData(index).toString();
}

void setSettingsRowEnabled(QWidget *field, bool enabled)
{
    field->setEnabled(enabled);
    // A disabled control under a label in full colour reads as if it still worked.
    QWidget *holder = field->parentWidget();
    if (auto *form = holder ? qobject_cast<QFormLayout *>(holder->layout()) : nullptr) {
        if (QWidget *label = form->labelForField(field))
            label->setEnabled(enabled);
    }
}

} // namespace brivel
