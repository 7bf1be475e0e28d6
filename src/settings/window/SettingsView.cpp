// SPDX-License-Identifier: MIT
#include "settings/window/SettingsView.h"

#include "settings/window/FormWheelGuard.h"

#include "ai/ModelAccess.h"

#include "shortcuts/GlobalHotKey.h"
#include "onboarding/launch/LoginItemSettings.h"
#include "look/DesktopAppearance.h"
#include "desktop/layer/DesktopLayerController.h"
#include "look/ShowcaseSettings.h"
#include "ui/VisibleFrameAboveDock.h"
#include "dock/shelf/DockLightsSettingsSection.h"
#include "dock/window/BrivelDockControlling.h"
#include "look/history/ThemeHistory.h"
#include "look/ThemeShowing.h"
#include "settings/window/WeatherEffectsSection.h"
#include "folders/FileManagerFolderIconSettings.h"
#include "folders/SceneFolderSettings.h"
#include "library/LibraryUI.h"
#include "living/LivingLightSettings.h"
#include "living/LivingWorldsController.h"
#include "onboarding/launch/LaunchSetup.h"
#include "onboarding/putmeinit/PutMeInItSettingsSection.h"
#include "recipe/World.h"
#include "style/RecipeCoding.h"
#include "ui/SettingsSectionText.h"
#include "settings/window/Beeper.h"
#include "settings/window/BrivelDockSection.h"
#include "settings/window/DesktopIconsSection.h"
#include "settings/window/FileManagerSection.h"
#include "settings/window/LivingLightSection.h"
#include "settings/window/LivingWorldsSection.h"
#include "settings/window/LocalAPIKeysSection.h"
#include "settings/window/PermissionsSection.h"
#include "settings/window/SettingsPicker.h"
#include "ui/SettingsGroup.h"
#include "settings/window/ShortcutRecorderRow.h"
#include "settings/window/WorldsStorageSection.h"
#include "wish/WishPillSettings.h"
#include "worlds/WorldsController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QSignalBlocker>
#include <QScrollBar>
#include <QVBoxLayout>

