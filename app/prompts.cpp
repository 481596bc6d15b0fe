// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/prompts.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

// Asks and warns in modal boxes whose own labels are translated in the "dictionary" context. Each
// question adds its two buttons itself, runs the box with exec() and compares the clicked button
// with the accepting one, so that every other way out counts as a refusal.
bool askYesNo(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton *yes =
            box.addButton(QCoreApplication::translate("dictionary", "&Yes"), QMessageBox::YesRole);
    QPushButton *no =
            box.addButton(QCoreApplication::translate("dictionary", "&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

bool askSaveAsUtf8(QWidget *parent, const QString &text)
{
    // NoButton leaves out the standard buttons, so that only the two added below appear.
    QMessageBox box(QMessageBox::Question, QCoreApplication::translate("dictionary", "dictionary"),
                    text, QMessageBox::NoButton, parent);
    QPushButton *utf8 = box.addButton(QCoreApplication::translate("dictionary", "Save as UTF-8"),
                                      QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(QCoreApplication::translate("dictionary", "Cancel"),
                                        QMessageBox::RejectRole);
    box.setDefaultButton(utf8);
    box.setEscapeButton(cancel);
    box.exec();
    // The box owns its buttons, so the pointers are compared while it still exists.
    return box.clickedButton() == utf8;
}

void warnSelectWordItem(QWidget *parent)
{
    // There is nothing to choose, so the result is not looked at.
    QMessageBox::warning(parent, QCoreApplication::translate("dictionary", "Sound selection"),
                         QCoreApplication::translate("dictionary", "Select word item!"),
                         QMessageBox::Ok);
}
