// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace brivel {

/// Where the art library keeps its pieces: every piece's file and its side manifest lie in the
/// "assets" folder of `root`. Answers paths only; touches no file.
class ArtLibraryStore
{
public:
    explicit ArtLibraryStore(QString root) : m_root(std::move(root)) {}

    const QString &root() const { return m_root; }
    QString assetsFolder() const;
    /// The piece's file; none when `fileName` is not one safe path component.
    std::optional<QString> fileURL(const QString &fileName) const;
    /// The piece's side manifest (`fileName` + ".manifest.json"); none for an unsafe name.
    std::optional<QString> manifestURL(const QString &fileName) const;

private:
    QString m_root;
};

} // namespace brivel
