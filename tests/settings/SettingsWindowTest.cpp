// SPDX-License-Identifier: MIT
#include "settings/window/SettingsView.h"

#include "settings/PermissionsModel.h"
#include "style/FontCatalog.h"
#include "look/ShowcaseSettings.h"
#include "dock/DockTestFakes.h"
#include "dock/view/DockAccessibilityGuide.h"
#include "engine/theme/ThemeController.h"
#include "engine/ThemeEngineTestSupport.h"
#include "look/WeatherEffectSettings.h"
#include "wallpaper/WallpaperImageCache.h"
#include "foundation/FormatFileBytes.h"
#include "library/ArtLibraryKeeper.h"
#include "library/LibraryReplaceFakes.h"
#include "library/LibraryReplaceSettings.h"
#include "library/LibraryReplacer.h"
#include "library/LibraryUI.h"
#include "living/LivingWorldsController.h"
#include "onboarding/putmeinit/PutMeInItController.h"
#include "platform/notifications/FakeNotificationCenter.h"
#include "settings/SettingsWindowRig.h"
#include "settings/window/BrivelDockSection.h"
#include "settings/window/DockSizeControls.h"
#include "ui/SettingsGroup.h"
#include "settings/window/ShortcutRecorderRow.h"
#include "settings/window/WorldsStorageSection.h"

#include "support/FakeSleeper.h"
#include "support/ScriptedExplainer.h"
#include "support/WallpaperTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace brivel {
namespace {

QStringList shortcutRowTitles(const SettingsView &view)
{
    QStringList titles;
    for (const ShortcutRecorderRow *row : view.shortcutRows())
        titles.append(row->titleLabel()->text());
    return titles;
}

class SettingsViewTest : public test::SettingsWindowTestBase
{
protected:
    ~SettingsViewTest() override { m_sleeper.releaseAll(); }

    ThemeController &themes()
    {
        if (!m_themes)
            m_themes = makeThemeEngine(
                m_home.root() + QStringLiteral("/themes/history.json"), m_wallpapers,
                [] { return QList<QSizeF>{QSizeF(40, 25)}; }, m_clock, m_sleeper, m_producer,
                m_with);
        return *m_themes;
    }

    test::FakeSleeper m_sleeper{&m_clock};
    WallpaperImageCache m_wallpapers{std::make_shared<test::FlatWallpaperRenderer>()};
    ThemeFakeProducer m_producer{&m_clock};
    ThemeController::OptionalParts m_with; // set before the engine is first asked for
    std::unique_ptr<ThemeController> m_themes;
};

// ---- the form ----

TEST_F(SettingsViewTest, WithoutAThemeControllerOnlyTheAlwaysGroupsShow)
{
    SettingsView view(inputs());
    EXPECT_EQ(view.groupTitles(), (QStringList{"Version", "Keyboard Shortcuts", "Desktop",
                                               "Brivel Dock", "My Worlds & Library", ""}));
    EXPECT_EQ(view.versionValue()->text(), QStringLiteral("1.4 (212)"));
    EXPECT_EQ(shortcutRowTitles(view), (QStringList{"Zuda Rur", "Brivel Dock on/off"}));
    EXPECT_EQ(view.showcaseSwitch(), nullptr);
    EXPECT_EQ(view.minimumSize(), QSize(460, 320));
    EXPECT_EQ(view.sizeHint().height(), 640);
    // Opened at its own size, the taller-than-the-window form scrolls only up and down: the
    // width leaves room for the form beside the scroll bar.
    EXPECT_GE(view.sizeHint().width(),
              view.widget()->sizeHint().width() + view.verticalScrollBar()->sizeHint().width());
    view.resize(view.sizeHint());
    view.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(view.verticalScrollBar()->isVisible());
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());

