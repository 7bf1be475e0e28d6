// SPDX-License-Identifier: MIT
#include "worlds/WorldsGridView.h"

#include "living/LivingWorldsController.h"
#include "worlds/FeaturedWorlds.h"
#include "worlds/FeaturedWorldsView.h"
#include "worlds/RepaintBanner.h"
#include "worlds/WorldCardGrid_p.h"
#include "worlds/WorldLibrary.h"
#include "worlds/WorldsController.h"
#include "ui/PlainTextLabel.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace brivel {

namespace {

const QString gridEmptyHint = QStringLiteral("Looks you wish for will appear here.");

QFont gridHeadlineFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    return font;
}

/// Plain text in the secondary colour: names and searches are shown as typed.
QLabel *gridSecondaryLabel(QWidget *parent)
{
    QLabel *label = plainTextLabel({}, parent, {.wrap = true});
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QLabel *gridHeadline(const QString &text, QWidget *parent)
{
    QLabel *label = plainTextLabel(text, parent);
    label->setFont(gridHeadlineFont(label->font()));
    return label;
}

} // namespace

WorldsGridView::WorldsGridView(WorldsController *worlds, WorldCardSeams seams, QWidget *parent)
    : QWidget(parent)
    , m_worlds(worlds)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(spacing);

    auto *header = new QHBoxLayout();
    header->addWidget(gridHeadline(QStringLiteral("My Worlds"), this));
    header->addStretch(1);
    m_searchField = new QLineEdit(this);
    m_searchField->setPlaceholderText(QStringLiteral("Search names and wishes"));
    m_searchField->setMaximumWidth(searchMaximumWidth);
    m_searchField->setClearButtonEnabled(true);
    header->addWidget(m_searchField, 1);
    m_layout->addLayout(header);
    // The list follows every keystroke; there is no submit step.
    connect(m_searchField, &QLineEdit::textChanged, this, &WorldsGridView::refresh);

    m_noticeLabel = gridSecondaryLabel(this);
    QFont callout = m_noticeLabel->font();
    callout.setPixelSize(12);
    m_noticeLabel->setFont(callout);
    m_noticeLabel->hide();
    m_layout->addWidget(m_noticeLabel);

    m_emptyLabel = gridSecondaryLabel(this);
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setMinimumHeight(emptyMinimumHeight);
    m_layout->addWidget(m_emptyLabel);

    m_body = new QWidget(this);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(spacing);
    m_hint = gridSecondaryLabel(m_body);
    m_hint->setText(gridEmptyHint);
    m_bodyLayout->addWidget(m_hint);
    m_cards = new WorldCardGrid(worlds, this, std::move(seams), m_body);
    m_bodyLayout->addWidget(m_cards);
    m_layout->addWidget(m_body);
    // A host taller than the section leaves the room below it.
    m_layout->addStretch(1);

    if (m_worlds) {
        connect(m_worlds->library(), &WorldLibrary::worldsChanged, this, &WorldsGridView::refresh);
        connect(m_worlds, &WorldsController::repaintOfferChanged, this,
                &WorldsGridView::refreshBanner);
        connect(m_worlds, &WorldsController::featuredChanged, this, &WorldsGridView::refresh);
        connect(m_worlds, &WorldsController::livingChanged, this, &WorldsGridView::refresh);
    }
    refreshBanner();
    refresh();
}

WorldsGridView::~WorldsGridView() = default;

QString WorldsGridView::search() const
{
    return m_searchField->text();
}

void WorldsGridView::setSearch(const QString &search)
{
    m_searchField->setText(search);
}

QList<World> WorldsGridView::shownWorlds() const
{
    return m_worlds ? m_worlds->library()->myWorlds(search()) : QList<World>();
}

bool WorldsGridView::showsFeatured() const
{
    // Any typed character hides the featured worlds, even a space the search itself ignores.
    FeaturedWorlds *featured = m_worlds ? m_worlds->featured() : nullptr;
    return featured && !featured->entries().isEmpty() && search().isEmpty();
}

QString WorldsGridView::emptyText() const
{
    if (!m_emptyLabel->isHidden())
        return m_emptyLabel->text();
    return m_body->isHidden() || m_hint->isHidden() ? QString() : m_hint->text();
}

QDialog *WorldsGridView::renameAlert() const
{
    return m_renameAlert;
}

QMessageBox *WorldsGridView::deleteConfirmation() const
{
    return m_deleteConfirmation;
}

QList<WorldCard *> WorldsGridView::cards() const
{
    return m_cards->cards();
}

void WorldsGridView::refresh()
{
    watchFeatured();
    watchLiving();
    const QList<World> shown = shownWorlds();
    const bool featured = showsFeatured();
    const bool empty = shown.isEmpty() && !featured;

    const QString typed = search();
    m_emptyLabel->setText(typed.isEmpty() ? gridEmptyHint
                                          : QStringLiteral("No worlds match \u201C") + typed
                                                + QStringLiteral("\u201D."));
    m_emptyLabel->setVisible(empty);
    m_body->setVisible(!empty);

    if (featured && !m_featuredView) {
        m_featuredView = new FeaturedWorldsView(m_worlds->featured(), featuredTileWidth, false,
                                                m_body);
        // Under the user's own worlds: the world just wished for shows without scrolling, above
        // the starters offered to everyone.
        m_bodyLayout->addWidget(m_featuredView);
    } else if (!featured && m_featuredView) {
        // The view may be handling the featured model's signal that led here.
        m_featuredView->hide();
        m_featuredView->deleteLater();
        m_featuredView = nullptr;
    }
    m_hint->setVisible(shown.isEmpty());
    m_cards->setVisible(!shown.isEmpty());
    m_cards->setWorlds(shown);
}

