// SPDX-License-Identifier: MIT
#pragma once

#include "style/DockLight.h"
#include "foundation/SerialWrites.h"
#include "look/AppSymbolSet.h"
#include "art/prompts/AppSymbolWorld.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace brivel {

class AppNotifications;

/// One two-digit lower-case hex string per byte of `digest`, in byte order; joined without
/// separator they give the usual hex form.
QStringList hexByteStrings(const QByteArray &digest);

/// The painted app objects of every world, one folder per world under `root()`:
///   {recipe id}/plan.json              the world's Plan (pretty JSON, sorted keys)
///   {recipe id}/apps/{entry file}      one PNG per app object
///   {recipe id}/categories/{raw}.png   one PNG per category object ("browser", … "generic")
///   {recipe id}/sheets/{prefix}-{UUID}.png   the painted sheets, prefix "apps" or "categories"
/// The world id must be a recipe id (64 lower-case hex digits): writers and removeWorld throw on
/// any other, readers answer none and storedWorldIDs skips other names. An entry's file must be
/// one safe name ending ".png"; otherwise the app is missing on load and skipped on save. An
/// unreadable plan is neither set aside nor logged: readers treat the world as having none.
/// A small value: copies share one SerialWrites (one per root, made by the composition root and
/// handed to every writer of the root). Callers of savePlan, saveAppSymbols and
/// saveCategorySymbols hold `writes()` around the call (or use updatePlan); forgetUnpaintable,
/// dropDuplicateObjects and removeWorld take it themselves. Readers never lock: every file is
/// written atomically. Any thread; "BrivelArtSaved" is posted on the thread that wrote the plan.
class AppSymbolStore
{
public:
    /// One planned app object.
    struct Entry
    {
        QString object;      // the object's name, as the art director gave it
        QString description; // how it is painted
        QString function;    // the app's function text it was designed for
        QString file;        // its image's file name in "apps"
        std::optional<QString> paintedWith;
        std::optional<DockLight> light;

        friend bool operator==(const Entry &, const Entry &) = default;
        QJsonObject toJson() const;
        /// Throws DecodingError when a required key is missing or of the wrong type.
        static Entry fromJson(const QJsonValue &json, const QString &path = {});
    };

    /// The content of "plan.json". Optional fields that are absent are left out of the file.
    struct Plan
    {
        int version = 1;
        QString worldName;
        QStringList motifs;
        QMap<QString, Entry> apps;
        bool hasCategories = false;
        double costUSD = 0;
        std::optional<int> isolationVersion;
        std::optional<int> solidityVersion;
        std::optional<int> recoveryVersion;
        std::optional<int> cutoutVersion;
        std::optional<int> motifVersion;
        std::optional<QStringList> unpaintable; // written sorted ascending
        std::optional<int> failureVersion;
        std::optional<QMap<QString, Entry>> pendingRepaint;

        friend bool operator==(const Plan &, const Plan &) = default;
        QJsonObject toJson() const;
        /// Reads the six required keys strictly (DecodingError naming the field); unknown keys
        /// are ignored.
        static Plan fromJson(const QJsonValue &json);

        /// The new plan of `world`: its name and motifs, no apps, no categories, no cost, and the
        /// passes a fresh world needs no more (isolation, solidity, recovery 1; cutout 2).
        static Plan fresh(const AppSymbolWorld &world);
        /// The `object` of every app entry, sorted ascending, repeats kept.
        QStringList objectNames() const;
        /// The app keys whose object is built on a motif word an earlier key (ascending) already
        /// took; keys beginning "brivel." are never listed and take nothing. Ascending.
        QStringList duplicateObjectKeys() const;
    };

    // The current values of the plan's version stamps.
    static constexpr int currentIsolationVersion = 1;
    static constexpr int currentSolidityVersion = 1;
    static constexpr int currentRecoveryVersion = 1;
    static constexpr int currentCutoutVersion = 2;
    static constexpr int currentMotifVersion = 1;
    static constexpr int currentFailureVersion = 1;

    /// A store on `root` writing under `writes` (never null); `notifications` (may be null; must
    /// outlive every copy) hears "BrivelArtSaved" after each written plan.
    AppSymbolStore(const QString &root, std::shared_ptr<SerialWrites> writes,
                   AppNotifications *notifications = nullptr);

    /// appSupportFolder() + "/app-symbols"; nothing is created.
    static QString defaultRoot();

    const QString &root() const { return m_root; }
    SerialWrites &writes() const { return *m_writes; }
    const std::shared_ptr<SerialWrites> &sharedWrites() const { return m_writes; }

