// SPDX-License-Identifier: MIT
#include "settings/customize/CustomizeView.h"

#include "desktop/widgets/PhotoPicking.h"
#include "folders/FileManagerFolderIconSettings.h"
#include "style/ThemeColor.h"
#include "look/AppearanceSettings.h"
#include "ui/SettingsSectionText.h"
#include "settings/customize/OptionRow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColorDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace brivel {

namespace {

constexpr int kCustomizeMinimumWidth = 480;
constexpr int kPaintingTileSide = 64;
constexpr int kPaintingColumns = 5;

// A flat button showing one folder painting scaled to fill its square and cropped to it. Drawn
// here rather than through an icon so that it stays sharp at any device pixel ratio.
class CustomizePaintingTile final : public QAbstractButton
{
public:
    CustomizePaintingTile(const QImage &painting, QWidget *parent)
        : QAbstractButton(parent)
        , m_painting(painting)
    {
        setFixedSize(kPaintingTileSide, kPaintingTileSide);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 6, 6);
        painter.setClipPath(clip);
        if (!m_painting.isNull()) {
            const QSizeF source = m_painting.size();
            const qreal scale = std::max(width() / source.width(), height() / source.height());
            const QSizeF shown(width() / scale, height() / scale);
            const QRectF crop((source.width() - shown.width()) / 2,
                              (source.height() - shown.height()) / 2, shown.width(),
                              shown.height());
            painter.drawImage(QRectF(rect()), m_painting, crop);
        }
        if (isDown())
            painter.fillRect(rect(), QColor(0, 0, 0, 60));
    }

private:
    QImage m_painting;
};

QFrame *customizeGroupBox(QWidget *parent)
{
    auto *group = new QFrame(parent);
    group->setObjectName(QStringLiteral("group"));
    group->setFrameShape(QFrame::StyledPanel);
    group->setAutoFillBackground(true);
    group->setBackgroundRole(QPalette::Base);
    return group;
}

QFormLayout *customizeGroupForm(QFrame *group)
{
    auto *form = new QFormLayout(group);
    form->setContentsMargins(14, 10, 14, 10);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    return form;
}

QString customizeResetTitle(CustomizeTarget::Kind kind)
{
    return kind == CustomizeTarget::Kind::World ? QStringLiteral("Reset This World to Defaults")
                                                : QStringLiteral("Reset to Defaults");
}

} // namespace

CustomizeView::CustomizeView(CustomizeViewInputs inputs, PhotoPicking *photos, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_photos(photos)
{
    setObjectName(QStringLiteral("customizeView"));
    setMinimumWidth(kCustomizeMinimumWidth);
    m_chooseColor = [this](const QColor &initial) -> std::optional<QColor> {
        const QColor picked = QColorDialog::getColor(initial, this, QStringLiteral("Accent color"),
                                                     QColorDialog::ShowAlphaChannel);
        if (!picked.isValid())
            return std::nullopt;
        return picked;
    };

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_scroll);

    m_content = new QWidget;
    auto *sections = new QVBoxLayout(m_content);
    sections->setContentsMargins(20, 16, 20, 16);
    sections->setSpacing(8);

    sections->addWidget(makeSettingsHeader(headerText(m_inputs.target.name), m_content));
    QFrame *rows = customizeGroupBox(m_content);
    m_form = customizeGroupForm(rows);
    sections->addWidget(rows);
    switch (m_inputs.target.kind) {
    case CustomizeTarget::Kind::Folder:
    case CustomizeTarget::Kind::File:
        addItemRows();
        break;
    case CustomizeTarget::Kind::DockObject:
        addDockObjectRows();
        break;
    case CustomizeTarget::Kind::World:
        addWorldRows();
        break;
    }

    sections->addSpacing(8);
    QFrame *resetGroup = customizeGroupBox(m_content);
    auto *resetLayout = new QHBoxLayout(resetGroup);
    resetLayout->setContentsMargins(14, 10, 14, 10);
    auto *reset = new QPushButton(customizeResetTitle(m_inputs.target.kind), resetGroup);
    reset->setObjectName(QStringLiteral("resetAll"));
    resetLayout->addWidget(reset);
    resetLayout->addStretch();
    sections->addWidget(resetGroup);
    sections->addStretch();
    connect(reset, &QPushButton::clicked, this, [this] {
        if (m_inputs.customization)
            m_inputs.customization->resetOverrides(m_inputs.target.world, m_inputs.target.item);
    });

    m_scroll->setWidget(m_content);

    if (m_inputs.customization)
        connect(m_inputs.customization, &AppearanceSettings::overridesChanged, this,
                &CustomizeView::refresh);
    if (m_inputs.animated && m_inputs.animated->observe)
        m_inputs.animated->observe(this, [this] { refresh(); });
    if (m_inputs.fileManager) {
        connect(m_inputs.fileManager, &FileManagerFolderIconSettings::modeChanged, this,
                &CustomizeView::refresh);
        connect(m_inputs.fileManager, &FileManagerFolderIconSettings::chosenChanged, this,
                &CustomizeView::refresh);
    }
    refresh();
}