    auto withAll = inputs();
    auto animation = makeHotKey(HotKeyAction::animation());
    auto previews = makeHotKey(HotKeyAction::hideFilePreviews());
    withAll.animationHotKey = animation.get();
    withAll.previewsHotKey = previews.get();
    withAll.layer = nullptr;
    SettingsView all(withAll);
    EXPECT_EQ(shortcutRowTitles(all), (QStringList{"Zuda Rur", "Brivel Dock on/off",
                                                   "Animated / Still", "Hide File Previews"}));
    EXPECT_EQ(all.fileManagerIconsSwitch(), nullptr) << "no desktop layer, no switch";
}

TEST_F(SettingsViewTest, LivingWorldsZirOzArUrAndPermissionsTakeTheirPlaces)
{
    LivingWorldsController living;
    m_worlds.setLiving(&living);
    test::ScriptedExplainer explainer;
    PutMeInItController putMeInIt(
        SelfieStore(QDir(m_home.dataHome()).filePath(QStringLiteral("Brivel/PutMeInIt"))),
        m_defaults, explainer);
    test::FakeMinimizedWindows windows;
    DockAccessibilityGuide guide(windows, m_defaults);
    FakeNotificationCenter notifications;
    PermissionsModel::Parts parts;
    parts.guide = &guide;
    parts.notifications = &notifications;
    parts.explainer = &explainer;
    PermissionsModel permissions(parts);

    auto in = inputs();
    in.putMeInIt = &putMeInIt;
    in.permissions = &permissions;
    SettingsView view(in);
    EXPECT_EQ(view.groupTitles(),
              (QStringList{"Version", "Keyboard Shortcuts", "Desktop", "Brivel Dock",
                           "Living Worlds & Power", "Zir Oz Ar Ur", "My Worlds & Library", "",
                           "Permissions"}));
    auto *storage = view.findChild<WorldsStorageSection *>();
    ASSERT_TRUE(storage);
    EXPECT_EQ(storage->libraryValue(), nullptr) << "no theme controller, no Library rows";

    // BRIVEL_RENDER_DIR=<folder> keeps a picture of the window as it opens, to look at.
    if (const QString folder = qEnvironmentVariable("BRIVEL_RENDER_DIR"); !folder.isEmpty()) {
        view.resize(view.sizeHint());
        view.show();
        QCoreApplication::processEvents();
        view.grab().save(QDir(folder).filePath(QStringLiteral("settings.png")));
    }
}

TEST_F(SettingsViewTest, ThemeGroupsFollowTheControllersSettings)
{
    ShowcaseSettings showcase(&m_defaults);
    m_with.showcase = &showcase;
    auto in = inputs();
    in.themes = &themes();
    SettingsView view(in);
    EXPECT_EQ(view.groupTitles(),
              (QStringList{"Version", "Keyboard Shortcuts", "Desktop", "Brivel Dock", "Showcase",
                           "My Worlds & Library", ""}));

    // Written every time, even when the switch is set to the value it already shows.
    const QString key = QLatin1String(ShowcaseSettings::newWorldsKey);
    ASSERT_TRUE(view.showcaseSwitch()->isChecked());
    EXPECT_FALSE(m_defaults.contains(key));
    QSignalSpy changes(&showcase, &ShowcaseSettings::appliesToNewWorldsChanged);
    Q_EMIT view.showcaseSwitch()->toggled(true);
    EXPECT_EQ(m_defaults.object(key), QVariant(true));
    EXPECT_EQ(changes.count(), 0);
    view.showcaseSwitch()->click();
    EXPECT_EQ(m_defaults.object(key), QVariant(false));
    EXPECT_FALSE(showcase.appliesToNewWorlds());
    showcase.setAppliesToNewWorlds(true);
    EXPECT_TRUE(view.showcaseSwitch()->isChecked()) << "follows changes made elsewhere";
}

