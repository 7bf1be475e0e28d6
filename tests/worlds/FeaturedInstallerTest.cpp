// SPDX-License-Identifier: MIT
#include "worlds/FeaturedInstaller.h"

#include "account/AccountClient.h"
#include "account/AccountError.h"

#include "support/Await.h"
#include "support/FakeHttpServer.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"
#include "worlds/FeaturedTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using InstallReason = FeaturedInstaller::InstallError::Reason;

class FeaturedInstallerTest : public test::TestHomeTest
{
protected:
    FeaturedInstallerTest()
    {
        m_server.setHandler(
            [this](const test::FakeHttpServer::Request &request) { return answerFor(request); });
    }

    QString root() const { return m_home.root() + QStringLiteral("/support"); }

    FeaturedInstaller installer() const
    {
        const AccountClient client = m_client;
        return {root(),
                [client](QUrl url, CancelToken cancel) { return client.download(url, cancel); },
                [] { return QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9), Qt::UTC); }};
    }

    QString link(const QString &name) const
    {
        return m_server.url(QStringLiteral("/files/") + name).toString();
    }

    /// The starter "dawn" listing "world.json" and `names`.
    StarterWorld dawn(const QStringList &names) const
    {
        QMap<QString, QString> art{
            {QStringLiteral("world.json"), link(QStringLiteral("world.json"))}};
        for (const QString &name : names)
            art.insert(name, link(name));
        return test::starterWorld(QStringLiteral("dawn"), QStringLiteral("Dawn"), art);
    }

    QString artFolder() const
    {
        return root() + QStringLiteral("/art/") + test::starterArtID(QStringLiteral("dawn"));
    }

    std::optional<InstallReason> installFailure(const StarterWorld &starter)
    {
        try {
            test::await(installer().install(starter));
        } catch (const FeaturedInstaller::InstallError &error) {
            return error.reason();
        }
        ADD_FAILURE() << "the install succeeded";
        return std::nullopt;
    }

    test::FakeHttpServer::Response answerFor(const test::FakeHttpServer::Request &request)
    {
        const QString name = request.path.mid(QStringLiteral("/files/").size());
        if (onRequest)
            onRequest(name);
        if (name == QLatin1String("world.json"))
            return {200, {}, test::compactJson(m_record)};
        if (failing.contains(name))
            return test::FakeHttpServer::Response::text(QStringLiteral("gone"), 404);
        if (const auto it = bodies.constFind(name); it != bodies.cend())
            return {200, {}, *it};
        test::FakeHttpServer::Response response{200, {}, name.toUtf8()};
        response.delay = slowDelay;
        return response;
    }

    test::FakeHttpServer m_server;
    QNetworkAccessManager m_session;
    AccountClient m_client{
        AccountConfig{m_server.url(QStringLiteral("/fn")), QStringLiteral("brivel"), std::nullopt},
        &m_session};
    QJsonObject m_record = test::serverWorldJson(QStringLiteral("dawn"));
    QHash<QString, QByteArray> bodies;
    QStringList failing;
    std::chrono::milliseconds slowDelay{0};
    std::function<void(const QString &)> onRequest;
};

QStringList numberedArtFiles(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("art/file-%1.bin").arg(i, 2, 10, QLatin1Char('0')));
    return names;
}

TEST_F(FeaturedInstallerTest, FetchesTheRecordFirstThenBatchesOfSixEachWrittenBeforeTheNextStarts)
{
    const QStringList names = numberedArtFiles(13);
    QList<int> writtenAtRequest;
    onRequest = [&](const QString &name) {
        if (name == QLatin1String("world.json"))
            return;
        int written = 0;
        for (const QString &other : names)
            written += QFileInfo::exists(artFolder() + QLatin1Char('/')
                                         + other.section(QLatin1Char('/'), 1));
        writtenAtRequest.append(written);
    };
    slowDelay = std::chrono::milliseconds(20);

    const World world = test::await(installer().install(dawn(names)));

    EXPECT_EQ(world.id, QStringLiteral("featured-dawn"));
    EXPECT_EQ(m_server.requests().first().path, QStringLiteral("/files/world.json"));
    // Every request of a batch is made before any of its files is written; the next batch only
    // once all six are.
    EXPECT_EQ(writtenAtRequest, (QList<int>{0, 0, 0, 0, 0, 0, 6, 6, 6, 6, 6, 6, 12}));
    for (const QString &name : names)
        EXPECT_EQ(
            test::readFile(artFolder() + QLatin1Char('/') + name.section(QLatin1Char('/'), 1)),
            name.toUtf8());
}

