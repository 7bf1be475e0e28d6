// SPDX-License-Identifier: MIT
#include "onboarding/FirstWishView.h"

#include "account/AccountController.h"
#include "account/LinkButton.h"
#include "account/RoundedFillPanel.h"
#include "style/FontCatalog.h"
#include "look/ThemeShowing.h"
#include "wish/WishBarModel.h"
#include "wish/WishSession.h"
#include "worlds/FeaturedWorlds.h"
#include "worlds/FeaturedWorldsView.h"
#include "ui/PlainTextLabel.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace brivel {

namespace {

constexpr int kFirstWishPadding = 40;
constexpr int kFirstWishSpacing = 18;
constexpr int kFirstWishFieldPadding = 14;
constexpr double kFirstWishFieldRadius = 12;
const QColor kFirstWishOrange(0xFF, 0x95, 0x00); // the system orange

// Sizes are points of one logical pixel each, as everywhere in the app's own views.
QFont firstWishFont(const QFont &base, int pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QLabel *firstWishOrangeLabel(QWidget *parent)
{
    QLabel *label = plainTextLabel(QString(), parent, {.wrap = true});
    label->setFont(firstWishFont(parent->font(), 12));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kFirstWishOrange);
    label->setPalette(palette);
    return label;
}

} // namespace

const QStringList &FirstWishView::exampleWishes()
{
    static const QStringList examples{
        QStringLiteral("A cozy cabin in the snowy mountains at dusk"),
        QStringLiteral("A neon Tokyo alley in the rain, 1986"),
        QStringLiteral("A sunny Mediterranean harbor with lemon trees"),
    };
    return examples;
}

FirstWishView::FirstWishView(WishBarModel &wish, ThemeShowing &themes, AccountController *account,
                             FeaturedWorlds *featured, QWidget *parent)
    : QWidget(parent)
    , m_wish(wish)
    , m_themes(themes)
    , m_account(account)
    , m_featured(featured)
{
    setFixedWidth(viewWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kFirstWishPadding, kFirstWishPadding, kFirstWishPadding,
                               kFirstWishPadding);
    column->setSpacing(kFirstWishSpacing);

    auto *title = new QLabel(QStringLiteral("What do you wish for?"), this);
    static const FontCatalog catalog = FontCatalog::systemOnly();
    QFont titleFont = catalog.font(FontFamily::SfRounded, QFont::Bold, 30);
    titleFont.setPixelSize(30);
    title->setFont(titleFont);
    column->addWidget(title, 0, Qt::AlignHCenter);

    m_busyIndicator = new QProgressBar(this);
    m_busyIndicator->setRange(0, 0); // indeterminate
    m_busyIndicator->setTextVisible(false);
    m_busyIndicator->setFixedSize(240, 12);
    column->addWidget(m_busyIndicator, 0, Qt::AlignHCenter);
    m_busyText = plainTextLabel(
        QStringLiteral("Painting your world\u2026 your desktop appears as soon as it's ready."),
        this, {.wrap = true});
    m_busyText->setAlignment(Qt::AlignHCenter);
    m_busyText->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(m_busyText);

    m_input = new QWidget(this);
    auto *input = new QVBoxLayout(m_input);
    input->setContentsMargins(0, 0, 0, 0);
    input->setSpacing(kFirstWishSpacing);
    column->addWidget(m_input);

    // The wish field's ground: the quaternary fill in a rounded rectangle, the borderless field
    // inset on every side.
    auto *ground = new RoundedFillPanel(0.1, kFirstWishFieldRadius, m_input);
    auto *groundLayout = new QVBoxLayout(ground);
    groundLayout->setContentsMargins(kFirstWishFieldPadding, kFirstWishFieldPadding,
                                     kFirstWishFieldPadding, kFirstWishFieldPadding);
    m_field = new QLineEdit(ground);
    m_field->setPlaceholderText(QStringLiteral("A wish for your desktop"));
    m_field->setFrame(false);
    m_field->setFont(firstWishFont(font(), 20));
    // Transparent, so the rounded ground shows through.
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    m_field->setText(m_wish.text());
    groundLayout->addWidget(m_field);
    input->addWidget(ground);
    connect(m_field, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_wish.setText(text); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { m_wish.submit(); });
    connect(&m_wish, &WishBarModel::textChanged, this, [this](const QString &text) {
        // Only a change from elsewhere is written back, so typing keeps its cursor.
        if (m_field->text() != text)
            m_field->setText(text);
    });

    auto *examples = new QVBoxLayout;
    examples->setSpacing(8);
    for (const QString &example : exampleWishes()) {
        QPushButton *button = makeLinkButton(example, m_input);
        connect(button, &QPushButton::clicked, this, [this, example] {
            // Filled, not made: the user may still change it before pressing Return.
            m_wish.setText(example);
            m_field->setFocus(Qt::OtherFocusReason);
            m_field->end(false);
        });
        examples->addWidget(button, 0, Qt::AlignHCenter);
        m_examples.append(button);
    }
    input->addLayout(examples);

    m_websiteWorld = new QPushButton(m_input);
    connect(m_websiteWorld, &QPushButton::clicked, this, &FirstWishView::applyWebsiteWorld);
    input->addWidget(m_websiteWorld, 0, Qt::AlignHCenter);

    m_starters = new QWidget(m_input);
    auto *starters = new QVBoxLayout(m_starters);
    starters->setContentsMargins(0, 0, 0, 0);
    starters->setSpacing(8);
    auto *heading = new QLabel(QStringLiteral("Or start with one of these"), m_starters);
    heading->setFont(firstWishFont(font(), 13, QFont::DemiBold));
    starters->addWidget(heading, 0, Qt::AlignLeft);
    if (m_featured) {
        m_startersRow = new FeaturedWorldsView(m_featured, starterTileWidth, true, m_starters);
        starters->addWidget(m_startersRow);
    }
    m_startersNotice = firstWishOrangeLabel(m_starters);
    starters->addWidget(m_startersNotice);
    input->addWidget(m_starters);

    m_problem = firstWishOrangeLabel(m_input);
    m_problem->setAlignment(Qt::AlignHCenter);
    input->addWidget(m_problem);

    connect(&m_wish.session(), &WishSession::statusChanged, this, &FirstWishView::refresh);
    connect(&m_themes, &ThemeShowing::artActivityChanged, this, &FirstWishView::refresh);
    if (m_account) {
        connect(m_account, &AccountController::worldsChanged, this,
                &FirstWishView::refreshWebsiteWorld);
        connect(m_account, &AccountController::isWorkingChanged, this,
                &FirstWishView::refreshWebsiteWorld);
    }
    if (m_featured) {
        connect(m_featured, &FeaturedWorlds::entriesChanged, this, &FirstWishView::refreshStarters);
        connect(m_featured, &FeaturedWorlds::noticeChanged, this, &FirstWishView::refreshStarters);
    }
    refreshWebsiteWorld();
    refreshStarters();
    refresh();
}

