// SPDX-License-Identifier: MIT
#pragma once

#include "account/AccountSession.h"
#include "recipe/ThemeRecipe.h"
#include "support/FakeHttpServer.h"
#include "support/TestHome.h"
#include "wish/WishPlan.h"

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

namespace brivel::test {

/// Brivel's account, model and image services for a run of the real app, answered on loopback
/// by a FakeHttpServer: the world "Misty Garden" for any new wish, the garden at night for a wish
/// that asks for darker, a painted picture for every image, and a session for a sign-in link.
class FakeBrivelServices
{
public:
    static inline const QString worldName = QStringLiteral("Misty Garden");
    static inline const QString accessToken = QStringLiteral("tok-e2e");
    static inline const QString email = QStringLiteral("ada@example.org");
    /// The top-left quarter of the painted picture, and its bottom half (the Dock's shelf).
    static inline const QColor paintedCorner = QColor(0x2E, 0x6B, 0x5A);
    static inline const QColor shelfColor = QColor(0xC0, 0x39, 0x2B);
    /// The rest of the picture: where the desktop's icons stand.
    static inline const QColor paintedField = QColor(0xD9, 0xC7, 0xA0);
    /// The time of day the "darker" refinement asks the painter for; a picture asked for at
    /// that time comes back at half the brightness.
    static inline const QString darkerTime = QStringLiteral("night");

    /// Answers every request of `server` from now on.
    explicit FakeBrivelServices(FakeHttpServer &server)
        : m_server(server)
    {
        server.setHandler(
            [picture = paintedPicture().toBase64(), darker = paintedPicture(0.5).toBase64(),
             noise = noisePicture().toBase64(), noisy = m_noisyPaintings,
             icons = iconSheetPicture().toBase64(), delay = m_modelDelay,
             paintingDelay = m_paintingDelay, endless = m_endlessModel, huge = m_hugeModel,
             objects = m_paintsObjects, starters = m_offersStarters, wrongSize = m_paintingSize,
             varies = m_variesWorlds, worldsMade = m_worldsMade, folders = m_paintsFolders,
             startersAt = server.url(QStringLiteral("/starters/")).toString()](
                const FakeHttpServer::Request &request) {
                if (*starters) {
                    if (std::optional<FakeHttpServer::Response> offered = startersAnswer(
                            request, startersAt, QByteArray::fromBase64(picture)))
                        return *offered;
                }
                std::optional<FakeHttpServer::Response> painted;
                if (*varies && request.path.endsWith(QLatin1String("/v1/messages"))
                    && plansWish(request.jsonBody()))
                    ++*worldsMade;
                const int variant = *varies ? *worldsMade : 0;
                if (*objects)
                    painted = objectsAnswer(request, variant, *folders);
                else if (*varies && request.path.endsWith(QLatin1String("/v1/messages")))
                    painted = messagesAnswer(request, false, variant);
                if (*varies && !painted && request.path.contains(QLatin1String("/v1/images/"))
                    && !request.body.contains(iconSheetSize))
                    painted = answer(request, paintedPicture(1, variant).toBase64());
                if (*wrongSize && request.path.contains(QLatin1String("/v1/images/")))
                    painted = answer(request, plainPicture(**wrongSize).toBase64());
                FakeHttpServer::Response response =
                    painted ? *painted
                    : request.body.contains(iconSheetSize)
                        ? answer(request, icons)
                        : answer(request, *noisy                                       ? noise
                                          : request.body.contains(darkerTime.toUtf8()) ? darker
                                                                                       : picture);
                if (request.path.endsWith(QLatin1String("/v1/messages"))
                    || request.path.contains(QLatin1String("/v1/images/")))
                    response.withDelay(*delay);
                if (request.path.contains(QLatin1String("/v1/images/"))
                    && paintingDelay->count() > 0)
                    response.withDelay(*paintingDelay);
                if (*endless && request.path.endsWith(QLatin1String("/v1/messages")))
                    response.withTrickle(std::chrono::seconds(1));
                if (*huge && request.path.endsWith(QLatin1String("/v1/messages")))
                    response.body = QByteArray(48 * 1024 * 1024, ' ') + response.body;
                return response;
            });
    }

