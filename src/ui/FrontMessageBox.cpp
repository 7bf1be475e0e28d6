// SPDX-License-Identifier: MIT
#include "ui/FrontMessageBox.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

#include <cmath>

namespace brivel {

namespace {

// The window manager draws the title in its own font, usually bolder and wider than ours, beside
// its icon and buttons; a box sized for its short text alone shows a short question's title cut
// ("Use thi… in link?"). A spacer spanning the box's grid makes its layout at least this wide;
// QMessageBox fixes its size from that layout each time it is shown.
void reserveTitleWidth(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid || box.windowTitle().isEmpty())
        return;
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const QFontMetricsF metrics(titleFont);
    // A quarter more than our bold font for the manager's; room for an icon and three buttons.
    const double wanted = metrics.horizontalAdvance(box.windowTitle()) * 1.25
                          + 8 * metrics.height();
    const QScreen *screen = box.screen();
    const int widest = screen ? screen->availableGeometry().width() * 2 / 3 : 800;
    const int width = qMin(widest, int(std::ceil(wanted)));
    // Row 0 already holds the icon and the text: a zero-high spacer there adds no height.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), 0, 0, 1,
                  grid->columnCount());
}

} // namespace

void setPlainTexts(QMessageBox &box, const QString &text, const QString &informative)
{
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    // Untitled, the box would carry the app's name and pass for the main window in window lists.
    if (box.windowTitle().isEmpty())
        box.setWindowTitle(text);
    box.setInformativeText(informative);
    // setTextFormat covers only the main text; the informative label has to be told itself.
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);
}

namespace {

// Sees the application's quit request, which ends every running event loop at once.
class QuitWatch final : public QObject
{
public:
    QuitWatch() { QCoreApplication::instance()->installEventFilter(this); }
    bool hasSeenQuit() const { return m_seen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit)
            m_seen = true;
        return false;
    }

private:
    bool m_seen = false;
};

} // namespace

bool execInFront(QMessageBox &box)
{
    const QuitWatch quit;
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    reserveTitleWidth(box);
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
    return !quit.hasSeenQuit();
}

void showInFront(QMessageBox *box)
{
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    reserveTitleWidth(*box);
    box->show();
    box->raise();
    box->activateWindow();
}

} // namespace brivel