CustomizeView::~CustomizeView() = default;

QString CustomizeView::headerText(const QString &name)
{
    return QStringLiteral("Customize \u201C") + name + QStringLiteral("\u201D");
}

QList<OptionRow *> CustomizeView::optionRows() const
{
    return m_content->findChildren<OptionRow *>();
}

void CustomizeView::refresh()
{
    for (const std::function<void()> &refresher : std::as_const(m_refreshers))
        refresher();
}

QSize CustomizeView::sizeHint() const
{
    // The whole form, not the scroll area's small default: the panel then opens showing every
    // row when the screen has room, and scrolls only when it has not.
    // Polished first: the style's fonts and margins change the rows' sizes.
    m_content->ensurePolished();
    const QSize content = m_content->sizeHint();
    const int scrollBar = m_scroll->verticalScrollBar()->sizeHint().width();
    return {std::max(kCustomizeMinimumWidth, content.width() + scrollBar), content.height()};
}

void CustomizeView::addOptionRow(AppearanceOption option)
{
    auto *row = new OptionRow(option, appearanceChoices(option, m_inputs.suggestedWeather),
                              m_inputs.target, m_inputs.customization, m_form->parentWidget());
    m_form->addRow(row->label(), row);
    m_refreshers.append([row] { row->refresh(); });
}

void CustomizeView::addItemRows()
{
    if (m_inputs.target.previewOption)
        addOptionRow(*m_inputs.target.previewOption);
    if (!m_inputs.paintings.isEmpty())
        addPaintingRow();
    addPictureButtons();
    addOptionRow(AppearanceOption::FrameMaterial);
    addOptionRow(AppearanceOption::Labels);
    addClassicLookSwitch();
    addFileManagerSwitch();
}

void CustomizeView::addDockObjectRows()
{
    if (m_inputs.repaintObject) {
        auto *repaint = new QPushButton(QStringLiteral("Repaint This Object\u2026"),
                                        m_form->parentWidget());
        repaint->setObjectName(QStringLiteral("repaintObject"));
        connect(repaint, &QPushButton::clicked, this, [this] {
            if (m_inputs.repaintObject)
                m_inputs.repaintObject();
        });
        m_form->addRow(repaint);
    }
    addOptionRow(AppearanceOption::AppIconStyle);
    addOptionRow(AppearanceOption::DockBadges);
}

void CustomizeView::addWorldRows()
{
    using O = AppearanceOption;
    for (const O option :
         {O::FolderStyle, O::FrameMaterial, O::ImageFiles, O::DocumentFiles, O::PaintsNewScenes,
          O::Labels, O::IconSize, O::DockSize, O::CleanShelf, O::MinimizedWindows, O::ShelfMaterial,
          O::ShelfEdge, O::DockBadges, O::BadgeHop, O::WeatherEffects})
        addOptionRow(option);
    if (m_inputs.animated)
        addAnimatedSwitch();
    for (const O option : {O::DesignedLanes, O::LivingLightMode, O::LivingLightIntensity})
        addOptionRow(option);
    addAccentColorRow();
}

void CustomizeView::addPaintingRow()
{
    QWidget *form = m_form->parentWidget();
    auto *grid = new QWidget(form);
    grid->setObjectName(QStringLiteral("paintings"));
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < m_inputs.paintings.size(); ++i) {
        auto *tile = new CustomizePaintingTile(m_inputs.paintings.at(i), grid);
        tile->setObjectName(QStringLiteral("painting%1").arg(i));
        tile->setAccessibleName(QStringLiteral("Painting %1").arg(i + 1));
        layout->addWidget(tile, i / kPaintingColumns, i % kPaintingColumns, Qt::AlignCenter);
        connect(tile, &QAbstractButton::clicked, this, [this, i] {
            if (m_inputs.customization)
                m_inputs.customization->setOverride(AppearanceOption::Painting, QString::number(i),
                                                    m_inputs.target.world, m_inputs.target.item);
        });
    }
    for (int column = 0; column < kPaintingColumns; ++column)
        layout->setColumnMinimumWidth(column, kPaintingTileSide);
    auto *label = new QLabel(QStringLiteral("Painting"), form);
    m_form->addRow(label, grid);
}