namespace brivel {
namespace {

// Whether the desktop now shows a world whose folders are painted scenes.
bool showsSceneFolders(const ThemeShowing &themes)
{
    const DesktopAppearance *appearance = themes.appearance();
    if (!appearance)
        return false;
    const std::shared_ptr<const SceneVignetteSet> &scenes = appearance->style().sceneFolders;
    return scenes && !scenes->images.isEmpty();
}

// The world the light switch is about; empty (no switch) while the history has no entry.
QString currentRecipeID(const ThemeShowing &themes)
{
    const ThemeHistory &history = themes.history();
    return history.entries.isEmpty() ? QString() : World::computeRecipeID(history.currentRecipe());
}

} // namespace

const QString SettingsView::desktopFooterText = QStringLiteral(
    "On Hover shows a small sparkle that opens into the pill when you point near it. Hidden "
    "removes it; the Zuda Rur shortcut, the tray icon, the main window, and the desktop's "
    "right-click menu still open it. With the file manager’s desktop icons on, its icons stay "
    "over every world instead of Brivel’s painted ones.");

QString SettingsView::fileManagerIconsWarningText(const QString &dockShortcut)
{
    return QStringLiteral("The file manager places its desktop icons down to the bottom of the "
                          "screen, so its lowest row can sit behind the Brivel Dock (Brivel can’t "
                          "move the file manager’s icons). Options: turn off “Show the file "
                          "manager’s desktop icons” (Brivel’s icons always stay clear of the "
                          "Dock), turn off the Brivel Dock (%1), or move those items up in the "
                          "file manager.")
        .arg(dockShortcut);
}

QString SettingsView::loginFooterText(const QString &wishShortcut)
{
    return QStringLiteral("Starts Brivel quietly when you log in, with your world and %1 ready. "
                          "When you quit, it stays in your applications menu.")
        .arg(wishShortcut);
}

SettingsView::SettingsView(Inputs inputs, QWidget *parent)
    : QScrollArea(parent)
    , m_in(std::move(inputs))
{
    Q_ASSERT(m_in.loginItem && m_in.wishBarHotKey && m_in.dock && m_in.worlds && m_in.pill
             && m_in.iconStyle);
    if (!m_in.beeper) {
        m_ownBeeper = std::make_unique<SystemBeeper>();
        m_in.beeper = m_ownBeeper.get();
    }
    setObjectName(QStringLiteral("settings"));
    setWindowTitle(QStringLiteral("Brivel Settings"));
    setMinimumSize(minimumWidth, minimumHeight);
    setWidgetResizable(true);
    // Only for a group wider than the window's narrowest width, so nothing is ever cut off.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("form"));
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(16, 16, 16, 20);
    m_column->setSpacing(18);

    ThemeShowing *themes = m_in.themes;
    buildVersion();
    if (m_in.modelAccess && m_in.defaults) {
        m_modelKeys = new LocalAPIKeysSection(*m_in.defaults, m_in.modelAccess->keys(),
                                              m_in.modelAccess->hasAccountService());
        addGroup(m_modelKeys, QStringLiteral("Model Keys"));
    }
    buildShortcuts();
    if (themes && themes->iconPreferences() && m_in.sceneFolders)
        addGroup(new DesktopIconsSection(*themes->iconPreferences(), *m_in.sceneFolders,
                                         showsSceneFolders(*themes)),
                 QStringLiteral("Desktop / Folders & Files"));
    buildDesktop();
    addGroup(new BrivelDockSection(*m_in.dock, *m_in.iconStyle, m_in.wishBarHotKey, nullptr,
                                   m_in.hostDockName),
             QStringLiteral("Brivel Dock"));
    if (LivingWorldsController *living = m_in.worlds->living())
        addGroup(new LivingWorldsSection(*living), QStringLiteral("Living Worlds & Power"));
    if (themes && m_in.livingLight)
        addGroup(new LivingLightSection(*m_in.livingLight, currentRecipeID(*themes)),
                 QStringLiteral("Living Light"));
    if (m_in.fileManagerIcons)
        addGroup(new FileManagerSection(*m_in.fileManagerIcons), QStringLiteral("File Manager"));
    if (themes && themes->weatherEffects())
        addGroup(new WeatherEffectsSection(*themes->weatherEffects()),
                 QStringLiteral("Weather Effects"));
    if (themes && themes->showcase())
        buildShowcase();
    if (m_in.putMeInIt)
        addGroup(new PutMeInItSettingsSection(*m_in.putMeInIt), QStringLiteral("Zir Oz Ar Ur"));
    if (WorldLibrary *library = m_in.worlds->library()) {
        addGroup(new WorldsStorageSection(*library, m_in.library),
                 QStringLiteral("My Worlds & Library"));
    }
    if (m_in.dockLights)
        addGroup(new DockLightsSettingsSection(*m_in.dockLights), QStringLiteral("Dock Lights"));
    buildLogin();
    if (m_in.permissions)
        addGroup(new PermissionsSection(*m_in.permissions, m_in.hostShortcutName),
                 QStringLiteral("Permissions"));
    m_column->addStretch(1);
    setWidget(content);
    // Scrolling the long form must never change a value the pointer happens to pass over.
    m_wheelGuard = new FormWheelGuard(*content);

    new KeepsAboveDock(this);
}

SettingsView::~SettingsView() = default;

QSize SettingsView::sizeHint() const
{
    // The form scrolls up and down at the ideal height: room for the scroll bar beside it, so
    // that no horizontal one shows at the width the window opens with.
    const int content = widget() ? widget()->sizeHint().width() : 0;
    const int chrome = verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    return {qMax(minimumWidth, content + chrome), idealHeight};
}

void SettingsView::showModelKeys()
{
    if (!m_modelKeys)
        return;
    QWidget *focus = m_modelKeys->usesLocalKeysSwitch();
    for (APIKeySection *section : m_modelKeys->keySections()) {
        section->refresh(); // a key may have been saved elsewhere since the group was made
        if (!section->isStored()) {
            focus = section->keyField();
            break;
        }
    }
    // Laid out first, so the group's place in the form is known when scrolling to it.
    if (QLayout *layout = widget()->layout())
        layout->activate();
    ensureWidgetVisible(m_modelKeys, 0, 0);
    focus->setFocus(Qt::OtherFocusReason);
}

QList<QWidget *> SettingsView::groups() const
{
    return m_groups;
}

QStringList SettingsView::groupTitles() const
{
    return m_groupTitles;
}

void SettingsView::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    m_wheelGuard->guard();
    // The user may have changed the login items elsewhere since the last showing.
    m_in.loginItem->refresh();
}

