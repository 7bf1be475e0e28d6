// SPDX-License-Identifier: MIT
#include "onboarding/launch/MoveToApplications.h"
#include "foundation/Error.h"
#include "support/Await.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QDir>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace brivel {
namespace {

const QString kQuestion = QStringLiteral("Move Brivel to Applications?");
const QString kQuestionInfo = QStringLiteral(
    "Brivel is running from outside your Applications folder. Move it there so it keeps working "
    "after you eject the disk image, can open when you log in, and updates itself.");
const QString kFailureInfo = QStringLiteral(
    "Brivel couldn't move itself. Drag Brivel onto the Applications folder, then open it from "
    "there.");

// Records every call in order, as "verb" or "verb:path", and answers as scripted.
class FakeMoveHost final : public ApplicationsMoveHost
{
public:
    bool answer = true;
    QSet<QString> trashFails;
    bool copySucceeds = true;
    bool openSucceeds = true;
    bool openThrows = false;

    QStringList calls;
    QStringList question; // message, informative, first button, second button
    QStringList failure;  // message, informative

    bool askToMove(const QString &message, const QString &informativeText,
                   const QString &moveButton, const QString &notNowButton) override
    {
        calls << QStringLiteral("ask");
        question = {message, informativeText, moveButton, notNowButton};
        return answer;
    }
    void showFailure(const QString &message, const QString &informativeText) override
    {
        calls << QStringLiteral("alert");
        failure = {message, informativeText};
    }
    QCoro::Task<bool> moveToTrash(QString path) override
    {
        calls << QStringLiteral("trash:") + path;
        co_return !trashFails.contains(path);
    }
    bool copyBundle(const QString &from, const QString &to) override
    {
        calls << QStringLiteral("copy:%1->%2").arg(from, to);
        return copySucceeds;
    }
    QCoro::Task<bool> openNewInstance(QString path) override
    {
        calls << QStringLiteral("open:") + path;
        if (openThrows)
            throw Error(Error::Kind::FileSystem, QStringLiteral("The launcher went away."));
        co_return openSucceeds;
    }
    void revealFolder(const QString &path) override { calls << QStringLiteral("reveal:") + path; }
    void terminate() override { calls << QStringLiteral("terminate"); }
};

struct PathCase
{
    const char *name;
    const char *appPath;
    bool inside;
};

TEST(MoveToApplications, RecognisesTheApplicationsFoldersAsPathsNotAsTextPrefixes)
{
    const QString home = QStringLiteral("/home/ann");
    const PathCase cases[] = {
        {"system folder", "/Applications/Brivel.app", true},
        {"deep inside", "/Applications/Tools/Brivel.app/Contents/MacOS/Brivel", true},
        {"home folder", "/home/ann/Applications/Brivel.app", true},
        {"system folder itself", "/Applications", true},
        {"home folder itself", "/home/ann/Applications/", true},
        {"percent-encoded and dotted", "/home/ann/My%20Apps/../Applications/Brivel.app", true},
        {"translocated elsewhere", "/private/var/x/AppTranslocation/1A/d/Brivel.app", false},
        {"translocated inside", "/Applications/AppTranslocation/1A/d/Brivel.app", false},
        {"sibling ApplicationsOld", "/ApplicationsOld/Brivel.app", false},
        {"sibling Applications Backup", "/home/ann/Applications Backup/Brivel.app", false},
        {"encoded sibling", "/home/ann/Applications%20Backup/Brivel.app", false},
        {"dotted out of the folder", "/Applications/../Downloads/Brivel.app", false},
        {"downloads", "/home/ann/Downloads/Brivel.app", false},
    };
    for (const PathCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isInApplicationsFolder(QString::fromUtf8(c.appPath), home), c.inside);
    }

    // An injected folder replaces the system one; the home folder still counts.
    const QString opt = QStringLiteral("/opt/apps");
    EXPECT_TRUE(isInApplicationsFolder(QStringLiteral("/opt/apps/Brivel.app"), home, opt));
    EXPECT_FALSE(isInApplicationsFolder(QStringLiteral("/Applications/Brivel.app"), home, opt));
    EXPECT_TRUE(
        isInApplicationsFolder(QStringLiteral("/home/ann/Applications/Brivel.app"), home, opt));
}

class MoveToApplicationsTest : public test::TestHomeTest
{
protected:
    MoveToApplicationsTest()
        : m_apps(m_home.root() + QStringLiteral("/Applications"))
        , m_bundle(m_home.home() + QStringLiteral("/Downloads/Brivel.app"))
        , m_destination(m_apps + QStringLiteral("/Brivel.app"))
    {
        QDir().mkpath(m_apps);
    }

    bool offer(FakeMoveHost &host, const QString &bundle)
    {
        MoveToApplications mover(host, m_apps);
        return test::await(mover.offer(bundle));
    }

    QString copyCall(const QString &from) const
    {
        return QStringLiteral("copy:%1->%2").arg(from, m_destination);
    }

    QString m_apps;
    QString m_bundle;
    QString m_destination;
};

