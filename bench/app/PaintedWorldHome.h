// SPDX-License-Identifier: MIT
#pragma once

#include "art/palette/PaletteExtractor.h"
#include "art/pipeline/ArtCache.h"
#include "look/history/ThemeHistory.h"
#include "look/history/ThemeHistoryStore.h"
#include "foundation/CanonicalJson.h"
#include "foundation/Preferences.h"
#include "recipe/ThemeRecipe.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <unistd.h>

namespace brivel {

/// Points `environment` at a home below `base`, making its folders: HOME, the XDG folders, a
/// runtime folder only its owner enters, and data folders with nothing of the machine's but its
/// MIME database and icon themes, as on any desktop. With `thisProcessToo`, this process's own
/// variables as well, so that the app's stores it uses write there.
inline void pointAtHome(QProcessEnvironment &environment, const QString &base, bool thisProcessToo)
{
    const auto folder = [&](const char *name, const QString &path) {
        QDir().mkpath(base + QLatin1Char('/') + path);
        environment.insert(QString::fromLatin1(name), base + QLatin1Char('/') + path);
        if (thisProcessToo)
            qputenv(name, (base + QLatin1Char('/') + path).toLocal8Bit());
    };
    folder("HOME", QStringLiteral("home"));
    folder("XDG_CONFIG_HOME", QStringLiteral("home/.config"));
    folder("XDG_DATA_HOME", QStringLiteral("home/.local/share"));
    folder("XDG_CACHE_HOME", QStringLiteral("home/.cache"));
    folder("XDG_STATE_HOME", QStringLiteral("home/.local/state"));
    folder("XDG_RUNTIME_DIR", QStringLiteral("runtime"));
    folder("XDG_CONFIG_DIRS", QStringLiteral("etc-xdg"));
    folder("XDG_DATA_DIRS", QStringLiteral("usr-share"));
    folder("XDG_DESKTOP_DIR", QStringLiteral("home/Desktop"));
    QFile::setPermissions(base + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::link(QStringLiteral("/usr/share/mime"), base + QStringLiteral("/usr-share/mime"));
    QFile::link(QStringLiteral("/usr/share/icons"), base + QStringLiteral("/usr-share/icons"));
}

// A home as a user has it after one wish: a painted world (a 2304 × 1440 painting, as the image
// model gives, with its palette measured) current in the history, welcomed, the Desktop folder
// allowed with a dozen files on it, and the Brivel Dock on. Written through the app's own stores.
class PaintedWorldHome
{
public:
    /// A home in a temporary folder removed afterwards, or in `keptAt` (made when missing, kept
    /// for a look by hand) when that is given.
    explicit PaintedWorldHome(const QString &keptAt = {})
    {
        if (!keptAt.isEmpty()) {
            m_dir.setAutoRemove(false);
            QDir().mkpath(keptAt);
        }
        m_base = keptAt.isEmpty() ? m_dir.path() : QDir(keptAt).absolutePath();
        const QString &base = m_base;
        pointAtHome(m_environment, base, true);
        m_environment.remove(QStringLiteral("BRIVEL_HOSTED_RUN"));

        for (int i = 1; i <= 12; ++i) {
            QFile note(base + QStringLiteral("/home/Desktop/note %1.txt").arg(i));
            if (note.open(QIODevice::WriteOnly))
                note.write("A few lines of a note on the desktop.\n");
        }
        writeWorld();
    }

    /// The benchmark's own environment with the home's folders and without the tests' hosted run.
    const QProcessEnvironment &environment() const { return m_environment; }

    /// `environment()` on an offscreen display of `size` pixels at scale 1 (offscreen: no X
    /// server needed, and Qt draws every window into memory as it would on screen).
    QProcessEnvironment offscreenEnvironment(QSize size) const
    {
        QFile screens(m_base + QStringLiteral("/screens.json"));
        if (screens.open(QIODevice::WriteOnly))
            screens.write(
                QJsonDocument(
                    QJsonObject{{"screens", QJsonArray{QJsonObject{{"name", "bench"},
                                                                   {"x", 0},
                                                                   {"y", 0},
                                                                   {"width", size.width()},
                                                                   {"height", size.height()},
                                                                   {"logicalDpi", 96},
                                                                   {"dpr", 1}}}}})
                    .toJson());
        QProcessEnvironment offscreen = m_environment;
        offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"),
                         QStringLiteral("offscreen:configfile=") + screens.fileName());
        return offscreen;
    }

private:
    // A painting with the detail of a real one (soft bands, hills and speckle), so that its
    // JPEG and its decode cost what a painted wallpaper costs.
    static QImage painting()
    {
        QImage image(2304, 1440, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, 0, image.height());
        sky.setColorAt(0, QColor(0x1F, 0x3A, 0x5F));
        sky.setColorAt(0.6, QColor(0xE0, 0x8E, 0x5A));
        sky.setColorAt(1, QColor(0x2E, 0x4B, 0x3A));
        painter.fillRect(image.rect(), sky);
        QRandomGenerator random(77);
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < 400; ++i) {
            painter.setBrush(QColor::fromHsv(random.bounded(360), 80 + random.bounded(120),
                                             60 + random.bounded(160), 90));
            painter.drawEllipse(
                QPointF(random.bounded(image.width()), random.bounded(image.height())),
                20 + random.bounded(160), 10 + random.bounded(80));
        }
        painter.end();
        return image;
    }

