// SPDX-License-Identifier: MIT
#pragma once

#include "platform/hostdesktop/HostSetting.h"

#include <QList>
#include <QString>

#include <optional>

namespace brivel {

/// A change to a string-list setting, made on the list as it is when Brivel takes over, so an
/// entry the user added since the plan was made is kept: every entry for one of `keys` (the
/// entry "k" itself or "k:…", as Cinnamon keeps one value per panel) is taken out, then `added`
/// is put at the end.
struct HostListEdit
{
    QStringList keys;
    QStringList added;

    friend bool operator==(const HostListEdit &, const HostListEdit &) = default;
    QStringList appliedTo(const QStringList &list) const;
};

/// One setting Brivel changes while its own Dock or desktop is on, and the value it gets then:
/// `takenValue`, or for a string list `listEdit` made on the list as it is then.
struct HostTakeoverItem
{
    HostSettingAddress address;
    QString takenValue; // GVariant text
    std::optional<HostListEdit> listEdit = {};

    friend bool operator==(const HostTakeoverItem &, const HostTakeoverItem &) = default;
};

/// A string list in GVariant text form ("['a', 'b']", "@as []"), quotes and backslashes escaped.
QString hostStringListText(const QStringList &list);
/// The list a GVariant text of type "as" holds; none when the text is not one.
std::optional<QStringList> hostStringListFromText(const QString &text);

/// What Brivel takes over of one thing the session's desktop shows (its dock's or panels'
/// auto-hide, its desktop icons): a name a user reads ("Plank's auto-hide") and the settings.
/// Empty when nothing of the kind was found; then the stand-in preference files are used.
struct HostTakeoverPlan
{
    QString name;
    QList<HostTakeoverItem> items;

    bool isEmpty() const { return items.isEmpty(); }
    friend bool operator==(const HostTakeoverPlan &, const HostTakeoverPlan &) = default;
};

/// Records, changes and gives back the settings of a plan. Main thread; `settings` must outlive
/// it.
class HostTakeover
{
public:
    HostTakeover(HostSettings &settings, HostTakeoverPlan plan);

    const HostTakeoverPlan &plan() const { return m_plan; }
    HostSettings &settings() const { return m_settings; }
    bool isFound() const { return !m_plan.isEmpty(); }

    /// What each setting holds now, in plan order. None when one cannot be read: then nothing
    /// is to be changed, as its old value could not be given back. When every setting already
    /// holds the value Brivel writes (left so by a run whose record was lost), each is recorded
    /// as unset, so that giving it back gives the desktop's default rather than keep it taken
    /// for good.
    std::optional<QList<HostSettingRecord>> record() const;
    /// Writes the taken-over values, all of them even after a failure. True when each verified.
    bool apply();

    /// Gives the desktop's own default back to each setting of the plan that holds what Brivel
    /// writes: the way back when the record of the user's values is lost. String lists, whose
    /// entries cannot be told apart from the user's, are left as they are.
    void giveBackDefaults();

    /// Gives each record's value back where it came from: the exact old value, or unset when it
    /// was not set; a string list Brivel edited is edited back as it stands now (the entries of
    /// its `listKeys` taken out, the recorded ones put back), keeping what the user changed
    /// meanwhile. Answers the records that are still to give back: those whose backend or
    /// schema is gone (the session's desktop changed since) and those whose write failed, each
    /// logged. A running program's mode whose instance has ended is done: it ended with it. A
    /// record of a setting no plan takes over, or with a value that setting cannot take, is
    /// refused: nothing is written and the log says why.
    static QList<HostSettingRecord> giveBack(HostSettings &settings,
                                             const QList<HostSettingRecord> &records);

private:
    HostSettings &m_settings;
    HostTakeoverPlan m_plan;
};

} // namespace brivel
