// SPDX-License-Identifier: MIT
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace brivel {

class WishMadeHome;

/// The home the programs a person would pick instead of Brivel run in: Plank with the same
/// twelve launchers, zooming as it is hovered, and PCManFM-Qt's desktop on a Desktop folder
/// of twelve notes, showing `wallpaper`. The machine's MIME database and icon themes, GSettings
/// in a key file of the home with Plank's schema compiled here: nothing of the machine's home or
/// settings.
class PeerHome
{
public:
    explicit PeerHome(const QString &wallpaper);

    QString desktopFolder() const { return m_base + QStringLiteral("/home/Desktop"); }
    QString logFile(const QString &name) const
    {
        return m_base + QLatin1Char('/') + name + QStringLiteral(".log");
    }
    const QProcessEnvironment &environment() const { return m_environment; }

private:
    QTemporaryDir m_dir;
    QString m_base;
    QProcessEnvironment m_environment;
};

/// The homes of one group of measurements: Brivel's, with twelve Dock tiles, the world a wish
/// made through the fake services (`WishMadeHome`: its painting, an object painted for each
/// tile, two of them lights, the folders' paintings) and `files` Desktop files, and the peers'
/// with the same launchers, painting and files.
struct BenchHomes
{
    static BenchHomes withDesktopFiles(int files);
    BenchHomes();
    BenchHomes(BenchHomes &&) noexcept;
    ~BenchHomes();

    std::unique_ptr<WishMadeHome> brivel;
    std::unique_ptr<PeerHome> peers;
    QString brivelDesktop;
    QString brivelLog;
};

} // namespace brivel
