// SPDX-License-Identifier: MIT
#include "library/LibraryBrowserModel.h"

#include "foundation/FileNameOrder.h"
#include "library/ArtLibraryKeeper.h"
#include "foundation/SetIfChanged.h"

#include <QSet>

#include <algorithm>

namespace brivel {

namespace {

bool libraryBrowserIsAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Case and diacritics folded: decomposed, combining marks dropped, case-folded. ASCII text only
// needs lower-casing, and most titles and prompts are ASCII.
QString libraryBrowserFolded(const QString &text)
{
    if (libraryBrowserIsAscii(text))
        return text.toLower();
    QString folded;
    folded.reserve(text.size());
    for (const char32_t c : text.normalized(QString::NormalizationForm_D).toUcs4()) {
        if (QChar::category(c) != QChar::Mark_NonSpacing)
            folded.append(QStringView(QChar::fromUcs4(c)));
    }
    return folded.toCaseFolded().normalized(QString::NormalizationForm_C);
}

// Whether ASCII `text` holds the lower-case ASCII `query`, case ignored. Qt's own
// case-insensitive search compares character by character through the Unicode tables, which is
// most of the cost of a search over thousands of prompts.
bool libraryBrowserAsciiContains(QStringView text, QStringView query)
{
    const qsizetype length = query.size();
    if (length == 0)
        return true;
    const auto lowered = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    const char16_t first = query.at(0).unicode();
    for (qsizetype at = 0; at + length <= text.size(); ++at) {
        if (lowered(text.at(at).unicode()) != first)
            continue;
        qsizetype matched = 1;
        while (matched < length
               && lowered(text.at(at + matched).unicode()) == query.at(matched).unicode())
            ++matched;
        if (matched == length)
            return true;
    }
    return false;
}

// `foldedQuery` went through libraryBrowserFolded. An ASCII text against an ASCII query needs no
// folded copy: a case-insensitive search answers the same without allocating.
bool libraryBrowserContains(const QString &text, const QString &foldedQuery, bool asciiQuery)
{
    if (asciiQuery && libraryBrowserIsAscii(text))
        return libraryBrowserAsciiContains(text, foldedQuery);
    return libraryBrowserFolded(text).contains(foldedQuery);
}

bool libraryBrowserNewerFirst(const LibraryItem &a, const LibraryItem &b)
{
    if (a.createdAt != b.createdAt)
        return a.createdAt > b.createdAt;
    return a.id < b.id;
}

bool libraryBrowserBackgroundThenNewer(const LibraryItem &a, const LibraryItem &b)
{
    if (a.isBackground() != b.isBackground())
        return a.isBackground();
    return libraryBrowserNewerFirst(a, b);
}

QString libraryBrowserEarlierWorld()
{
    return QStringLiteral("From an earlier world");
}

} // namespace

LibraryBrowserModel::LibraryBrowserModel(ArtLibraryKeeper &library, QObject *parent)
    : QObject(parent)
    , m_library(&library)
{
    connect(m_library, &ArtLibraryKeeper::itemsChanged, this, &LibraryBrowserModel::itemsChanged);
}

LibraryBrowserModel::~LibraryBrowserModel() = default;

const QList<LibraryItem> &LibraryBrowserModel::items() const
{
    return m_library->items();
}

void LibraryBrowserModel::setSection(LibrarySection section)
{
    setIfChanged(this, m_section, section, &LibraryBrowserModel::sectionChanged);
    // Choosing a section, even the one shown, starts without a selection.
    setSelection(std::nullopt);
}

void LibraryBrowserModel::setWorld(const std::optional<QString> &world)
{
    setIfChanged(this, m_world, world, &LibraryBrowserModel::worldChanged);
    setSelection(std::nullopt);
}

void LibraryBrowserModel::setSearch(const QString &search)
{
    setIfChanged(this, m_search, search, &LibraryBrowserModel::searchChanged);
}

void LibraryBrowserModel::setTileSize(double size)
{
    setIfChanged(this, m_tileSize, size, &LibraryBrowserModel::tileSizeChanged);
}

void LibraryBrowserModel::setSelection(const std::optional<QString> &selection)
{
    setIfChanged(this, m_selection, selection, &LibraryBrowserModel::selectionChanged);
}

void LibraryBrowserModel::setShowsDetail(bool shows)
{
    setIfChanged(this, m_showsDetail, shows, &LibraryBrowserModel::showsDetailChanged);
}

void LibraryBrowserModel::setPreviewing(bool previewing)
{
    setIfChanged(this, m_isPreviewing, previewing, &LibraryBrowserModel::isPreviewingChanged);
}

void LibraryBrowserModel::setColumns(int columns)
{
    setIfChanged(this, m_columns, columns, &LibraryBrowserModel::columnsChanged);
}

QList<LibraryItem> LibraryBrowserModel::filteredItems(const QList<LibraryItem> &items,
                                                      LibrarySection section,
                                                      const std::optional<QString> &world,
                                                      const QString &search)
{
    const QString query = libraryBrowserFolded(search.trimmed());
    const bool asciiQuery = libraryBrowserIsAscii(query);
    QList<LibraryItem> kept;
    for (const LibraryItem &item : items) {
        if (!librarySectionTakes(section, item.kind))
            continue;
        if (section == LibrarySection::Favorites && !item.isFavorite)
            continue;
        if (world && item.world != *world)
            continue;
        if (!query.isEmpty()) {
            // The title is derived text, so the stored fields are tried first; the wish and the
            // subject key are not searched.
            const bool found = libraryBrowserContains(item.worldName, query, asciiQuery)
                               || libraryBrowserContains(item.prompt, query, asciiQuery)
                               || (item.subjectName
                                   && libraryBrowserContains(*item.subjectName, query, asciiQuery))
                               || libraryBrowserContains(item.displayTitle(), query, asciiQuery);
            if (!found)
                continue;
        }
        kept.append(item);
    }
    std::sort(kept.begin(), kept.end(), libraryBrowserNewerFirst);
    return kept;
}

QList<LibraryGroup> LibraryBrowserModel::groups() const
{
    const QList<LibraryItem> filtered = filteredItems(items(), m_section, m_world, m_search);
    if (m_section != LibrarySection::All) {
        LibraryGroup group{librarySectionRawValue(m_section), librarySectionTitle(m_section),
                           filtered};
        std::stable_partition(group.items.begin(), group.items.end(),
                              [](const LibraryItem &item) { return item.isBackground(); });
        return {group};
    }

    QList<LibraryGroup> gathered;
    QHash<QString, qsizetype> groupOfWorld;
    for (const LibraryItem &item : filtered) {
        auto found = groupOfWorld.constFind(item.world);
        if (found == groupOfWorld.constEnd()) {
            // The filtered list runs newest first, so the first piece met is the group's newest
            // and alone names it.
            found = groupOfWorld.insert(item.world, gathered.size());
            gathered.append(LibraryGroup{item.world,
                                         item.worldName.isEmpty() ? libraryBrowserEarlierWorld()
                                                                  : item.worldName,
                                         {}});
        }
        gathered[*found].items.append(item);
    }
    // Newest group first; the first item of each gathering is its newest. Equal times fall back
    // to the world id so the grid does not reshuffle between calls.
    QList<std::pair<QDateTime, qsizetype>> order;
    order.reserve(gathered.size());
    for (qsizetype i = 0; i < gathered.size(); ++i)
        order.append({gathered[i].items.first().createdAt, i});
    std::sort(order.begin(), order.end(), [&gathered](const auto &a, const auto &b) {
        if (a.first != b.first)
            return a.first > b.first;
        return gathered[a.second].id < gathered[b.second].id;
    });
    QList<LibraryGroup> groups;
    groups.reserve(gathered.size());
    for (const auto &[newest, index] : order) {
        LibraryGroup &group = gathered[index];
        std::sort(group.items.begin(), group.items.end(), libraryBrowserBackgroundThenNewer);
        groups.append(std::move(group));
    }
    return groups;
}

QList<LibraryItem> LibraryBrowserModel::visibleItems() const
{
    QList<LibraryItem> visible;
    for (const LibraryGroup &group : groups())
        visible.append(group.items);
    return visible;
}

std::optional<LibraryItem> LibraryBrowserModel::selectedItem(const QString &id) const
{
    for (const LibraryItem &item : items()) {
        if (item.id == id)
            return item;
    }
    return std::nullopt;
}

void LibraryBrowserModel::selectWorld(const std::optional<QString> &world)
{
    setWorld(m_world && m_world == world ? std::nullopt : world);
    if (m_section == LibrarySection::Worlds)
        setSection(LibrarySection::All);
}

void LibraryBrowserModel::moveSelection(LibraryMove step)
{
    const QList<LibraryItem> visible = visibleItems();
    if (visible.isEmpty())
        return;
    qsizetype current = -1;
    if (m_selection) {
        const auto found = std::find_if(
            visible.cbegin(), visible.cend(),
            [this](const LibraryItem &item) { return item.id == *m_selection; });
        if (found != visible.cend())
            current = found - visible.cbegin();
    }
    qsizetype next = 0;
    if (current >= 0) {
        const qsizetype row = m_columns < 2 ? 1 : m_columns;
        switch (step) {
        case LibraryMove::Left:
            next = current - 1;
            break;
        case LibraryMove::Right:
            next = current + 1;
            break;
        case LibraryMove::Up:
            next = current - row;
            break;
        case LibraryMove::Down:
            next = current + row;
            break;
        }
    }
    next = std::clamp<qsizetype>(next, 0, visible.size() - 1);
    setSelection(visible.at(next).id);
}

void LibraryBrowserModel::togglePreview()
{
    if (m_selection)
        setPreviewing(!m_isPreviewing);
}

void LibraryBrowserModel::openDetail()
{
    if (m_selection)
        setShowsDetail(true);
}

void LibraryBrowserModel::dismiss()
{
    if (m_isPreviewing)
        setPreviewing(false);
    else
        setShowsDetail(false);
}

QList<LibraryWorld> LibraryBrowserModel::worlds(const QList<LibraryItem> &items)
{
    QList<QList<LibraryItem>> gathered;
    QHash<QString, qsizetype> gatheringOfWorld;
    for (const LibraryItem &item : items) {
        if (item.world.isEmpty())
            continue;
        auto found = gatheringOfWorld.constFind(item.world);
        if (found == gatheringOfWorld.constEnd()) {
            found = gatheringOfWorld.insert(item.world, gathered.size());
            gathered.append(QList<LibraryItem>());
        }
        gathered[*found].append(item);
    }

    QList<LibraryWorld> worlds;
    worlds.reserve(gathered.size());
    for (QList<LibraryItem> &pieces : gathered) {
        std::sort(pieces.begin(), pieces.end(), libraryBrowserNewerFirst);
        LibraryWorld world;
        world.id = pieces.first().world;
        const auto named = std::find_if(
            pieces.cbegin(), pieces.cend(),
            [](const LibraryItem &item) { return !item.worldName.isEmpty(); });
        world.name = named != pieces.cend() ? named->worldName : libraryBrowserEarlierWorld();
        const auto wallpaper = std::find_if(
            pieces.cbegin(), pieces.cend(),
            [](const LibraryItem &item) { return item.kind == LibraryItemKind::Wallpaper; });
        world.cover = wallpaper != pieces.cend() ? *wallpaper : pieces.first();
        world.count = int(pieces.size());
        worlds.append(std::move(world));
    }
    const QCollator collator = fileNameCollator();
    std::sort(worlds.begin(), worlds.end(),
              [&collator](const LibraryWorld &a, const LibraryWorld &b) {
                  if (const int order = collator.compare(a.name, b.name); order != 0)
                      return order < 0;
                  return a.id < b.id;
              });
    return worlds;
}

QMap<LibrarySection, int> LibraryBrowserModel::sectionCounts(const QList<LibraryItem> &items,
                                                             const std::optional<QString> &world)
{
    QMap<LibrarySection, int> counts;
    for (const LibrarySection section : librarySections())
        counts.insert(section, 0);
    QSet<QString> worldIds;
    for (const LibraryItem &item : items) {
        if (world && item.world != *world)
            continue;
        if (!item.world.isEmpty())
            worldIds.insert(item.world);
        for (const LibrarySection section : librarySections()) {
            if (section == LibrarySection::Worlds)
                continue;
            if (section == LibrarySection::Favorites ? item.isFavorite
                                                     : librarySectionTakes(section, item.kind))
                ++counts[section];
        }
    }
    counts[LibrarySection::Worlds] = int(worldIds.size());
    return counts;
}

} // namespace brivel