void SettingsView::addGroup(QWidget *group, const QString &title)
{
    m_column->addWidget(group);
    m_groups.append(group);
    m_groupTitles.append(title);
}

void SettingsView::buildVersion()
{
    auto *group = new SettingsGroup(QString());
    group->setObjectName(QStringLiteral("versionGroup"));
    m_versionValue = new QLabel(m_in.versionText);
    m_versionValue->setObjectName(QStringLiteral("version"));
    m_versionValue->setTextFormat(Qt::PlainText);
    m_versionValue->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_versionValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    group->addRow(QStringLiteral("Version"), m_versionValue);
    addGroup(group, QStringLiteral("Version"));
}

void SettingsView::buildShortcuts()
{
    auto *group = new SettingsGroup(QStringLiteral("Keyboard Shortcuts"));
    group->setObjectName(QStringLiteral("shortcutsGroup"));
    const auto addRow = [&](const QString &title, GlobalHotKey *hotKey) {
        if (!hotKey)
            return;
        auto *row = new ShortcutRecorderRow(title, *hotKey, *m_in.beeper);
        group->addRow(row);
        m_shortcutRows.append(row);
    };
    addRow(QStringLiteral("Zuda Rur"), m_in.wishBarHotKey);
    addRow(QStringLiteral("Brivel Dock on/off"), m_in.dock->hotKey());
    addRow(QStringLiteral("Animated / Still"), m_in.animationHotKey);
    addRow(QStringLiteral("Hide File Previews"), m_in.previewsHotKey);
    addGroup(group, QStringLiteral("Keyboard Shortcuts"));
}

void SettingsView::buildDesktop()
{
    auto *group = new SettingsGroup(QStringLiteral("Desktop"));
    group->setObjectName(QStringLiteral("desktopGroup"));
    m_pillPicker = new QComboBox;
    m_pillPicker->setObjectName(QStringLiteral("pillMode"));
    for (const auto &[mode, raw] : EnumRawValues<WishPillMode>::values)
        m_pillPicker->addItem(wishPillModeMenuTitle(mode), QString::fromLatin1(raw));
    group->addRow(QStringLiteral("Show Rare Zida"), m_pillPicker);
    onSettingsPick<WishPillMode>(m_pillPicker, this,
                                 [this](WishPillMode mode) { m_in.pill->setMode(mode); });
    connect(m_in.pill, &WishPillSettings::modeChanged, this, &SettingsView::syncDesktop);

    if (m_in.layer) {
        m_macIcons = new QCheckBox(m_in.hostIconsName.isEmpty()
                                       ? QStringLiteral("Show the file manager’s desktop icons")
                                       : QStringLiteral("Show %1").arg(m_in.hostIconsName));
        m_macIcons->setObjectName(QStringLiteral("showsMacDesktopIcons"));
        group->addRow(m_macIcons);
        connect(m_macIcons, &QCheckBox::toggled, this,
                [this](bool shows) { m_in.layer->setShowsFileManagerDesktopIcons(shows); });
        connect(m_in.layer, &DesktopLayerController::showsFileManagerDesktopIconsChanged, this,
                &SettingsView::syncDesktop);
        connect(m_in.dock, &BrivelDockControlling::isEnabledChanged, this,
                &SettingsView::syncDesktop);
        if (GlobalHotKey *dockHotKey = m_in.dock->hotKey())
            connect(dockHotKey, &GlobalHotKey::shortcutChanged, this, &SettingsView::syncDesktop);
    }
    group->addFooter(desktopFooterText, QStringLiteral("footer"));
    if (m_in.layer) {
        // Under the footer, in line with it.
        m_macIconsWarning = makeSettingsWarning(QString(), QStringLiteral("macIconsWarning"),
                                                group);
        m_macIconsWarning->setContentsMargins(14, 0, 14, 0);
        group->layout()->addWidget(m_macIconsWarning);
    }
    addGroup(group, QStringLiteral("Desktop"));
    syncDesktop();
}

