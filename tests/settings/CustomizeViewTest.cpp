// SPDX-License-Identifier: MIT
#include "settings/customize/CustomizePanel.h"
#include "settings/customize/CustomizeView.h"
#include "settings/customize/OptionRow.h"

#include "desktop/widgets/PhotoPicking.h"
#include "folders/FileManagerFolderIconSettings.h"
#include "foundation/Preferences.h"
#include "look/AppearanceSettings.h"
#include "support/TestHome.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using Option = AppearanceOption;

const QString kWorld = QStringLiteral("w1");
const QString kFolderKey = QStringLiteral("2049:17");

class CustomizeScriptedPhotos final : public PhotoPicking
{
public:
    std::optional<QString> pickPhotoPath() override { return answer; }
    std::optional<QString> answer; // nothing: the user cancels
};

// Content that would like more room than the screen has.
class CustomizeLargeContent final : public QWidget
{
public:
    QSize sizeHint() const override { return {1200, 900}; }
};

class CustomizeViewTest : public test::TestHomeTest
{
protected:
    CustomizeViewTest()
    {
        m_settings.setOnChange([this] { ++m_changes; });
        m_settings.setGlobal([this](Option option) -> std::optional<QString> {
            if (const auto found = m_global.constFind(option); found != m_global.cend())
                return *found;
            return std::nullopt;
        });
    }

    CustomizeViewInputs inputs(CustomizeTarget::Kind kind, const QString &name,
                               std::optional<QString> item = std::nullopt)
    {
        CustomizeViewInputs view;
        view.target.kind = kind;
        view.target.world = kWorld;
        view.target.item = std::move(item);
        view.target.name = name;
        view.customization = &m_settings;
        return view;
    }

    CustomizeViewInputs folder()
    {
        return inputs(CustomizeTarget::Kind::Folder, "Projects", kFolderKey);
    }
    CustomizeViewInputs world() { return inputs(CustomizeTarget::Kind::World, "Harbour"); }

    static OptionRow *rowFor(const CustomizeView &view, Option option)
    {
        for (OptionRow *row : view.optionRows()) {
            if (row->option() == option)
                return row;
        }
        return nullptr;
    }

    static void choose(OptionRow *row, const QString &title)
    {
        const int index = row->picker()->findText(title);
        ASSERT_GE(index, 0) << title.toStdString();
        row->picker()->setCurrentIndex(index);
        Q_EMIT row->picker()->activated(index);
    }

    template<typename W>
    static W *child(const QWidget &view, const char *name)
    {
        return view.findChild<W *>(QString::fromLatin1(name));
    }

    AppearanceSettings m_settings{AppearanceSettings::defaultFilePath()};
    QMap<Option, QString> m_global;
    CustomizeScriptedPhotos m_photos;
    int m_changes = 0;
};

TEST_F(CustomizeViewTest, AFolderShowsItsHeaderAndNoPreviewRowAFileItsPreviewRow)
{
    CustomizeView folderView(folder(), &m_photos);
    EXPECT_EQ(child<QLabel>(folderView, "header")->text(), QStringLiteral("Customize “Projects”"));
    QList<Option> options;
    for (OptionRow *row : folderView.optionRows())
        options.append(row->option());
    EXPECT_EQ(options, QList<Option>({Option::FrameMaterial, Option::Labels}));
    EXPECT_EQ(child<QPushButton>(folderView, "paintNew"), nullptr); // no action supplied
    EXPECT_NE(child<QPushButton>(folderView, "worldsChoice"), nullptr);
    EXPECT_EQ(child<QWidget>(folderView, "paintings"), nullptr);

    CustomizeViewInputs file = inputs(CustomizeTarget::Kind::File, "Notes.txt", "2049:18");
    file.target.previewOption = Option::DocumentFiles;
    CustomizeView fileView(file, &m_photos);
    ASSERT_FALSE(fileView.optionRows().isEmpty());
    EXPECT_EQ(fileView.optionRows().first()->label()->text(), QStringLiteral("Documents show"));
    EXPECT_EQ(child<QCheckBox>(fileView, "showInFinder"), nullptr);
}

