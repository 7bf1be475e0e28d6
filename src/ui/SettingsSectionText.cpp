// SPDX-License-Identifier: MIT
#include "ui/SettingsSectionText.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>

namespace brivel {

QLabel *makeSettingsHeader(const QString &text, QWidget *parent)
{
    auto *header = new QLabel(text, parent);
    header->setObjectName(QStringLiteral("header"));
    header->setTextFormat(Qt::PlainText);
    QFont font = header->font();
    font.setBold(true);
    header->setFont(font);
    return header;
}

QLabel *makeSettingsSecondaryText(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QLabel *makeSettingsFootnote(const QString &text, const QString &objectName, QWidget *parent)
{
    QLabel *note = makeSettingsSecondaryText(text, objectName, parent);
    // 12 against the form's 13: a footnote reads a step smaller than the body text.
    QFont font = note->font();
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * 12 / 13);
        note->setFont(font);
    }
    return note;
}

QLabel *makeSettingsWarning(const QString &text, const QString &objectName, QWidget *parent)
{
    // A footnote's size and wrapping, in the system orange.
    QLabel *note = makeSettingsFootnote(text, objectName, parent);
    QPalette orange = note->palette();
    orange.setColor(QPalette::WindowText, QColor(0xFF, 0x95, 0x00));
    note->setPalette(orange);
    note->setForegroundRole(QPalette::WindowText);
    return note;
}

} // namespace brivel
