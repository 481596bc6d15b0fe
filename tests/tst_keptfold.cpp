// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The fold of a long history kept between starts: a read that begins with it
// gives exactly what a read of the whole file gives, and it is passed over
// whenever the file is no longer the one it folded or the lines added since
// would fold differently.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <memory>

#include "app/dictionary.h"
#include "training/drillmemory.h"
#include "training/keptfold.h"
#include "training/reviewhistory.h"
#include "training/reviewlog.h"
#include "wordlist/userdir.h"
#include "domreference.h"
#include "testsupport.h"

using namespace training;
using namespace TestSupport;

namespace {

constexpr qint64 dayMs = 86400000;
const qint64 start = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC).toMSecsSinceEpoch();
constexpr int wordCount = 60;
constexpr int minLines = 200;

QString sk(int i)
{
    return QStringLiteral("slovo\t%1").arg(i);
}
QString en(int i)
{
    return QStringLiteral("word %1").arg(i);
}

// Answers to every word on 40 days, both ways, some wrong; on the tenth day
// the first word is edited into the second one's texts, so that two
// histories became one and the whole history was folded again.
QByteArray history()
{
    QByteArray bytes = QByteArray(reviewFileHeader) + '\n';
    for (int day = 0; day < 40; ++day) {
        const qint64 at = start + day * dayMs;
        if (day == 10)
            bytes += renameLine(at, sk(0), en(0), sk(1), en(1));
        for (int i = day % 3; i < wordCount; i += 2) {
            const Direction d = i % 4 ? Direction::SkToEn : Direction::EnToSk;
            bytes += reviewLine(at + i * 1000, d, (i + day) % 7 ? Good : Again, 1500, sk(i), en(i));
        }
    }
    return bytes;
}

// The history's last review, a day later.
qint64 later()
{
    return start + 41 * dayMs;
}

bool appendTo(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

QString keptPath(const QString &historyPath)
{
    return wordlist::stateDirectory() + keptFoldName(historyPath);
}

enum Change {
    Nothing,
    LaterAnswers,
    LaterEdit,
    TwoRowsMadeOne,
    OlderAnswer,
    FileReplaced,
    ByteChangedInPlace,
    FileCutShort,
    KeptFoldDamaged,
    KeptFoldCutShort,
    OtherTimeZone,
    OtherFileOfTheSameName,
};

} // namespace

Q_DECLARE_METATYPE(Change)

class TstKeptFold : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readFromKeptFold_data();
    void readFromKeptFold();
    void shortHistoryKeepsNoFold();
    void vouchedFileIsNotHashed();
    void historyThatIsNoFile();
    void foldBytesChecked();
    void windowKeepsTheFold();

private:
    QTemporaryDir dir;
    QByteArray zone;
};

void TstKeptFold::init()
{
    zone = qgetenv("TZ");
    QFile::remove(keptPath(QStringLiteral("words.reviews")));
}

void TstKeptFold::cleanup()
{
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
}

void TstKeptFold::readFromKeptFold_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("fromKept");

    QTest::newRow("nothing added") << Nothing << true;
    QTest::newRow("later answers") << LaterAnswers << true;
    QTest::newRow("a later edit") << LaterEdit << true;
    QTest::newRow("two rows edited into one") << TwoRowsMadeOne << false;
    QTest::newRow("an older answer merged in") << OlderAnswer << false;
    QTest::newRow("file replaced by a copy") << FileReplaced << false;
    QTest::newRow("one byte changed in place") << ByteChangedInPlace << false;
    QTest::newRow("file cut short") << FileCutShort << false;
    QTest::newRow("kept fold damaged") << KeptFoldDamaged << false;
    QTest::newRow("kept fold cut short") << KeptFoldCutShort << false;
    QTest::newRow("another time zone") << OtherTimeZone << false;
    QTest::newRow("another file of the same name") << OtherFileOfTheSameName << false;
}