void CustomizeView::addPictureButtons()
{
    auto *buttons = new QWidget(m_form->parentWidget());
    auto *layout = new QHBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    if (m_inputs.paintNew) {
        auto *paintNew = new QPushButton(QStringLiteral("Paint a New One\u2026"), buttons);
        paintNew->setObjectName(QStringLiteral("paintNew"));
        connect(paintNew, &QPushButton::clicked, this, [this] {
            if (m_inputs.paintNew)
                m_inputs.paintNew();
        });
        layout->addWidget(paintNew);
    }
    if (m_photos != nullptr) {
        auto *ownImage = new QPushButton(QStringLiteral("Use My Own Image\u2026"), buttons);
        ownImage->setObjectName(QStringLiteral("ownImage"));
        connect(ownImage, &QPushButton::clicked, this, &CustomizeView::chooseOwnImage);
        layout->addWidget(ownImage);
    }
    auto *worldsChoice = new QPushButton(QStringLiteral("World's Choice"), buttons);
    worldsChoice->setObjectName(QStringLiteral("worldsChoice"));
    connect(worldsChoice, &QPushButton::clicked, this, [this] {
        if (!m_inputs.customization)
            return;
        const QString &world = m_inputs.target.world;
        const std::optional<QString> &item = m_inputs.target.item;
        m_inputs.customization->removeOverride(AppearanceOption::Painting, world, item);
        m_inputs.customization->removeOverride(AppearanceOption::OwnImage, world, item);
    });
    layout->addWidget(worldsChoice);
    layout->addStretch();
    m_form->addRow(buttons);
}

void CustomizeView::chooseOwnImage()
{
    if (m_photos == nullptr)
        return;
    const std::optional<QString> path = m_photos->pickPhotoPath();
    if (path && !path->isEmpty() && m_inputs.customization)
        m_inputs.customization->setOverride(AppearanceOption::OwnImage, *path,
                                            m_inputs.target.world, m_inputs.target.item);
}

void CustomizeView::addClassicLookSwitch()
{
    auto *classic = new QCheckBox(QStringLiteral("Classic look for this item"),
                                  m_form->parentWidget());
    classic->setObjectName(QStringLiteral("classicLook"));
    m_form->addRow(classic);
    connect(classic, &QCheckBox::clicked, this, [this](bool on) {
        if (m_inputs.customization)
            m_inputs.customization->setOverride(AppearanceOption::ClassicLook,
                                                on ? QStringLiteral("true")
                                                   : QStringLiteral("false"),
                                                m_inputs.target.world, m_inputs.target.item);
    });
    m_refreshers.append([this, classic] {
        if (!m_inputs.customization)
            return;
        const AppearanceSettings::Layers layers = m_inputs.customization->layers(
            m_inputs.target.world, m_inputs.target.item);
        const QSignalBlocker blocker(classic);
        classic->setChecked(
            resolve(AppearanceOption::ClassicLook, layers.item, layers.world, layers.global).value
            == QLatin1String("true"));
    });
}

