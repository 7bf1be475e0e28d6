// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>

namespace brivel::test {

/// While it lives, answers the next modal message box once it is up: `act` receives the box
/// (and must close it). Polls every 10 ms from the nested event loop of the box's exec().
class ModalBoxAnswer
{
public:
    explicit ModalBoxAnswer(std::function<void(QMessageBox &)> act)
        : m_act(std::move(act))
    {
        m_poke.setInterval(10);
        QObject::connect(&m_poke, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            m_poke.stop();
            m_act(*box);
        });
        m_poke.start();
    }
    ModalBoxAnswer(const ModalBoxAnswer &) = delete;
    ModalBoxAnswer &operator=(const ModalBoxAnswer &) = delete;

private:
    QTimer m_poke;
    std::function<void(QMessageBox &)> m_act;
};

} // namespace brivel::test
