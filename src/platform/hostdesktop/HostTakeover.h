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
    /// True when `list`'s entries for `keys` are exactly `added` (in any order): the edit
    /// would change nothing of them.
    bool isAppliedIn(const QStringList &list) const;
};

/// One setting Brivel changes while its own Dock or desktop is on, and the value it gets then:
/// `takenValue`, or for a string list `listEdit` made on the list as it is then. For a list,
/// `shownEdit` is the edit that shows again what `listEdit` hides, where the user's own entries
/// are lost with the record (the desktop-icons extension back among the enabled ones).
struct HostTakeoverItem
{
    HostSettingAddress address;
    QString takenValue; // GVariant text
    std::optional<HostListEdit> listEdit = {};
    std::optional<HostListEdit> shownEdit = {};

    friend bool operator==(const HostTakeoverItem &, const HostTakeoverItem &) = default;
};

/// A string list in GVariant text form ("['a', 'b']", "@as []"), quotes and backslashes escaped.
QString hostStringListText(const QStringList &list);
/// The list a GVariant text of type "as" holds; none when the text is not one.
std::optional<QStringList> hostStringListFromText(const QString &text);

/// What Brivel takes over of one thing the session's desktop shows (its dock's or panels'
/// auto-hide, its desktop icons): a name a user reads ("Plank's auto-hide") and the settings.
/// Empty when nothing of the kind was found; then nothing is taken over.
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
    /// `lostRecordPlan` is what giveBackDefaults looks at: what a run whose record is lost may
    /// have left taken, which may name programs that ended with their desktop; `plan` itself
    /// when none is given.
    HostTakeover(HostSettings &settings, HostTakeoverPlan plan,
                 std::optional<HostTakeoverPlan> lostRecordPlan = std::nullopt);

    const HostTakeoverPlan &plan() const { return m_plan; }
    const HostTakeoverPlan &lostRecordPlan() const { return m_lostRecordPlan; }
    HostSettings &settings() const { return m_settings; }
    bool isFound() const { return !m_plan.isEmpty(); }

    /// The same on what of the plan `records` do not name: what runs now beyond what an earlier
    /// record holds (a session of another desktop since).
    HostTakeover beyond(const QList<HostSettingRecord> &records) const;

    /// What each setting holds now, in plan order. None when one cannot be read: then nothing
    /// is to be changed, as its old value could not be given back. When every setting already
    /// holds the value Brivel writes (left so by a run whose record was lost), each is recorded
    /// as unset, so that giving it back gives the desktop's default rather than keep it taken
    /// for good.
    std::optional<QList<HostSettingRecord>> record() const;
    /// Writes the taken-over values, all of them even after a failure. True when each verified.
    bool apply();

    /// The settings of the lost-record plan that hold what Brivel writes now. A plan's string
    /// lists count only together: each holds Brivel's entries, or none is counted.
    QList<HostTakeoverItem> leftTaken() const;
    /// Gives the desktop's own default back to each of `leftTaken`: the way back when the record
    /// of the user's values is lost. A string list gets its `shownEdit`; a running program's mode
    /// is turned on. True when each write verified (also when nothing was left taken).
    bool giveBackDefaults();

    /// Gives each record's value back where it came from: the exact old value, or unset when it
    /// was not set; a string list Brivel edited is edited back as it stands now (the entries of
    /// its `listKeys` taken out, the recorded ones put back where they stood among the others),
    /// keeping what the user changed meanwhile. Answers the records that are still to give back: those whose backend or
    /// schema is gone (the session's desktop changed since) and those whose write failed, each
    /// logged. A running program's mode whose instance has ended is done: it ended with it. A
    /// record of a setting no plan takes over, or with a value that setting cannot take, is
    /// refused: nothing is written and the log says why.
    static QList<HostSettingRecord> giveBack(HostSettings &settings,
                                             const QList<HostSettingRecord> &records);

private:
    HostSettings &m_settings;
    HostTakeoverPlan m_plan;
    HostTakeoverPlan m_lostRecordPlan;
};

} // namespace brivel
