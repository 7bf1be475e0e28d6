// SPDX-License-Identifier: MIT
#include "onboarding/putmeinit/PutMeInItToggle.h"

#include "onboarding/putmeinit/PutMeInItController.h"
#include "onboarding/putmeinit/PutMeInItSymbol.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

namespace brivel {

QString PutMeInItToggle::roleLabel(int roleIndex)
{
    static const char *const labels[] = {"As the Hero", "In the Scene", "Let Brivel Decide"};
    return QString::fromUtf8(labels[roleIndex]);
}

PutMeInItToggle::PutMeInItToggle(PutMeInItController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_button = new QToolButton(this);
    m_button->setAutoRaise(true);
    m_button->setIconSize(QSize(symbolSide, symbolSide));
    m_button->setAccessibleName(QStringLiteral("Zir Oz Ar Ur"));
    connect(m_button, &QToolButton::clicked, &m_controller, &PutMeInItController::toggle);
    layout->addWidget(m_button, 0, Qt::AlignVCenter);

    m_picker = new QComboBox(this);
    m_picker->setAccessibleName(QStringLiteral("Role"));
    for (int i = 0; i < int(allRawValues<PortraitRole>().size()); ++i)
        m_picker->addItem(roleLabel(i));
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_picker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_picker, &QComboBox::activated, this,
            [this](int index) { m_controller.setRole(PortraitRole(index)); });
    layout->addWidget(m_picker, 0, Qt::AlignVCenter);

    connect(&m_controller, &PutMeInItController::isOnChanged, this, &PutMeInItToggle::refresh);
    connect(&m_controller, &PutMeInItController::roleChanged, this, &PutMeInItToggle::refresh);
    refresh();
}

void PutMeInItToggle::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ScreenChangeInternal)
        refresh();
}

void PutMeInItToggle::refresh()
{
    const bool on = m_controller.isOn();
    const QColor color = on ? palette().color(QPalette::Highlight)
                            : palette().color(QPalette::PlaceholderText);
    m_button->setIcon(putMeInItSymbol(on ? QStringLiteral("person.crop.circle.fill")
                                         : QStringLiteral("person.crop.circle.badge.plus"),
                                      color, symbolSide, devicePixelRatioF()));
    m_button->setToolTip(on ? QStringLiteral("Zir Oz Ar Ur is on for this wish")
                            : QStringLiteral("Zir Oz Ar Ur: paint yourself into this world"));
    m_button->setAccessibleDescription(on ? QStringLiteral("On") : QStringLiteral("Off"));
    m_picker->setCurrentIndex(int(m_controller.role()));
    m_picker->setVisible(on);
}

} // namespace brivel