FirstWishView::~FirstWishView() = default;

bool FirstWishView::isBusy() const
{
    const WishStatus::Kind status = m_wish.session().status().kind();
    return status == WishStatus::Kind::Thinking || status == WishStatus::Kind::Animating
           || m_themes.artActivity().kind() == ArtActivity::Kind::Painting;
}

std::optional<QString> FirstWishView::problemText() const
{
    const WishStatus &status = m_wish.session().status();
    if (status.kind() == WishStatus::Kind::Failed)
        return status.text();
    const ArtActivity &art = m_themes.artActivity();
    if (art.kind() == ArtActivity::Kind::Failed)
        return art.message();
    return std::nullopt;
}

void FirstWishView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!isBusy())
        m_field->setFocus(Qt::OtherFocusReason);
}

void FirstWishView::refresh()
{
    const bool busy = isBusy();
    m_busyIndicator->setVisible(busy);
    m_busyText->setVisible(busy);
    m_input->setVisible(!busy);
    const std::optional<QString> problem = problemText();
    m_problem->setText(problem.value_or(QString()));
    m_problem->setVisible(problem.has_value());
}

void FirstWishView::refreshWebsiteWorld()
{
    const std::optional<ClaimedWorld> world = m_account ? m_account->waitingWorld() : std::nullopt;
    m_websiteWorld->setVisible(world.has_value());
    if (!world)
        return;
    // A button takes "&" for a shortcut mark; the world's name is shown as it is.
    QString name = world->displayName();
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    m_websiteWorld->setText(QStringLiteral("Use the world you painted: \u201C") + name
                            + QStringLiteral("\u201D"));
    // Room on both sides of the title, as a bordered button has.
    m_websiteWorld->setMinimumWidth(0);
    m_websiteWorld->setMinimumWidth(m_websiteWorld->sizeHint().width() + 24);
    m_websiteWorld->setEnabled(!m_account->isWorking());
}

void FirstWishView::refreshStarters()
{
    m_starters->setVisible(m_featured && !m_featured->entries().isEmpty());
    const std::optional<QString> notice = m_featured ? m_featured->notice() : std::nullopt;
    m_startersNotice->setText(notice.value_or(QString()));
    m_startersNotice->setVisible(notice.has_value());
}

void FirstWishView::applyWebsiteWorld()
{
    if (!m_account)
        return;
    if (const std::optional<ClaimedWorld> world = m_account->waitingWorld())
        // Runs on by itself; a failure shows as the account's own message.
        m_account->applyWorld(*world);
}

} // namespace brivel
