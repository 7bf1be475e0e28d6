// SPDX-License-Identifier: MIT
#include "settings/window/DesktopIconsSection.h"

#include "userfiles/DesktopIconPreferences.h"
#include "folders/SceneFolderSettings.h"
#include "foundation/FormatUSD.h"
#include "settings/AppearanceChoices.h"
#include "settings/window/SettingsPicker.h"
#include "ui/SettingsGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace brivel {

DesktopIconsSection::DesktopIconsSection(DesktopIconPreferences &icons, SceneFolderSettings &scenes,
                                         bool showsSceneFolders, QWidget *parent)
    : QWidget(parent)
    , m_icons(&icons)
    , m_scenes(&scenes)
    , m_showsSceneFolders(showsSceneFolders)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    buildDesktopGroup();
    buildFoldersGroup();
    connectControls();
    syncFromSettings();
}

DesktopIconsSection::~DesktopIconsSection() = default;

DesktopNameVisibility DesktopIconsSection::shownNames(std::optional<DesktopNameVisibility> stored,
                                                      bool showsSceneFolders,
                                                      DesktopFolderStyle style)
{
    if (stored)
        return *stored;
    // Scene folders carry their names in their paintings' frames: bare names would crowd them.
    return showsSceneFolders && style == DesktopFolderStyle::Scene ? DesktopNameVisibility::OnHover
                                                                   : DesktopNameVisibility::Always;
}

const QString DesktopIconsSection::showcaseNamesText = QStringLiteral(
    "At Showcase size, an item's name shows when you point at it, unless Show names says "
    "otherwise.");

QString DesktopIconsSection::foldersFooter(const QLocale &locale)
{
    return QStringLiteral(
               "Scene folders show a small painting from your world inside each folder; each "
               "folder keeps its painting. Pictures on the desktop get their own paintings too, "
               "or, with Real Previews, a thumbnail of the picture made on this computer (never "
               "sent "
               "anywhere). No two items ever share a painting: new ones get new paintings in the "
               "background (about ")
           + formatUSD(0.075, 3, locale)
           + QStringLiteral(
               " per four), or, with automatic painting off, details of the wallpaper. Folder "
               "names stay on this computer unless you turn on Match folder art to folder names: "
               "then "
               "only the names (never paths or contents) go to Brivel's art director when a "
               "world's folder paintings are made. With names on hover, names still show while "
               "selected or renaming, and screen readers always read them.");
}

void DesktopIconsSection::buildDesktopGroup()
{
    auto *group = new SettingsGroup(QStringLiteral("Desktop"), this);
    group->setObjectName(QStringLiteral("desktopGroup"));
    m_iconSize = makeSettingsPicker(appearanceChoices(AppearanceOption::IconSize),
                                    QStringLiteral("iconSize"), group);
    group->addRow(QStringLiteral("Icon size"), m_iconSize);
    m_names = makeSettingsPicker(appearanceChoices(AppearanceOption::Labels),
                                 QStringLiteral("showNames"), group);
    group->addRow(QStringLiteral("Show names"), m_names);
    group->addFooter(QStringLiteral("Defaults for every world. A world or a single item can "
                                    "differ: right-click it \u203A Customize\u2026."));
    group->addFooter(showcaseNamesText, QStringLiteral("showcaseNames"));
    layout()->addWidget(group);
}

void DesktopIconsSection::buildFoldersGroup()
{
    auto *group = new SettingsGroup(QStringLiteral("Folders & Files"), this);
    group->setObjectName(QStringLiteral("foldersGroup"));
    m_folderStyle = makeSettingsPicker(appearanceChoices(AppearanceOption::FolderStyle),
                                       QStringLiteral("folderStyle"), group);
    group->addRow(QStringLiteral("Folder style"), m_folderStyle);
    m_imageFiles = makeSettingsPicker(appearanceChoices(AppearanceOption::ImageFiles),
                                      QStringLiteral("imageFiles"), group);
    group->addRow(QStringLiteral("Photos & videos show"), m_imageFiles);
    m_documentFiles = makeSettingsPicker(appearanceChoices(AppearanceOption::DocumentFiles),
                                         QStringLiteral("documentFiles"), group);
    group->addRow(QStringLiteral("Documents show"), m_documentFiles);
    m_hidesPreviews = new QCheckBox(QStringLiteral("Hide file previews"), group);
    m_hidesPreviews->setObjectName(QStringLiteral("hidesFilePreviews"));
    group->addRow(m_hidesPreviews);

    // A disclosure: an arrow button that opens the rows under it.
    m_advancedToggle = new QToolButton(group);
    m_advancedToggle->setObjectName(QStringLiteral("advanced"));
    m_advancedToggle->setText(QStringLiteral("Advanced"));
    m_advancedToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_advancedToggle->setArrowType(Qt::RightArrow);
    m_advancedToggle->setAutoRaise(true);
    group->addRow(m_advancedToggle);
    m_advanced = new QWidget(group);
    auto *advanced = new QVBoxLayout(m_advanced);
    advanced->setContentsMargins(20, 0, 0, 0);
    m_paintsNewScenes = new QCheckBox(QStringLiteral("Paint folders automatically"), m_advanced);
    m_paintsNewScenes->setObjectName(QStringLiteral("paintsNewScenes"));
    advanced->addWidget(m_paintsNewScenes);
    m_matchesNames = new QCheckBox(QStringLiteral("Match folder art to folder names"), m_advanced);
    m_matchesNames->setObjectName(QStringLiteral("folderArtMatchesNames"));
    advanced->addWidget(m_matchesNames);
    m_advanced->setVisible(false);
    group->addRow(m_advanced);
    // Not a checkable button: a pressed-in look would read as a setting that is on.
    connect(m_advancedToggle, &QToolButton::clicked, this, [this] {
        const bool open = m_advanced->isHidden();
        m_advancedToggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_advanced->setVisible(open);
    });

    group->addFooter(foldersFooter());
    layout()->addWidget(group);
}

