// SPDX-License-Identifier: MIT
#include "settings/SettingsSectionText.h"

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

namespace {

QLabel *makeSmallNote(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *note = new QLabel(text, parent);
    note->setObjectName(objectName);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    // 12 against the form's 13: a footnote reads a step smaller than the body text.
    QFont font = note->font();
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * 12 / 13);
        note->setFont(font);
    }
    return note;
}

} // namespace

QLabel *makeSettingsFootnote(const QString &text, const QString &objectName, QWidget *parent)
{
    QLabel *note = makeSmallNote(text, objectName, parent);
    note->setForegroundRole(QPalette::PlaceholderText);
    return note;
}

QLabel *makeSettingsWarning(const QString &text, const QString &objectName, QWidget *parent)
{
    QLabel *note = makeSmallNote(text, objectName, parent);
    QPalette orange = note->palette();
    orange.setColor(QPalette::WindowText, QColor(0xFF, 0x95, 0x00)); // the system orange
    note->setPalette(orange);
    return note;
}

} // namespace brivel