TEST_F(SettingsViewTest, EveryGroupsControlsStandOnItsFramedPanel)
{
    ShowcaseSettings showcase(&m_defaults);
    m_with.showcase = &showcase;
    WeatherEffectSettings weather(m_defaults);
    m_with.weatherEffects = &weather;
    auto in = inputs();
    in.themes = &themes();
    SettingsView view(in);
    ASSERT_TRUE(view.groupTitles().contains(QStringLiteral("Weather Effects")));
    // Every switch, picker and field lies on a group's framed panel, as the grouped form has it:
    // none stands loose between the groups.
    QStringList loose;
    for (QWidget *control : view.widget()->findChildren<QWidget *>()) {
        if (!qobject_cast<QAbstractButton *>(control) && !qobject_cast<QComboBox *>(control))
            continue;
        bool framed = false;
        for (QWidget *up = control->parentWidget(); up && !framed; up = up->parentWidget())
            framed = qobject_cast<QFrame *>(up) && up->objectName() == QLatin1String("group");
        if (!framed)
            loose.append(control->objectName());
    }
    EXPECT_TRUE(loose.isEmpty()) << qPrintable(loose.join(QStringLiteral(", ")));
    // What the Showcase size does to names is said where that size is chosen.
    EXPECT_TRUE(view.findChild<QLabel *>(QStringLiteral("showcaseNames")));

    // BRIVEL_RENDER_DIR=<folder> keeps a picture of the whole form, to look at.
    if (const QString folder = qEnvironmentVariable("BRIVEL_RENDER_DIR"); !folder.isEmpty()) {
        view.resize(view.sizeHint());
        view.show();
        QCoreApplication::processEvents();
        QWidget *form = view.widget();
        form->resize(form->width(), form->sizeHint().height());
        form->grab().save(QDir(folder).filePath(QStringLiteral("settings-form.png")));
    }
}

TEST_F(SettingsViewTest, PillPickerListsTheModesInOrderAndWritesThePick)
{
    SettingsView view(inputs());
    QComboBox *picker = view.pillPicker();
    ASSERT_EQ(picker->count(), 3);
    EXPECT_EQ(picker->itemText(0), QStringLiteral("Always"));
    EXPECT_EQ(picker->itemText(1), QStringLiteral("On Hover"));
    EXPECT_EQ(picker->itemText(2), QStringLiteral("Hidden"));
    EXPECT_EQ(picker->currentText(), QStringLiteral("Hidden"));
    picker->setCurrentIndex(1);
    Q_EMIT picker->activated(1);
    EXPECT_EQ(m_pill.mode(), WishPillMode::OnHover);
    EXPECT_EQ(m_defaults.string(QLatin1String(WishPillSettings::modeKey)),
              QStringLiteral("onHover"));
    m_pill.setMode(WishPillMode::Always);
    EXPECT_EQ(picker->currentText(), QStringLiteral("Always"));
}

TEST_F(SettingsViewTest, TheFileManagerWarningShowsWhileItsIconsAndTheDockAreBothOn)
{
    SettingsView view(inputs());
    view.show();
    QLabel *warning = view.fileManagerIconsWarning();
    EXPECT_FALSE(warning->isVisible());
    m_dock.setEnabledByUser(true);
    EXPECT_FALSE(warning->isVisible());

    view.fileManagerIconsSwitch()->click();
    EXPECT_TRUE(m_layer.showsFileManagerDesktopIcons());
    EXPECT_TRUE(warning->isVisible()) << "at once";
    EXPECT_EQ(warning->text(),
              SettingsView::fileManagerIconsWarningText(QStringLiteral("Ctrl+Alt+D")));
    EXPECT_TRUE(warning->text().contains(QStringLiteral("turn off the Brivel Dock (Ctrl+Alt+D)")));

    m_dock.setEnabledByUser(false);
    EXPECT_FALSE(warning->isVisible());
    m_dock.setEnabledByUser(true);
    EXPECT_TRUE(warning->isVisible());
    m_layer.setShowsFileManagerDesktopIcons(false);
    EXPECT_FALSE(view.fileManagerIconsSwitch()->isChecked());
    EXPECT_FALSE(warning->isVisible());
}

