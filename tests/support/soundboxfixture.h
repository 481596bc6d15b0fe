// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "windowfixture.h"

class dictionary;

// The base of the tests of the sound box: for each case a fresh main window,
// shown on the Add words tab with three rows (a sound in the English column,
// none, an empty Slovak sound cell), the sounds it plays recorded, and a
// directory elsewhere for the files to attach.
class SoundBoxTest : public QObject
{
    Q_OBJECT

public:
    SoundBoxTest();
    ~SoundBoxTest() override;
    static void initMain();

protected:
    // Answers the file dialog with `paths` (none: cancel) and records what it showed.
    void answerFileDialog(const QStringList &paths);

    std::unique_ptr<TestSupport::WindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_elsewhere;
    dictionary *w = nullptr;
    QString m_caption;
    QString m_startDir;
    QStringList m_filters;
    QString m_selectedFilter;

private slots:
    void init();
    void cleanup();
};
