// SPDX-License-Identifier: MIT
#include "onboarding/putmeinit/PutMeInItSettingsSection.h"

#include "onboarding/putmeinit/PutMeInItController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brivel {

PutMeInItSettingsSection::PutMeInItSettingsSection(PutMeInItController &controller,
                                                   QWidget *parent)
    : QGroupBox(QStringLiteral("Zir Oz Ar Ur"), parent)
    , m_controller(controller)
{
    auto *layout = new QVBoxLayout(this);

    auto *about = new QLabel(
        QStringLiteral("Paint yourself into a world: turn on the person button in the zuda rur "
                       "before you wish. Your photo stays on this Mac and goes, only with that "
                       "wish, to paint you in."),
        this);
    about->setWordWrap(true);
    QPalette secondary = about->palette();
    secondary.setColor(QPalette::WindowText, secondary.color(QPalette::PlaceholderText));
    about->setPalette(secondary);
    layout->addWidget(about);

    auto *photoRow = new QHBoxLayout;
    photoRow->addWidget(new QLabel(QStringLiteral("Your photo"), this));
    photoRow->addStretch(1);
    m_value = new QLabel(this);
    m_value->setPalette(secondary);
    photoRow->addWidget(m_value);
    layout->addLayout(photoRow);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_take = new QPushButton(this);
    connect(m_take, &QPushButton::clicked, &m_controller, &PutMeInItController::openWindow);
    buttons->addWidget(m_take);
    m_delete = new QPushButton(QStringLiteral("Delete My Photo"), this);
    // Destructive: drawn in red.
    QPalette destructive = m_delete->palette();
    destructive.setColor(QPalette::ButtonText, QColor(0xd7, 0x2c, 0x24));
    m_delete->setPalette(destructive);
    connect(m_delete, &QPushButton::clicked, &m_controller, &PutMeInItController::deletePhoto);
    buttons->addWidget(m_delete);
    layout->addLayout(buttons);

    connect(&m_controller, &PutMeInItController::hasPhotoChanged, this,
            &PutMeInItSettingsSection::refresh);
    refresh();
}

void PutMeInItSettingsSection::refresh()
{
    const bool hasPhoto = m_controller.hasPhoto();
    m_value->setText(hasPhoto ? QStringLiteral("Saved on this Mac") : QStringLiteral("None"));
    m_take->setText(hasPhoto ? QStringLiteral("Retake Photo…") : QStringLiteral("Take Photo…"));
    m_delete->setVisible(hasPhoto);
}

} // namespace brivel
