// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What trenivo-words unpacks from an Anki package: each sound once, never
// outside the sound directory, no more than it may, and a zstd frame only
// when it is whole.

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "words/ankinotes.h"
#include "words/apkg.h"
#include "ankipackages.h"
#include "soundfiles.h"
#include "wordscommand.h"

using wordlist::WordRow;

using namespace TestSupport;

namespace {

// made by initTestCase
PackageSounds sounds;

} // namespace

class TstWordsApkgUnpack : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void namesSharingAnEntry();
    void mediaNamesThatLeaveTheSounds_data();
    void mediaNamesThatLeaveTheSounds();
    void packageCap();
    void cutOffFrame();
};

void TstWordsApkgUnpack::initTestCase()
{
    sounds = makePackageSounds();
    QCOMPARE(sounds.error, QString());
}

// Eight media names pointing at one entry of the archive: the entry is
// unpacked once and every row names the one file, which the sound directory
// holds once.
void TstWordsApkgUnpack::namesSharingAnEntry()
{
    WordsHome home;
    // Every entry of the media list points at the archive's entry "0".
    QList<QStringList> shared;
    QByteArray list;
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("s%1.mp3").arg(i);
        shared << QStringList{QStringLiteral("slovo%1 [sound:%2]").arg(i).arg(name),
                              QStringLiteral("word%1").arg(i)};
        QByteArray entry;
        lengthDelimited(entry, 1, name.toUtf8());
        varint(entry, 255 << 3 | 0);
        varint(entry, 0);
        lengthDelimited(list, 1, entry);
    }
    const QString package = home.file(QStringLiteral("shared.apkg"));
    QVERIFY(writeZip(package, {qMakePair(QStringLiteral("collection.anki21b"),
                                         zstdCompressed(notesCollection(shared))),
                               qMakePair(QStringLiteral("media"), zstdCompressed(list)),
                               qMakePair(QStringLiteral("0"), zstdCompressed(sounds.pes))}));
    const WordsResult r = home.run({QStringLiteral("import"), package});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(QDir(home.soundDir()).entryList(QDir::Files), QStringList{QStringLiteral("s0.mp3")});
    QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("s0.mp3")), sounds.pes);
    const QList<WordRow> rows = home.rows();
    QCOMPARE(rows.size(), 8);
    for (const WordRow &row : rows)
        QCOMPARE(row.cells[WordRow::SlovakSound], std::optional<QString>(u"s0.mp3"_qs));
}

void TstWordsApkgUnpack::mediaNamesThatLeaveTheSounds_data()
{
    QTest::addColumn<QString>("name");
    // where the sound would land, below the home, as the command unpacks
    // into a directory of its own in the temporary directory "tmp/a/b"
    QTest::addColumn<QString>("landsAt");
    QTest::newRow("../") << "../escaped.mp3"
                         << "tmp/a/b/escaped.mp3";
    QTest::newRow("../../") << "../../escaped.mp3"
                            << "tmp/a/escaped.mp3";
    QTest::newRow("./../") << "./../escaped.mp3"
                           << "tmp/a/b/escaped.mp3";
}

// A media name that climbs out of the sound directory is no plain file name:
// nothing is written outside it (nor in it), the row comes without its sound,
// and the import says why.
void TstWordsApkgUnpack::mediaNamesThatLeaveTheSounds()
{
    QFETCH(QString, name);
    QFETCH(QString, landsAt);
    WordsHome home;
    const QByteArray list = QJsonDocument(QJsonObject{{QStringLiteral("0"), name}}).toJson();
    const QString package = home.file(QStringLiteral("climbing.apkg"));
    QVERIFY(writeZip(package,
                     {qMakePair(QStringLiteral("collection.anki2"),
                                notesCollection({{QStringLiteral("pes [sound:%1]").arg(name),
                                                  QStringLiteral("dog")}})),
                      qMakePair(QStringLiteral("media"), list),
                      qMakePair(QStringLiteral("0"), sounds.pes)}));

    const QString tmp = home.file(QStringLiteral("tmp/a/b"));
    QVERIFY(QDir().mkpath(tmp));
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp));
    const WordsResult r = home.run({QStringLiteral("import"), package});
    if (oldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY2(!QFile::exists(home.file(landsAt)), qPrintable(landsAt));
    QVERIFY2(r.err.contains(QStringLiteral("the sound \"%1\" is no plain file name").arg(name)),
             qPrintable(r.err));
    QCOMPARE(QDir(home.soundDir())
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                | QDir::System),
             QStringList());
    const QList<WordRow> rows = home.rows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().cells[WordRow::SlovakSound], std::optional<QString>());
}

// A package that would unpack more than it may is refused as a whole: no
// row, and nothing of what was unpacked stays in the media directory.
void TstWordsApkgUnpack::packageCap()
{
    QTemporaryDir dir;
    const QByteArray sound(400 * 1024, 's');
    QList<QStringList> notes;
    for (int i = 0; i < 3; ++i)
        notes << QStringList{QStringLiteral("a%1 [sound:%1.mp3]").arg(i), QStringLiteral("b")};
    const QString package = dir.filePath(QStringLiteral("big.apkg"));
    QVERIFY(writeZip(package,
                     {qMakePair(QStringLiteral("collection.anki2"), notesCollection(notes)),
                      qMakePair(QStringLiteral("media"),
                                QByteArray(R"({"0": "0.mp3", "1": "1.mp3", "2": "2.mp3"})")),
                      qMakePair(QStringLiteral("0"), sound), qMakePair(QStringLiteral("1"), sound),
                      qMakePair(QStringLiteral("2"), sound)}));
    const QString media = dir.filePath(QStringLiteral("media"));
    QVERIFY(QDir().mkpath(media));

    const words::SourceFile fits = words::readApkgFile(package, {}, media, 2 * 1024 * 1024);
    QVERIFY2(fits.error.isEmpty(), qPrintable(fits.error));
    QCOMPARE(fits.rows.size(), 3);
    QCOMPARE(QDir(media).entryList(QDir::Files).size(), 3);

    QVERIFY(QDir(media).removeRecursively() && QDir().mkpath(media));
    const words::SourceFile refused = words::readApkgFile(package, {}, media, 1024 * 1024);
    QVERIFY2(refused.error.contains(u"would unpack more than 1 MiB; it is refused"),
             qPrintable(refused.error));
    QVERIFY(refused.rows.isEmpty());
    QCOMPARE(QDir(media).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A zstd frame cut off before its end is no data: the reader says so at once
// (it once waited for more input for ever).
void TstWordsApkgUnpack::cutOffFrame()
{
    const QByteArray whole = zstdCompressed(QByteArray(100000, 'z') + sounds.cat);
    QVERIFY(whole.size() > 8);
    bool ok = true;
    QCOMPARE(words::zstdDecompress(whole, &ok).size(), 100000 + sounds.cat.size());
    QVERIFY(ok);
    for (const qsizetype cut : {qsizetype(4), qsizetype(8), whole.size() - 1}) {
        ok = true;
        QVERIFY(words::zstdDecompress(whole.left(cut), &ok).isEmpty());
        QVERIFY(!ok);
    }
}

QTEST_GUILESS_MAIN(TstWordsApkgUnpack)
#include "tst_words_apkg_unpack.moc"
