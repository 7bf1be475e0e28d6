// SPDX-License-Identifier: MIT
#include "library/LibraryReplacer.h"

#include "foundation/Preferences.h"
#include "library/LibraryReplaceSettings.h"

#include "library/LibraryReplaceFakes.h"
#include "support/Await.h"
#include "support/TestHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using test::await;

class LibraryReplacerTest : public test::TestHomeTest
{
protected:
    LibraryReplacer::Maker maker(const QString &title)
    {
        return [this, title]() -> QCoro::Task<std::optional<LibraryReplacement>> {
            return replacerMade(this, title);
        };
    }
    static QCoro::Task<std::optional<LibraryReplacement>> replacerMade(LibraryReplacerTest *test,
                                                                       QString title)
    {
        test->made.append(title);
        if (title.isEmpty())
            co_return std::nullopt;
        co_return LibraryReplacement{title,
                                     [test, title]() { return replacerUndone(test, title); }};
    }
    static QCoro::Task<bool> replacerUndone(LibraryReplacerTest *test, QString title)
    {
        test->undone.append(title);
        co_return title != QStringLiteral("fails");
    }
    LibraryReplaceRequest request() const
    {
        return LibraryReplaceRequest{
            QStringLiteral("Use this?"), QStringLiteral("detail"), {}, {}, false, {}};
    }

    Preferences m_defaults{m_home.root() + QStringLiteral("/defaults.json")};
    test::FakeReplaceConfirmer m_confirmer;
    std::unique_ptr<LibraryReplaceSettings> m_settings = std::make_unique<LibraryReplaceSettings>(
        m_defaults);
    LibraryReplacer m_replacer{*m_settings, m_confirmer};
    QStringList made;
    QStringList undone;
};

TEST_F(LibraryReplacerTest, CancelMakesNothing)
{
    m_confirmer.answer = LibraryReplaceDecision::cancel();
    EXPECT_FALSE(await(m_replacer.perform(request(), maker(QStringLiteral("the wallpaper")))));
    EXPECT_EQ(m_confirmer.asked.size(), 1);
    EXPECT_TRUE(made.isEmpty());
    EXPECT_TRUE(m_replacer.undoStack().isEmpty());
    EXPECT_TRUE(m_settings->asksBeforeReplacing());
}

TEST_F(LibraryReplacerTest, DontAskAgainIsStoredBeforeTheMakerRuns)
{
    m_confirmer.answer = LibraryReplaceDecision::replace(true);
    bool storedFirst = false;
    LibraryReplacer::Maker checking = [this, &storedFirst]() {
        storedFirst = m_defaults.object(QStringLiteral("LibraryAsksBeforeReplacing"))
                      == QVariant(false);
        return replacerMade(this, QString()); // changes nothing: the flag stays off all the same
    };
    EXPECT_FALSE(await(m_replacer.perform(request(), checking)));
    EXPECT_TRUE(storedFirst);
    EXPECT_FALSE(m_settings->asksBeforeReplacing());

    // Asking off: the next one goes straight to the maker.
    EXPECT_TRUE(await(m_replacer.perform(request(), maker(QStringLiteral("the wallpaper")))));
    EXPECT_EQ(m_confirmer.asked.size(), 1);
    EXPECT_EQ(m_replacer.undoTitle(), QStringLiteral("Undo Replacing the wallpaper"));
}

TEST_F(LibraryReplacerTest, KeepsTheNewestFiftyAndUndoesNewestFirst)
{
    QSignalSpy changed(&m_replacer, &LibraryReplacer::undoStackChanged);
    for (int i = 1; i <= 51; ++i)
        ASSERT_TRUE(await(m_replacer.apply(maker(QString::number(i)))));
    EXPECT_EQ(changed.size(), 51);
    ASSERT_EQ(m_replacer.undoStack().size(), 50);
    EXPECT_EQ(m_replacer.undoStack().first().title, QStringLiteral("2"));
    EXPECT_EQ(m_replacer.undoTitle(), QStringLiteral("Undo Replacing 51"));

    // A maker that changes nothing leaves the stack alone.
    EXPECT_FALSE(await(m_replacer.apply(maker(QString()))));
    EXPECT_EQ(m_replacer.undoStack().size(), 50);

    EXPECT_TRUE(await(m_replacer.undoLast()));
    EXPECT_EQ(undone, QStringList{QStringLiteral("51")});
    EXPECT_EQ(m_replacer.undoTitle(), QStringLiteral("Undo Replacing 50"));
}

TEST_F(LibraryReplacerTest, AFailedUndoStillTakesItsEntry)
{
    ASSERT_TRUE(await(m_replacer.apply(maker(QStringLiteral("first")))));
    ASSERT_TRUE(await(m_replacer.apply(maker(QStringLiteral("fails")))));
    EXPECT_FALSE(await(m_replacer.undoLast()));
    EXPECT_EQ(m_replacer.undoTitle(), QStringLiteral("Undo Replacing first"));
    EXPECT_TRUE(await(m_replacer.undoLast()));
    EXPECT_FALSE(await(m_replacer.undoLast()));
    EXPECT_EQ(m_replacer.undoTitle(), std::nullopt);
    EXPECT_EQ(undone, (QStringList{QStringLiteral("fails"), QStringLiteral("first")}));
}

TEST_F(LibraryReplacerTest, OnlyAStoredBooleanTurnsAskingOff)
{
    struct Case
    {
        QVariant stored;
        bool asks;
    };
    const QList<Case> cases{{QVariant(), true},
                            {QVariant(false), false},
                            {QVariant(true), true},
                            {QVariant(QStringLiteral("false")), true},
                            {QVariant(qint64(0)), true}};
    for (const Case &c : cases) {
        m_defaults.set(QStringLiteral("LibraryAsksBeforeReplacing"), c.stored);
        EXPECT_EQ(LibraryReplaceSettings(m_defaults).asksBeforeReplacing(), c.asks)
            << c.stored.toString().toStdString();
    }
}

TEST_F(LibraryReplacerTest, SettingTheCurrentValueWritesAgainWithoutNotifying)
{
    QSignalSpy changed(m_settings.get(), &LibraryReplaceSettings::asksBeforeReplacingChanged);
    // Changed behind the settings' back; setting the value it holds stores it again.
    m_defaults.set(QStringLiteral("LibraryAsksBeforeReplacing"), QStringLiteral("no"));
    m_settings->setAsksBeforeReplacing(true);
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(m_defaults.object(QStringLiteral("LibraryAsksBeforeReplacing")), QVariant(true));
    m_settings->setAsksBeforeReplacing(false);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(Preferences(m_defaults.path()).object(QStringLiteral("LibraryAsksBeforeReplacing")),
              QVariant(false));
}

} // namespace
} // namespace brivel