// The texts that name a shortcut name the one in force, not the default.
TEST_F(SettingsViewTest, TextsNameTheShortcutsInForce)
{
    SettingsView view(inputs());
    EXPECT_EQ(
        view.loginFooter()->text(),
        QStringLiteral("Starts Brivel quietly when you log in, with your world and Ctrl+Alt+G "
                       "ready. When you quit, it stays in your applications menu."));
    auto *dockSection = view.findChild<BrivelDockSection *>();
    ASSERT_TRUE(dockSection && dockSection->sizeControls());
    QCheckBox *showsBrivel = dockSection->sizeControls()->showsBrivelSwitch();
    EXPECT_EQ(
        showsBrivel->toolTip(),
        QStringLiteral("Off: make a wish with Ctrl+Alt+G, the tray icon, the desktop menu, or "
                       "the main window."));

    const quint32 commandShift = HotKeyShortcut::commandKey | HotKeyShortcut::shiftKey;
    m_wishHotKey->setShortcut({40, commandShift, QStringLiteral("K")});
    m_dockHotKey->setShortcut({2, commandShift, QStringLiteral("D")});
    EXPECT_TRUE(
        view.loginFooter()->text().contains(QStringLiteral("your world and Super+Shift+K ready")));
    EXPECT_TRUE(showsBrivel->toolTip().contains(QStringLiteral("make a wish with Super+Shift+K,")));
    m_dock.setEnabledByUser(true);
    m_layer.setShowsFileManagerDesktopIcons(true);
    EXPECT_TRUE(view.fileManagerIconsWarning()->text().contains(
        QStringLiteral("turn off the Brivel Dock (Super+Shift+D)")));
}

TEST_F(SettingsViewTest, LoginGroupShowsTheItemAndItsMessageOnlyWhileSet)
{
    SettingsView view(inputs());
    view.show();
    EXPECT_FALSE(view.loginSwitch()->isChecked());
    EXPECT_FALSE(view.loginMessage()->isVisible());
    EXPECT_EQ(view.desktopShortcutSwitch(), nullptr);

    m_loginItem->fails = true;
    view.loginSwitch()->click();
    EXPECT_FALSE(view.loginSwitch()->isChecked()) << "the failed change shows the real state";
    EXPECT_TRUE(view.loginMessage()->isVisible());
    EXPECT_EQ(view.loginMessage()->text(), *m_login.message());

    m_loginItem->fails = false;
    view.loginSwitch()->click();
    EXPECT_TRUE(view.loginSwitch()->isChecked());
    EXPECT_FALSE(view.loginMessage()->isVisible());

    // Changed elsewhere while the window was closed: read again when it shows.
    view.hide();
    m_loginItem->current = LoginItemControlling::Status::NotRegistered;
    view.show();
    EXPECT_FALSE(view.loginSwitch()->isChecked());
}

// The wheel over a pop-up or a slider the user has not clicked scrolls the form and leaves the
// value; once the control has the focus the wheel is its own again.
TEST_F(SettingsViewTest, TheWheelScrollsPastUnfocusedControlsAndTurnsFocusedOnes)
{
    SettingsView view(inputs());
    view.resize(SettingsView::minimumWidth, SettingsView::minimumHeight);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QScrollBar *page = view.verticalScrollBar();
    ASSERT_GT(page->maximum(), 0) << "the form must be long enough to scroll";

    struct Control
    {
        QWidget *widget;
        std::function<int()> value;
    };
    QComboBox *picker = view.pillPicker();
    const QList<QSlider *> sliders = view.widget()->findChildren<QSlider *>();
    const auto shown = std::find_if(sliders.cbegin(), sliders.cend(),
                                    [](const QSlider *slider) { return slider->isVisible(); });
    ASSERT_NE(shown, sliders.cend());
    QSlider *slider = *shown;
    for (const Control &control : {Control{picker, [picker] { return picker->currentIndex(); }},
                                   Control{slider, [slider] { return slider->value(); }}}) {
        SCOPED_TRACE(control.widget->metaObject()->className());
        EXPECT_EQ(control.widget->focusPolicy(), Qt::StrongFocus);
        const auto wheelUp = [&] {
            const QPointF at = QRectF(control.widget->rect()).center();
            QWheelEvent wheel(at, control.widget->mapToGlobal(at), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(control.widget, &wheel);
        };
        // Up: the pill picker starts on its last choice, the slider below its top.
        if (control.widget == slider)
            slider->setValue(slider->minimum());
        page->setValue(page->maximum());
        const int before = control.value();
        wheelUp();
        EXPECT_EQ(control.value(), before);
        EXPECT_LT(page->value(), page->maximum());
        EXPECT_FALSE(control.widget->hasFocus());

        control.widget->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return control.widget->hasFocus(); }));
        const int scrolled = page->value();
        wheelUp();
        EXPECT_NE(control.value(), before);
        EXPECT_EQ(page->value(), scrolled);
        view.setFocus();
    }
}

