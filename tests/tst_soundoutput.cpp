#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <cmath>
#include <memory>

#include "platform/soundplayer.h"
#include "platform/wavheader.h"
#include "testsupport.h"

using namespace TestSupport;

namespace {

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray fmtChunk(int channels, int rate)
{
    return "fmt " + le32(16) + le16(1) + le16(quint16(channels)) + le32(quint32(rate))
        + le32(quint32(rate * channels * 2)) + le16(quint16(channels * 2)) + le16(16);
}

QByteArray riff(const QByteArray &body)
{
    return "RIFF" + le32(quint32(4 + body.size())) + "WAVE" + body;
}

// A mono 16-bit PCM tone.
QByteArray toneWav(double seconds, double frequency, int rate = 22050)
{
    const int frames = int(seconds * rate);
    QByteArray pcm;
    for (int i = 0; i < frames; ++i)
        pcm += le16(quint16(qint16(std::lround(0.5 * 32767 * std::sin(2 * M_PI * frequency * i / rate)))));
    return riff(fmtChunk(1, rate) + "data" + le32(quint32(pcm.size())) + pcm);
}

// Largest absolute sample of 16-bit little-endian PCM, from a frame-aligned offset.
int peak(const QByteArray &pcm, qsizetype from)
{
    int best = 0;
    for (qsizetype i = from; i + 1 < pcm.size(); i += 2)
        best = qMax(best, std::abs(int(qFromLittleEndian<qint16>(pcm.constData() + i))));
    return best;
}

double rms(const QByteArray &pcm, qsizetype from)
{
    double sum = 0;
    qsizetype n = 0;
    for (qsizetype i = from; i + 1 < pcm.size(); i += 2, ++n) {
        const double s = qFromLittleEndian<qint16>(pcm.constData() + i) / 32768.0;
        sum += s * s;
    }
    return n ? std::sqrt(sum / n) : 0;
}

constexpr int bytesPerSecond = 44100 * 2 * 2; // what parec is asked to deliver

} // namespace

class TstSoundOutput : public QObject
{
    Q_OBJECT

private slots:
    void wavHeader_data();
    void wavHeader();

    void realAudioReachesTheServer();
    void unplayableFilesStaySilent();

    void cleanupTestCase();

private:
    void startServerAndRecorder();
    qsizetype mark() const { return m_pcm.size() & ~qsizetype(3); }
    void waitForSilence();

    std::unique_ptr<QTemporaryDir> m_runtime;
    QProcess m_server;
    QProcess m_recorder;
    QByteArray m_pcm;
    QTemporaryDir m_files;
};

void TstSoundOutput::wavHeader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("durationMs");

    const QByteArray second(22050 * 2, '\0');
    QTest::newRow("mono PCM, one second")
        << riff(fmtChunk(1, 22050) + "data" + le32(quint32(second.size())) + second) << true << qint64(1000);
    QTest::newRow("stereo, half a second")
        << riff(fmtChunk(2, 44100) + "data" + le32(88200) + QByteArray(88200, '\0')) << true << qint64(500);
    QTest::newRow("a LIST chunk before the format")
        << riff("LIST" + le32(5) + "abcde" + QByteArray(1, '\0') + fmtChunk(1, 22050) + "data"
                + le32(quint32(second.size())) + second)
        << true << qint64(1000);
    QTest::newRow("data shorter than announced counts to the end")
        << riff(fmtChunk(1, 22050) + "data" + le32(1000000) + QByteArray(22050, '\0')) << true << qint64(500);
    QTest::newRow("empty file") << QByteArray() << false << qint64(0);
    QTest::newRow("text") << QByteArray("hello, this is no sound at all\n") << false << qint64(0);
    QTest::newRow("RIFF but not WAVE") << QByteArray("RIFF" + le32(4) + "AVI ") << false << qint64(0);
    QTest::newRow("header only") << riff(QByteArray()) << false << qint64(0);
    QTest::newRow("data before the format") << riff("data" + le32(4) + "abcd" + fmtChunk(1, 22050)) << false
                                          << qint64(0);
    QTest::newRow("format without data") << riff(fmtChunk(1, 22050)) << false << qint64(0);
    QTest::newRow("empty data") << riff(fmtChunk(1, 22050) + "data" + le32(0)) << false << qint64(0);
    QTest::newRow("zero byte rate")
        << riff("fmt " + le32(16) + le16(1) + le16(1) + le32(22050) + le32(0) + le16(2) + le16(16) + "data"
                + le32(4) + "abcd")
        << false << qint64(0);
}

void TstSoundOutput::wavHeader()
{
    QFETCH(QByteArray, bytes);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const WavHeader header = readWavHeader(&buffer);
    QTEST(header.valid, "valid");
    if (header.valid)
        QTEST(header.durationMs, "durationMs");
}