TEST_F(CustomizeViewTest, PaintingTilesAndWorldsChoiceWriteTheItemLayer)
{
    CustomizeViewInputs view = folder();
    for (int i = 0; i < 4; ++i)
        view.paintings.append(QImage(40, 30, QImage::Format_RGB32));
    CustomizeView customize(view, &m_photos);

    child<QAbstractButton>(customize, "painting2")->click();
    EXPECT_EQ(m_settings.overrides().items[kWorld][kFolderKey].value(Option::Painting), "2");

    child<QPushButton>(customize, "ownImage")->click(); // cancelled
    EXPECT_FALSE(m_settings.overrides().items[kWorld][kFolderKey].contains(Option::OwnImage));
    m_photos.answer = QStringLiteral("/home/me/Pictures/dune.png");
    child<QPushButton>(customize, "ownImage")->click();
    EXPECT_EQ(m_settings.overrides().items[kWorld][kFolderKey].value(Option::OwnImage),
              "/home/me/Pictures/dune.png");

    m_settings.resetOverrides(kWorld, kFolderKey);
    m_changes = 0;
    child<QPushButton>(customize, "worldsChoice")->click();
    EXPECT_EQ(m_changes, 2); // both values removed, each saved, though neither was stored
}

TEST_F(CustomizeViewTest, ARowShowsTheResolvedValueAndWhereItComesFrom)
{
    m_global.insert(Option::IconSize, QStringLiteral("large"));
    CustomizeView view(world(), &m_photos);
    OptionRow *iconSize = rowFor(view, Option::IconSize);
    ASSERT_NE(iconSize, nullptr);
    EXPECT_EQ(iconSize->picker()->currentText(), QStringLiteral("Large"));
    EXPECT_EQ(iconSize->toolTip(), QStringLiteral("From global."));
    EXPECT_FALSE(iconSize->resetButton()->isEnabled());

    choose(iconSize, QStringLiteral("Small"));
    EXPECT_EQ(m_settings.overrides().worlds[kWorld].value(Option::IconSize), "small");
    EXPECT_EQ(iconSize->toolTip(), QStringLiteral("Set here."));
    EXPECT_TRUE(iconSize->resetButton()->isEnabled());

    m_global.clear();
    iconSize->resetButton()->click();
    EXPECT_EQ(iconSize->picker()->currentText(), QStringLiteral("Showcase"));
    EXPECT_EQ(iconSize->toolTip(), QStringLiteral("From Brivel's default."));
    EXPECT_FALSE(iconSize->resetButton()->isEnabled());

    EXPECT_EQ(rowFor(view, Option::ShelfMaterial)->picker()->currentText(),
              QStringLiteral("Frame material (matches folders)"));
    // A value no choice holds selects nothing.
    m_settings.setOverride(Option::ShelfEdge, QStringLiteral("jagged"), kWorld);
    EXPECT_EQ(rowFor(view, Option::ShelfEdge)->picker()->currentIndex(), -1);
}

TEST_F(CustomizeViewTest, TheWorldFormListsItsRowsInOrder)
{
    bool animated = false;
    CustomizeViewInputs inputs = world();
    inputs.suggestedWeather = AmbientEffect::Snow;
    std::function<void()> animationChanged;
    inputs.animated = CustomizeViewInputs::Binding{
        [&] { return animated; }, [&](bool on) { animated = on; },
        [&](QObject *, std::function<void()> changed) { animationChanged = std::move(changed); }};
    CustomizeView view(inputs, &m_photos);
    QList<Option> options;
    for (OptionRow *row : view.optionRows())
        options.append(row->option());
    EXPECT_EQ(options,
              QList<Option>({Option::FolderStyle, Option::FrameMaterial, Option::ImageFiles,
                             Option::DocumentFiles, Option::PaintsNewScenes, Option::Labels,
                             Option::IconSize, Option::DockSize, Option::CleanShelf,
                             Option::MinimizedWindows, Option::ShelfMaterial, Option::ShelfEdge,
                             Option::DockBadges, Option::BadgeHop, Option::WeatherEffects,
                             Option::DesignedLanes, Option::LivingLightMode,
                             Option::LivingLightIntensity}));
    EXPECT_EQ(rowFor(view, Option::WeatherEffects)->picker()->itemText(1),
              QStringLiteral("On — Snow (suggested)"));
    child<QCheckBox>(view, "animated")->click();
    EXPECT_TRUE(animated);
    EXPECT_TRUE(child<QCheckBox>(view, "animated")->isChecked());
    animated = false; // switched elsewhere
    ASSERT_TRUE(animationChanged);
    animationChanged();
    EXPECT_FALSE(child<QCheckBox>(view, "animated")->isChecked());
}