    /// The model and the painter answer each request `delay` late from now on, as real ones do.
    void setModelDelay(std::chrono::milliseconds delay) { *m_modelDelay = delay; }
    /// The painter alone answers `delay` late from now on (over the model's delay).
    void setPaintingDelay(std::chrono::milliseconds delay) { *m_paintingDelay = delay; }
    /// From now on the model's answers come a byte a second, as an answer that never ends would.
    void setModelAnswerEndless(bool endless) { *m_endlessModel = endless; }
    /// From now on every painting is noise, which no image format makes small: the files the app
    /// keeps of it take megabytes.
    void setPaintingsNoisy(bool noisy) { *m_noisyPaintings = noisy; }
    /// From now on the model's answers come after 48 MB of blanks, larger than any answer is.
    void setModelAnswerHuge(bool huge) { *m_hugeModel = huge; }
    /// From now on every painting comes back at `size` whatever was asked (none: as asked), as
    /// a painter that gets it wrong would send it.
    void setPaintingSize(std::optional<QSize> size) { *m_paintingSize = size; }
    /// From now on the model designs an object for each Dock app and the painter paints them,
    /// each on a sheet's cell over a transparent ground, as real ones do.
    void setPaintsObjects(bool paints) { *m_paintsObjects = paints; }
    /// With objects painted, from now on the model also designs the folders' scenes and the
    /// painter paints them, a sheet of four small scenes at a time.
    void setPaintsFolders(bool paints) { *m_paintsFolders = paints; }
    /// From now on every new wish is planned as a world of its own ("Misty Garden 2", "… 3", each
    /// about something else), painted in colours of its own, as a real model and painter vary
    /// them: each wish really makes and paints a new world.
    void setVariesWorlds(bool varies) { *m_variesWorlds = varies; }
    /// The worlds planned since the worlds began to vary.
    int worldsMade() const { return *m_worldsMade; }
    /// From now on the account offers two starter worlds, "Misty Fjord" and "Dunes", whose
    /// thumbnails are the painted picture.
    void setOffersStarters(bool offers) { *m_offersStarters = offers; }

    /// Points the app started from `home` at the fake services.
    void pointAppAt(TestHome &home) const
    {
        home.setEnv("BrivelFunctionsURL",
                    m_server.url(QStringLiteral("/functions/v1")).toString().toUtf8());
        home.setEnv("BrivelURLScheme", QByteArray("brivel"));
        home.setEnv("BrivelSiteURL", m_server.url(QStringLiteral("")).toString().toUtf8());
    }

    /// Points the app started from `home` at the fake services as the two providers themselves,
    /// reached with the user's own keys, in a build that names no account service.
    void pointAppAtProviders(TestHome &home) const
    {
        home.setEnv("BrivelFunctionsURL", std::nullopt);
        home.setEnv("BrivelSiteURL", std::nullopt);
        const QByteArray root = m_server.url(QStringLiteral("/")).toString().toUtf8();
        home.setEnv("BrivelAnthropicURL", root);
        home.setEnv("BrivelOpenAIURL", root);
    }

    /// A signed-in session that is valid for an hour.
    static AccountSession session()
    {
        return {accessToken, QStringLiteral("refresh-e2e"),
                double(QDateTime::currentSecsSinceEpoch() + 3600), email};
    }

    /// The requests to the model ("/v1/messages"), oldest first.
    QList<FakeHttpServer::Request> messages() const
    {
        return requestsEndingWith(QStringLiteral("/v1/messages"));
    }
    QList<FakeHttpServer::Request> requestsEndingWith(const QString &path) const
    {
        QList<FakeHttpServer::Request> found;
        for (const FakeHttpServer::Request &request : m_server.requests()) {
            if (request.path.endsWith(path))
                found.append(request);
        }
        return found;
    }

