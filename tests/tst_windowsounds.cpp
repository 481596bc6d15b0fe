// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's three ways to play a word's sound, Play on the "Add words"
// page, Play in the drill and read-aloud, all play an Ogg Vorbis and an MP3
// recording, heard whole through a private PulseAudio server.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/dictionary.h"
#include "audiocapture.h"
#include "soundfiles.h"
#include "tablerows.h"
#include "testsupport.h"
#include "tonetrack.h"
#include "windowfixture.h"

using namespace TestSupport;

namespace {

constexpr int toneMs = 400;
constexpr double toneHz = 1300;

} // namespace

class TstWindowSounds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void heard_data();
    void heard();

private:
    QTemporaryDir m_made;
    AudioCapture m_audio;
};

void TstWindowSounds::initTestCase()
{
    const QString failure = m_audio.start();
    if (m_audio.toolsMissing())
        QSKIP(qPrintable(failure));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    for (const QString &name : {u"tone.ogg"_qs, u"tone.mp3"_qs})
        QCOMPARE(makeTone(m_made.filePath(name), toneMs / 1000.0, toneHz, 44100), QString());
}

void TstWindowSounds::cleanupTestCase()
{
    m_audio.stop();
}

void TstWindowSounds::heard_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("form");
    for (const char *way : {"Play", "drill Play", "read aloud"}) {
        for (const char *form : {"ogg", "mp3"})
            QTest::addRow("%s, %s", way, form)
                    << QString::fromLatin1(way) << QString::fromLatin1(form);
    }
}

void TstWindowSounds::heard()
{
    QFETCH(QString, way);
    QFETCH(QString, form);
    WindowFixture fixture;
    dictionary *w = fixture.window();
    QVERIFY(fixture.showActive());
    const QString name = u"word."_qs + form;
    QVERIFY(QFile::copy(m_made.filePath(u"tone."_qs + form), w->soundDir + name));
    fillWordTable(w->ui.tableWords, {{u"pes"_qs, u"dog"_qs, name, name}});
    QVERIFY(m_audio.waitForSilence());
    const qsizetype from = m_audio.mark();

    if (way == u"Play") {
        w->ui.tableWords->setCurrentCell(0, 1);
        QTest::mousePress(w->ui.playSound, Qt::LeftButton);
        QTest::mouseRelease(w->ui.playSound, Qt::LeftButton);
    } else if (way == u"drill Play") {
        w->ui.sortAbeceda->setChecked(true);
        QTest::mouseClick(w->ui.GoButton, Qt::LeftButton);
        QCOMPARE(w->ui.showWord->text(), u"pes"_qs);
        QVERIFY(w->ui.skusajPlay->isEnabled());
        QTest::mouseClick(w->ui.skusajPlay, Qt::LeftButton);
    } else {
        // the letters are not in the working directory: only the English
        // sound is heard
        w->ui.tableWords->setCurrentCell(0, 0);
        w->ui.PlayWords->click();
        QTRY_VERIFY_WITH_TIMEOUT(!w->playing, 15000);
    }
    QTest::qWait(toneMs);
    QVERIFY(m_audio.waitForSilence());

    const QList<ToneRun> runs = toneRuns(m_audio.pcm(), from, toneHz);
    QVERIFY2(runs.size() == 1 && runs[0].lengthMs() >= toneMs - 10, qPrintable(describe(runs)));
}

QTEST_MAIN(TstWindowSounds)
#include "tst_windowsounds.moc"