TEST_F(CustomizeViewTest, APickedAccentColorIsStoredOpaque)
{
    CustomizeView view(world(), &m_photos);
    QColor offered;
    view.setColorChooser([&](const QColor &initial) -> std::optional<QColor> {
        offered = initial;
        return QColor::fromRgbF(1, 0.5, 0, 0.4);
    });
    child<QPushButton>(view, "accentColor")->click();
    EXPECT_EQ(m_settings.overrides().worlds[kWorld].value(Option::AccentColor), "#FF8000");

    child<QPushButton>(view, "accentColor")->click();
    EXPECT_EQ(offered, QColor(255, 128, 0)); // shown fully opaque
}

// Saves `view` as <name>-1x.png and <name>-2x.png in BRIVEL_VIEW_PNG_DIR, when it is set.
void saveCustomizePictures(QWidget &view, const QString &name)
{
    const QString out = qEnvironmentVariable("BRIVEL_VIEW_PNG_DIR");
    if (out.isEmpty())
        return;
    for (const qreal scale : {1.0, 2.0}) {
        QImage image(view.size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(view.palette().color(QPalette::Window));
        view.render(&image);
        image.save(QStringLiteral("%1/%2-%3x.png").arg(out, name).arg(scale));
    }
}

TEST_F(CustomizeViewTest, DrawsTheStoredAccentColorAndThePaintings)
{
    m_settings.setOverride(Option::AccentColor, QStringLiteral("#2060C0"), kWorld);
    m_settings.setOverride(Option::IconSize, QStringLiteral("large"), kWorld);
    CustomizeViewInputs worldInputs = world();
    worldInputs.animated = CustomizeViewInputs::Binding{[] { return true; }, [](bool) {}, {}};
    CustomizeView worldView(worldInputs, &m_photos);
    worldView.resize(worldView.sizeHint());
    worldView.show();
    QCoreApplication::processEvents(); // the scroll area settles on the final size
    QPushButton *swatch = child<QPushButton>(worldView, "accentColor");
    const QImage grabbed = worldView.grab().toImage();
    const QPoint centre = swatch->mapTo(&worldView, swatch->rect().center());
    EXPECT_EQ(grabbed.pixelColor(centre * grabbed.devicePixelRatio()), QColor(0x20, 0x60, 0xC0));
    saveCustomizePictures(worldView, QStringLiteral("customize-world"));

    CustomizeViewInputs folderInputs = folder();
    for (const QColor colour : {Qt::darkCyan, Qt::darkMagenta, Qt::darkYellow, Qt::darkGreen,
                                Qt::darkRed, Qt::darkBlue}) {
        QImage painting(120, 80, QImage::Format_RGB32);
        painting.fill(colour);
        folderInputs.paintings.append(painting);
    }
    folderInputs.paintNew = [] {};
    CustomizeView folderView(folderInputs, &m_photos);
    folderView.resize(folderView.sizeHint());
    folderView.show();
    QCoreApplication::processEvents();
    QWidget *tile = child<QWidget>(folderView, "painting1");
    const QImage folderGrab = folderView.grab().toImage();
    EXPECT_EQ(folderGrab.pixelColor(tile->mapTo(&folderView, tile->rect().center())),
              QColor(Qt::darkMagenta));
    saveCustomizePictures(folderView, QStringLiteral("customize-folder"));
}

TEST_F(CustomizeViewTest, ResetButtonsClearOnlyTheirOwnLayer)
{
    m_settings.setOverride(Option::Labels, QStringLiteral("never"), kWorld);
    m_settings.setOverride(Option::Labels, QStringLiteral("always"), kWorld, kFolderKey);

    CustomizeView worldView(world(), &m_photos);
    QPushButton *resetWorld = child<QPushButton>(worldView, "resetAll");
    EXPECT_EQ(resetWorld->text(), QStringLiteral("Reset This World to Defaults"));
    resetWorld->click();
    EXPECT_FALSE(m_settings.overrides().worlds.contains(kWorld));
    EXPECT_EQ(m_settings.overrides().items[kWorld][kFolderKey].value(Option::Labels), "always");

    m_settings.setOverride(Option::Labels, QStringLiteral("never"), kWorld);
    CustomizeView folderView(folder(), &m_photos);
    QPushButton *resetFolder = child<QPushButton>(folderView, "resetAll");
    EXPECT_EQ(resetFolder->text(), QStringLiteral("Reset to Defaults"));
    resetFolder->click();
    EXPECT_FALSE(m_settings.overrides().items[kWorld].contains(kFolderKey));
    EXPECT_EQ(m_settings.overrides().worlds[kWorld].value(Option::Labels), "never");
}

TEST_F(CustomizeViewTest, ShowInFileManagerTooOnlyWhileFoldersArePickedOneByOne)
{
    Preferences defaults;
    FileManagerFolderIconSettings fileManager(&defaults);
    fileManager.setMode(FileManagerFolderIconMode::ChosenFolders);
    CustomizeViewInputs view = folder();
    view.fileManager = &fileManager;
    CustomizeView customize(view, &m_photos);
    customize.show();
    QCheckBox *showInFileManager = child<QCheckBox>(customize, "showInFinder");
    ASSERT_NE(showInFileManager, nullptr);
    EXPECT_TRUE(showInFileManager->isVisible());
    EXPECT_FALSE(showInFileManager->isChecked());

    showInFileManager->click();
    EXPECT_TRUE(fileManager.chosen().contains(kFolderKey));
    EXPECT_TRUE(showInFileManager->isChecked());

    fileManager.setMode(FileManagerFolderIconMode::DesktopFolders);
    EXPECT_FALSE(showInFileManager->isVisible());

    CustomizeViewInputs file = inputs(CustomizeTarget::Kind::File, "a.txt", "2049:3");
    file.fileManager = &fileManager;
    fileManager.setMode(FileManagerFolderIconMode::ChosenFolders);
    EXPECT_EQ(child<QCheckBox>(CustomizeView(file, &m_photos), "showInFinder"), nullptr);
}

TEST_F(CustomizeViewTest, ThePanelKeepsOneAndFitsItsFrame)
{
    CustomizePanel panel(&m_photos);
    panel.setPlacementFrame([] { return std::optional<QRectF>(QRectF(0, 0, 1000, 700)); });
    auto *content = new CustomizeLargeContent;
    QPointer<QWidget> first = panel.showContent(content);
    EXPECT_EQ(first->size(), QSize(850, 595));
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Customize"));

    panel.show(folder());
    EXPECT_TRUE(first.isNull() || !first->isVisible());
    ASSERT_NE(panel.panel(), nullptr);
    EXPECT_TRUE(panel.panel()->isVisible());
    EXPECT_NE(panel.panel()->findChild<CustomizeView *>(), nullptr);
}

TEST_F(CustomizeViewTest, ThePanelOffersItsFileManagerSettingsToAFolder)
{
    Preferences defaults;
    FileManagerFolderIconSettings fileManager(&defaults);
    fileManager.setMode(FileManagerFolderIconMode::ChosenFolders);
    CustomizePanel panel(&m_photos);
    panel.setFileManagerSettings(&fileManager);
    const auto offered = [&panel] {
        return panel.panel()->findChild<QCheckBox *>(QStringLiteral("showInFinder")) != nullptr;
    };

    panel.show(folder());
    EXPECT_TRUE(offered());
    panel.setFileManagerSettings(nullptr);
    panel.show(folder());
    EXPECT_FALSE(offered());
}

} // namespace
} // namespace brivel
