// SPDX-License-Identifier: MIT
#include "settings/customize/OptionRow.h"

#include "look/AppearanceSettings.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace brivel {

OptionRow::OptionRow(AppearanceOption option, QList<AppearanceChoice> choices,
                     const CustomizeTarget &target, AppearanceSettings *customization,
                     QWidget *parent)
    : QWidget(parent)
    , m_option(option)
    , m_choices(std::move(choices))
    , m_target(target)
    , m_customization(customization)
{
    setObjectName(rawValue(option));
    // Doubled: the label has a buddy, so a single "&" ("Photos & videos show") would be taken
    // as a shortcut marker and disappear.
    m_label = new QLabel(QString(title(option)).replace(QLatin1Char('&'), QStringLiteral("&&")),
                         this);
    m_label->setTextFormat(Qt::PlainText);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_picker = new QComboBox(this);
    m_picker->setObjectName(QStringLiteral("picker"));
    m_picker->setAccessibleName(title(option));
    for (const AppearanceChoice &choice : m_choices)
        m_picker->addItem(choice.title, choice.value);
    m_label->setBuddy(m_picker);
    layout->addWidget(m_picker, 1);
    m_reset = new QPushButton(QStringLiteral("Reset to Default"), this);
    m_reset->setObjectName(QStringLiteral("reset"));
    layout->addWidget(m_reset);

    // `activated` fires only for the user's choice, never for refresh's own selection.
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        if (m_customization && index >= 0 && index < m_choices.size())
            m_customization->setOverride(m_option, m_choices.at(index).value, m_target.world,
                                         m_target.item);
    });
    connect(m_reset, &QPushButton::clicked, this, [this] {
        if (m_customization)
            m_customization->removeOverride(m_option, m_target.world, m_target.item);
    });
    refresh();
}

QString OptionRow::sourceTooltip(const CustomizeTarget &target,
                                 std::optional<AppearanceOptionLayer> source)
{
    const AppearanceOptionLayer own = target.item ? AppearanceOptionLayer::Item
                                                  : AppearanceOptionLayer::World;
    if (source == own)
        return QStringLiteral("Set here.");
    const QString name = source ? rawValue(*source) : QStringLiteral("Brivel's default");
    return QStringLiteral("From ") + name + QLatin1Char('.');
}

bool OptionRow::isSetHere(std::optional<AppearanceOptionLayer> source) const
{
    return source == (m_target.item ? AppearanceOptionLayer::Item : AppearanceOptionLayer::World);
}

void OptionRow::refresh()
{
    if (!m_customization)
        return;
    const AppearanceSettings::Layers layers = m_customization->layers(m_target.world,
                                                                      m_target.item);
    const AppearanceResolution resolved = resolve(m_option, layers.item, layers.world,
                                                  layers.global);
    int index = -1;
    for (int i = 0; i < m_choices.size(); ++i) {
        if (m_choices.at(i).value == resolved.value) {
            index = i;
            break;
        }
    }
    m_picker->setCurrentIndex(index);
    m_reset->setEnabled(isSetHere(resolved.source));
    const QString tip = sourceTooltip(m_target, resolved.source);
    setToolTip(tip);
    m_label->setToolTip(tip);
}

} // namespace brivel
