// SPDX-License-Identifier: MIT
#include "settings/window/DockSizeControls.h"

#include "shortcuts/GlobalHotKey.h"
#include "dock/model/DockSizeSettings.h"
#include "style/RecipeCoding.h"
#include "recipe/ThemeDock.h"
#include "settings/window/SettingsPicker.h"
#include "ui/SettingsGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace brivel {
namespace {

QSlider *dockSizeSlider(const QString &objectName, QWidget *parent)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(objectName);
    slider->setRange(int(DockSizeSettings::minimumSize), int(DockSizeSettings::maximumSize));
    slider->setSingleStep(1);
    slider->setPageStep(8);
    return slider;
}

QCheckBox *dockSwitch(const QString &text, const QString &help, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    if (!help.isEmpty())
        box->setToolTip(help);
    return box;
}

QPushButton *presetButton(const QString &text, const QString &help, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    if (!help.isEmpty())
        button->setToolTip(help);
    return button;
}

} // namespace

QList<QPair<QString, QString>> DockSizeControls::shelfChoices()
{
    QList<QPair<QString, QString>> choices{
        {QStringLiteral("Frame Material (matches folders)"), {}}};
    for (const auto &[shelf, raw] : EnumRawValues<DockShelf>::values) {
        const QString name = QString::fromLatin1(raw);
        choices.append({name.left(1).toUpper() + name.mid(1), name});
    }
    return choices;
}

