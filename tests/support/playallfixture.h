// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

#include "testsupport.h"
#include "windowfixture.h"

class dictionary;

// The window's play-all in tests: the debug lines it writes, the sounds it
// asks for, and a base class that gives each case a fresh window.
namespace TestSupport {

// The debug lines, spelled out: every item is followed by one space.
inline QString startLine()
{
    return u"Thread start  "_qs;
}
inline QString stopLine()
{
    return u"Thread stop  "_qs;
}
inline QString columnLine(int c)
{
    return u"column  %1 "_qs.arg(c);
}
inline QString playLine(const QString &f)
{
    return u"play:  \"%1\" "_qs.arg(f);
}
inline QString letterLine(int pos, const QString &f)
{
    return u"%1 playnig  \"%2\" "_qs.arg(pos).arg(f);
}
inline QString endPlayLine()
{
    return u"end play "_qs;
}
inline QString noEnglishLine()
{
    return u"no English sound  "_qs;
}
inline QString endListLine()
{
    return u"end dictionary "_qs;
}

// One worker run that finds its file, and its notification.
inline QStringList found(const QString &f)
{
    return {startLine(), playLine(f), stopLine()};
}
// One worker run whose file is missing (the fallback is played unlogged).
inline QStringList missing()
{
    return {startLine(), stopLine()};
}

// The sounds asked for, on whichever thread asks.
class Recorder
{
public:
    Recorder();
    ~Recorder();
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;
    // copies of their own, so that the worker's next append never touches them
    QStringList paths() const;
    QList<qint64> times() const;
    qint64 now() const { return m_clock.elapsed(); }

private:
    mutable QMutex m_lock;
    QStringList m_paths;
    QList<qint64> m_times;
    QElapsedTimer m_clock;
};

struct PlayRow
{
    QString sk; // null: the row has no column-0 cell
    QString english; // null: the row has no column-3 cell
};

// The base of the play-all tests: the shipped letter sounds in the working
// directory, fast timing, and for each case a fresh window with an English
// sound in its sound directory, the sounds recorded and the debug lines
// caught.
class PlayAllTest : public QObject
{
    Q_OBJECT

public:
    PlayAllTest();
    ~PlayAllTest() override;
    static void initMain();

protected:
    void fill(const QList<PlayRow> &rows);
    // Idle, and every run's notification handled.
    void waitUntilIdle();
    int count(const QString &line) const;

    std::unique_ptr<WindowFixture> m_fixture;
    std::unique_ptr<LogCapture> m_log;
    std::unique_ptr<Recorder> m_rec;
    dictionary *w = nullptr;
    QString m_sound; // the English sound in the sound directory

private slots:
    void initTestCase();
    void init();
    void cleanup();
};

} // namespace TestSupport

Q_DECLARE_METATYPE(QList<TestSupport::PlayRow>)