TEST_F(FeaturedInstallerTest, ARecordAloneInstallsAWorldAndWritesNothing)
{
    const World world = test::await(installer().install(dawn({})));
    EXPECT_EQ(world.starterSlug, QStringLiteral("dawn"));
    EXPECT_EQ(world.createdAt, QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9), Qt::UTC));
    EXPECT_EQ(m_server.requestCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(root()));
}

TEST_F(FeaturedInstallerTest, WithoutAUsableRecordLinkOrSlugNothingIsRequested)
{
    StarterWorld withoutRecord = dawn({QStringLiteral("art/manifest.json")});
    withoutRecord.art.remove(QStringLiteral("world.json"));
    StarterWorld plainHttp = dawn({});
    plainHttp.art.insert(QStringLiteral("world.json"),
                         QStringLiteral("http://example.org/world.json"));
    StarterWorld notALink = dawn({});
    notALink.art.insert(QStringLiteral("world.json"), QStringLiteral("::not a link"));
    StarterWorld climbing = dawn({QStringLiteral("art/manifest.json")});
    climbing.slug = QStringLiteral("../x");

    for (const StarterWorld &starter : {withoutRecord, plainHttp, notALink, climbing})
        EXPECT_EQ(installFailure(starter), InstallReason::missingRecord)
            << qPrintable(starter.slug);
    EXPECT_EQ(m_server.requestCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(m_home.root() + QStringLiteral("/x")));
}

TEST_F(FeaturedInstallerTest, ARecordWithoutAUsableArtIdentifierStopsAfterItsOneRequest)
{
    for (const QJsonValue &artID :
         {QJsonValue(QJsonValue::Undefined), QJsonValue(QStringLiteral("../../x")),
          QJsonValue(QStringLiteral("ABC"))}) {
        m_record = test::serverWorldJson(QStringLiteral("dawn"));
        if (artID.isUndefined())
            m_record.remove(QStringLiteral("artID"));
        else
            m_record.insert(QStringLiteral("artID"), artID);
        const int before = m_server.requestCount();
        EXPECT_EQ(installFailure(
                      dawn({QStringLiteral("art/manifest.json"), QStringLiteral("badge.png")})),
                  InstallReason::unreadableRecord);
        EXPECT_EQ(m_server.requestCount(), before + 1);
    }
    EXPECT_FALSE(QFileInfo::exists(root()));
    EXPECT_FALSE(QFileInfo::exists(m_home.root() + QStringLiteral("/x")));
}

TEST_F(FeaturedInstallerTest, FilesAreKeyedByOurRecipeIdentifierNotTheServers)
{
    bodies.insert(QStringLiteral("badge.png"), "badge");
    const World world = test::await(installer().install(dawn({QStringLiteral("badge.png")})));
    const QString ours = World::computeRecipeID(World::fromJson(m_record).recipe);
    EXPECT_EQ(world.recipeID, ours);
    EXPECT_EQ(test::readFile(root() + QStringLiteral("/badges/") + ours + QStringLiteral(".png")),
              "badge");
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/badges/server-recipe-dawn.png")));
}

