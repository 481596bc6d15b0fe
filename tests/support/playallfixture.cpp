// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "playallfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QTableWidget>
#include <QTest>

#include "app/dictionary.h"
#include "platform/soundplayer.h"
#include "playback/mythread.h"
#include "playback/playsteps.h"

namespace TestSupport {

// Gives each play-all case its own window, sound recorder and log capture. The recorder's callback
// may run on the worker thread while the test reads, so a mutex guards both lists. init() creates
// the window first, then the recorder and the log; cleanup() waits for the worker thread and takes
// them down in reverse. Cases set up rows with fill() and use waitUntilIdle() before they compare
// results.
Recorder::Recorder()
{
    m_clock.start();
    SoundPlayer::setRecorder([this](const QString &path) {
        QMutexLocker locker(&m_lock);
        m_paths << path;
        m_times << m_clock.elapsed();
    });
}

Recorder::~Recorder()
{
    // The installed lambda captures this, so it has to be replaced before the members it writes to
    // are destroyed.
    SoundPlayer::setRecorder({});
}

QStringList Recorder::paths() const
{
    QMutexLocker locker(&m_lock);
    QStringList copy = m_paths;
    copy.detach();
    return copy;
}

QList<qint64> Recorder::times() const
{
    QMutexLocker locker(&m_lock);
    QList<qint64> copy = m_times;
    copy.detach();
    return copy;
}

PlayAllTest::PlayAllTest() = default;

PlayAllTest::~PlayAllTest() = default;

void PlayAllTest::initMain()
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void PlayAllTest::initTestCase()
{
    // the shipped letter sounds, in the working directory as in a real run
    const QDir letters(QStringLiteral(TRENIVO_SOURCE_DIR "/assets/letters"));
    const QStringList names = letters.entryList({u"*.wav"_qs}, QDir::Files);
    QVERIFY(names.contains(u"a.wav"_qs));
    for (const QString &name : names) {
        // QFile::copy() refuses to overwrite, so a copy left by an earlier run would fail the
        // check below.
        QFile::remove(name);
        QVERIFY(QFile::copy(letters.filePath(name), name));
    }
    PlayTiming::setForTests(5, 200);
}

void PlayAllTest::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    w = m_fixture->window();
    m_sound = w->soundDir + u"house.wav"_qs;
    QVERIFY(writeFile(m_sound, "RIFF"));
    m_rec = std::make_unique<Recorder>();
    m_log = std::make_unique<LogCapture>();
}

void PlayAllTest::cleanup()
{
    // no run may outlive its window
    QTRY_VERIFY_WITH_TIMEOUT(w->playThread->isFinished() || !w->playThread->isRunning(), 5000);
    // Lets events still queued by the finished thread be delivered while the window exists.
    QTest::qWait(20);
    m_log.reset();
    m_rec.reset();
    w = nullptr;
    m_fixture.reset();
    PlayTiming::setForTests(5, 200);
}

void PlayAllTest::fill(const QList<PlayRow> &rows)
{
    QTableWidget *t = w->ui.tableWords;
    // Dropping all rows first deletes the old items; otherwise a null field would leave the
    // previous cell in place.
    t->setRowCount(0);
    t->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        if (!rows[r].sk.isNull())
            t->setItem(r, 0, new QTableWidgetItem(rows[r].sk));
        t->setItem(r, 1, new QTableWidgetItem(u"en%1"_qs.arg(r)));
        if (!rows[r].english.isNull())
            t->setItem(r, 3, new QTableWidgetItem(rows[r].english));
    }
}

int PlayAllTest::count(const QString &line) const
{
    return int(m_log->lines().count(line));
}

void PlayAllTest::waitUntilIdle()
{
    // The thread can be finished before its stop line is logged: with three start lines and two
    // stop lines the wait goes on.
    QTRY_VERIFY_WITH_TIMEOUT(!w->playing && w->playThread->isFinished()
                                     && count(startLine()) == count(stopLine()),
                             10000);
}

} // namespace TestSupport
