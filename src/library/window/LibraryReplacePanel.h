// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryReplaceConfirming.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace brivel {

/// Asks the replace question (`LibraryReplaceView`) in a small frameless panel next to what would
/// be replaced: above other windows, on every desktop, kept with the Dock panel of its screen when
/// one is shown, and given the keyboard. One question at a time: each makes a new panel, so the
/// "Don’t ask again" box always starts unticked. GUI thread.
class LibraryReplacePanel final
    : public QObject
    , public LibraryReplaceConfirming
{
    Q_OBJECT
public:
    explicit LibraryReplacePanel(QObject *parent = nullptr);
    /// Answers a waiting caller `cancel`, so nobody waits for ever on a panel gone at quit.
    ~LibraryReplacePanel() override;

    QCoro::Task<LibraryReplaceDecision> confirm(LibraryReplaceRequest request) override;

    /// Closes the panel and answers the waiting caller, if any, with `decision`.
    void finish(LibraryReplaceDecision decision);

    /// The panel on screen; null when no question is open.
    QWidget *panel() const { return m_panel; }

private:
    void showPanel(const LibraryReplaceRequest &request);

    // The caller waiting for the answer; none when nobody waits.
    struct Waiting;
    std::shared_ptr<Waiting> m_waiting;
    QPointer<QWidget> m_panel;
};

} // namespace brivel
