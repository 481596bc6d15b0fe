// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QStringList>

class QLabel;
class QTimer;
class dictionary;
namespace words {
struct ImportResult;
}

// Files dragged from a file manager onto the window are imported into the
// list on show, as trenivo-words import does (the same readers, rules and
// duplicate skip, the history of Anki packages and the grades of KVTML files
// into the list's review history), and the list is saved at once (the backup
// first). A line
// at the foot of the table says what came in; it takes no clicks, so the
// next action is never in its way. An empty table says how to fill it.
class FileDrop : public QObject
{
    Q_OBJECT

public:
    // Watches the window for drops, for as long as its table lives.
    static void install(dictionary *window);

    // Imports the files into the list on show; the summary is shown and
    // returned.
    QString importFiles(const QStringList &files);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FileDrop(dictionary *window);
    void placeLabels();
    void updateHint();
    void showSummary(const QString &text);
    // appends the files' history to the list's and has the drill read it
    // again; the summary's lines on it
    QStringList addHistory(const QList<words::ImportResult> &results);

    dictionary *m_window;
    QLabel *m_hint;
    QLabel *m_summary = nullptr;
    QTimer *m_hideSummary;
};