void CustomizeView::addFileManagerSwitch()
{
    // Only a folder the file-manager icons could pick, and only while it picks folders one by one.
    if (!m_inputs.fileManager || m_inputs.target.kind != CustomizeTarget::Kind::Folder
        || !m_inputs.target.item)
        return;
    auto *fileManager = new QCheckBox(QStringLiteral("Show in the file manager too"),
                                      m_form->parentWidget());
    fileManager->setObjectName(QStringLiteral("showInFinder"));
    m_form->addRow(fileManager);
    if (!m_inputs.fileManager->canShowHere()) {
        fileManager->setEnabled(false);
        auto *cannot = new QLabel(FileManagerFolderIconSettings::cannotShowText(),
                                  m_form->parentWidget());
        cannot->setObjectName(QStringLiteral("cannotShowInFileManager"));
        cannot->setWordWrap(true);
        m_form->addRow(cannot);
        m_refreshers.append([this, cannot] {
            m_form->setRowVisible(cannot, m_inputs.fileManager
                                              && m_inputs.fileManager->mode()
                                                     == FileManagerFolderIconMode::ChosenFolders);
        });
    }
    const QString key = *m_inputs.target.item;
    connect(fileManager, &QCheckBox::clicked, this, [this, key](bool on) {
        if (m_inputs.fileManager)
            m_inputs.fileManager->setChosen(key, on);
    });
    m_refreshers.append([this, fileManager, key] {
        const bool shown = m_inputs.fileManager
                           && m_inputs.fileManager->mode()
                                  == FileManagerFolderIconMode::ChosenFolders;
        m_form->setRowVisible(fileManager, shown);
        const QSignalBlocker blocker(fileManager);
        fileManager->setChecked(shown && m_inputs.fileManager->chosen().contains(key));
    });
}

void CustomizeView::addAnimatedSwitch()
{
    auto *animated = new QCheckBox(
        QStringLiteral("Animated (off: the still painting; switching is free)"),
        m_form->parentWidget());
    animated->setObjectName(QStringLiteral("animated"));
    m_form->addRow(animated);
    connect(animated, &QCheckBox::clicked, this, [this](bool on) {
        if (m_inputs.animated && m_inputs.animated->set)
            m_inputs.animated->set(on);
        refresh();
    });
    m_refreshers.append([this, animated] {
        const QSignalBlocker blocker(animated);
        animated->setChecked(m_inputs.animated && m_inputs.animated->get
                             && m_inputs.animated->get());
    });
}

void CustomizeView::addAccentColorRow()
{
    QWidget *form = m_form->parentWidget();
    auto *row = new QWidget(form);
    row->setObjectName(QStringLiteral("accentColorRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *swatch = new QPushButton(row);
    swatch->setObjectName(QStringLiteral("accentColor"));
    swatch->setAccessibleName(QStringLiteral("Accent color"));
    swatch->setFixedSize(44, 24);
    layout->addWidget(swatch);
    layout->addStretch();
    auto *reset = new QPushButton(QStringLiteral("Reset to Default"), row);
    reset->setObjectName(QStringLiteral("reset"));
    layout->addWidget(reset);
    auto *label = new QLabel(QStringLiteral("Accent color"), form);
    label->setBuddy(swatch);
    m_form->addRow(label, row);

    connect(swatch, &QPushButton::clicked, this, &CustomizeView::pickAccentColor);
    connect(reset, &QPushButton::clicked, this, [this] {
        if (m_inputs.customization)
            m_inputs.customization->removeOverride(AppearanceOption::AccentColor,
                                                   m_inputs.target.world);
    });
    m_refreshers.append([this, swatch] {
        // The world's colour only: an accent colour is never an item's.
        QColor shown = palette().color(QPalette::Highlight);
        if (m_inputs.customization) {
            const AppearanceSettings::Layers layers = m_inputs.customization->layers(
                m_inputs.target.world);
            const AppearanceResolution accent = resolve(AppearanceOption::AccentColor, {},
                                                        layers.world, layers.global);
            if (const std::optional<ThemeColor> color = ThemeColor::initHex(accent.value))
                shown = color->toQColor();
        }
        swatch->setProperty("shownColor", shown);
        swatch->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px "
                                             "solid palette(mid); border-radius: 4px; }")
                                  .arg(shown.name(QColor::HexArgb)));
    });
}

void CustomizeView::pickAccentColor()
{
    if (!m_chooseColor)
        return;
    QPushButton *swatch = m_content->findChild<QPushButton *>(QStringLiteral("accentColor"));
    const QColor initial = swatch != nullptr ? swatch->property("shownColor").value<QColor>()
                                             : QColor();
    const std::optional<QColor> picked = m_chooseColor(initial);
    if (!picked || !m_inputs.customization)
        return;
    const QColor srgb = picked->toRgb();
    if (!srgb.isValid())
        return;
    // Only red, green and blue are kept: the stored accent is always opaque "#RRGGBB".
    const ThemeColor color(srgb.redF(), srgb.greenF(), srgb.blueF(), 1.0);
    m_inputs.customization->setOverride(AppearanceOption::AccentColor, color.hexString(),
                                        m_inputs.target.world);
}

} // namespace brivel
