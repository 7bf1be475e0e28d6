// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"

#include <QComboBox>
#include <QWidget>

#include <optional>

class QFormLayout;
class QFrame;
class QLabel;

namespace brivel {

struct AppearanceChoice;

/// One group of the settings form, in the grouped style: an optional bold header, the rows on a
/// framed panel of the base colour (a label column and a field column), then the footers in the
/// secondary style, one under the other. A section of one group derives from it. Main thread.
class SettingsGroup : public QWidget
{
    Q_OBJECT
public:
    /// An empty header shows none.
    explicit SettingsGroup(const QString &header, QWidget *parent = nullptr);

    QLabel *header() const { return m_header; }
    QFrame *panel() const { return m_panel; }
    QFormLayout *form() const { return m_form; }

    /// A labelled row; `field` is reparented to the panel.
    void addRow(const QString &label, QWidget *field);
    /// A row across both columns (a switch, a hint, a nested set of rows).
    void addRow(QWidget *wide);
    /// A footer under the panel: plain text, wrapped.
    QLabel *addFooter(const QString &text, const QString &objectName = QStringLiteral("footer"));

private:
    QLabel *m_header = nullptr;
    QFrame *m_panel = nullptr;
    QFormLayout *m_form = nullptr;
};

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
