// SPDX-License-Identifier: MIT
#include "style/PaintedText.h"

#include "platform/textrecognition/FakeTextRecognizer.h"
#include "platform/textrecognition/TesseractTextRecognizer.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QColor>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>

namespace brivel {
namespace {

// ---- scoring ------------------------------------------------------------------------------

struct MatchCase
{
    const char *name;
    QStringList required;
    QStringList recognised;
    double want;
};

class PaintedTextMatch : public ::testing::TestWithParam<MatchCase>
{};

TEST_P(PaintedTextMatch, ScoresTheWorstRequiredText)
{
    const MatchCase &c = GetParam();
    EXPECT_DOUBLE_EQ(requiredTextMatch(c.required, c.recognised), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaintedTextMatch,
    ::testing::Values(
        MatchCase{"nothing_required", {}, {"WHATEVER"}, 1.0},
        MatchCase{"nothing_required_nothing_read", {}, {}, 1.0},
        MatchCase{"punctuation_only_is_nothing_to_find", {"— !? ..."}, {}, 1.0},
        MatchCase{"nothing_read", {"MOON"}, {}, 0.0},
        MatchCase{"accent_is_one_substitution", {"Café Luna"}, {"CAFE LUNA"}, 0.875},
        MatchCase{"split_over_lines", {"OPEN"}, {"OP", "EN"}, 1.0},
        MatchCase{"inside_a_longer_line", {"MOON"}, {"HONEYMOONS"}, 1.0},
        MatchCase{"worst_text_counts", {"MOON", "ABCD"}, {"MOON AB"}, 0.5},
        MatchCase{"case_spaces_and_punctuation_ignored", {"open late!"}, {"Open-Late"}, 1.0},
        MatchCase{"digits_are_not_letters", {"HELLO"}, {"HELL0"}, 0.8},
        MatchCase{"full_case_mapping", {"Straße"}, {"STRASSE"}, 1.0},
        MatchCase{"canonically_equal_accents", {"Cafe\u0301"}, {"CAFÉ"}, 1.0},
        // Letters beyond the Basic Multilingual Plane count as letters (2 of them, none read).
        MatchCase{"astral_letters_kept", {"\U0001D400\U0001D401"}, {"\U0001D400"}, 0.5},
        MatchCase{"other_scripts_kept", {"東京"}, {"東京駅"}, 1.0},
        MatchCase{"best_of_the_alternatives", {"LUNA"}, {"LUMA", "LUNA", "IUNA"}, 1.0}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- distance -----------------------------------------------------------------------------

struct DistanceCase
{
    const char *name;
    QString pattern;
    QString line;
    qsizetype want;
};

class PaintedTextDistance : public ::testing::TestWithParam<DistanceCase>
{};

TEST_P(PaintedTextDistance, CountsEditsToTheClosestRun)
{
    const DistanceCase &c = GetParam();
    EXPECT_EQ(substringEditDistance(c.pattern, c.line), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaintedTextDistance,
    ::testing::Values(DistanceCase{"empty_line", "ABC", "", 3},
                      DistanceCase{"nothing_alike", "ABC", "XYZ", 3},
                      DistanceCase{"inside", "MOON", "HONEYMOONS", 0},
                      DistanceCase{"substitution", "ABC", "XAXCX", 1},
                      DistanceCase{"deletion", "ABC", "XACX", 1},
                      DistanceCase{"insertion", "ABC", "XABYCX", 1},
                      DistanceCase{"pattern_longer_than_line", "ABCDEF", "CD", 4},
                      // Characters are what a reader sees, however many code units they take.
                      DistanceCase{"skin_tone_is_one_character", "A👍🏽", "A👍", 1},
                      DistanceCase{"flag_is_one_character", "🇫🇷🇫🇮", "🇫🇮", 1},
                      DistanceCase{"decomposed_equals_precomposed", "E\u0301", "XÉX", 0}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- recognising through the seam ---------------------------------------------------------

TEST(PaintedTextRecognize, UnavailableRecogniserReadsNothingAndIsNotAsked)
{
    FakeTextRecognizer recognizer;
    recognizer.setReadings({{"HELLO"}});
    recognizer.setAvailable(false);
    EXPECT_TRUE(recognizeText(recognizer, QImage(4, 4, QImage::Format_RGB32)).isEmpty());
    EXPECT_EQ(recognizer.callCount(), 0);

    recognizer.setAvailable(true);
    EXPECT_EQ(recognizeText(recognizer, QImage(4, 4, QImage::Format_RGB32)), QStringList{"HELLO"});
}

// ---- Tesseract ----------------------------------------------------------------------------

QImage lettering(const QString &text, const QColor &ground, qreal devicePixelRatio = 1.0)
{
    QImage image(640, 200, QImage::Format_RGBA8888_Premultiplied);
    image.fill(ground);
    QPainter painter(&image);
    QFont font;
    font.setPixelSize(96);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    painter.end();
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

QImage filled(int width, int height, QImage::Format format, const QColor &color)
{
    QImage image(width, height, format);
    image.fill(color);
    return image;
}

bool anyContains(const QStringList &readings, const QString &text)
{
    for (const QString &reading : readings) {
        if (reading.contains(text))
            return true;
    }
    return false;
}

class TesseractTextRecognizerTest : public ::testing::Test
{
protected:
    // One engine for the whole suite: starting it loads the language model.
    static void SetUpTestSuite() { s_recognizer = std::make_unique<TesseractTextRecognizer>(); }
    static void TearDownTestSuite() { s_recognizer.reset(); }

    void SetUp() override
    {
        if (!recognizer().isAvailable())
            GTEST_SKIP() << "Tesseract cannot start here (engine or English data missing)";
    }

    static const TesseractTextRecognizer &recognizer() { return *s_recognizer; }

private:
    static inline std::unique_ptr<TesseractTextRecognizer> s_recognizer;
};

TEST_F(TesseractTextRecognizerTest, ReadsPaintedWord)
{
    struct Case
    {
        const char *name;
        QImage image;
    };
    // Dark lettering on a transparent ground must not vanish into a black background, and a
    // high-density picture is read pixel for pixel.
    const Case cases[] = {{"opaque", lettering("HELLO", Qt::white)},
                          {"transparent_ground", lettering("HELLO", Qt::transparent)},
                          {"device_pixel_ratio_2", lettering("HELLO", Qt::transparent, 2.0)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList readings = recognizer().recognizeText(c.image);
        EXPECT_TRUE(anyContains(readings, "HELLO")) << readings.join(" | ").toStdString();
        EXPECT_LE(readings.size(), 3); // one line, at most three readings of it
    }
}

TEST_F(TesseractTextRecognizerTest, ScoresItsOwnReadingOfTheRequiredText)
{
    const QStringList readings = recognizeText(recognizer(), lettering("Open Late", Qt::white));
    EXPECT_DOUBLE_EQ(requiredTextMatch({"OPEN LATE"}, readings), 1.0)
        << readings.join(" | ").toStdString();
}

TEST_F(TesseractTextRecognizerTest, SurvivesPicturesWithoutText)
{
    const struct
    {
        const char *name;
        QImage image;
    } cases[] = {{"null", QImage()},
                 {"one_pixel", filled(1, 1, QImage::Format_RGB32, Qt::white)},
                 {"one_column", filled(1, 4000, QImage::Format_Grayscale8, Qt::white)},
                 {"one_row", filled(4000, 1, QImage::Format_ARGB32, Qt::white)},
                 {"transparent", filled(300, 300, QImage::Format_RGBA8888, Qt::transparent)},
                 {"black", filled(300, 300, QImage::Format_RGB32, Qt::black)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(recognizer().recognizeText(c.image).isEmpty());
    }
}

TEST_F(TesseractTextRecognizerTest, ConcurrentCallsShareTheEngineSafely)
{
    const QImage image = lettering("HELLO", Qt::white);
    auto read = [&image] { return recognizer().recognizeText(image); };
    auto first = std::async(std::launch::async, read);
    auto second = std::async(std::launch::async, read);
    EXPECT_TRUE(anyContains(first.get(), "HELLO"));
    EXPECT_TRUE(anyContains(second.get(), "HELLO"));
}

TEST(TesseractTextRecognizer, UnavailableWithoutLanguageData)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    const TesseractTextRecognizer recognizer(empty.path());
    EXPECT_FALSE(recognizer.isAvailable());
    EXPECT_TRUE(recognizer.recognizeText(lettering("HELLO", Qt::white)).isEmpty());
}

} // namespace
} // namespace brivel