// ---- the Brivel Dock group ----

class DockSectionTest : public test::SettingsWindowTestBase
{
protected:
    DockSizeControls &controls() { return *m_section.sizeControls(); }

    BrivelDockSection m_section{m_dock, m_iconStyle, m_wishHotKey.get()};
};

TEST_F(DockSectionTest, TheSwitchAndPickersWriteThroughTheirOwners)
{
    EXPECT_FALSE(m_section.enabledSwitch()->isChecked());
    m_dock.declines = true;
    m_section.enabledSwitch()->click();
    EXPECT_EQ(m_dock.requests, QList<bool>{true});
    EXPECT_FALSE(m_section.enabledSwitch()->isChecked()) << "a declined Dock stays off";
    m_dock.declines = false;
    m_section.enabledSwitch()->click();
    EXPECT_TRUE(m_section.enabledSwitch()->isChecked());

    QComboBox *style = m_section.iconStylePicker();
    EXPECT_EQ(style->currentText(), QStringLiteral("Painted"));
    Q_EMIT style->activated(1);
    EXPECT_EQ(m_iconStyle.style(), DockAppIconStyle::Tinted);
    EXPECT_EQ(m_defaults.string(QStringLiteral("appIcons.defaultStyle")), QStringLiteral("tinted"));

    QComboBox *visibility = m_section.visibilityPicker();
    EXPECT_EQ(visibility->currentText(), QStringLiteral("Always on Top"));
    Q_EMIT visibility->activated(1);
    EXPECT_EQ(m_dock.mode, DockVisibilityMode::AutoHide);
    EXPECT_EQ(visibility->currentText(), QStringLiteral("Yield to Windows"));
    // No desktop dock in this test: the footer never says one is hidden.
    const QString footer = m_section.group()->findChild<QLabel *>(QStringLiteral("footer"))->text();
    EXPECT_EQ(footer, BrivelDockSection::footerTextFor(QString()));
    EXPECT_FALSE(footer.contains(QStringLiteral("is hidden")));
    EXPECT_TRUE(footer.contains(QStringLiteral("hides nothing")));
    const QString withPlank = BrivelDockSection::footerTextFor(QStringLiteral("Plank's auto-hide"));
    EXPECT_TRUE(withPlank.contains(QStringLiteral("is hidden while the Brivel Dock is on")));
    EXPECT_TRUE(withPlank.contains(QStringLiteral("Brivel turns on Plank's auto-hide.")));
}

TEST_F(DockSectionTest, ShowingTheGroupReadsAccessibilityAgainAndPlacesTheMinimizedRows)
{
    test::FakeMinimizedWindows windows;
    DockAccessibilityGuide guide(windows, m_defaults);
    m_dock.guide = &guide;
    BrivelDockSection section(m_dock, m_iconStyle, m_wishHotKey.get());
    ASSERT_NE(section.minimizedControls(), nullptr);
    EXPECT_EQ(m_section.minimizedControls(), nullptr) << "no guide, no rows";

    EXPECT_FALSE(guide.isTrusted());
    windows.trusted = true; // allowed in the system's settings meanwhile
    section.show();
    EXPECT_TRUE(guide.isTrusted());
}

