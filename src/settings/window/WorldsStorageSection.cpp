// SPDX-License-Identifier: MIT
#include "settings/window/WorldsStorageSection.h"

#include "foundation/FormatFileBytes.h"
#include "library/ArtLibraryKeeper.h"
#include "library/LibraryReplaceSettings.h"
#include "library/LibraryReplacer.h"
#include "library/LibraryUI.h"
#include "ui/SettingsGroup.h"
#include "worlds/WorldLibrary.h"

#include <QCheckBox>
#include <QFuture>
#include <QFutureWatcher>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace brivel {
namespace {

QLabel *storageValueLabel(const QString &objectName)
{
    auto *label = new QLabel;
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

const QString WorldsStorageSection::footerText = QStringLiteral(
    "Every wallpaper, Dock object, painting, frame, badge, and living loop Brivel makes is kept "
    "in the Library, backed up to your account when you're signed in. Nothing is deleted unless "
    "you delete it there. Your files are never touched.");

WorldsStorageSection::WorldsStorageSection(WorldLibrary &worlds, LibraryUI *library,
                                           QWidget *parent)
    : QWidget(parent)
    , m_worlds(&worlds)
    , m_library(library)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_group = new SettingsGroup(QStringLiteral("My Worlds & Library"), this);
    layout->addWidget(m_group);

    m_worldsValue = storageValueLabel(QStringLiteral("worlds"));
    m_group->addRow(QStringLiteral("Worlds"), m_worldsValue);
    m_sizeValue = storageValueLabel(QStringLiteral("size"));
    m_sizeValue->setText(formatFileBytes(0));
    m_group->addRow(QStringLiteral("My Worlds size"), m_sizeValue);

    connect(&worlds, &WorldLibrary::worldsChanged, this, &WorldsStorageSection::syncCounts);
    if (library) {
        m_libraryValue = storageValueLabel(QStringLiteral("library"));
        m_group->addRow(QStringLiteral("Library"), m_libraryValue);
        m_openLibrary = new QPushButton(QStringLiteral("Open Library…"));
        m_openLibrary->setObjectName(QStringLiteral("openLibrary"));
        m_group->addRow(m_openLibrary);
        m_asks = new QCheckBox(QStringLiteral("Ask before replacing with a Library piece"));
        m_asks->setObjectName(QStringLiteral("asksBeforeReplacing"));
        m_group->addRow(m_asks);

        connect(m_openLibrary, &QPushButton::clicked, this, [this] {
            if (m_library)
                m_library->show();
        });
        connect(m_asks, &QCheckBox::toggled, this, [this](bool asks) {
            if (m_library)
                m_library->replacer().settings().setAsksBeforeReplacing(asks);
        });
        connect(&library->keeper(), &ArtLibraryKeeper::itemsChanged, this,
                &WorldsStorageSection::syncCounts);
        connect(&library->keeper(), &ArtLibraryKeeper::sizeChanged, this,
                &WorldsStorageSection::syncCounts);
        connect(&library->replacer().settings(),
                &LibraryReplaceSettings::asksBeforeReplacingChanged, this,
                &WorldsStorageSection::syncCounts);
    }
    m_group->addFooter(footerText, QStringLiteral("footer"));
    syncCounts();
}

WorldsStorageSection::~WorldsStorageSection() = default;

void WorldsStorageSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_worlds)
        return;
    // Walking the folders can take a while; the window stays responsive and shows the answer
    // when it arrives.
    // Workaround(Qt 6.4): a watcher rather than QFuture::then(this, …), whose continuation
    // asserts when the section is gone before the answer arrives.
    const quint64 measurement = ++m_measurement;
    auto *watcher = new QFutureWatcher<qint64>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, measurement] {
        watcher->deleteLater();
        if (measurement != m_measurement)
            return;
        m_size = watcher->result();
        m_sizeValue->setText(formatFileBytes(m_size));
        Q_EMIT sizeMeasured(m_size);
    });
    watcher->setFuture(m_worlds->measureStorageBytes());
}

void WorldsStorageSection::syncCounts()
{
    if (m_worlds)
        m_worldsValue->setText(QString::number(m_worlds->worlds().size()));
    if (!m_library)
        return;
    const ArtLibraryKeeper &keeper = m_library->keeper();
    // No singular form: "1 items · 2 KB" as well.
    m_libraryValue->setText(QString::number(keeper.items().size()) + QStringLiteral(" items · ")
                            + formatFileBytes(keeper.size()));
    const QSignalBlocker blocker(m_asks);
    m_asks->setChecked(m_library->replacer().settings().asksBeforeReplacing());
}

} // namespace brivel
