// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace brivel {

class AccountController;
class FeaturedWorlds;
class FeaturedWorldsView;
class ThemeShowing;
class WishBarModel;

/// What a signed-in user who has never applied a world sees: "What do you wish for?", a field for
/// the first wish, three example wishes, a button for a world the user painted on the website and
/// a row of starter worlds. While a wish is thought about or painted only a progress indicator
/// and its line show. Everything it does goes through its collaborators, which it follows by
/// their change signals; its only state is the field's focus. Fixed width 640. Main thread.
class FirstWishView final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int viewWidth = 640;
    static constexpr double starterTileWidth = 132;

    /// The example wishes, in the order shown.
    static const QStringList &exampleWishes();

    /// `wish` and `themes` must outlive the view; `account` and `featured` are optional and held
    /// weakly.
    FirstWishView(WishBarModel &wish, ThemeShowing &themes, AccountController *account,
                  FeaturedWorlds *featured, QWidget *parent = nullptr);
    ~FirstWishView() override;

    /// True while the wish session is thinking or animating or the art is being painted.
    bool isBusy() const;
    /// The failed wish's message, else the failed painting's; none otherwise.
    std::optional<QString> problemText() const;

    QLineEdit *wishField() const { return m_field; }
    const QList<QPushButton *> &exampleButtons() const { return m_examples; }
    /// Shown only while the account has a world from the website waiting.
    QPushButton *websiteWorldButton() const { return m_websiteWorld; }
    /// The starters block: heading, row and notice; shown only when there are entries.
    QWidget *startersBlock() const { return m_starters; }
    QLabel *problemLabel() const { return m_problem; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void refreshWebsiteWorld();
    void refreshStarters();
    void applyWebsiteWorld();

    WishBarModel &m_wish;
    ThemeShowing &m_themes;
    QPointer<AccountController> m_account;
    QPointer<FeaturedWorlds> m_featured;

    QLabel *m_busyText = nullptr;
    QProgressBar *m_busyIndicator = nullptr;
    QWidget *m_input = nullptr; // the field, examples, website world, starters and problem line
    QLineEdit *m_field = nullptr;
    QList<QPushButton *> m_examples;
    QPushButton *m_websiteWorld = nullptr;
    QWidget *m_starters = nullptr;
    FeaturedWorldsView *m_startersRow = nullptr;
    QLabel *m_startersNotice = nullptr;
    QLabel *m_problem = nullptr;
};

} // namespace brivel
