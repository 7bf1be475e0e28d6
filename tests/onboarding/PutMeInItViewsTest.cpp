// SPDX-License-Identifier: MIT
#include "onboarding/putmeinit/PutMeInItController.h"
#include "onboarding/putmeinit/PutMeInItSettingsSection.h"
#include "ui/SettingsGroup.h"
#include "onboarding/putmeinit/PutMeInItToggle.h"

#include "foundation/Preferences.h"
#include "wish/WishBarModel.h"
#include "wish/WishBarView.h"

#include "support/TestHome.h"
#include "wish/WishBarTestSession.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class PutMeInItNoExplainer final : public PermissionExplaining
{
public:
    bool explain(PermissionKind) override { return true; }
};

class PutMeInItViewsTest : public test::TestHomeTest
{
protected:
    PutMeInItViewsTest() { m_defaults.set(QStringLiteral("putMeInIt.consentVersion"), 1); }

    QImage photo() const
    {
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(Qt::gray);
        return image;
    }

    Preferences m_defaults;
    PutMeInItNoExplainer m_explainer;
    PutMeInItController m_controller{
        SelfieStore(QDir(m_home.dataHome()).filePath(QStringLiteral("Brivel/PutMeInIt"))),
        m_defaults, m_explainer};
};

TEST_F(PutMeInItViewsTest, TheToggleShowsItsStateAndTheRolePickerOnlyWhileOn)
{
    PutMeInItToggle toggle(m_controller);
    toggle.show();
    EXPECT_EQ(toggle.button()->toolTip(),
              QStringLiteral("Zir Oz Ar Ur: paint yourself into this world"));
    EXPECT_EQ(toggle.button()->accessibleDescription(), QStringLiteral("Off"));
    EXPECT_FALSE(toggle.rolePicker()->isVisible());

    ASSERT_TRUE(m_controller.savePhoto(photo()));
    EXPECT_EQ(toggle.button()->toolTip(), QStringLiteral("Zir Oz Ar Ur is on for this wish"));
    EXPECT_EQ(toggle.button()->accessibleDescription(), QStringLiteral("On"));
    ASSERT_TRUE(toggle.rolePicker()->isVisible());
    const QComboBox *picker = toggle.rolePicker();
    EXPECT_EQ(picker->count(), 3);
    EXPECT_EQ(picker->itemText(0), QStringLiteral("As the Hero"));
    EXPECT_EQ(picker->itemText(1), QStringLiteral("In the Scene"));
    EXPECT_EQ(picker->itemText(2), QStringLiteral("Let Brivel Decide"));
    EXPECT_EQ(picker->currentIndex(), 2);

    toggle.rolePicker()->activated(0);
    EXPECT_EQ(m_controller.role(), PortraitRole::Hero);
    toggle.button()->click();
    EXPECT_FALSE(m_controller.isOn());
    EXPECT_FALSE(toggle.rolePicker()->isVisible());
    toggle.button()->click();
    EXPECT_EQ(toggle.rolePicker()->currentIndex(), 0);
}

TEST_F(PutMeInItViewsTest, TheSettingsSectionFollowsThePhoto)
{
    PutMeInItSettingsSection section(m_controller);
    section.show();
    EXPECT_EQ(section.group()->header()->text(), QStringLiteral("Zir Oz Ar Ur"));
    EXPECT_EQ(section.photoValue()->text(), QStringLiteral("None"));
    EXPECT_EQ(section.photoButton()->text(), QStringLiteral("Take Photo…"));
    EXPECT_FALSE(section.deleteButton()->isVisible());

    ASSERT_TRUE(m_controller.savePhoto(photo()));
    EXPECT_EQ(section.photoValue()->text(), QStringLiteral("Saved on this computer"));
    EXPECT_EQ(section.photoButton()->text(), QStringLiteral("Retake Photo…"));
    ASSERT_TRUE(section.deleteButton()->isVisible());
    section.deleteButton()->click();
    EXPECT_FALSE(m_controller.hasPhoto());
    EXPECT_EQ(section.photoValue()->text(), QStringLiteral("None"));
}

// The floating Zuda Rur gets its controller after it is made; it used to show no person button
// at all. Regression test for issue 75.
TEST_F(PutMeInItViewsTest, TheFloatingZudaRurShowsThePersonButtonOnceItsModelHasAController)
{
    test::WishBarTestSession wish;
    WishBarModel model(*wish.session);
    WishBarView view(model, nullptr, wish.clock, {});
    EXPECT_EQ(view.findChild<PutMeInItToggle *>(), nullptr);

    model.setPutMeInIt(&m_controller);
    EXPECT_NE(view.findChild<PutMeInItToggle *>(), nullptr);

    model.setPutMeInIt(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.findChild<PutMeInItToggle *>(), nullptr);
}

} // namespace
} // namespace brivel
