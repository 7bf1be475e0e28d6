// SPDX-License-Identifier: MIT
#pragma once

#include "look/DesktopIconSize.h"
#include "folders/DesktopFolderStyle.h"

#include <QLocale>
#include <QPointer>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QToolButton;

namespace brivel {

class DesktopIconPreferences;
class SceneFolderSettings;

/// The app-wide defaults of the desktop's items, as two groups: "Desktop" (icon size, when names
/// show) and "Folders & Files" (folder style, what pictures and documents show, file previews,
/// and under "Advanced" automatic folder paintings and sending folder names). Every control
/// shows its owner's value and writes through the owner's own operation; a change made elsewhere
/// shows at once. While folders are classic the controls that only matter for scene folders are
/// disabled. The owners must outlive the section. Main thread.
class DesktopIconsSection final : public QWidget
{
    Q_OBJECT
public:
    /// `showsSceneFolders`: the desktop now shows a world with scene-folder paintings.
    DesktopIconsSection(DesktopIconPreferences &icons, SceneFolderSettings &scenes,
                        bool showsSceneFolders, QWidget *parent = nullptr);
    ~DesktopIconsSection() override;

    /// What "Show names" shows: the stored choice; without one "On Hover" for a world with
    /// scene-folder paintings shown as scenes, else "Always".
    static DesktopNameVisibility shownNames(std::optional<DesktopNameVisibility> stored,
                                            bool showsSceneFolders, DesktopFolderStyle style);
    /// The footer of "Folders & Files", naming the price of four paintings in `locale`.
    static QString foldersFooter(const QLocale &locale = QLocale());
    /// What the Showcase size does to names, said wherever that size is chosen: a desktop at
    /// Showcase size without a choice of names shows them only under the pointer.
    static const QString showcaseNamesText;

    QComboBox *iconSizePicker() const { return m_iconSize; }
    QComboBox *namesPicker() const { return m_names; }
    QComboBox *folderStylePicker() const { return m_folderStyle; }
    QComboBox *imageFilesPicker() const { return m_imageFiles; }
    QComboBox *documentFilesPicker() const { return m_documentFiles; }
    QCheckBox *hidesPreviewsSwitch() const { return m_hidesPreviews; }
    /// Opens and closes "Advanced"; closed at first.
    QToolButton *advancedToggle() const { return m_advancedToggle; }
    QWidget *advancedRows() const { return m_advanced; }
    QCheckBox *paintsNewScenesSwitch() const { return m_paintsNewScenes; }
    QCheckBox *matchesNamesSwitch() const { return m_matchesNames; }

private:
    void buildDesktopGroup();
    void buildFoldersGroup();
    void connectControls();
    void syncFromSettings();

    QPointer<DesktopIconPreferences> m_icons;
    QPointer<SceneFolderSettings> m_scenes;
    bool m_showsSceneFolders;
    QComboBox *m_iconSize = nullptr;
    QComboBox *m_names = nullptr;
    QComboBox *m_folderStyle = nullptr;
    QComboBox *m_imageFiles = nullptr;
    QComboBox *m_documentFiles = nullptr;
    QCheckBox *m_hidesPreviews = nullptr;
    QToolButton *m_advancedToggle = nullptr;
    QWidget *m_advanced = nullptr;
    QCheckBox *m_paintsNewScenes = nullptr;
    QCheckBox *m_matchesNames = nullptr;
};

} // namespace brivel