    // Readers: never throw, never lock.
    /// The world's plan; none when the id is unsafe or the file is missing, unreadable or does
    /// not decode.
    std::optional<Plan> loadPlan(const QString &recipeID) const;
    /// The world's stored objects; null when there is no plan or no image at all. Category images
    /// are read only when the plan says "hasCategories". With `heldSide`, each object comes at
    /// most that many pixels long, as `AppSymbolSet::held` would make it.
    std::shared_ptr<const AppSymbolSet> loadSet(const QString &recipeID,
                                                std::optional<int> heldSide = std::nullopt) const;
    /// The stored picture of one app entry of the world's plan, whole; null when the entry's file
    /// name is unsafe or the file is missing or unreadable.
    QImage loadAppImage(const QString &recipeID, const Entry &entry) const;
    /// The recipe ids under the root that have a readable plan, ascending.
    QStringList storedWorldIDs() const;

    // Writers: throw Error at the first failure; what was written before stays.
    /// Creates the world's folder and writes its plan.
    void savePlan(const Plan &plan, const QString &recipeID) const;
    /// Writes "plan.json" into `worldFolder`, then posts "BrivelArtSaved" (never after a failure).
    void writePlanFile(const Plan &plan, const QString &worldFolder) const;
    /// Writes the set's app images that have a plan entry (to their entry's file), then the
    /// sheets with prefix "apps", then the plan, into the folder of the set's recipe id. A bitmap
    /// that cannot be encoded is skipped.
    void saveAppSymbols(const Plan &plan, const AppSymbolSet &set,
                        const QList<QByteArray> &sheets) const;
    /// The same without the plan, for a caller that writes the plan itself (inside updatePlan).
    void saveAppImages(const Plan &plan, const AppSymbolSet &set,
                       const QList<QByteArray> &sheets) const;
    /// Writes each sheet as sheets/{prefix}-{UUID}.png; an empty list still creates the folder.
    void saveSheets(const QList<QByteArray> &sheets, const QString &prefix,
                    const QString &worldFolder) const;
    /// Writes the set's category images as categories/{raw}.png, the sheet (if any) with prefix
    /// "categories", then the plan. Leaves "hasCategories" to the caller's plan.
    void saveCategorySymbols(const Plan &plan, const AppSymbolSet &set,
                             const std::optional<QByteArray> &sheet) const;
    /// The same without the plan, for a caller that writes the plan itself (inside updatePlan).
    void saveCategoryImages(const AppSymbolSet &set, const std::optional<QByteArray> &sheet) const;
    /// Renames each category's image to "categories/{raw}.dropped.png" (replacing an earlier one),
    /// keeping its bytes where loadSet no longer reads them; a missing image is passed over.
    /// Callers hold `writes()`. Throws on an unsafe id or a failed rename.
    void setAsideCategoryImages(const QString &recipeID,
                                const QList<AppSymbolCategory> &categories) const;
    /// Deletes the world's folder with all it holds, under the write lock so that no save can
    /// bring it back halfway; a symbolic link in its place is removed, never followed. Nothing
    /// happens when there is no folder. Throws on an unsafe id or a failed removal.
    void removeWorld(const QString &recipeID) const;

    /// Under the write lock, from read to write: loads the world's plan (none when missing or
    /// unreadable) into `plan`, runs `change`, and when it returns true saves the plan it leaves
    /// (a change that leaves none writes nothing). True when a plan was written. Throws on an
    /// unsafe id or a failed write.
    bool updatePlan(const QString &recipeID,
                    const std::function<bool(std::optional<Plan> &plan)> &change) const;

    /// Brings the plan to failureVersion 1, dropping its never-repaint marks; the number dropped,
    /// 0 when there was no plan, it was already done, or the write failed.
    int forgetUnpaintable(const QString &recipeID) const;
    /// Brings the plan to motifVersion 1, dropping the entries of `duplicateObjectKeys` (their
    /// images stay); the number dropped, 0 when there was no plan, it was already done, or the
    /// write failed.
    int dropDuplicateObjects(const QString &recipeID) const;

    /// The image file name of an app key: the first 24 hex digits of the SHA-256 of its UTF-8
    /// bytes, then ".png" (always 28 characters).
    static QString imageFileName(const QString &key);
    /// Whether `file` may name an app image: one safe name ending ".png".
    static bool isImageFileName(const QString &file);

private:
    QString worldFolderOrThrow(const QString &recipeID) const;
    /// Runs a version pass through updatePlan: `pass` answers none when the plan is already
    /// done (nothing is written), else the count of what it dropped. The count, or 0 when there
    /// was no plan, nothing to do, or the write failed.
    int runCountedPass(const QString &recipeID,
                       const std::function<std::optional<int>(Plan &plan)> &pass) const;

    QString m_root;
    std::shared_ptr<SerialWrites> m_writes;
    AppNotifications *m_notifications = nullptr;
};

} // namespace brivel
