// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonObject>
#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace brivel {

/// The facts the app bundle carries: resources/Info.json compiled into the app, each key
/// overridable by an environment variable of the same name (so a deployment or a test can point
/// "BrivelFunctionsURL" elsewhere without a rebuild).
class BundleInfo
{
public:
    explicit BundleInfo(QJsonObject values = {},
                        QProcessEnvironment environment = QProcessEnvironment());

    /// The compiled-in Info.json with the process environment's overrides.
    static BundleInfo fromResources();

    /// The key's text: the environment's value when the variable is set, else the bundle's
    /// value when it is a string; none otherwise.
    std::optional<QString> string(const QString &key) const;

    /// "CFBundleIdentifier", or "com.quillforge.brivel" when the bundle has none.
    QString bundleIdentifier() const;

private:
    QJsonObject m_values;
    QProcessEnvironment m_environment;
};

/// The bundle identifier every logger and the app's own Dock tile use; computed once.
QString appBundleIdentifier();
/// The app "bundle": its installed desktop entry "com.quillforge.brivel.desktop", or the
/// executable when none is installed (a build run straight from its folder).
QString appBundlePath();

/// "<CFBundleShortVersionString> (<CFBundleVersion>)", each missing value replaced by an em dash:
/// "1.4 (212)", or "— (—)" for a bundle with neither.
QString appVersionText(const BundleInfo &bundle);

} // namespace brivel
