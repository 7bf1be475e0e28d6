// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace brivel {

class BundleInfo;

/// What the bundle says about updates: where the feed is and the public key that update archives
/// must be signed with.
struct UpdateConfiguration
{
    QUrl feedUrl;        // "SUFeedURL", always https
    QString publicEdKey; // "SUPublicEDKey", never empty

    friend bool operator==(const UpdateConfiguration &, const UpdateConfiguration &) = default;
};

/// An update mechanism, created already started and checking on its own schedule. This build has
/// none: no implementation exists, so the app never downloads anything.
class UpdaterControlling
{
public:
    virtual ~UpdaterControlling() = default;
    /// Checks for updates at the user's request, with the updater's own user interface.
    virtual void checkForUpdates() = 0;
};

/// Whether this build may update itself, and the "Check for Updates…" action. Updates are on only
/// when the bundle carries a secure feed and a signing key and an updater can be made; otherwise
/// there is no controller and the menu leaves "Check for Updates…" out. Main thread.
class AppUpdater
{
public:
    /// Makes the started updater for a configuration; may answer null.
    using ControllerFactory =
        std::function<std::unique_ptr<UpdaterControlling>(const UpdateConfiguration &)>;

    /// Calls `makeController` once when the bundle is configured for updates; otherwise (and when
    /// no controller results) logs "Updates: off for this build" under "App".
    explicit AppUpdater(const BundleInfo &bundle, ControllerFactory makeController = {});
    ~AppUpdater();

    /// "SUFeedURL" and "SUPublicEDKey" when the feed parses as a URL whose scheme is exactly
    /// "https" (lower case, as written) and the key is not empty; none otherwise, also when either
    /// is missing or not a text.
    static std::optional<UpdateConfiguration> configuration(const BundleInfo &bundle);
    static bool updatesConfigured(const BundleInfo &bundle);

    /// Null when updates are off.
    UpdaterControlling *controller() const { return m_controller.get(); }
    bool hasController() const { return m_controller != nullptr; }
    /// "Check for Updates…": asks the controller; nothing when there is none.
    void checkForUpdates();

private:
    std::unique_ptr<UpdaterControlling> m_controller;
};

} // namespace brivel
