// SPDX-License-Identifier: MIT
#include "dock/services/MinimizedWindowOrder.h"

namespace brivel::MinimizedWindowOrder {

namespace {

// The system Dock shortens a window title that carries a status after a dash (a document's
// "Edited"), so its item title is the window title's head.
bool titleExtendsDockTitle(const QString &windowTitle, const QString &dockTitle)
{
    if (!windowTitle.startsWith(dockTitle))
        return false;
    const QStringView rest = QStringView(windowTitle).mid(dockTitle.size());
    for (const char16_t *separator : {u" - ", u" \u2014 ", u" \u2013 "}) {
        if (rest.startsWith(QStringView(separator)))
            return true;
    }
    return false;
}

} // namespace

QList<MinimizedWindow> ordered(const QList<MinimizedWindow> &windows,
                               const std::optional<QStringList> &dockTitles)
{
    if (!dockTitles)
        return windows;

    QList<MinimizedWindow> result;
    QList<MinimizedWindow> remaining = windows;
    for (qsizetype i = 0; i < dockTitles->size(); ++i) {
        const QString &dockTitle = dockTitles->at(i);
        auto found = std::find_if(remaining.begin(), remaining.end(),
                                  [&](const MinimizedWindow &w) { return w.title == dockTitle; });
        if (found == remaining.end()) {
            found = std::find_if(remaining.begin(), remaining.end(), [&](const MinimizedWindow &w) {
                return titleExtendsDockTitle(w.title, dockTitle);
            });
        }
        if (found != remaining.end()) {
            result.append(*found);
            remaining.erase(found);
            continue;
        }
        MinimizedWindow entry;
        entry.id = QString::fromUtf16(kSystemDockIdPrefix) + QString::number(i) + u'-' + dockTitle;
        entry.title = dockTitle;
        result.append(entry);
    }
    return result;
}

} // namespace brivel::MinimizedWindowOrder