void SettingsView::buildShowcase()
{
    ShowcaseSettings *showcase = m_in.themes->showcase();
    auto *group = new SettingsGroup(QStringLiteral("Showcase"));
    group->setObjectName(QStringLiteral("showcaseGroup"));
    m_showcase = new QCheckBox(QStringLiteral("New worlds start at Showcase size"));
    m_showcase->setObjectName(QStringLiteral("showcaseNewWorlds"));
    group->addRow(m_showcase);
    group->addFooter(DesktopIconsSection::showcaseNamesText, QStringLiteral("showcaseNames"));
    connect(m_showcase, &QCheckBox::toggled, this, [this](bool applies) {
        if (ShowcaseSettings *showcase = m_in.themes->showcase())
            showcase->chooseAppliesToNewWorlds(applies);
    });
    connect(showcase, &ShowcaseSettings::appliesToNewWorldsChanged, this,
            &SettingsView::syncShowcase);
    addGroup(group, QStringLiteral("Showcase"));
    syncShowcase();
}

void SettingsView::buildLogin()
{
    auto *group = new SettingsGroup(QString());
    group->setObjectName(QStringLiteral("loginGroup"));
    m_login = new QCheckBox(QStringLiteral("Open Brivel when you log in"));
    m_login->setObjectName(QStringLiteral("openAtLogin"));
    group->addRow(m_login);
    connect(m_login, &QCheckBox::toggled, this, [this](bool on) {
        m_in.loginItem->setEnabled(on);
        // A failed change leaves the item as it was: show what it really is.
        syncLogin();
    });
    if (m_in.launch) {
        m_desktopShortcut = new QCheckBox(QStringLiteral("Brivel shortcut on the desktop"));
        m_desktopShortcut->setObjectName(QStringLiteral("desktopShortcut"));
        group->addRow(m_desktopShortcut);
        connect(m_desktopShortcut, &QCheckBox::toggled, this, [this](bool on) {
            m_in.launch->addDesktopShortcut(on);
            syncLogin();
        });
        connect(m_in.launch, &LaunchSetup::hasDesktopShortcutChanged, this,
                &SettingsView::syncLogin);
    }
    m_loginMessage = new QLabel;
    m_loginMessage->setObjectName(QStringLiteral("loginMessage"));
    m_loginMessage->setTextFormat(Qt::PlainText);
    m_loginMessage->setWordWrap(true);
    m_loginMessage->setForegroundRole(QPalette::PlaceholderText);
    group->addRow(m_loginMessage);
    m_loginFooter = group->addFooter(QString(), QStringLiteral("footer"));

    connect(m_in.loginItem, &LoginItemSettings::isEnabledChanged, this, &SettingsView::syncLogin);
    connect(m_in.loginItem, &LoginItemSettings::messageChanged, this, &SettingsView::syncLogin);
    connect(m_in.wishBarHotKey, &GlobalHotKey::shortcutChanged, this, &SettingsView::syncLogin);
    addGroup(group, QString());
    syncLogin();
}

void SettingsView::syncDesktop()
{
    {
        const QSignalBlocker blocker(m_pillPicker);
        m_pillPicker->setCurrentIndex(m_pillPicker->findData(rawValue(m_in.pill->mode())));
    }
    if (!m_in.layer)
        return;
    const bool shows = m_in.layer->showsFileManagerDesktopIcons();
    {
        const QSignalBlocker blocker(m_macIcons);
        m_macIcons->setChecked(shows);
    }
    m_macIconsWarning->setText(fileManagerIconsWarningText(
        GlobalHotKey::shortcutText(m_in.dock->hotKey(), HotKeyAction::brivelDock())));
    // The file manager's lowest row of icons can only hide behind a Dock that is up.
    m_macIconsWarning->setVisible(shows && m_in.dock->isEnabled());
}

void SettingsView::syncShowcase()
{
    if (ShowcaseSettings *showcase = m_in.themes->showcase()) {
        const QSignalBlocker blocker(m_showcase);
        m_showcase->setChecked(showcase->appliesToNewWorlds());
    }
}

void SettingsView::syncLogin()
{
    {
        const QSignalBlocker blocker(m_login);
        m_login->setChecked(m_in.loginItem->isEnabled());
    }
    if (m_desktopShortcut) {
        const QSignalBlocker blocker(m_desktopShortcut);
        m_desktopShortcut->setChecked(m_in.launch->hasDesktopShortcut());
    }
    const std::optional<QString> &message = m_in.loginItem->message();
    m_loginMessage->setText(message.value_or(QString()));
    m_loginMessage->setVisible(message.has_value());
    m_loginFooter->setText(
        loginFooterText(GlobalHotKey::shortcutText(m_in.wishBarHotKey, HotKeyAction::wishBar())));
}

} // namespace brivel