void WorldsGridView::refreshBanner()
{
    const std::optional<World> offer = m_worlds ? m_worlds->repaintOffer() : std::nullopt;
    if (m_banner && offer && m_banner->world() == *offer)
        return;
    if (m_banner) {
        // "Not Now" lands here from inside the banner's own click.
        m_banner->hide();
        m_banner->deleteLater();
        m_banner = nullptr;
    }
    if (offer) {
        m_banner = new RepaintBanner(*offer, m_worlds, this);
        m_layout->insertWidget(1, m_banner);
    }
}

void WorldsGridView::watchFeatured()
{
    FeaturedWorlds *featured = m_worlds ? m_worlds->featured() : nullptr;
    if (featured == m_watchedFeatured)
        return;
    if (m_watchedFeatured)
        disconnect(m_watchedFeatured, nullptr, this, nullptr);
    if (m_featuredView) {
        // A new model gets a view of its own.
        m_featuredView->hide();
        m_featuredView->deleteLater();
        m_featuredView = nullptr;
    }
    m_watchedFeatured = featured;
    if (featured)
        connect(featured, &FeaturedWorlds::entriesChanged, this, &WorldsGridView::refresh);
}

void WorldsGridView::watchLiving()
{
    // The living-worlds controller may be attached after the view was built.
    LivingWorldsController *living = m_worlds ? m_worlds->living() : nullptr;
    if (!living || living == m_watchedLiving)
        return;
    m_watchedLiving = living;
    connect(living, &LivingWorldsController::manifestsChanged, m_cards,
            &WorldCardGrid::refreshLivingControls);
    connect(living, &LivingWorldsController::runChanged, m_cards,
            &WorldCardGrid::refreshLivingControls);
}

void WorldsGridView::setNotice(const std::optional<QString> &notice)
{
    if (notice == m_notice)
        return;
    m_notice = notice;
    m_noticeLabel->setText(notice.value_or(QString()));
    m_noticeLabel->setVisible(notice.has_value());
    Q_EMIT noticeChanged();
}

void WorldsGridView::beginRename(const World &world)
{
    // An alert still open ends first, so that its ending does not end this renaming.
    if (m_renameAlert)
        m_renameAlert->reject();
    m_newName = world.name;
    m_renaming = world;

    auto *alert = new QDialog(this);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowTitle(QStringLiteral("Rename World"));
    auto *column = new QVBoxLayout(alert);
    column->addWidget(gridHeadline(QStringLiteral("Rename World"), alert));
    auto *form = new QFormLayout();
    auto *field = new QLineEdit(m_newName, alert);
    field->setObjectName(QStringLiteral("name"));
    field->setMinimumWidth(240);
    field->selectAll();
    form->addRow(QStringLiteral("Name"), field);
    column->addLayout(form);
    auto *buttons = new QDialogButtonBox(alert);
    QPushButton *renameButton = buttons->addButton(QStringLiteral("Rename"),
                                                   QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    renameButton->setDefault(true);
    column->addWidget(buttons);

    connect(field, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_newName = text; });
    connect(buttons, &QDialogButtonBox::accepted, this, [this, alert] {
        rename();
        alert->accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, alert, &QDialog::reject);
    // Any way out of the alert ends the renaming.
    connect(alert, &QDialog::finished, this, [this] { m_renaming.reset(); });
    m_renameAlert = alert;
    alert->open();
}

void WorldsGridView::rename()
{
    // The library trims the name, keeps at most 40 characters and ignores an empty one.
    if (m_renaming && m_worlds)
        m_worlds->library()->renameWorld(m_renaming->id, m_newName);
    m_renaming.reset();
}

void WorldsGridView::beginDelete(const World &world)
{
    if (m_deleteConfirmation)
        m_deleteConfirmation->reject();
    m_deleting = world;

    auto *dialog = new QMessageBox(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setIcon(QMessageBox::Warning);
    dialog->setTextFormat(Qt::PlainText);
    dialog->setText(QStringLiteral("Delete \u201C") + world.name
                    + QStringLiteral("\u201D from My Worlds?"));
    dialog->setInformativeText(
        QStringLiteral("Only Brivel's saved painting for this look is removed. "
                       "Your files are never touched."));
    QPushButton *deleteButton = dialog->addButton(QStringLiteral("Delete World"),
                                                  QMessageBox::DestructiveRole);
    QPushButton *cancel = dialog->addButton(QMessageBox::Cancel);
    dialog->setDefaultButton(cancel);
    dialog->setEscapeButton(cancel);
    // Any way out of the dialog ends the deletion; only "Delete World" deletes.
    connect(dialog, &QDialog::finished, this, [this, dialog, deleteButton] {
        const std::optional<World> world = std::exchange(m_deleting, std::nullopt);
        if (world && dialog->clickedButton() == deleteButton)
            deleteWorld(*world);
    });
    m_deleteConfirmation = dialog;
    dialog->open();
}

void WorldsGridView::deleteWorld(const World &world)
{
    if (!m_worlds)
        return;
    if (m_worlds->deleteWorld(world) == WorldRemoval::OnScreen) {
        setNotice(QStringLiteral("\u201C") + world.name
                  + QStringLiteral("\u201D is on your desktop now. Switch to another look first, "
                                   "then delete it."));
    } else {
        setNotice(std::nullopt);
    }
}

} // namespace brivel
