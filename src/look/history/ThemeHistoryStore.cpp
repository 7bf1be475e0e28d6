// SPDX-License-Identifier: MIT
#include "look/history/ThemeHistoryStore.h"

#include "foundation/AppFolders.h"
#include "foundation/JsonFileStore.h"
#include "foundation/Logging.h"
#include "style/RecipeCoding.h"

namespace brivel {

namespace {

// Snapshots: the history is the record of every world the user had, so every line about it
// goes to one category the user can be pointed at.
JsonFileStore::Options historyFileOptions()
{
    JsonFileStore::Options options;
    options.category = &lcSnapshots;
    return options;
}

} // namespace

QString ThemeHistoryStore::defaultFilePath()
{
    return appSupportFolder() + QLatin1String("/themes/history.json");
}

ThemeHistoryStore::ThemeHistoryStore(QString filePath)
    : m_filePath(std::move(filePath))
{
}

ThemeHistory ThemeHistoryStore::load(const ThemeRecipe &defaultRecipe, const QDateTime &now) const
{
    // A file that cannot be used is moved aside rather than left for the next save to replace:
    // it may hold up to two hundred worlds the user can still get back by hand.
    enum class Rejection {
        None,
        Corrupt,
        Inconsistent
    };
    Rejection rejection = Rejection::None;
    QString corruption;
    const auto decode = [&](const QJsonValue &json) -> std::optional<ThemeHistory> {
        ThemeHistory history;
        try {
            history = ThemeHistory::fromJson(json);
        } catch (const DecodingError &error) {
            rejection = Rejection::Corrupt;
            corruption = error.userMessage();
            return std::nullopt;
        }
        if (!history.isConsistent()) {
            rejection = Rejection::Inconsistent;
            return std::nullopt;
        }
        return history;
    };

    const JsonFileStore file(m_filePath, historyFileOptions());
    JsonFileStore::Load<ThemeHistory> loaded = file.load(decode, ThemeHistory());
    m_setAsidePath.reset();
    switch (loaded.outcome) {
    case JsonFileStore::LoadOutcome::Loaded:
        return std::move(loaded.value);
    case JsonFileStore::LoadOutcome::Missing:
        break;
    case JsonFileStore::LoadOutcome::Unreadable:
    case JsonFileStore::LoadOutcome::UnsupportedVersion:
        // Left in place it would be replaced by the fresh history's first save: moved aside.
        qCWarning(lcSnapshots, "Could not use the theme history (%s); setting it aside",
                  qUtf8Printable(loaded.problem));
        m_setAsidePath = JsonFileStore::setAsideCorruptFile(m_filePath, &lcSnapshots);
        break;
    case JsonFileStore::LoadOutcome::SetAside:
    case JsonFileStore::LoadOutcome::NewerVersion:
        m_setAsidePath = loaded.setAsidePath;
        if (rejection == Rejection::Inconsistent) {
            qCWarning(lcSnapshots, "Theme history is inconsistent; starting fresh");
        } else {
            qCWarning(
                lcSnapshots, "Theme history is corrupt: %s; starting fresh",
                qUtf8Printable(rejection == Rejection::Corrupt ? corruption : loaded.problem));
        }
        break;
    }
    return ThemeHistory::starting(defaultRecipe, now);
}

bool ThemeHistoryStore::save(const ThemeHistory &history) const
{
    JsonFileStore file(m_filePath, historyFileOptions());
    return file.save(history.toJson());
}

} // namespace brivel