void DesktopIconsSection::connectControls()
{
    // Every pick counts, the entry already shown too: it makes the derived name visibility an
    // explicit choice, and the folder setters store it again.
    onSettingsPick<DesktopIconSize>(m_iconSize, this, [this](DesktopIconSize size) {
        if (m_icons)
            m_icons->chooseSize(size);
    });
    onSettingsPick<DesktopNameVisibility>(m_names, this, [this](DesktopNameVisibility names) {
        if (m_icons)
            m_icons->chooseNames(names);
    });
    onSettingsPick<DesktopFolderStyle>(m_folderStyle, this, [this](DesktopFolderStyle style) {
        if (m_scenes)
            m_scenes->setStyle(style);
    });
    onSettingsPick<DesktopImageFileStyle>(m_imageFiles, this, [this](DesktopImageFileStyle style) {
        if (m_scenes)
            m_scenes->setImageFiles(style);
    });
    onSettingsPick<DesktopImageFileStyle>(m_documentFiles, this,
                                          [this](DesktopImageFileStyle style) {
                                              if (m_scenes)
                                                  m_scenes->setDocumentFiles(style);
                                          });
    connect(m_hidesPreviews, &QCheckBox::toggled, this, [this](bool hides) {
        if (m_scenes)
            m_scenes->setHidesFilePreviews(hides);
    });
    connect(m_paintsNewScenes, &QCheckBox::toggled, this, [this](bool paints) {
        if (m_scenes)
            m_scenes->setPaintsNewScenes(paints);
    });
    connect(m_matchesNames, &QCheckBox::toggled, this, [this](bool matches) {
        if (m_scenes)
            m_scenes->setMatchesFolderNames(matches);
    });

    DesktopIconPreferences *icons = m_icons;
    connect(icons, &DesktopIconPreferences::sizeChanged, this,
            &DesktopIconsSection::syncFromSettings);
    connect(icons, &DesktopIconPreferences::namesChanged, this,
            &DesktopIconsSection::syncFromSettings);
    SceneFolderSettings *scenes = m_scenes;
    for (auto signal : {&SceneFolderSettings::styleChanged, &SceneFolderSettings::imageFilesChanged,
                        &SceneFolderSettings::documentFilesChanged,
                        &SceneFolderSettings::hidesFilePreviewsChanged,
                        &SceneFolderSettings::paintsNewScenesChanged,
                        &SceneFolderSettings::matchesFolderNamesChanged})
        connect(scenes, signal, this, &DesktopIconsSection::syncFromSettings);
}

void DesktopIconsSection::syncFromSettings()
{
    if (!m_icons || !m_scenes)
        return;
    showPickerValue(m_iconSize, rawValue(m_icons->size()));
    showPickerValue(m_names,
                    rawValue(shownNames(m_icons->names(), m_showsSceneFolders, m_scenes->style())));
    showPickerValue(m_folderStyle, rawValue(m_scenes->style()));
    showPickerValue(m_imageFiles, rawValue(m_scenes->imageFiles()));
    showPickerValue(m_documentFiles, rawValue(m_scenes->documentFiles()));
    {
        const QSignalBlocker hides(m_hidesPreviews);
        const QSignalBlocker paints(m_paintsNewScenes);
        const QSignalBlocker matches(m_matchesNames);
        m_hidesPreviews->setChecked(m_scenes->hidesFilePreviews());
        m_paintsNewScenes->setChecked(m_scenes->paintsNewScenes());
        m_matchesNames->setChecked(m_scenes->matchesFolderNames());
    }
    // Classic folders show no paintings: what pictures, documents and paintings do is moot then,
    // though the stored choices stay for when scenes come back.
    const bool scenesShown = m_scenes->style() == DesktopFolderStyle::Scene;
    for (QWidget *control :
         {static_cast<QWidget *>(m_imageFiles), static_cast<QWidget *>(m_documentFiles),
          static_cast<QWidget *>(m_hidesPreviews), static_cast<QWidget *>(m_paintsNewScenes)})
        setSettingsRowEnabled(control, scenesShown);
}

} // namespace brivel