void TstKeptFold::readFromKeptFold()
{
    QFETCH(Change, change);
    QFETCH(bool, fromKept);

    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    QString path = dir.filePath(QStringLiteral("words.reviews"));
    QVERIFY(writeFile(path, history()));
    const KeptFoldRead first = readHistoryKeepingFold(path, minLines);
    QVERIFY(!first.fromKept);
    QVERIFY(first.keptAgain);
    QVERIFY(QFileInfo::exists(keptPath(path)));
    QVERIFY(first.history.foldBytes() == ReviewHistory::readFile(path).foldBytes());

    QByteArray kept = readFile(keptPath(path));
    switch (change) {
    case Nothing:
        break;
    case LaterAnswers:
        QVERIFY(appendTo(path, reviewLine(later(), Direction::SkToEn, Hard, 900, sk(2), en(2))
                                       + reviewLine(later() + 5, Direction::EnToSk, Again, 900,
                                                    sk(70), en(70))));
        break;
    case LaterEdit:
        QVERIFY(appendTo(path, renameLine(later(), sk(3), en(3), sk(90), en(90))
                                       + reviewLine(later() + 9, Direction::EnToSk, Good, 900,
                                                    sk(90), en(90))));
        break;
    case TwoRowsMadeOne:
        QVERIFY(appendTo(path, renameLine(later(), sk(4), en(4), sk(8), en(8))));
        break;
    case OlderAnswer:
        QVERIFY(appendTo(path, reviewLine(start + 5 * dayMs + 1, Direction::SkToEn, Again, 900,
                                          sk(6), en(6))));
        break;
    case FileReplaced: {
        const QString copy = path + QStringLiteral(".copy");
        QVERIFY(QFile::copy(path, copy));
        QVERIFY(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData())
                == 0);
        break;
    }
    case ByteChangedInPlace: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // a grade in the middle of the file, "3" made "4"
        const qsizetype at = bytes.indexOf("\t3\t1500\t", bytes.size() / 2) + 1;
        QVERIFY(at > 0);
        QVERIFY(file.seek(at));
        QCOMPARE(file.write("4"), 1);
        break;
    }
    case FileCutShort:
        QVERIFY(::truncate(QFile::encodeName(path).constData(),
                           QFileInfo(path).size() - history().size() / 3)
                == 0);
        break;
    case KeptFoldDamaged:
        kept[kept.size() / 2] = char(kept[kept.size() / 2] ^ 0x10);
        QVERIFY(writeFile(keptPath(path), kept));
        break;
    case KeptFoldCutShort:
        QVERIFY(writeFile(keptPath(path), kept.first(kept.size() - 9)));
        break;
    case OtherTimeZone:
        qputenv("TZ", "EST5EDT,M3.2.0,M11.1.0");
        break;
    case OtherFileOfTheSameName:
        path = dir.filePath(QStringLiteral("other/words.reviews"));
        QVERIFY(writeFile(path, history()));
        break;
    }

    const KeptFoldRead second = readHistoryKeepingFold(path, minLines);
    const ReviewHistory whole = ReviewHistory::readFile(path);
    QCOMPARE(second.fromKept, fromKept);
    QCOMPARE(second.history.lineCount(), whole.lineCount());
    QVERIFY(second.history.foldBytes() == whole.foldBytes());
    // what is folded is what the drill sees
    const WordMemory *m = second.history.find(Direction::SkToEn, sk(1), en(1));
    const WordMemory *w = whole.find(Direction::SkToEn, sk(1), en(1));
    QVERIFY(m && w);
    QCOMPARE(m->dueMs, w->dueMs);
    QCOMPARE(m->reps, w->reps);
}

// A history shorter than the bound is read whole every time, and no fold is
// kept for it; neither is one for a file whose last line is torn.
void TstKeptFold::shortHistoryKeepsNoFold()
{
    const QString path = dir.filePath(QStringLiteral("words.reviews"));
    QByteArray bytes = history();
    QVERIFY(writeFile(path, bytes.first(bytes.indexOf('\n', bytes.size() / 2) + 1)));
    const int lines = ReviewHistory::readFile(path).lineCount();
    QVERIFY(lines > 10);
    QVERIFY(!readHistoryKeepingFold(path, lines + 1).keptAgain);
    QVERIFY(!QFileInfo::exists(keptPath(path)));

    bytes.chop(1);
    QVERIFY(writeFile(path, bytes));
    QVERIFY(!readHistoryKeepingFold(path, minLines).keptAgain);
    QVERIFY(!QFileInfo::exists(keptPath(path)));
}

// A read that kept a fold notes the file as it stood, and a read of the file
// unchanged since needs no hash of it; nor does one after the file was vouched
// for again (as the window does at its close). Any write since makes the read
// hash the file again, and a changed byte is then found.
void TstKeptFold::vouchedFileIsNotHashed()
{
    const QString path = dir.filePath(QStringLiteral("words.reviews"));
    QVERIFY(writeFile(path, history()));
    QVERIFY(readHistoryKeepingFold(path, minLines).keptAgain);

    KeptFoldRead read = readHistoryKeepingFold(path, minLines);
    QVERIFY(read.fromKept);
    QVERIFY(!read.hashed);

    QVERIFY(appendTo(path, reviewLine(later(), Direction::SkToEn, Good, 900, sk(2), en(2))));
    read = readHistoryKeepingFold(path, minLines);
    QVERIFY(read.fromKept);
    QVERIFY(read.hashed);

    QVERIFY(vouchForKeptFold(path));
    read = readHistoryKeepingFold(path, minLines);
    QVERIFY(read.fromKept);
    QVERIFY(!read.hashed);
    QVERIFY(read.history.foldBytes() == ReviewHistory::readFile(path).foldBytes());

    // a grade in the middle made another, the size kept
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qsizetype at = file.readAll().indexOf("\t3\t1500\t", file.size() / 2) + 1;
    QVERIFY(at > 0);
    QVERIFY(file.seek(at));
    QCOMPARE(file.write("4"), 1);
    file.close();
    QVERIFY(!vouchForKeptFold(path));
    read = readHistoryKeepingFold(path, minLines);
    QVERIFY(read.hashed);
    QVERIFY(!read.fromKept);
    QVERIFY(read.history.foldBytes() == ReviewHistory::readFile(path).foldBytes());
}

