// SPDX-License-Identifier: MIT
#include "dock/model/DockPin.h"

#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>

namespace brivel {
namespace {

class DockPinFromUrlTest : public test::TestHomeTest
{};

TEST_F(DockPinFromUrlTest, AnAppIsLabelledWithItsEntrysNameElseItsFileName)
{
    const QString entry = m_home.home() + QStringLiteral("/org.example.Editor.desktop");
    test::writeFile(entry,
                    "[Desktop Entry]\nType=Application\nName=Text Editor\nName[de]=Texteditor\n"
                    "Exec=true\n");
    m_home.setEnv("LANGUAGE", QByteArray("de"));
    const DockPin app = DockPin::fromUrl(DockPinKind::App, QUrl::fromLocalFile(entry),
                                         QStringLiteral("org.example.Editor"));
    EXPECT_EQ(app.label, QStringLiteral("Texteditor"));
    EXPECT_EQ(app.path, entry);
    EXPECT_EQ(app.bundleIdentifier, QStringLiteral("org.example.Editor"));

    const QString link = m_home.home() + QStringLiteral("/Link.desktop");
    test::writeFile(link, "[Desktop Entry]\nType=Link\nName=Somewhere\nURL=https://example.org/\n");
    const struct
    {
        DockPinKind kind;
        QString path;
        QString label;
    } cases[] = {
        {DockPinKind::App, link, QStringLiteral("Link")}, // not an app entry
        {DockPinKind::App, QStringLiteral("/nowhere/gone.desktop"),
         QStringLiteral("gone")}, // missing
        {DockPinKind::App, QStringLiteral("/Applications/Notes.app"), QStringLiteral("Notes")},
        {DockPinKind::Folder, link, QStringLiteral("Link.desktop")}, // a folder keeps its name
        {DockPinKind::Folder, QStringLiteral("/Users/me/My.app"), QStringLiteral("My.app")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DockPin::fromUrl(c.kind, QUrl::fromLocalFile(c.path)).label, c.label)
            << c.path.toStdString();
}

} // namespace
} // namespace brivel