DockSizeControls::DockSizeControls(DockSizeSettings &sizes, GlobalHotKey *wishBarHotKey,
                                   QWidget *parent)
    : QWidget(parent)
    , m_sizes(&sizes)
    , m_wishBarHotKey(wishBarHotKey)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_size = dockSizeSlider(QStringLiteral("iconSize"), this);
    form->addRow(QStringLiteral("Dock object size"), m_size);
    m_width = new QComboBox(this);
    m_width->setObjectName(QStringLiteral("width"));
    m_width->addItem(QStringLiteral("Full Width"), rawValue(DockWidth::FullWidth));
    m_width->addItem(QStringLiteral("Fit to Icons"), rawValue(DockWidth::FitToIcons));
    form->addRow(QStringLiteral("Dock width"), m_width);
    layout->addLayout(form);

    m_advancedToggle = new QToolButton(this);
    m_advancedToggle->setObjectName(QStringLiteral("advancedToggle"));
    m_advancedToggle->setText(QStringLiteral("Advanced"));
    m_advancedToggle->setCheckable(true);
    m_advancedToggle->setAutoRaise(true);
    m_advancedToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_advancedToggle->setArrowType(Qt::RightArrow);
    layout->addWidget(m_advancedToggle);

    m_advanced = new QWidget(this);
    m_advanced->setObjectName(QStringLiteral("advanced"));
    auto *advanced = new QFormLayout(m_advanced);
    advanced->setContentsMargins(18, 0, 0, 0);
    advanced->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_magnification = dockSwitch(
        QStringLiteral("Magnification"),
        QStringLiteral("In Showcase: off by default; objects never grow past their own pixels."),
        m_advanced);
    advanced->addRow(m_magnification);
    m_magnifiedSize = dockSizeSlider(QStringLiteral("magnifiedSize"), m_advanced);
    advanced->addRow(QStringLiteral("Magnified size"), m_magnifiedSize);
    m_freestanding = dockSwitch(QStringLiteral("Freestanding painted objects"), {}, m_advanced);
    advanced->addRow(m_freestanding);
    m_showsBrivel = dockSwitch(QStringLiteral("Show Brivel in Dock"), {}, m_advanced);
    advanced->addRow(m_showsBrivel);
    m_advanced->hide(); // collapsed when the window opens
    layout->addWidget(m_advanced);

    // One row in the design; here the pickers are labelled rows and the switches and presets
    // rows of their own, so that the group fits the window's narrowest width.
    auto *pickers = new QFormLayout;
    pickers->setContentsMargins(0, 0, 0, 0);
    pickers->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_shelf = new QComboBox(this);
    m_shelf->setObjectName(QStringLiteral("shelf"));
    for (const auto &[label, name] : shelfChoices())
        m_shelf->addItem(label, name);
    pickers->addRow(QStringLiteral("Shelf"), m_shelf);
    m_shelfEdge = new QComboBox(this);
    m_shelfEdge->setObjectName(QStringLiteral("shelfEdge"));
    m_shelfEdge->addItem(QStringLiteral("None"), rawValue(DockShelfEdgeStyle::None));
    m_shelfEdge->addItem(QStringLiteral("Subtle"), rawValue(DockShelfEdgeStyle::Subtle));
    m_shelfEdge->addItem(QStringLiteral("Ornate"), rawValue(DockShelfEdgeStyle::Ornate));
    pickers->addRow(QStringLiteral("Shelf edge"), m_shelfEdge);
    layout->addLayout(pickers);

    auto *switches = new QHBoxLayout;
    switches->addStretch(1);
    m_badges = dockSwitch(QStringLiteral("Badges"),
                          QStringLiteral("Counts your apps announce (unread mail, downloads) "
                                         "shown on their objects."),
                          this);
    switches->addWidget(m_badges);
    m_hop = dockSwitch(QStringLiteral("Hop for attention"), {}, this);
    switches->addWidget(m_hop);
    m_cleanShelf = dockSwitch(QStringLiteral("Clean shelf"),
                              QStringLiteral("Showcase: hides the Applications and Downloads "
                                             "stacks and makes the Trash an object from your "
                                             "world."),
                              this);
    switches->addWidget(m_cleanShelf);
    layout->addLayout(switches);

    auto *presets = new QHBoxLayout;
    presets->addStretch(1);
    m_showcase = presetButton(QStringLiteral("Showcase"),
                              QStringLiteral("Gallery scale: a full-width shelf with painted "
                                             "objects sized to your display, no magnification."),
                              this);
    presets->addWidget(m_showcase);
    m_largeObjects = presetButton(
        QStringLiteral("Large Objects"),
        QStringLiteral("Painted objects stand on the shelf at a large size, without tiles."), this);
    presets->addWidget(m_largeObjects);
    m_match = presetButton(QStringLiteral("Match System Dock"), {}, this);
    presets->addWidget(m_match);
    layout->addLayout(presets);

    connect(m_advancedToggle, &QToolButton::toggled, this, [this](bool open) {
        m_advancedToggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_advanced->setVisible(open);
    });
    // Each slider step writes at once, so the Dock follows the drag.
    connect(m_size, &QSlider::valueChanged, this, [this](int size) {
        if (m_sizes)
            m_sizes->setIconSize(size);
    });
    onSettingsPick<DockWidth>(m_width, this, [this](DockWidth width) {
        if (m_sizes)
            m_sizes->setWidth(width);
    });
    connect(m_magnification, &QCheckBox::toggled, this, [this](bool on) {
        if (m_sizes)
            m_sizes->changeMagnifies(on);
    });
    connect(m_magnifiedSize, &QSlider::valueChanged, this, [this](int size) {
        if (m_sizes)
            m_sizes->changeMagnifiedSize(size);
    });
    connect(m_freestanding, &QCheckBox::toggled, this, [this](bool on) {
        if (m_sizes)
            m_sizes->changeFreestanding(on);
    });
    connect(m_showsBrivel, &QCheckBox::toggled, this, [this](bool on) {
        if (m_sizes)
            m_sizes->changeShowsBrivel(on);
    });
    connect(m_shelf, &QComboBox::activated, this, [this](int index) {
        if (m_sizes)
            m_sizes->changeShelfMaterial(m_shelf->itemData(index).toString());
    });
    onSettingsPick<DockShelfEdgeStyle>(m_shelfEdge, this, [this](DockShelfEdgeStyle edge) {
        if (m_sizes)
            m_sizes->changeShelfEdge(edge);
    });
    connect(m_badges, &QCheckBox::toggled, this, [this](bool on) {
        if (m_sizes)
            m_sizes->changeShowsBadges(on);
    });
    connect(m_hop, &QCheckBox::toggled, this, [this](bool on) {
        if (m_sizes)
            m_sizes->changeBadgesHop(on);
    });
    connect(m_cleanShelf, &QCheckBox::toggled, this, [this](bool on) {
        if (m_sizes)
            m_sizes->changeCleanShelf(on);
    });
    connect(m_showcase, &QPushButton::clicked, this, [this] {
        if (m_sizes)
            m_sizes->turnOnShowcase();
    });
    connect(m_largeObjects, &QPushButton::clicked, this, [this] {
        if (m_sizes)
            m_sizes->useFreestandingDefaults();
    });
    connect(m_match, &QPushButton::clicked, this, [this] {
        if (m_sizes)
            m_sizes->resetToSystemDock();
    });

    connect(&sizes, &DockSizeSettings::settingsChanged, this, &DockSizeControls::syncFromSettings);
    if (wishBarHotKey)
        connect(wishBarHotKey, &GlobalHotKey::shortcutChanged, this,
                &DockSizeControls::syncShowsBrivelHelp);
    syncFromSettings();
    syncShowsBrivelHelp();
}