// A history that is a FIFO or a directory is read as empty, never waited on,
// and neither written to nor synced.
void TstKeptFold::historyThatIsNoFile()
{
    const QString fifo = dir.filePath(QStringLiteral("fifo/words.reviews"));
    QVERIFY(QDir().mkpath(QFileInfo(fifo).path()));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("folder/words.reviews"));
    QVERIFY(QDir().mkpath(folder));
    for (const QString &path : {fifo, folder}) {
        const KeptFoldRead read = readHistoryKeepingFold(path, minLines);
        QCOMPARE(read.history.lineCount(), 0);
        QVERIFY(!read.keptAgain);
        QVERIFY(!vouchForKeptFold(path));
        QVERIFY(!appendReviewLines(
                path, reviewLine(later(), Direction::SkToEn, Good, 900, sk(1), en(1))));
        QVERIFY(!syncReviewFile(path));
    }
}

// A fold read back gives the same fold; one cut anywhere, or with any byte
// changed, is refused or read without harm.
void TstKeptFold::foldBytesChecked()
{
    QByteArray bytes = QByteArray(reviewFileHeader) + '\n';
    for (int i = 0; i < 6; ++i)
        bytes += reviewLine(start + i * dayMs, Direction::SkToEn, i % 2 ? Good : Again, 1000,
                            sk(i % 3), en(i % 3));
    bytes += renameLine(start + 7 * dayMs, sk(0), en(0), sk(1), en(1));
    const QByteArray fold = ReviewHistory::fromBytes(bytes).foldBytes();
    const std::optional<ReviewHistory> back = ReviewHistory::fromFold(fold);
    QVERIFY(back);
    QVERIFY(back->foldBytes() == fold);

    for (qsizetype cut = 0; cut < fold.size(); ++cut)
        QVERIFY2(!ReviewHistory::fromFold(QByteArrayView(fold).first(cut)),
                 qPrintable(QString::number(cut)));
    QVERIFY(!ReviewHistory::fromFold(fold + 'x'));
    for (qsizetype at = 0; at < fold.size(); ++at) {
        for (const char flip : {char(0x01), char(0x80), char(0xff)}) {
            QByteArray changed = fold;
            changed[at] = char(changed[at] ^ flip);
            if (const std::optional<ReviewHistory> h = ReviewHistory::fromFold(changed)) {
                // whatever it holds, it can be asked and added to
                h->find(Direction::SkToEn, sk(1), en(1));
                ReviewHistory copy = *h;
                copy.addReview(Direction::EnToSk, sk(2), en(2), start + 9 * dayMs, Good);
                copy.addRename(sk(1), en(1), sk(7), en(7));
            }
        }
    }
}

// The window keeps the fold of a long history in the state directory, the
// user's own and no one else's, and its next start reads from it what a
// read of the whole file gives.
void TstKeptFold::windowKeepsTheFold()
{
    ConfigDirScope scope;
    QByteArray bytes = QByteArray(reviewFileHeader) + '\n';
    for (int i = 0; i < keptFoldLines; ++i)
        bytes += reviewLine(start + i * 60000, Direction::SkToEn, i % 5 ? Good : Again, 800,
                            sk(i % 2000), en(i % 2000));
    const QString path = scope.path(QStringLiteral("words.reviews"));
    QVERIFY(writeFile(path, bytes));
    QVERIFY(writeFile(scope.path(QStringLiteral("words.xml")),
                      listFile("utf8", "<words>\n <sk>pes</sk>\n <en>dog</en>\n</words>\n")));
    const QByteArray whole = ReviewHistory::readFile(path).foldBytes();
    const QByteArray kept = QFile::encodeName(keptPath(path));
    struct stat st;
    ino_t keptBy[2] = {};
    for (ino_t &inode : keptBy) {
        std::unique_ptr<dictionary> window(dictionary::instance());
        QTRY_VERIFY(window->drillMemory->isReady());
        QVERIFY(window->drillMemory->history().foldBytes() == whole);
        QCOMPARE(::stat(kept.constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
        inode = st.st_ino;
    }
    // the second start read from the fold the first kept, and kept none itself
    QCOMPARE(keptBy[1], keptBy[0]);
    QCOMPARE(::stat(QFile::encodeName(wordlist::stateDirectory()).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0700);
    QVERIFY(readHistoryKeepingFold(path).fromKept);
}

QTEST_MAIN(TstKeptFold)
#include "tst_keptfold.moc"
