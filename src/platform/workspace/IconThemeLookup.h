// SPDX-License-Identifier: MIT
#pragma once

#include <QFuture>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace brivel {

/// Finds and reads icons of the freedesktop icon themes the way such themes are searched: the
/// theme Qt is set to (`QIcon::themeName()`), the themes it inherits, then "hicolor", each in
/// Qt's theme search paths; of a theme's folders holding the icon, the one of the size asked for
/// wins, else the nearest larger, else the nearest smaller. Keeps each theme's list of folders (read from its
/// "index.theme") and the names of the icons in them, read once, never a picture: unlike QIcon,
/// which keeps every file it read at full size for the life of the process. Main thread; only
/// `readAhead`'s reading runs on a worker.
class IconThemeLookup
{
public:
    /// Starts listing, on a worker thread, the folders of the themes a first lookup searches
    /// (Qt's theme, the themes it inherits, the fallbacks), which takes a full theme a tenth of a
    /// second and more on a busy disk; the next lookup takes them over, waiting for the rest of
    /// the reading if it is still under way. Does nothing while a reading is under way or once
    /// Qt's theme is read from the folders Qt is pointed at.
    void readAhead();
    /// The file of the icon `name` nearest `size` pixels; empty when no theme has it.
    QString filePath(const QString &name, int size);
    /// The icon `name` read at `size` pixels: a scalable one drawn to fit `size` × `size`, a
    /// bitmap scaled down to fit it (a smaller one keeps its size). Null when no theme has it or
    /// its file does not read.
    QImage image(const QString &name, int size);

private:
    enum class FolderType {
        Fixed,
        Scalable,
        Threshold
    };
    struct Folder
    {
        QString path; // relative to the theme's folder
        int size = 0;
        int minSize = 0;
        int maxSize = 0;
        int threshold = 2;
        int scale = 1;
        FolderType type = FolderType::Threshold;

        bool matches(int wanted) const;
        int distance(int wanted) const;
    };
    // One file of an icon: which of the theme's folders and roots holds it, and its extension.
    struct File
    {
        quint16 folder = 0;
        quint8 root = 0;
        quint8 extension = 0;
    };
    struct Theme
    {
        QStringList roots; // the theme's folder in each search path that has one
        QList<Folder> folders;
        QStringList inherits;
        QHash<QString, QList<File>> files; // by icon name, every folder listed once
    };

    using Themes = QHash<QString, Theme>;

    static Theme readTheme(const QStringList &searchPaths, const QString &name);
    static Themes readThemes(const QStringList &searchPaths, const QStringList &names);
    const Theme &theme(const QString &name);
    QString fileIn(const Theme &theme, const QString &name, int size) const;
    /// Points the lookup at Qt's theme folders, forgetting themes read from others, and takes
    /// over a reading ahead.
    void followSearchPaths();

    Themes m_themes;
    QStringList m_searchPaths; // the paths m_themes were read from
    QFuture<Themes> m_ahead;
    QStringList m_aheadSearchPaths; // the paths m_ahead reads from
};

} // namespace brivel
