// SPDX-License-Identifier: MIT
#include "onboarding/putmeinit/PutMeInItSettingsSection.h"

#include "onboarding/putmeinit/PutMeInItController.h"
#include "ui/SettingsSectionText.h"
#include "ui/SettingsGroup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brivel {

PutMeInItSettingsSection::PutMeInItSettingsSection(PutMeInItController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_group = new SettingsGroup(QStringLiteral("Zir Oz Ar Ur"), this);
    layout->addWidget(m_group);

    m_group->addRow(makeSettingsSecondaryText(
        QStringLiteral(
            "Paint yourself into a world: turn on the person button in the Zuda Rur "
            "before you wish. Your photo stays on this computer and goes, only with that "
            "wish, to paint you in."),
        QStringLiteral("about"), this));

    m_value = new QLabel(this);
    m_value->setForegroundRole(QPalette::PlaceholderText);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_group->addRow(QStringLiteral("Your photo"), m_value);

    auto *buttonRow = new QWidget(this);
    auto *buttons = new QHBoxLayout(buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    m_take = new QPushButton(buttonRow);
    connect(m_take, &QPushButton::clicked, &m_controller, &PutMeInItController::openWindow);
    buttons->addWidget(m_take);
    m_delete = new QPushButton(QStringLiteral("Delete My Photo"), buttonRow);
    // Destructive: drawn in red.
    QPalette destructive = m_delete->palette();
    destructive.setColor(QPalette::ButtonText, QColor(0xd7, 0x2c, 0x24));
    m_delete->setPalette(destructive);
    connect(m_delete, &QPushButton::clicked, &m_controller, &PutMeInItController::deletePhoto);
    buttons->addWidget(m_delete);
    m_group->addRow(buttonRow);

    connect(&m_controller, &PutMeInItController::hasPhotoChanged, this,
            &PutMeInItSettingsSection::refresh);
    refresh();
}

void PutMeInItSettingsSection::refresh()
{
    const bool hasPhoto = m_controller.hasPhoto();
    m_value->setText(hasPhoto ? QStringLiteral("Saved on this computer") : QStringLiteral("None"));
    m_take->setText(hasPhoto ? QStringLiteral("Retake Photo…") : QStringLiteral("Take Photo…"));
    m_delete->setVisible(hasPhoto);
}

} // namespace brivel