TEST_F(DockSectionTest, PresetsGreyOutWhileInForce)
{
    EXPECT_FALSE(controls().matchButton()->isEnabled()) << "nothing stored: Apple's Dock's sizes";
    controls().largeObjectsButton()->click();
    EXPECT_EQ(m_sizes.values().iconSize, 80);
    EXPECT_EQ(controls().sizeSlider()->value(), 80);
    EXPECT_TRUE(m_sizes.freestanding());
    EXPECT_TRUE(controls().freestandingSwitch()->isChecked());
    EXPECT_FALSE(controls().largeObjectsButton()->isEnabled());
    EXPECT_TRUE(controls().matchButton()->isEnabled());

    controls().sizeSlider()->setValue(64);
    EXPECT_EQ(m_sizes.values().iconSize, 64);
    EXPECT_TRUE(controls().largeObjectsButton()->isEnabled());

    controls().showcaseButton()->click();
    EXPECT_TRUE(m_sizes.showcase());
    EXPECT_FALSE(controls().showcaseButton()->isEnabled());
    EXPECT_TRUE(controls().cleanShelfSwitch()->isEnabled());
    controls().sizeSlider()->setValue(70); // moving the size leaves Showcase
    EXPECT_FALSE(m_sizes.showcase());
    EXPECT_TRUE(controls().showcaseButton()->isEnabled());
    EXPECT_FALSE(controls().cleanShelfSwitch()->isEnabled());

    controls().matchButton()->click();
    for (const char *key :
         {"brivelDock.iconSize", "brivelDock.magnification", "brivelDock.magnifiedSize",
          "brivelDock.freestanding", "brivelDock.showcase"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(m_defaults.contains(QLatin1String(key)));
    }
    EXPECT_EQ(controls().sizeSlider()->value(), 48);
    EXPECT_FALSE(controls().matchButton()->isEnabled());
}

TEST_F(DockSectionTest, ShelfBadgesAndMagnificationRows)
{
    QComboBox *shelf = controls().shelfPicker();
    ASSERT_EQ(shelf->count(), 10);
    EXPECT_EQ(shelf->itemText(0), QStringLiteral("Frame Material (matches folders)"));
    EXPECT_EQ(shelf->itemText(1), QStringLiteral("Glass"));
    EXPECT_EQ(shelf->itemText(9), QStringLiteral("Bevel"));
    int restyles = 0;
    m_sizes.setOnStyleChange([&] { ++restyles; });
    Q_EMIT shelf->activated(2);
    EXPECT_EQ(m_defaults.string(QStringLiteral("brivelDock.shelfMaterial")),
              QStringLiteral("wood"));
    Q_EMIT shelf->activated(0);
    EXPECT_EQ(m_defaults.object(QStringLiteral("brivelDock.shelfMaterial")), QVariant(QString()));
    EXPECT_EQ(m_sizes.shelfMaterial(), QString());
    EXPECT_EQ(restyles, 2);
    m_sizes.setShelfMaterial(QStringLiteral("chrome"));
    EXPECT_EQ(shelf->currentIndex(), -1) << "an unknown material selects nothing";

    EXPECT_TRUE(controls().hopSwitch()->isEnabled());
    controls().hopSwitch()->click();
    EXPECT_EQ(m_defaults.object(QStringLiteral("brivelDock.badgeHop")), QVariant(false));
    EXPECT_EQ(restyles, 2) << "hopping restyles nothing";
    controls().badgesSwitch()->click();
    EXPECT_FALSE(m_sizes.showsBadges());
    EXPECT_FALSE(controls().hopSwitch()->isEnabled());
    EXPECT_FALSE(controls().hopSwitch()->isChecked()) << "keeps its value";

    EXPECT_TRUE(controls().advanced()->isHidden()) << "Advanced starts collapsed";
    EXPECT_FALSE(controls().magnifiedSizeSlider()->isEnabled());
    controls().showcaseButton()->click();
    controls().magnificationSwitch()->click();
    EXPECT_TRUE(m_sizes.showcaseMagnifies()) << "in Showcase the Showcase magnification";
    EXPECT_FALSE(m_sizes.values().magnifies);
    EXPECT_TRUE(controls().magnifiedSizeSlider()->isEnabled());
    controls().magnifiedSizeSlider()->setValue(100);
    EXPECT_EQ(m_defaults.object(QStringLiteral("brivelDock.magnifiedSize")), QVariant(100.0));
    EXPECT_EQ(m_sizes.values().magnifiedSize, 100);
}

// ---- My Worlds & Library ----

class StorageSectionTest : public test::SettingsWindowTestBase
{
protected:
    LibraryUI &libraryWithOneItem()
    {
        const ArtLibraryStore store(m_home.root() + QStringLiteral("/library"));
        LibraryItem item;
        item.id = QStringLiteral("piece");
        item.kind = LibraryItemKind::Badge;
        item.fileName = QStringLiteral("piece.png");
        item.createdAt = QDateTime(QDate(2026, 12, 1), QTime(12, 0), Qt::UTC);
        store.save(ArtLibraryStore::Index{{item}, {}});
        m_keeper = std::make_unique<ArtLibraryKeeper>(store, ArtLibraryImporter(store), m_sleeper);
        m_ui = std::make_unique<LibraryUI>(*m_keeper, nullptr, m_replacer, nullptr, nullptr);
        return *m_ui;
    }

    test::FakeSleeper m_sleeper;
    test::FakeReplaceConfirmer m_confirmer;
    LibraryReplaceSettings m_replaceSettings{m_defaults};
    LibraryReplacer m_replacer{m_replaceSettings, m_confirmer};
    std::unique_ptr<ArtLibraryKeeper> m_keeper;
    std::unique_ptr<LibraryUI> m_ui;
};

TEST_F(StorageSectionTest, WithoutTheLibraryOnlyTheWorldRowsAndASizeMeasuredOnShowing)
{
    QFile file(WorldLibraryStore::defaultRoot() + QStringLiteral("/notes.bin"));
    ASSERT_TRUE(QDir().mkpath(WorldLibraryStore::defaultRoot()) && file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2500, 'x'));
    file.close();

    WorldsStorageSection section(m_library, nullptr);
    EXPECT_EQ(section.worldsValue()->text(), QStringLiteral("0"));
    EXPECT_EQ(section.sizeValue()->text(), formatFileBytes(0)) << "zero until measured";
    EXPECT_EQ(section.libraryValue(), nullptr);
    EXPECT_EQ(section.openLibraryButton(), nullptr);
    EXPECT_EQ(section.group()->findChild<QLabel *>(QStringLiteral("footer"))->text(),
              WorldsStorageSection::footerText);

    QSignalSpy measured(&section, &WorldsStorageSection::sizeMeasured);
    section.show();
    ASSERT_TRUE(measured.wait(5000));
    EXPECT_EQ(section.size(), m_library.storageBytes());
    EXPECT_GE(section.size(), 2500);
    EXPECT_EQ(section.sizeValue()->text(), formatFileBytes(section.size()));

    // Closed before the answer: the answer goes nowhere.
    auto gone = std::make_unique<WorldsStorageSection>(m_library, nullptr);
    gone->show();
    gone.reset();
    QThreadPool::globalInstance()->waitForDone(5000);
    QCoreApplication::processEvents();
}

TEST_F(StorageSectionTest, TheLibraryRowsCountItemsAndTheSwitchWritesTheReplaceSetting)
{
    LibraryUI &library = libraryWithOneItem();
    WorldsStorageSection section(m_library, &library);
    EXPECT_EQ(section.libraryValue()->text(),
              QStringLiteral("1 items · ") + formatFileBytes(m_keeper->size()));
    ASSERT_TRUE(section.asksSwitch()->isChecked());
    section.asksSwitch()->click();
    EXPECT_FALSE(m_replaceSettings.asksBeforeReplacing());
    EXPECT_EQ(m_defaults.object(QLatin1String(LibraryReplaceSettings::asksKey)), QVariant(false));
}

} // namespace
} // namespace brivel
