// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/Logging.h"
#include "platform/files/RegularFile.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace brivel {

class SerialWrites;

struct JsonFileStoreOptions
{
    /// When set, the top-level object must carry an integer "version" within
    /// [minimumVersion, currentVersion]; older versions in that range reach the decoder, which
    /// migrates them. save() writes currentVersion into an object that has no "version".
    std::optional<int> currentVersion;
    int minimumVersion = 1;
    /// A larger file is never read into memory: it is set aside like a corrupt one.
    qint64 maximumBytes = 64LL * 1024 * 1024;
    /// Written on one line without indentation instead of indented.
    bool compact = false;
    /// Shared by every writer of the store's root; not owned. Null: no serialisation.
    SerialWrites *writes = nullptr;
    QMessageLogger::CategoryFunction category = &lcStore;
    /// How the file's bytes are read; readRegularFile when empty. Tests put a failing read here.
    std::function<RegularFileRead(const QString &path, qint64 maximumBytes)> read;
};

/// One JSON file of one store. Loading never throws, never blocks on a FIFO or device and never
/// loses a file: a file that does not parse or decode, is not a regular file or is larger than
/// maximumBytes is moved aside (see setAsideCorruptFile), one written by a newer build is moved
/// aside as `<stem>.newer.json` (`-2`, `-3`, … when taken), and the caller gets its fallback; a
/// file of an older unsupported version or one that cannot be read is left as it is. Saving is
/// atomic and refuses a value holding NaN or infinity, which JSON cannot carry. Thread-safe as far
/// as the file goes when a SerialWrites is given: load, save and remove each run whole under its
/// lock.
class JsonFileStore
{
public:
    using Options = JsonFileStoreOptions;

    enum class LoadOutcome {
        Missing,            // no file: the feature starts from its default, nothing is logged
        Loaded,             // value is the decoded file
        SetAside,           // did not parse or decode, not a regular file, or too large:
                            // moved aside (setAsidePath), default used
        NewerVersion,       // version above currentVersion: moved aside as `<stem>.newer.json`
                            // (setAsidePath) before anything can replace it, default used
        UnsupportedVersion, // version below the range or not an integer: file left in place
        Unreadable,         // exists but could not be read: file left in place
    };

    template<typename T>
    struct Load
    {
        LoadOutcome outcome = LoadOutcome::Missing;
        T value{}; // the fallback unless outcome == Loaded
        // Set only for SetAside and NewerVersion; empty when the move failed (the file is then
        // left in place).
        std::optional<QString> setAsidePath;
        // Why the file was not used, for SetAside and Unreadable: the reader's or parser's
        // words (already logged); empty otherwise.
        QString problem;
        bool isLoaded() const { return outcome == LoadOutcome::Loaded; }
    };

    explicit JsonFileStore(QString path, Options options = {});

    const QString &path() const { return m_path; }
    const Options &options() const { return m_options; }

    /// Raw forms. loadValue hands back the top-level object or array as it stands; loadObject
    /// treats a top-level array as a decoding failure.
    Load<QJsonValue> loadValue() const;
    Load<QJsonObject> loadObject() const;

    /// Typed form. `decode` is any callable taking `const QJsonValue &` or `const QJsonObject &`
    /// (then a top-level array fails to decode) and returning std::optional<T>; std::nullopt or an
    /// exception counts as a decoding failure and the file is set aside.
    template<typename T, typename Decode>
    Load<T> load(Decode &&decode, T fallback) const
    {
        std::optional<T> decoded;
        const auto tryDecode = [&decode, &decoded](const QJsonValue &json) -> bool {
            if constexpr (std::is_invocable_v<Decode &, const QJsonValue &>) {
                decoded = std::invoke(decode, json);
            } else {
                if (!json.isObject())
                    return false;
                decoded = std::invoke(decode, json.toObject());
            }
            return decoded.has_value();
        };
        Load<T> result;
        result.outcome = loadWith(tryDecode, &result.setAsidePath, &result.problem);
        result.value = decoded && result.outcome == LoadOutcome::Loaded ? std::move(*decoded)
                                                                        : std::move(fallback);
        return result;
    }

    /// Writes atomically through writeFileWhole (a temporary file beside it, flushed and renamed
    /// over it only when whole; a link in the file's place is replaced, never written through),
    /// creating the parent folder. Returns false after logging on failure, with the reason in `error` when
    /// given; never throws. Refused (false, logged with the place of the number, file untouched):
    /// a value holding NaN or infinity, and an array when a current version is set, since it
    /// cannot carry one.
    bool save(const QJsonObject &object, QString *error = nullptr);
    bool save(const QJsonArray &array, QString *error = nullptr);
    /// Deletes the file. True when it is gone afterwards (also when there was none).
    bool remove();

    /// Moves a file aside as `<stem>.corrupt.json` in its folder, or `<stem>.corrupt-2.json`,
    /// `-3`, … when that name is taken: never overwrites and never changes the file's bytes.
    /// Returns the new path, or std::nullopt after logging when the file could not be moved (the
    /// reason in `error` when given).
    static std::optional<QString>
    setAsideCorruptFile(const QString &path, QMessageLogger::CategoryFunction category = &lcStore,
                        QString *error = nullptr);
    /// The same naming, but the file is copied and stays where it is: for a file that only a
    /// later write will replace, so that a failed write still leaves it in place. Only a regular
    /// file (or a link to one) of at most JsonFileStoreOptions::maximumBytes is copied, read
    /// without blocking; anything else fails with the reader's reason.
    static std::optional<QString>
    copyAsideCorruptFile(const QString &path, QMessageLogger::CategoryFunction category = &lcStore,
                         QString *error = nullptr);

    /// While one lives, the set-aside functions give up after `attempts` names instead of 10,000:
    /// a test makes a few names taken to stand for a folder that has run out of them. Not for
    /// concurrent use; the previous limit is put back on destruction.
    class SetAsideAttemptsLimit
    {
    public:
        explicit SetAsideAttemptsLimit(int attempts);
        ~SetAsideAttemptsLimit();
        SetAsideAttemptsLimit(const SetAsideAttemptsLimit &) = delete;
        SetAsideAttemptsLimit &operator=(const SetAsideAttemptsLimit &) = delete;

    private:
        int m_previous;
    };

private:
    enum class AsideMode {
        Move,
        Copy
    };
    static std::optional<QString> setAsideFile(const QString &path, const QString &label,
                                               QMessageLogger::CategoryFunction category,
                                               QString *error = nullptr,
                                               AsideMode mode = AsideMode::Move);
    bool saveDocument(const QJsonValue &top, QString *error);
    LoadOutcome loadWith(const std::function<bool(const QJsonValue &)> &tryDecode,
                         std::optional<QString> *setAsidePath, QString *problem) const;
    LoadOutcome loadLocked(const std::function<bool(const QJsonValue &)> &tryDecode,
                           std::optional<QString> *setAsidePath, QString *problem) const;
    bool writeBytes(const QByteArray &bytes, QString *error);

    QString m_path;
    Options m_options;
};

} // namespace brivel
