// SPDX-License-Identifier: MIT
#include "ui/SettingsGroup.h"

#include "ui/SettingsSectionText.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

namespace brivel {

SettingsGroup::SettingsGroup(const QString &header, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    if (!header.isEmpty()) {
        m_header = makeSettingsHeader(header, this);
        layout->addWidget(m_header);
    }
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("group"));
    m_panel->setFrameShape(QFrame::StyledPanel);
    m_panel->setAutoFillBackground(true);
    m_panel->setBackgroundRole(QPalette::Base);
    m_form = new QFormLayout(m_panel);
    m_form->setContentsMargins(14, 10, 14, 10);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    layout->addWidget(m_panel);
}

void SettingsGroup::addRow(const QString &label, QWidget *field)
{
    // The buddy makes "&" a mnemonic marker: double it so it shows as itself.
    auto *title = new QLabel(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")),
                             m_panel);
    title->setTextFormat(Qt::PlainText);
    title->setBuddy(field);
    m_form->addRow(title, field);
}

void SettingsGroup::addRow(QWidget *wide)
{
    m_form->addRow(wide);
}

QLabel *SettingsGroup::addFooter(const QString &text, const QString &objectName)
{
    QLabel *footer = makeSettingsFootnote(text, objectName, this);
    // Under the panel, in line with its rows.
    footer->setContentsMargins(14, 0, 14, 0);
    layout()->addWidget(footer);
    return footer;
}

} // namespace brivel
