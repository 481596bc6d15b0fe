// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>

#include "app/dictionary.h"

namespace TestSupport {

// Polls for the active modal widget every 10 ms. The event loop inside a box's exec() keeps the
// timer firing, so a box can be answered while the code that opened it is still blocked. Each tick
// handles at most one widget, and records it before a step or a button can close it.
ModalAnswerer::ModalAnswerer(Scope scope)
    : m_scope(scope)
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start(10);
}

ModalAnswerer::~ModalAnswerer() = default;

ModalAnswerer &ModalAnswerer::then(Step step)
{
    m_steps.append(std::move(step));
    return *this;
}

void ModalAnswerer::poll()
{
    QWidget *w = QApplication::activeModalWidget();
    // the main window is application-modal itself; only what opens on top of it counts
    if (!w || qobject_cast<dictionary *>(w) || !w->isVisible())
        return;
    // A step may close or even delete the box, so this pointer is tested before the box is touched
    // again.
    QPointer<QWidget> guard(w);
    if (auto *box = qobject_cast<QMessageBox *>(w)) {
        texts.append(box->text());
        titles.append(box->windowTitle());
        shown.append(box->windowTitle() + u": "_qs + box->text());
        if (!m_steps.isEmpty())
            m_steps.takeFirst()(box);
        if (!guard || !box->isVisible())
            return;
        // Without an escape button, a sole button is clicked; with several, none is clearly the
        // harmless choice and reject() closes the box.
        QAbstractButton *answer = box->escapeButton();
        if (!answer && box->buttons().size() == 1)
            answer = box->buttons().first();
        if (answer)
            answer->click();
        else
            box->reject();
        return;
    }
    if (m_scope != Scope::AllDialogs)
        return;
    shown.append(QString::fromLatin1(w->metaObject()->className()) + u' ' + w->windowTitle());
    if (auto *dialog = qobject_cast<QDialog *>(w))
        dialog->reject();
    else
        w->close();
}

} // namespace TestSupport