    void writeWorld()
    {
        const QImage picture = painting();
        QBuffer jpeg;
        jpeg.open(QIODevice::WriteOnly);
        picture.save(&jpeg, "JPEG", 90);

        ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
        recipe.name = QStringLiteral("Harbour at Dusk");
        ThemeArt art;
        art.subject = QStringLiteral("a lighthouse over a harbour");
        art.setting = QStringLiteral("a fishing harbour with boats");
        art.timeOfDay = QStringLiteral("dusk");
        art.weather = QStringLiteral("clear");
        art.medium = QStringLiteral("oil painting");
        art.style = QStringLiteral("warm light, deep blues");
        art.iconStyle = QStringLiteral("small painted shells");
        recipe.art = art;

        const QString artID = sha256Hex(QByteArray("idle-memory-bench-world"));
        ArtCache::Manifest manifest;
        manifest.id = artID;
        manifest.createdAt = QDateTime::currentDateTimeUtc().addSecs(-3600);
        manifest.createdAt.setTime(QTime(manifest.createdAt.time().hour(), 0));
        manifest.analysis = *PaletteExtractor::analyze(picture, recipe.grid.alignment, 0.25);
        manifest.wallpaperPrompt = QStringLiteral("an oil painting of a lighthouse over a harbour");
        manifest.iconSheetPrompt = QStringLiteral("an icon sheet of small painted shells");
        ArtCache(ArtCache::defaultRoot()).save(artID, jpeg.data(), std::nullopt, {}, manifest);

        const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(-3600);
        ThemeHistory history = ThemeHistory::starting(ThemeRecipe::defaultRecipe(), now);
        history.push(recipe, QStringLiteral("a harbour at dusk"), now);
        history.currentEntry().artID = artID;
        ThemeHistoryStore().save(history);

        Preferences defaults;
        for (const char *key : {"launch.welcomed", "permissions.desktopFolderAllowed",
                                "brivelDock.enabled", "firstRun.worldApplied"})
            defaults.set(QString::fromLatin1(key), true);
    }

    QTemporaryDir m_dir;
    QString m_base;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
};

/// One figure of a process from /proc: `field` (in kB) of `file`; 0 when unreadable.
inline double procKilobytes(qint64 pid, const char *file, const QByteArray &field)
{
    QFile proc(QStringLiteral("/proc/%1/%2").arg(pid).arg(QString::fromLatin1(file)));
    if (!proc.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : proc.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

/// User and system CPU time of a process so far, in seconds.
inline double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // Fields after the command's closing parenthesis; utime and stime are the 14th and 15th.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble())
           / double(sysconf(_SC_CLK_TCK));
}

} // namespace brivel