TEST_F(FeaturedInstallerTest, MarksTheLivingManifestAndSkipsWhatHasNoPlaceOrNoLink)
{
    bodies.insert(QStringLiteral("living/manifest.json"),
                  R"({"isEnabled":false,"artID":"a","zz":1})");
    StarterWorld starter = dawn({QStringLiteral("living/manifest.json"), QStringLiteral("a/b/c"),
                                 QStringLiteral("notes.txt")});
    starter.art.insert(QStringLiteral("art/manifest.json"),
                       QStringLiteral("ftp://example.org/m.json"));

    test::await(installer().install(starter));

    const QString living = root() + QStringLiteral("/worlds/featured-dawn/living/manifest.json");
    EXPECT_EQ(test::readFile(living),
              R"({"artID":"a","isEnabled":true,"worldID":"featured-dawn","zz":1})");
    EXPECT_EQ(m_server.requestCount(), 2);
    EXPECT_FALSE(QFileInfo::exists(artFolder()));

    // One that cannot be marked is written as it came.
    bodies.insert(QStringLiteral("living/manifest.json"), "[1, 2]");
    test::await(installer().install(dawn({QStringLiteral("living/manifest.json")})));
    EXPECT_EQ(test::readFile(living), "[1, 2]");
}

TEST_F(FeaturedInstallerTest, AFailedDownloadWritesNothingOfItsBatchAndKeepsEarlierBatches)
{
    const QStringList names = numberedArtFiles(12);
    failing = {QStringLiteral("art/file-08.bin")}; // the third of the second batch
    slowDelay = std::chrono::milliseconds(100);

    try {
        test::await(installer().install(dawn(names)));
        ADD_FAILURE() << "the install succeeded";
    } catch (const AccountError &error) {
        EXPECT_EQ(error.code(), AccountError::Code::server);
    }
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(QFileInfo::exists(
                      artFolder() + QStringLiteral("/file-%1.bin").arg(i, 2, 10, QLatin1Char('0'))),
                  i < 6)
            << i;
}

TEST_F(FeaturedInstallerTest, ARecordOfAnotherFormatVersionIsNotInstalled)
{
    // Regression (issue 76): a record newer than this build was installed, set aside by the
    // world store on its next read, and installed again on every apply.
    for (const int version : {2, 0}) {
        SCOPED_TRACE(version);
        m_record = test::serverWorldJson(QStringLiteral("dawn"));
        m_record.insert(QStringLiteral("version"), version);
        EXPECT_EQ(installFailure(dawn({QStringLiteral("badge.png")})),
                  InstallReason::unreadableRecord);
    }
    EXPECT_FALSE(QFileInfo::exists(root()));
}

TEST_F(FeaturedInstallerTest, AnInstallNeverFollowsALinkOutOfTheSupportFolder)
{
    // Regression (issue 76): a linked folder or file on the way wrote the download outside.
    const QString outside = m_home.root() + QStringLiteral("/outside");
    QDir().mkpath(outside);
    test::writeFile(outside + QStringLiteral("/private.png"), "private");
    bodies.insert(QStringLiteral("badge.png"), "badge");
    const QString ours = World::computeRecipeID(World::fromJson(m_record).recipe);
    const QString badge = root() + QStringLiteral("/badges/") + ours + QStringLiteral(".png");

    // The badge file itself is a link: it is replaced, what it pointed at is kept.
    QDir().mkpath(root() + QStringLiteral("/badges"));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/private.png"), badge));
    test::await(installer().install(dawn({QStringLiteral("badge.png")})));
    EXPECT_FALSE(QFileInfo(badge).isSymLink());
    EXPECT_EQ(test::readFile(badge), "badge");
    EXPECT_EQ(test::readFile(outside + QStringLiteral("/private.png")), "private");

    // The badges folder is a link: the install fails and writes nothing there.
    ASSERT_TRUE(QDir(root() + QStringLiteral("/badges")).removeRecursively());
    ASSERT_TRUE(QFile::link(outside, root() + QStringLiteral("/badges")));
    EXPECT_THROW(test::await(installer().install(dawn({QStringLiteral("badge.png")}))), Error);
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("private.png")});
}

} // namespace
} // namespace brivel