TEST_F(MoveToApplicationsTest, NotNowChangesNothing)
{
    QDir().mkpath(m_destination); // an older copy, which must stay where it is
    FakeMoveHost host;
    host.answer = false;

    EXPECT_FALSE(offer(host, m_bundle));
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("ask")});
    EXPECT_EQ(host.question, (QStringList{kQuestion, kQuestionInfo,
                                          QStringLiteral("Move to Applications"),
                                          QStringLiteral("Not Now")}));
}

struct SuccessCase
{
    const char *name;
    QString bundle;           // empty: the fixture's Downloads bundle
    bool olderCopy;           // something already at the destination
    bool runningTrashFails;
    bool runningCopyTrashed;  // asked to trash the running bundle after the copy opened
};

TEST_F(MoveToApplicationsTest, ReplacesAnOlderCopyAndTrashesTheRunningOneOnlyAfterTheCopyOpened)
{
    const SuccessCase cases[] = {
        {"older copy replaced", {}, true, false, true},
        {"running copy cannot be trashed", {}, false, true, true},
        {"from a disk image", QStringLiteral("/Volumes/Brivel/Brivel.app"), false, false, false},
        {"translocated", QStringLiteral("/private/var/x/AppTranslocation/1A/d/Brivel.app"), false,
         false, false},
    };
    for (const SuccessCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString bundle = c.bundle.isEmpty() ? m_bundle : c.bundle;
        QDir(m_destination).removeRecursively();
        if (c.olderCopy)
            QDir().mkpath(m_destination);
        FakeMoveHost host;
        if (c.runningTrashFails)
            host.trashFails = {bundle};
        test::LogCapture log;

        EXPECT_TRUE(offer(host, bundle));

        QStringList expected{QStringLiteral("ask")};
        if (c.olderCopy)
            expected << QStringLiteral("trash:") + m_destination;
        expected << copyCall(bundle) << QStringLiteral("open:") + m_destination;
        if (c.runningCopyTrashed)
            expected << QStringLiteral("trash:") + bundle;
        expected << QStringLiteral("terminate");
        EXPECT_EQ(host.calls, expected);
        EXPECT_TRUE(log.contains(QStringLiteral("Moved Brivel to Applications"),
                                 QStringLiteral(".App")));
        EXPECT_TRUE(host.failure.isEmpty());
    }
}

struct FailureCase
{
    const char *name;
    bool olderCopy;
    bool oldCopyTrashFails;
    bool copySucceeds;
    bool openSucceeds;
    bool openThrows;
    QStringList stepsBeforeFailure; // after "ask", with {dest} and {copy} placeholders
};

TEST_F(MoveToApplicationsTest, AFailedStepLeavesTheRunningCopyAndExplainsTheManualMove)
{
    const FailureCase cases[] = {
        {"older copy cannot be trashed", true, true, true, true, false, {"trash:{dest}"}},
        {"copy fails", false, false, false, true, false, {"{copy}"}},
        {"copy does not open", true, false, true, false, false,
         {"trash:{dest}", "{copy}", "open:{dest}"}},
        {"opening throws", false, false, true, true, true, {"{copy}", "open:{dest}"}},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_destination).removeRecursively();
        if (c.olderCopy)
            QDir().mkpath(m_destination);
        FakeMoveHost host;
        if (c.oldCopyTrashFails)
            host.trashFails = {m_destination};
        host.copySucceeds = c.copySucceeds;
        host.openSucceeds = c.openSucceeds;
        host.openThrows = c.openThrows;
        test::LogCapture log;

        EXPECT_FALSE(offer(host, m_bundle));

        QStringList expected{QStringLiteral("ask")};
        for (QString step : c.stepsBeforeFailure)
            expected << step.replace(QStringLiteral("{dest}"), m_destination)
                            .replace(QStringLiteral("{copy}"), copyCall(m_bundle));
        expected << QStringLiteral("alert") << QStringLiteral("reveal:") + m_apps;
        EXPECT_EQ(host.calls, expected);
        EXPECT_FALSE(host.calls.contains(QStringLiteral("trash:") + m_bundle));
        EXPECT_EQ(host.failure, (QStringList{kQuestion, kFailureInfo}));
        EXPECT_FALSE(log.contains(QStringLiteral("Moved Brivel to Applications")));
    }
}

TEST_F(MoveToApplicationsTest, ABundleAlreadyAtTheDestinationIsNeverTrashed)
{
    QDir().mkpath(m_destination);
    FakeMoveHost host;
    EXPECT_FALSE(offer(host, m_destination));
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(MoveToApplicationsTest, IsOfferedOnlyOutsideHostedRunsAndOutsideTheFolders)
{
    // TestHome marks the run as hosted: nothing may ask then.
    EXPECT_FALSE(MoveToApplications::shouldOffer(m_bundle, m_home.home(), m_apps));

    m_home.setEnv("BRIVEL_HOSTED_RUN", std::nullopt);
    m_home.setEnv("XCTestConfigurationFilePath", std::nullopt);
    EXPECT_TRUE(MoveToApplications::shouldOffer(m_bundle, m_home.home(), m_apps));
    EXPECT_FALSE(MoveToApplications::shouldOffer(m_destination, m_home.home(), m_apps));
}

} // namespace
} // namespace brivel