    /// The world the fake model plans: painted art, icons on the right, nothing laid over the
    /// painting, and a bevelled red Dock.
    static ThemeRecipe mistyGarden()
    {
        ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
        recipe.name = worldName;
        recipe.mood = QStringLiteral("Quiet moss and lanterns as the light goes.");
        recipe.grid.alignment = GridAlignment::Right;
        recipe.wallpaper.tintOpacity = 0;
        recipe.wallpaper.vignette = 0;
        recipe.wallpaper.grain = 0;
        recipe.wallpaper.pattern = WallpaperPattern::None;
        recipe.ambient.effect = AmbientEffect::None;
        ThemeArt art;
        art.subject = QStringLiteral("a stone lantern by a pond");
        art.setting = QStringLiteral("a moss garden with maples");
        art.timeOfDay = QStringLiteral("dusk");
        art.weather = QStringLiteral("light mist");
        art.medium = QStringLiteral("gouache illustration");
        art.style = QStringLiteral("soft greens, low light");
        art.iconStyle = QStringLiteral("small painted stones");
        recipe.art = art;
        ThemeDock dock = recipe.dock.value_or(ThemeDock());
        dock.shelf = DockShelf::Bevel;
        dock.shelfColor = *ThemeColor::initHex(shelfColor.name());
        recipe.dock = dock;
        return recipe;
    }

    /// A picture of `size` in one dark colour.
    static QByteArray plainPicture(QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(0x10, 0x10, 0x10));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return buffer.data();
    }

