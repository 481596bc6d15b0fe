// Sound files of every kind the user or a server may hand the player, played
// through a private PulseAudio server with a null sink whose monitor parec
// records: the formats the output takes play, the rest stays silent, and none
// crashes the player or holds it up.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <memory>

#include "platform/soundplayer.h"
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

QByteArray header(int bits, int channels, int rate, quint32 dataBytes)
{
    const int block = channels * bits / 8;
    const QByteArray fmt = "fmt " + le32(16) + le16(1) + le16(quint16(channels)) + le32(quint32(rate))
        + le32(quint32(rate * block)) + le16(quint16(block)) + le16(quint16(bits));
    return "RIFF" + le32(4 + quint32(fmt.size()) + 8 + dataBytes) + "WAVE" + fmt + "data" + le32(dataBytes);
}

// A 440 Hz tone at half scale.
QByteArray tone(int bits, int channels, int rate, double seconds)
{
    QByteArray pcm;
    const int frames = int(seconds * rate);
    for (int i = 0; i < frames; ++i) {
        const double s = 0.5 * std::sin(2 * M_PI * 440 * i / rate);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8)
                pcm += char(quint8(128 + std::lround(127 * s)));
            else
                pcm += le16(quint16(qint16(std::lround(32767 * s))));
        }
    }
    return header(bits, channels, rate, quint32(pcm.size())) + pcm;
}

int peak(const QByteArray &pcm, qsizetype from)
{
    int best = 0;
    for (qsizetype i = from & ~qsizetype(3); i + 1 < pcm.size(); i += 2)
        best = qMax(best, std::abs(int(qFromLittleEndian<qint16>(pcm.constData() + i))));
    return best;
}

constexpr int bytesPerSecond = 44100 * 2 * 2;

} // namespace

class TstHostileSound : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void playable_data();
    void playable();
    void unplayable_data();
    void unplayable();

private:
    void waitForSilence();

    QTemporaryDir files;
    std::unique_ptr<QTemporaryDir> runtime;
    QProcess server;
    QProcess recorder;
    QByteArray pcm;
};

void TstHostileSound::initTestCase()
{
    const QString pulseaudio = QStandardPaths::findExecutable(u"pulseaudio"_qs);
    const QString parec = QStandardPaths::findExecutable(u"parec"_qs);
    if (pulseaudio.isEmpty() || parec.isEmpty())
        QSKIP("pulseaudio and parec are needed (scripts/install-deps installs them)");
    // a short path: the socket's name must fit into a unix address
    runtime = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/trenivo-pa-XXXXXX"_qs);
    QFile::setPermissions(runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString socket = runtime->path() + u"/pulse/native"_qs;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"PULSE_SERVER"_qs);
    env.insert(u"XDG_RUNTIME_DIR"_qs, runtime->path());
    server.setProcessEnvironment(env);
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(pulseaudio, {u"--daemonize=no"_qs, u"--system=false"_qs, u"-n"_qs,
                              u"--exit-idle-time=-1"_qs, u"--log-level=error"_qs,
                              u"--load=module-null-sink sink_name=rec"_qs,
                              u"--load=module-native-protocol-unix auth-anonymous=1"_qs});
    QVERIFY(server.waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket) || server.state() != QProcess::Running, 10000);
    QVERIFY(server.state() == QProcess::Running);
    const QString address = u"unix:"_qs + socket;
    qputenv("PULSE_SERVER", address.toLocal8Bit());
    env.insert(u"PULSE_SERVER"_qs, address);
    recorder.setProcessEnvironment(env);
    recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(&recorder, &QProcess::readyReadStandardOutput, this,
            [this] { pcm += recorder.readAllStandardOutput(); });
    recorder.start(parec, {u"-d"_qs, u"rec.monitor"_qs, u"--raw"_qs, u"--latency-msec=50"_qs,
                           u"--format=s16le"_qs, u"--rate=44100"_qs, u"--channels=2"_qs});
    QVERIFY(recorder.waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(pcm.size() >= bytesPerSecond / 4, 10000);
}

void TstHostileSound::cleanupTestCase()
{
    for (QProcess *p : {&recorder, &server}) {
        if (p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        if (!p->waitForFinished(5000)) {
            p->kill();
            p->waitForFinished(2000);
        }
    }
}

void TstHostileSound::waitForSilence()
{
    QTRY_VERIFY_WITH_TIMEOUT(pcm.size() > bytesPerSecond / 4
                                 && peak(pcm, pcm.size() - bytesPerSecond / 4) == 0,
                             15000);
}

void TstHostileSound::playable_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("8-bit mono") << tone(8, 1, 22050, 0.6);
    QTest::newRow("16-bit stereo") << tone(16, 2, 44100, 0.6);
    QTest::newRow("48 kHz") << tone(16, 1, 48000, 0.6);
    QTest::newRow("8 kHz") << tone(16, 1, 8000, 0.6);
}

void TstHostileSound::playable()
{
    QFETCH(QByteArray, file);
    waitForSilence();
    const QString path = files.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".wav"_qs);
    QVERIFY(writeFile(path, file));
    const qsizetype from = pcm.size();
    SoundPlayer::play(path);
    QTRY_VERIFY_WITH_TIMEOUT(peak(pcm, from) > 4000, 10000);
}

void TstHostileSound::unplayable_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<qint64>("size"); // the file is made this long (sparse)
    QTest::newRow("empty") << QByteArray() << qint64(0);
    QTest::newRow("not a WAV") << QByteArray("<html>not a sound</html>\n") << qint64(0);
    QTest::newRow("header cut off") << tone(16, 1, 22050, 0.5).left(30) << qint64(0);
    QTest::newRow("format chunk of 4 GB") << QByteArray("RIFF\xff\xff\xff\xff" "WAVEfmt \xf0\xff\xff\xff", 20)
                                          << qint64(0);
    const QByteArray full = tone(16, 1, 22050, 1.2);
    QTest::newRow("data cut short") << full.left(full.size() / 2) << qint64(0);
    QTest::newRow("huge: 2 GB of silence") << header(16, 2, 44100, 0x7fff0000u) << (qint64(2) << 30);
}

// Silent, and the player is not held up: a playable sound right after it plays.
void TstHostileSound::unplayable()
{
    QFETCH(QByteArray, head);
    QFETCH(qint64, size);
    waitForSilence();
    const QString path = files.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')
                                        + u".wav"_qs);
    QVERIFY(writeFile(path, head));
    if (size > 0) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(size));
    }
    const QString good = files.filePath(u"good.wav"_qs);
    QVERIFY(writeFile(good, tone(16, 1, 22050, 0.6)));

    qsizetype from = pcm.size();
    SoundPlayer::play(path);
    QTRY_VERIFY_WITH_TIMEOUT(pcm.size() - from >= bytesPerSecond, 10000);
    QCOMPARE(peak(pcm, from), 0);

    from = pcm.size();
    SoundPlayer::play(good);
    QTRY_VERIFY_WITH_TIMEOUT(peak(pcm, from) > 4000, 10000);
    QFile::remove(path);
}

QTEST_MAIN(TstHostileSound)
#include "tst_hostile_sound.moc"
