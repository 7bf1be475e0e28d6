// SPDX-License-Identifier: MIT
#include "engine/theme/ThemeController.h"

#include "look/DesktopAppearanceKind.h"
#include "look/DesktopAppearance.h"
#include "foundation/ConfirmationPrompting.h"
#include "foundation/FormatUSD.h"
#include "foundation/NoticePresenting.h"
#include "art/pipeline/PaintingProgressShowing.h"
#include "look/AppearanceSettings.h"
#include "look/WorldFolderPainting.h"
#include "look/WorldSymbolPainting.h"

namespace brivel {

namespace {

// Folder pictures are painted four at a time; the amount is what four cost together.
constexpr int customizeMorePictures = 4;
constexpr double customizeMorePicturesUSD = 0.075;
// What the user approves for one object; the symbol painter asks again only below its own cost.
constexpr double customizeRepaintApprovedUSD = 0.05;

QString customizePicturesCost()
{
    return formatUSD(customizeMorePicturesUSD, 3);
}

// Holds the pill until its hide has run: the caller may drop its own reference long before.
QCoro::Task<> customizeHidePillLater(std::shared_ptr<PaintingProgressShowing> pill,
                                     CancelToken token)
{
    co_await pill->hideLater(token);
}

void customizeShowResult(const std::shared_ptr<PaintingProgressShowing> &pill, const QString &text)
{
    pill->hideTask.cancel();
    pill->show(text, false);
    pill->hideTask = TaskHandle<void>::start(
        [pill](CancelToken token) { return customizeHidePillLater(pill, token); });
}

} // namespace

QString ThemeController::currentWorldID() const
{
    if (m_shownRecipeID)
        return *m_shownRecipeID;
    return recipeID(m_history.currentRecipe());
}

void ThemeController::customizeItem(const QString &itemKey, const QString &displayName,
                                    std::optional<DesktopAppearanceKind> kind)
{
    if (!m_customization)
        return;
    CustomizeViewInputs view;
    view.target.kind = kind == DesktopAppearanceKind::Folder ? CustomizeTarget::Kind::Folder
                                                             : CustomizeTarget::Kind::File;
    view.target.world = currentWorldID();
    view.target.item = itemKey;
    view.target.name = displayName;
    if (kind == DesktopAppearanceKind::Image)
        view.target.previewOption = AppearanceOption::ImageFiles;
    else if (kind == DesktopAppearanceKind::Document)
        view.target.previewOption = AppearanceOption::DocumentFiles;
    view.customization = m_customization;
    if (const std::shared_ptr<const SceneVignetteSet> &set = m_appearance->style().sceneFolders)
        view.paintings = set->images;
    view.paintNew = [self = QPointer<ThemeController>(this), itemKey]() {
        if (self)
            self->paintNewFolderPicture(itemKey);
    };
    Q_EMIT customizeRequested(view);
}

AppearanceSettings *ThemeController::customization() const
{
    return m_customization;
}

void ThemeController::customizeWorld(const ThemeRecipe &recipe)
{
    if (!m_customization)
        return;
    CustomizeViewInputs view;
    view.target.kind = CustomizeTarget::Kind::World;
    view.target.world = recipeID(recipe);
    view.target.name = recipe.name;
    view.customization = m_customization;
    view.suggestedWeather = sanitized(recipe).ambient.effect;
    if (m_worldAnimation)
        view.animated = m_worldAnimation(view.target.world);
    Q_EMIT customizeRequested(view);
}

void ThemeController::customizeDockObject(const QString &appKey, const QString &name)
{
    if (!m_customization)
        return;
    CustomizeViewInputs view;
    view.target.kind = CustomizeTarget::Kind::DockObject;
    view.target.world = currentWorldID();
    view.target.item = appKey;
    view.target.name = name;
    view.customization = m_customization;
    view.repaintObject = [self = QPointer<ThemeController>(this), appKey, name]() {
        if (self)
            self->repaintObject(appKey, name, QStringLiteral("Customize › Repaint This Object"));
    };
    Q_EMIT customizeRequested(view);
}

void ThemeController::repaintObject(const QString &appKey, const QString &name,
                                    const QString &source)
{
    const ConfirmationRequest question{
        QStringLiteral("Repaint “") + name + QStringLiteral("”?"),
        QStringLiteral("Brivel will paint a new object for it in this world, for a few cents."),
        QStringLiteral("Repaint"), QStringLiteral("Not Now")};
    if (!m_prompter || !m_prompter->confirm(question, false).confirmed)
        return;
    const QStringList paths = dockAppPaths();
    for (const QString &path : paths) {
        const PaintedApp app = PaintedApp::fromBundlePath(path);
        if (app.key != appKey)
            continue;
        // The repaint reports its own progress and failures; nothing here waits for it.
        if (m_appSymbols)
            m_appSymbols->repaintSymbol(app, source, customizeRepaintApprovedUSD);
        return;
    }
}

QCoro::Task<> ThemeController::paintNewFolderPicture(QString itemKey)
{
    QPointer<ThemeController> self = this;
    QPointer<WorldFolderPainting> scenes = m_sceneFolders;
    if (!scenes)
        co_return;
    const std::optional<SceneFolderWorld> world = sceneFolderWorld(
        recipeID(m_history.currentRecipe()));
    if (!world)
        co_return;
    // The first new picture takes the next index after those already painted.
    const std::optional<qsizetype> firstNew = scenes->storedPictureCount(world->recipeID);
    if (!firstNew)
        co_return;
    const ConfirmationRequest question{
        QStringLiteral("Paint a new folder picture?"),
        QStringLiteral("Brivel will paint %1 new folder pictures from this world, for about %2; "
                       "this item gets the first.")
            .arg(customizeMorePictures)
            .arg(customizePicturesCost()),
        QStringLiteral("Paint"), QStringLiteral("Not Now")};
    if (!m_prompter || !m_prompter->confirm(question, false).confirmed || !scenes)
        co_return;
    const WorldFolderPainting::MoreScenesOutcome outcome = co_await scenes->paintMoreScenes(
        *world, customizeMorePictures);
    if (!self || outcome.kind != WorldFolderPainting::MoreScenesOutcome::Kind::Painted
        || !m_customization)
        co_return;
    m_customization->setOverride(AppearanceOption::Painting, QString::number(*firstNew),
                                 world->recipeID, itemKey);
}

QCoro::Task<>
ThemeController::paintMoreFolderPictures(std::shared_ptr<ConfirmationPrompting> prompter,
                                         std::shared_ptr<PaintingProgressShowing> pill)
{
    using Outcome = WorldFolderPainting::MoreScenesOutcome;
    QPointer<ThemeController> self = this;
    QPointer<WorldFolderPainting> scenes = m_sceneFolders;
    if (!scenes)
        co_return;
    const QString name = m_history.currentRecipe().name;
    const std::optional<SceneFolderWorld> world = sceneFolderWorld(
        recipeID(m_history.currentRecipe()));
    if (!world) {
        if (m_notices)
            m_notices->present(
                QStringLiteral("Can't paint folder pictures here"),
                QStringLiteral("This world has no painting to paint folder pictures from."));
        co_return;
    }
    const ConfirmationRequest question{
        QStringLiteral("Paint more folder pictures for “") + name + QStringLiteral("”?"),
        QStringLiteral("Brivel will paint %1 more folder pictures from this world, for about %2.")
            .arg(customizeMorePictures)
            .arg(customizePicturesCost()),
        QStringLiteral("Paint"), QStringLiteral("Not Now")};
    if (!prompter || !prompter->confirm(question, false).confirmed || !scenes)
        co_return;
    pill->show(QStringLiteral("Painting %1 more folder pictures for “").arg(customizeMorePictures)
                   + name + QStringLiteral("”…"),
               true);
    const Outcome outcome = co_await scenes->paintMoreScenes(*world, customizeMorePictures);

    // The pill belongs to the caller and is settled even when the engine is gone meanwhile.
    switch (outcome.kind) {
    case Outcome::Kind::Painted:
        if (self && !self->m_stagedRecipeID)
            self->reapplyCurrentLook();
        customizeShowResult(pill, outcome.summary);
        break;
    case Outcome::Kind::Failed:
        pill->hideTask.cancel();
        pill->hide();
        if (self && self->m_notices)
            self->m_notices->present(QStringLiteral("Couldn't paint more folder pictures"),
                                     outcome.message);
        break;
    case Outcome::Kind::AlreadyPainting:
        customizeShowResult(pill, QStringLiteral("Folder pictures for this world are already "
                                                 "being painted. They'll appear when ready."));
        break;
    case Outcome::Kind::Nothing:
        pill->hideTask.cancel();
        pill->hide();
        break;
    }
}

QCoro::Task<> ThemeController::reapplyCurrentWorld()
{
    m_explicitApplyPending = true;
    co_await applyLook(m_history.currentRecipe(), m_appearance->style().artwork, false);
}

} // namespace brivel