    /// A picture of the wallpaper's proportions of random pixels.
    static QByteArray noisePicture()
    {
        QImage image(2304, 1440, QImage::Format_RGB32);
        quint32 state = 2463534242u; // xorshift: the same noise in every run
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                line[x] = 0xFF000000u | (state & 0xFFFFFFu);
            }
        }
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return buffer.data();
    }

    /// A picture of the wallpaper's proportions whose top-left quadrant is the painted corner
    /// colour. The Dock's shelf colour leans toward the painting behind the wish pill, at the
    /// bottom centre: a bottom half in the shelf's own red keeps it the recipe's colour.
    /// At `brightness` below 1 every colour is that much darker; a `variant` above 0 turns the
    /// corner's and the field's hues by that many steps, the shelf's red aside.
    static QByteArray paintedPicture(double brightness = 1, int variant = 0)
    {
        const auto dimmed = [brightness, variant](QColor colour) {
            if (variant > 0 && colour != shelfColor)
                colour = QColor::fromHsv((colour.hsvHue() + variant * 37) % 360,
                                         colour.hsvSaturation(), colour.value());
            return QColor(int(colour.red() * brightness), int(colour.green() * brightness),
                          int(colour.blue() * brightness));
        };
        QImage image(2304, 1440, QImage::Format_RGB32);
        image.fill(dimmed(paintedField));
        QPainter painter(&image);
        painter.fillRect(QRect(0, 0, 1152, 720), dimmed(paintedCorner));
        painter.fillRect(QRect(0, 720, 2304, 720), dimmed(shelfColor));
        painter.end();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return buffer.data();
    }

    /// The icon sheet's size as the image requests name it, and its picture: blue cells that
    /// stand out on the red shelf, so the Dock's painted tiles can be seen.
    static constexpr QByteArrayView iconSheetSize = "1024x1280";
    static QByteArray iconSheetPicture()
    {
        QImage image(1024, 1280, QImage::Format_RGB32);
        image.fill(QColor(0x34, 0x98, 0xDB));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return buffer.data();
    }

    /// With starters offered: the account's worlds with two starters, whose thumbnails are
    /// `picture` at `startersAt`; none for every other request.
    static std::optional<FakeHttpServer::Response>
    startersAnswer(const FakeHttpServer::Request &request, const QString &startersAt,
                   const QByteArray &picture)
    {
        using Response = FakeHttpServer::Response;
        if (request.path.startsWith(QLatin1String("/starters/"))) {
            Response response;
            response.body = picture;
            return response.withHeader("Content-Type", "image/png");
        }
        if (!request.path.endsWith(QLatin1String("/claim-worlds")))
            return std::nullopt;
        QJsonArray starters;
        for (const auto &[slug, name] :
             {std::pair{"fjord", "Misty Fjord"}, std::pair{"dunes", "Dunes"}}) {
            starters.append(
                QJsonObject{{"id", QStringLiteral("starter-") + QLatin1String(slug)},
                            {"slug", QLatin1String(slug)},
                            {"name", QLatin1String(name)},
                            {"recipe", mistyGarden().toJson()},
                            {"sort", starters.size()},
                            {"art", QJsonObject{{"thumbnail.png", startersAt + QLatin1String(slug)
                                                                      + QStringLiteral(".png")}}}});
        }
        return Response::json(QJsonObject{{"worlds", QJsonArray()}, {"starters", starters}});
    }

    static FakeHttpServer::Response answer(const FakeHttpServer::Request &request,
                                           const QByteArray &picture)
    {
        using Response = FakeHttpServer::Response;
        const QString path = request.path;
        if (path.endsWith(QLatin1String("/request-sign-in")))
            return Response::json(QJsonObject{{"cooldownSeconds", 30}});
        if (path.endsWith(QLatin1String("/verify-sign-in")))
            return Response::json(session().toJson());
        if (path.endsWith(QLatin1String("/begin-world")))
            return Response::json(QJsonObject{{"worldToken", "world-token-e2e"}});
        if (path.endsWith(QLatin1String("/claim-worlds")))
            return Response::json(QJsonObject{{"worlds", QJsonArray()}});
        if (path.endsWith(QLatin1String("/ai-proxy/capabilities")))
            return Response::json(QJsonObject{{"video", false}});
        if (path.endsWith(QLatin1String("/ai-proxy/touch-up/register")))
            return Response::json(QJsonObject());
        if (path.endsWith(QLatin1String("/v1/messages")))
            return messagesAnswer(request);
        if (path.contains(QLatin1String("/v1/images/"))) {
            const QJsonObject image{{"b64_json", QString::fromLatin1(picture)}};
            return Response::json(QJsonObject{{"data", QJsonArray{image}}});
        }
        return Response::json(QJsonObject{{"error", "not part of this test"}}, 404);
    }

    /// The wish's plan for a request offering "plan_wish": the garden at night when the user's
    /// last words ask for darker, else the misty garden. Every other tool is refused.
    /// A `variant` above 0 names the world and its subject after it.
    static FakeHttpServer::Response messagesAnswer(const FakeHttpServer::Request &request,
                                                   bool paintedObjects = false, int variant = 0)
    {
        const QJsonObject body = request.jsonBody();
        if (!plansWish(body)) {
            return FakeHttpServer::Response::json(
                QJsonObject{{"type", "error"},
                            {"error", QJsonObject{{"type", "invalid_request_error"},
                                                  {"message", "not in this test"}}}},
                400);
        }
        const QJsonArray said = body.value(QLatin1String("messages")).toArray();
        const QByteArray lastWords = said.isEmpty()
                                         ? QByteArray()
                                         : QJsonDocument(said.last().toObject()).toJson();
        WishPlan plan;
        if (lastWords.contains("darker")) {
            plan.action = WishAction::PatchTheme;
            plan.patch = QList<ThemeChange>{{QStringLiteral("art.timeOfDay"),
                                             QLatin1Char('"') + darkerTime + QLatin1Char('"')}};
            plan.reply = QStringLiteral("Darker, as the lanterns come on.");
        } else {
            plan.action = WishAction::ApplyTheme;
            plan.recipe = mistyGarden();
            if (variant > 0) {
                plan.recipe->name = worldName + QStringLiteral(" %1").arg(variant);
                plan.recipe->art->subject = QStringLiteral("stone lantern number %1").arg(variant);
            }
            if (paintedObjects)
                plan.recipe->dock->appIcons = DockAppIcons{DockAppIconStyle::Painted};
            plan.reply = QStringLiteral("A misty garden, lanterns lit.");
        }
        return toolAnswer(body, WishPlan::toolName(), plan.toJson());
    }

    /// True when the request offers the model the wish's planning tool.
    static bool plansWish(const QJsonObject &body)
    {
        const QJsonArray tools = body.value(QLatin1String("tools")).toArray();
        return std::any_of(tools.begin(), tools.end(), [](const QJsonValue &tool) {
            return tool.toObject().value(QLatin1String("name")).toString() == WishPlan::toolName();
        });
    }

    /// With objects painted: the app symbols' design for a request offering
    /// "assign_app_symbols" (with `folders`, the folders' scenes for one offering
    /// "design_scene_folders"), or a sheet of objects (of small scenes, for the folders) for a
    /// painting that asks for one in columns and rows; none for every other request.
    static std::optional<FakeHttpServer::Response>
    objectsAnswer(const FakeHttpServer::Request &request, int variant = 0, bool folders = false)
    {
        static const QRegularExpression grid(QStringLiteral("(\\d+) columns and (\\d+) rows"));
        if (request.path.endsWith(QLatin1String("/v1/messages"))) {
            const QJsonObject body = request.jsonBody();
            for (const QJsonValue &tool : body.value(QLatin1String("tools")).toArray()) {
                if (tool.toObject().value(QLatin1String("name")).toString()
                    == QLatin1String("assign_app_symbols"))
                    return toolAnswer(body, QStringLiteral("assign_app_symbols"),
                                      symbolDesigns(QString::fromUtf8(request.body)));
                if (folders
                    && tool.toObject().value(QLatin1String("name")).toString()
                           == QLatin1String("design_scene_folders"))
                    return toolAnswer(body, QStringLiteral("design_scene_folders"),
                                      sceneFolderDesigns());
            }
            return messagesAnswer(request, true, variant);
        }
        if (!request.path.contains(QLatin1String("/v1/images/"))
            || request.body.contains(iconSheetSize))
            return std::nullopt;
        if (request.body.contains("Repaint exactly this same object"))
            return lightAnswer(request);
        const QRegularExpressionMatch cells = grid.match(QString::fromUtf8(request.body));
        const QRegularExpressionMatch size = QRegularExpression(
                                                 QStringLiteral("(\\d{3,4})x(\\d{3,4})"))
                                                 .match(QString::fromUtf8(request.body));
        if (!cells.hasMatch() || !size.hasMatch())
            return std::nullopt;
        const QSize sheetSize(size.captured(1).toInt(), size.captured(2).toInt());
        // Every sheet of folder paintings differs from those before it, as a painter's do.
        static std::atomic<int> sceneSheets = 0;
        const QByteArray sheet = request.body.contains("miniature paintings")
                                     ? sceneSheet(sheetSize, cells.captured(1).toInt(),
                                                  cells.captured(2).toInt(), ++sceneSheets)
                                     : objectSheet(sheetSize, cells.captured(1).toInt(),
                                                   cells.captured(2).toInt());
        const QJsonObject image{{"b64_json", QString::fromLatin1(sheet.toBase64())}};
        return FakeHttpServer::Response::json(QJsonObject{{"data", QJsonArray{image}}});
    }

    /// One plain object for each app the request lists ("app-N: …"), each of its own kind.
    static QJsonObject symbolDesigns(const QString &requestText)
    {
        static const QStringList objects{
            "cedar chest", "clay teapot",       "paper chochin",  "bamboo fan",
            "stone bench", "glowing moonstone", "paper umbrella", "oak bucket",
            "iron kettle", "woven basket",      "jade comb",      "tea whisk",
            "hand drum",   "glazed vase",       "straw sandal",   "brass mirror",
            "ink stone",   "rice bowl",         "wooden abacus",  "silk cushion"};
        // Two of them give light, as a real world's lanterns and lamps do.
        static const QMap<QString, std::pair<const char *, const char *>> lights{
            {QStringLiteral("paper chochin"), {"flame", "#FFB347"}},
            {QStringLiteral("glowing moonstone"), {"glow", "#7FD8FF"}}};
        QJsonArray symbols;
        QSet<QString> seen;
        const QString taken = requestText.section(QStringLiteral("<taken>"), 1)
                                  .section(QStringLiteral("</taken>"), 0, 0);
        qsizetype next = 0;
        QRegularExpressionMatchIterator apps =
            QRegularExpression(QStringLiteral("app-(\\d+):")).globalMatch(requestText);
        while (apps.hasNext()) {
            const QString id = QStringLiteral("app-") + apps.next().captured(1);
            if (seen.contains(id))
                continue;
            // Objects the world already has are listed as taken: each app gets a new one.
            while (taken.contains(objects.at(next % objects.size()).section(u' ', -1)))
                ++next;
            const QString object = objects.at(next++ % objects.size());
            seen.insert(id);
            const auto light = lights.value(object, {"none", ""});
            symbols.append(
                QJsonObject{{"id", id},
                            {"object", object},
                            {"description", QStringLiteral("plain, weathered, ") + object},
                            {"light", QLatin1String(light.first)},
                            {"lightColor", QLatin1String(light.second)}});
        }
        return {{"motifs", QJsonArray{"moss", "maple leaves", "raked gravel", "koi", "cedar bark"}},
                {"symbols", symbols}};
    }

    /// The object of a light's repainting (the request's reference picture) repainted as asked:
    /// switched on, its body glowing near white; switched off, dimmed to a quarter. The shape
    /// stays as it was, pixel for pixel, as a careful painter keeps it.
    static FakeHttpServer::Response lightAnswer(const FakeHttpServer::Request &request)
    {
        const QByteArray pictureStart = "Content-Type: image/png\r\n\r\n";
        const qsizetype start = request.body.indexOf(pictureStart);
        const qsizetype end = request.body.lastIndexOf("\r\n--");
        QImage object;
        if (start >= 0 && end > start)
            object.loadFromData(
                request.body.mid(start + pictureStart.size(), end - start - pictureStart.size()),
                "PNG");
        if (object.isNull())
            return FakeHttpServer::Response::json(QJsonObject{{"error", "no object to repaint"}},
                                                  400);
        const bool on = request.body.contains("switched ON");
        object = object.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < object.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(object.scanLine(y));
            for (int x = 0; x < object.width(); ++x) {
                const QRgb pixel = line[x];
                line[x] = on ? qRgba(std::max(qRed(pixel), 250), std::max(qGreen(pixel), 236),
                                     std::max(qBlue(pixel), 200), qAlpha(pixel))
                             : qRgba(qRed(pixel) / 4, qGreen(pixel) / 4, qBlue(pixel) / 4,
                                     qAlpha(pixel));
            }
        }
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        object.save(&buffer, "PNG");
        const QJsonObject image{{"b64_json", QString::fromLatin1(buffer.data().toBase64())}};
        return FakeHttpServer::Response::json(QJsonObject{{"data", QJsonArray{image}}});
    }

    /// Twelve scenes for the Desktop's folders, each of its own motif, in a cedar frame.
    static QJsonObject sceneFolderDesigns()
    {
        static const QStringList motifs{"koi pond",     "stone lantern", "maple branch",
                                        "moss rock",    "bamboo gate",   "tea house",
                                        "raked gravel", "wooden bridge", "cherry petals",
                                        "crane",        "bonsai pine",   "water basin"};
        QJsonArray subjects;
        for (const QString &motif : motifs)
            subjects.append(QJsonObject{
                {"motif", motif},
                {"scene", QStringLiteral("a ") + motif + QStringLiteral(" in the misty garden")}});
        return {{"subjects", subjects},
                {"frame", QJsonObject{{"name", "weathered cedar"},
                                      {"light", "#C9A27A"},
                                      {"body", "#8B5A3C"},
                                      {"dark", "#4A2E1F"}}}};
    }

    /// The colour of the object in a sheet's cell `index`: the first is blue, which stands out
    /// on the world's red shelf.
    static QColor objectColour(int index)
    {
        return QColor::fromHsv((200 + index * 47) % 360, 170, 210);
    }

    /// A sheet of `columns` × `rows` cells, each holding a rounded object of its own colour,
    /// outlined and shaded, over a fully transparent ground.
    static QByteArray objectSheet(QSize size, int columns, int rows)
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const double cellWidth = double(size.width()) / std::max(columns, 1);
        const double cellHeight = double(size.height()) / std::max(rows, 1);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const QRectF cell(column * cellWidth, row * cellHeight, cellWidth, cellHeight);
                const QRectF object = cell.adjusted(cellWidth * 0.22, cellHeight * 0.2,
                                                    -cellWidth * 0.22, -cellHeight * 0.16);
                const QColor colour = objectColour(row * columns + column);
                QLinearGradient shade(object.topLeft(), object.bottomRight());
                shade.setColorAt(0, colour.lighter(130));
                shade.setColorAt(1, colour.darker(150));
                painter.setPen(QPen(colour.darker(250), std::max(2.0, cellWidth / 60)));
                painter.setBrush(shade);
                painter.drawRoundedRect(object, object.width() / 5, object.height() / 5);
                painter.setBrush(colour.darker(170));
                painter.drawEllipse(QRectF(object.center().x() - object.width() / 6,
                                           object.top() + object.height() / 5, object.width() / 3,
                                           object.height() / 4));
            }
        }
        painter.end();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return buffer.data();
    }

    /// A sheet of `columns` × `rows` small paintings, each inside an off-white gutter, of
    /// colours and shapes of their own (`seed` varies them from sheet to sheet).
    static QByteArray sceneSheet(QSize size, int columns, int rows, int seed)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(245, 242, 234));
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        QRandomGenerator random{quint32(seed)};
        const int cellWidth = size.width() / std::max(columns, 1);
        const int cellHeight = size.height() / std::max(rows, 1);
        for (int cell = 0; cell < columns * rows; ++cell) {
            const QRect inner = QRect((cell % columns) * cellWidth, (cell / columns) * cellHeight,
                                      cellWidth, cellHeight)
                                    .adjusted(cellWidth / 9, cellHeight / 9, -cellWidth / 9,
                                              -cellHeight / 9);
            const int hue = random.bounded(360);
            QLinearGradient sky(inner.topLeft(),
                                random.bounded(2) ? inner.bottomRight() : inner.bottomLeft());
            sky.setColorAt(0, QColor::fromHsv(hue, 190, 235));
            sky.setColorAt(1, QColor::fromHsv((hue + 50) % 360, 210, 50));
            painter.fillRect(inner, sky);
            painter.setClipRect(inner);
            for (int blob = 0; blob < 6; ++blob) {
                painter.setBrush(
                    QColor::fromHsv(random.bounded(360), 160, 20 + random.bounded(220)));
                painter.drawEllipse(QPoint(inner.left() + random.bounded(inner.width()),
                                           inner.top() + random.bounded(inner.height())),
                                    inner.width() / 10 + random.bounded(inner.width() / 4),
                                    inner.height() / 10 + random.bounded(inner.height() / 4));
            }
            painter.setClipping(false);
        }
        painter.end();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return buffer.data();
    }

    /// The Messages API's answer calling `tool` with `input`.
    static FakeHttpServer::Response toolAnswer(const QJsonObject &body, const QString &tool,
                                               const QJsonObject &input)
    {
        const QJsonObject toolUse{
            {"type", "tool_use"}, {"id", "toolu_e2e"}, {"name", tool}, {"input", input}};
        return FakeHttpServer::Response::json(
            QJsonObject{{"id", "msg_e2e"},
                        {"type", "message"},
                        {"role", "assistant"},
                        {"model", body.value(QLatin1String("model"))},
                        {"content", QJsonArray{toolUse}},
                        {"stop_reason", "tool_use"},
                        {"usage", QJsonObject{{"input_tokens", 100}, {"output_tokens", 100}}}});
    }

    static bool closeTo(QColor actual, QColor expected, int tolerance)
    {
        return qAbs(actual.red() - expected.red()) <= tolerance
               && qAbs(actual.green() - expected.green()) <= tolerance
               && qAbs(actual.blue() - expected.blue()) <= tolerance;
    }

private:
    FakeHttpServer &m_server;
    std::shared_ptr<std::chrono::milliseconds> m_modelDelay =
        std::make_shared<std::chrono::milliseconds>(0);
    std::shared_ptr<std::chrono::milliseconds> m_paintingDelay =
        std::make_shared<std::chrono::milliseconds>(0);
    std::shared_ptr<bool> m_endlessModel = std::make_shared<bool>(false);
    std::shared_ptr<bool> m_hugeModel = std::make_shared<bool>(false);
    std::shared_ptr<bool> m_noisyPaintings = std::make_shared<bool>(false);
    std::shared_ptr<bool> m_paintsObjects = std::make_shared<bool>(false);
    std::shared_ptr<bool> m_offersStarters = std::make_shared<bool>(false);
    std::shared_ptr<bool> m_paintsFolders = std::make_shared<bool>(false);
    std::shared_ptr<bool> m_variesWorlds = std::make_shared<bool>(false);
    std::shared_ptr<int> m_worldsMade = std::make_shared<int>(0);
    std::shared_ptr<std::optional<QSize>> m_paintingSize = std::make_shared<std::optional<QSize>>();
};

} // namespace brivel::test
