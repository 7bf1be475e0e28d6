// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/SerialWrites.h"
#include "library/ArtLibraryKeeper.h"
#include "library/LibraryBrowserModel.h"
#include "library/LibraryThumbnails.h"
#include "platform/thumbnails/FakeThumbnailer.h"
#include "support/FakeSleeper.h"
#include "support/TestHome.h"

#include <QStringList>

#include <memory>

namespace brivel::test {

/// A Library window's state for its views: a keeper over an index holding the given pieces (its
/// Trash a list), a browser model over it and a thumbnail cache whose requests wait for the test.
class LibraryWindowHost : public TestHomeTest
{
protected:
    void makeLibrary(const QList<LibraryItem> &items)
    {
        const ArtLibraryStore store(m_home.root() + QStringLiteral("/library"),
                                    std::make_shared<SerialWrites>(),
                                    [this](const QString &path) { m_trashed.append(path); });
        store.save(ArtLibraryStore::Index{items, {}});
        m_keeper = std::make_unique<ArtLibraryKeeper>(store, ArtLibraryImporter(store), m_sleeper);
        m_model = std::make_unique<LibraryBrowserModel>(*m_keeper);
        m_thumbnails = std::make_unique<LibraryThumbnails>(m_thumbnailer);
    }

    FakeSleeper m_sleeper;
    FakeThumbnailer m_thumbnailer;
    QStringList m_trashed; // the files sent to the Trash
    std::unique_ptr<ArtLibraryKeeper> m_keeper;
    std::unique_ptr<LibraryBrowserModel> m_model;
    std::unique_ptr<LibraryThumbnails> m_thumbnails;
};

} // namespace brivel::test
