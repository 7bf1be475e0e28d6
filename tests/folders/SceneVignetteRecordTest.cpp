// SPDX-License-Identifier: MIT
#include "folders/SceneVignetteRecord.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using namespace Qt::StringLiterals;

QJsonObject recordJson(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

TEST(SceneVignetteRecord, WritesOnlyTheKeysItHas)
{
    SceneVignetteRecord plain;
    plain.subjects = {u"a boat"_s};
    plain.prompt = u"p"_s;
    EXPECT_EQ(plain.toJson().keys(),
              (QStringList{u"costUSD"_s, u"prompt"_s, u"subjects"_s, u"usedFolderNames"_s}));
    EXPECT_EQ(SceneVignetteRecord::fromJson(plain.toJson()), plain);

    SceneVignetteRecord full = plain;
    full.pixels = 384;
    full.rejected = QMap<int, SceneVignetteSlicer::CellIssue>{
        {2, SceneVignetteSlicer::CellIssue::Bleeds}};
    full.retried = QList<qint64>{2};
    full.imported = false;
    full.setAside = QList<qint64>{0};
    full.replaced = QList<qint64>{};
    full.seenFolders = QStringList{u"v:1"_s};
    full.frame = FolderFrameMaterial{u"walnut"_s, *ThemeColor::initHex(u"#FFEEAA"_s),
                                     *ThemeColor::initHex(u"#806020"_s),
                                     *ThemeColor::initHex(u"#201008"_s)};
    EXPECT_EQ(SceneVignetteRecord::fromJson(full.toJson()), full);
    EXPECT_EQ(full.toJson().value(u"rejected"_s).toObject().value(u"2"_s).toString(), u"bleeds"_s);
}

TEST(SceneVignetteRecord, UnreadableRecords)
{
    const char *base = R"({"subjects":["a"],"costUSD":0.5,"prompt":"p","usedFolderNames":true)";
    ASSERT_TRUE(
        SceneVignetteRecord::fromJson(recordJson((std::string(base) + R"(,"extra":1})").c_str())));
    for (const char *tail :
         {R"(,"rejected":{"x":"blank"}})", R"(,"rejected":{"1":"smudge"}})", R"(,"retried":[1.5]})",
          R"(,"pixels":"384"})", R"(,"frame":{}})", R"(,"seenFolders":[1]})"}) {
        SCOPED_TRACE(tail);
        EXPECT_EQ(SceneVignetteRecord::fromJson(recordJson((std::string(base) + tail).c_str())),
                  std::nullopt);
    }
    EXPECT_EQ(
        SceneVignetteRecord::fromJson(recordJson(R"({"subjects":["a"],"costUSD":0,"prompt":"p"})")),
        std::nullopt);
}

} // namespace
} // namespace brivel