DockSizeControls::~DockSizeControls() = default;

void DockSizeControls::syncFromSettings()
{
    if (!m_sizes)
        return;
    const DockSizeSettings &sizes = *m_sizes;
    const QSignalBlocker blockers[] = {
        QSignalBlocker(m_size),          QSignalBlocker(m_width),
        QSignalBlocker(m_magnification), QSignalBlocker(m_magnifiedSize),
        QSignalBlocker(m_freestanding),  QSignalBlocker(m_showsBrivel),
        QSignalBlocker(m_shelf),         QSignalBlocker(m_shelfEdge),
        QSignalBlocker(m_badges),        QSignalBlocker(m_hop),
        QSignalBlocker(m_cleanShelf),
    };
    m_size->setValue(int(std::lround(sizes.values().iconSize)));
    m_width->setCurrentIndex(m_width->findData(rawValue(sizes.width())));
    m_magnification->setChecked(sizes.effectiveMagnifies());
    m_magnifiedSize->setValue(int(std::lround(sizes.values().magnifiedSize)));
    setSettingsRowEnabled(m_magnifiedSize, sizes.effectiveMagnifies());
    m_freestanding->setChecked(sizes.freestanding());
    m_showsBrivel->setChecked(sizes.showsBrivel());
    // A stored material off the list leaves the picker without a selection.
    m_shelf->setCurrentIndex(m_shelf->findData(sizes.shelfMaterial()));
    m_shelfEdge->setCurrentIndex(m_shelfEdge->findData(rawValue(sizes.shelfEdge())));
    m_badges->setChecked(sizes.showsBadges());
    m_hop->setChecked(sizes.badgesHop());
    m_hop->setEnabled(sizes.showsBadges());
    m_cleanShelf->setChecked(sizes.cleanShelf());
    m_cleanShelf->setEnabled(sizes.showcase());
    m_showcase->setEnabled(!sizes.showcase());
    m_largeObjects->setEnabled(!sizes.usesFreestandingDefaultSize());
    m_match->setEnabled(!sizes.matchesSystemDock());
}

void DockSizeControls::syncShowsBrivelHelp()
{
    const HotKeyShortcut shortcut = m_wishBarHotKey ? m_wishBarHotKey->shortcut()
                                                    : HotKeyAction::wishBar().defaultShortcut;
    m_showsBrivel->setToolTip(QStringLiteral("Off: make a wish with %1, the tray icon, the "
                                             "desktop menu, or the main window.")
                                  .arg(shortcut.displayString()));
}

} // namespace brivel
