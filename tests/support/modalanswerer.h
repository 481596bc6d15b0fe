// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QMessageBox;
class QWidget;

namespace TestSupport {

// Answers the modal widgets that open while it lives and keeps what they
// said. Set it up *before* the click that may open one: the click blocks in
// the box's exec(), and a box no test step expected is answered at once (and
// shows in what was kept), so the test fails at its check instead of hanging
// until the time-out, and no test has to wait to see that nothing opened.
//
// Each message box is handed to the next step given with then(), in order;
// once they are used up, or if a step leaves the box open, it is answered by
// its escape button ("OK" of a warning, "No" of a question). With
// Scope::AllDialogs any other dialog is rejected in the same way; with
// Scope::MessageBoxes (the default) other dialogs are left to whoever drives
// them (see whenModalShows()).
class ModalAnswerer
{
public:
    enum class Scope { MessageBoxes, AllDialogs };
    using Step = std::function<void(QMessageBox *)>;

    explicit ModalAnswerer(Scope scope = Scope::MessageBoxes);
    ~ModalAnswerer();
    ModalAnswerer(const ModalAnswerer &) = delete;
    ModalAnswerer &operator=(const ModalAnswerer &) = delete;

    ModalAnswerer &then(Step step);

    // One entry per message box answered: its text; its title.
    QStringList texts;
    QStringList titles;
    // Every modal widget answered, as "title: text" for a message box and
    // "ClassName title" for any other.
    QStringList shown;

private:
    void poll();

    Scope m_scope;
    QList<Step> m_steps;
    QTimer m_timer;
};

} // namespace TestSupport