// A private PulseAudio server with a null sink; parec records its monitor.
void TstSoundOutput::startServerAndRecorder()
{
    const QString pulseaudio = QStandardPaths::findExecutable(u"pulseaudio"_qs);
    if (pulseaudio.isEmpty())
        QSKIP("no pulseaudio binary on this machine (scripts/install-deps installs it)");
    const QString parec = QStandardPaths::findExecutable(u"parec"_qs);
    QVERIFY2(!parec.isEmpty(), "parec is missing (package pulseaudio-utils)");

    // a short path: the socket's name must fit into a unix address
    m_runtime = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/trenivo-pa-XXXXXX"_qs);
    QVERIFY(m_runtime->isValid());
    QFile::setPermissions(m_runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString socket = m_runtime->path() + u"/pulse/native"_qs;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"PULSE_SERVER"_qs);
    env.insert(u"XDG_RUNTIME_DIR"_qs, m_runtime->path());
    m_server.setProcessEnvironment(env);
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start(pulseaudio, {u"--daemonize=no"_qs, u"--system=false"_qs, u"-n"_qs,
                                u"--exit-idle-time=-1"_qs, u"--log-level=error"_qs,
                                u"--load=module-null-sink sink_name=rec"_qs,
                                u"--load=module-native-protocol-unix auth-anonymous=1"_qs});
    QVERIFY2(m_server.waitForStarted(5000), qPrintable(m_server.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket) || m_server.state() != QProcess::Running, 10000);
    QVERIFY2(m_server.state() == QProcess::Running, "pulseaudio ended at start");
    QVERIFY(QFile::exists(socket));

    // The player connects on its first use, which is still to come.
    const QString server = u"unix:"_qs + socket;
    qputenv("PULSE_SERVER", server.toLocal8Bit());

    env.insert(u"PULSE_SERVER"_qs, server);
    m_recorder.setProcessEnvironment(env);
    m_recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(&m_recorder, &QProcess::readyReadStandardOutput, this,
            [this] { m_pcm += m_recorder.readAllStandardOutput(); });
    m_recorder.start(parec, {u"-d"_qs, u"rec.monitor"_qs, u"--raw"_qs, u"--latency-msec=50"_qs,
                             u"--format=s16le"_qs, u"--rate=44100"_qs, u"--channels=2"_qs});
    QVERIFY2(m_recorder.waitForStarted(5000), qPrintable(m_recorder.errorString()));
    // the stream is live once samples come in
    QTRY_VERIFY_WITH_TIMEOUT(m_pcm.size() >= bytesPerSecond / 4, 10000);
}

void TstSoundOutput::waitForSilence()
{
    // the last quarter of a second without a sound
    QTRY_VERIFY_WITH_TIMEOUT(m_pcm.size() > bytesPerSecond / 4
                                 && peak(m_pcm, (m_pcm.size() - bytesPerSecond / 4) & ~qsizetype(3)) == 0,
                             15000);
}

void TstSoundOutput::realAudioReachesTheServer()
{
    startServerAndRecorder();
    if (QTest::currentTestFailed())
        return;

    // nothing played: a second of silence
    qsizetype from = mark();
    QTRY_VERIFY_WITH_TIMEOUT(m_pcm.size() - from >= bytesPerSecond, 10000);
    QCOMPARE(peak(m_pcm, from), 0);

    const QString tone = m_files.filePath(u"tone.wav"_qs);
    QVERIFY(writeFile(tone, toneWav(0.8, 440)));

    // from the GUI thread
    from = mark();
    SoundPlayer::play(tone);
    QTRY_VERIFY_WITH_TIMEOUT(peak(m_pcm, from) > 8000, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_pcm.size() - from >= bytesPerSecond, 10000);
    QVERIFY2(rms(m_pcm, from) > 0.01, qPrintable(QString::number(rms(m_pcm, from))));

    // from a worker thread, as play-all calls it
    waitForSilence();
    from = mark();
    std::unique_ptr<QThread> worker(QThread::create([tone] { SoundPlayer::play(tone); }));
    worker->start();
    QVERIFY(worker->wait(5000));
    QTRY_VERIFY_WITH_TIMEOUT(peak(m_pcm, from) > 8000, 10000);
}

void TstSoundOutput::unplayableFilesStaySilent()
{
    if (m_server.state() != QProcess::Running)
        startServerAndRecorder();
    if (QTest::currentTestFailed())
        return;
    waitForSilence();

    QVERIFY(writeFile(m_files.filePath(u"empty.wav"_qs), QByteArray()));
    QVERIFY(writeFile(m_files.filePath(u"text.wav"_qs), "this is not a sound\n"));
    QVERIFY(writeFile(m_files.filePath(u"cut.wav"_qs), toneWav(0.5, 440).left(30)));
    const QStringList paths{m_files.filePath(u"missing.wav"_qs), m_files.filePath(u"empty.wav"_qs),
                            m_files.filePath(u"text.wav"_qs), m_files.filePath(u"cut.wav"_qs),
                            m_files.path() + u"/"_qs, QString()};
    const qsizetype from = mark();
    for (const QString &p : paths)
        SoundPlayer::play(p);
    std::unique_ptr<QThread> worker(QThread::create([paths] {
        for (const QString &p : paths)
            SoundPlayer::play(p);
    }));
    worker->start();
    QVERIFY(worker->wait(5000));
    QTRY_VERIFY_WITH_TIMEOUT(m_pcm.size() - from >= bytesPerSecond * 3 / 2, 10000);
    QCOMPARE(peak(m_pcm, from), 0);
}

void TstSoundOutput::cleanupTestCase()
{
    for (QProcess *p : {&m_recorder, &m_server}) {
        if (p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        if (!p->waitForFinished(5000)) {
            p->kill();
            p->waitForFinished(2000);
        }
    }
}

QTEST_MAIN(TstSoundOutput)
#include "tst_soundoutput.moc"
