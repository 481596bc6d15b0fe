// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words and files built to hurt or odd by accident: lists that are a
// FIFO or a device, lists nested or tagged past the reader's limits, decks
// that name private files as their sounds, sound names with control
// characters. Each is refused by name and in time; nothing of the user's is
// read or changed.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

#include "audiocapture.h"
#include "testsupport.h"
#include "wordscommand.h"

using wordlist::WordRow;

namespace {

// What a test's odd file is made as.
bool makeOddFile(const QString &path, const QString &kind)
{
    if (kind == u"fifo")
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == u"device")
        return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == u"directory")
        return QDir().mkpath(path);
    return false;
}

QByteArray listWith(const QByteArray &inside)
{
    return "<?xml version='1.0' encoding='utf8'?>\n<dictionary>" + inside + "</dictionary>\n";
}

// a sound that plays, since an import takes no other
const QByteArray wav = TestSupport::toneWav(16, 1, 8000, 0.05);

} // namespace

class TstWordsHostile : public QObject
{
    Q_OBJECT

private slots:
    void oddListFiles_data();
    void oddListFiles();
    void listsPastTheLimits_data();
    void listsPastTheLimits();
    void oddFileInTheSoundDirectory();
    void soundsOutsideTheDeck_data();
    void soundsOutsideTheDeck();
    void soundsInHiddenFolders();
    void soundNamesWithControlCharacters();
};

// A list (or the other list, which check reads for the names it holds) that
// is no regular file is refused at once, by name, and left as it is.
void TstWordsHostile::oddListFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("list");
    QTest::newRow("FIFO") << "fifo"
                          << "words.xml";
    QTest::newRow("device") << "device"
                            << "words.xml";
    QTest::newRow("directory") << "directory"
                               << "words.xml";
    QTest::newRow("FIFO as the other list") << "fifo"
                                            << "grammer.xml";
}

void TstWordsHostile::oddListFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, list);
    WordsHome home;
    if (list != u"words.xml")
        QVERIFY(home.writeList({wordRow(QStringLiteral("pes"), QStringLiteral("dog"))}));
    const QString path = home.listFile(list);
    QVERIFY(makeOddFile(path, kind));

    const WordsResult result = home.run({QStringLiteral("check")}, 20000);
    QVERIFY2(result.err != u"timed out", "check hung on the list");
    if (list == u"words.xml") {
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.contains(path) && result.err.contains(u"it is not a regular file"),
                 qPrintable(result.err));
    } else {
        // the other list names nothing; the list itself is checked
        QCOMPARE(result.status, 0);
        QVERIFY2(result.out.contains(u"words.xml: 1 rows, all well"), qPrintable(result.out));
    }
    const QFileInfo after(path);
    QCOMPARE(after.isFile(), false);
    QVERIFY(after.exists() || after.isSymLink());
}

// Nesting past 256 elements, more than 256 attributes on an element or 256
// namespace declarations in scope: the list is refused as one that does not
// parse, at once and without memory that grows with the square of the file,
// and its file stays as it was.
void TstWordsHostile::listsPastTheLimits_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("rows nested around text")
            << listWith(QByteArray("<words><sk>").repeated(16000) + QByteArray(100 * 1024, 'x')
                        + QByteArray("</sk></words>").repeated(16000))
            << "The elements of the file nest deeper than 256.";
    QByteArray attributes;
    for (int i = 0; i < 100000; ++i)
        attributes += " a" + QByteArray::number(i) + "='1'";
    QTest::newRow("100000 attributes")
            << listWith("<words" + attributes + "><sk>a</sk><en>b</en></words>")
            << "An element has more than 256 attributes.";
    QByteArray declarations;
    QByteArray prefixed;
    for (int i = 0; i < 200; ++i)
        declarations += " xmlns:p" + QByteArray::number(i) + "='urn:" + QByteArray::number(i) + "'";
    QByteArray nested;
    for (int i = 0; i < 100; ++i)
        nested += "<x xmlns:q" + QByteArray::number(i) + "='urn:q'>";
    QTest::newRow("300 namespace declarations in scope")
            << listWith("<words" + declarations + ">" + nested + "<sk>a</sk>"
                        + QByteArray("</x>").repeated(100) + "<en>b</en></words>")
            << "More than 256 namespace declarations are in scope.";
    QByteArray definitions;
    for (int i = 0; i < 20000; ++i)
        definitions += "<!ATTLIST w xmlns:p" + QByteArray::number(i) + " CDATA 'urn:x'>";
    QTest::newRow("20000 attributes defined by the DTD")
            << "<?xml version='1.0'?>\n<!DOCTYPE dictionary [" + definitions + "]>\n<dictionary>"
                       + QByteArray("<w p1:a='1'/>").repeated(2000) + "</dictionary>\n"
            << "The file declares more than 256 attributes.";
}

void TstWordsHostile::listsPastTheLimits()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    WordsHome home;
    QVERIFY(TestSupport::writeFile(home.listFile(), file));
    const WordsResult result = home.run({QStringLiteral("check")}, 30000);
    QCOMPARE(result.status, 1);
    QVERIFY2(result.err.contains(QStringLiteral("cannot be read: ") + message),
             qPrintable(result.err.left(300)));
    QVERIFY(result.err.contains(u"it is left as it is"));
    QCOMPARE(TestSupport::readFile(home.listFile()), file);
}

// A FIFO in the sound directory under the name of a sound being imported is
// never opened: the import neither hangs on it nor takes it for the sound.
void TstWordsHostile::oddFileInTheSoundDirectory()
{
    WordsHome home;
    QVERIFY(TestSupport::writeFile(home.file(QStringLiteral("pes.wav")), wav));
    QVERIFY(makeOddFile(home.soundDir() + QStringLiteral("pes.wav"), QStringLiteral("fifo")));
    QVERIFY(TestSupport::writeFile(home.file(QStringLiteral("deck.csv")),
                                   "sk,en,sk sound\r\npes,dog,pes.wav\r\n"));
    const WordsResult result =
            home.run({QStringLiteral("import"), home.file(QStringLiteral("deck.csv"))}, 20000);
    QVERIFY2(result.err != u"timed out", "the import hung on the FIFO");
    QCOMPARE(result.status, 0);
    QVERIFY2(result.err.contains(u"a different pes.wav is already in the sound directory"),
             qPrintable(result.err));
    QVERIFY(!QFileInfo(home.soundDir() + QStringLiteral("pes.wav")).isFile());
}

// A shared deck names private files as its sounds: an absolute path, a path
// that climbs out of its directory, a link inside it that leads out, a FIFO,
// a file too large for a sound. Only the sound inside the deck's directory is
// copied; each of the others is reported by name, and its row comes without
// it.
void TstWordsHostile::soundsOutsideTheDeck_data()
{
    QTest::addColumn<QString>("deckName");
    QTest::addColumn<QString>("form"); // the deck, "%1" ... "%6" for the sounds
    QTest::newRow("CSV") << "deck.csv"
                         << "sk,en,en sound\n"
                            "a,a,%1\nb,b,%2\nc,c,%3\nd,d,%4\ne,e,%5\nf,f,%6\n";
    QTest::newRow("Anki text") << "deck.txt"
                               << "#separator:tab\n"
                                  "a\ta [sound:%1]\nb\tb [sound:%2]\nc\tc [sound:%3]\n"
                                  "d\td [sound:%4]\ne\te [sound:%5]\nf\tf [sound:%6]\n";
    QString kvtml = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\"><identifiers>"
            "<identifier id=\"0\"><locale>sk</locale></identifier>"
            "<identifier id=\"1\"><locale>en</locale></identifier></identifiers><entries>");
    for (int i = 1; i <= 6; ++i) {
        const QString word(QChar(u'a' + i - 1));
        kvtml += QStringLiteral("<entry id=\"%1\"><translation id=\"0\"><text>%2</text>"
                                "</translation><translation id=\"1\"><text>%2</text>")
                         .arg(i)
                         .arg(word)
                 + QStringLiteral("<sound>%") + QString::number(i)
                 + QStringLiteral("</sound></translation></entry>");
    }
    kvtml += QStringLiteral("</entries></kvtml>\n");
    QTest::newRow("KVTML") << "deck.kvtml" << kvtml;
}

void TstWordsHostile::soundsOutsideTheDeck()
{
    QFETCH(QString, deckName);
    QFETCH(QString, form);
    WordsHome home;
    // The deck in a folder of its own; a private file beside that folder.
    const QString deckDir = home.file(QStringLiteral("shared/deck/"));
    QVERIFY(QDir().mkpath(deckDir));
    const QString secret = home.file(QStringLiteral("shared/secret.wav"));
    QVERIFY(TestSupport::writeFile(secret, "private bytes"));
    QVERIFY(TestSupport::writeFile(deckDir + QStringLiteral("good.wav"), wav));
    QVERIFY(QFile::link(secret, deckDir + QStringLiteral("link.wav")));
    QVERIFY(makeOddFile(deckDir + QStringLiteral("pipe.wav"), QStringLiteral("fifo")));
    QFile big(deckDir + QStringLiteral("big.wav"));
    QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(65 * 1024 * 1024));
    big.close();
    const QString outside[] = {QStringLiteral("/etc/passwd"), QStringLiteral("../secret.wav"),
                               QStringLiteral("link.wav"), QStringLiteral("pipe.wav"),
                               QStringLiteral("big.wav")};
    const QString deck = deckDir + deckName;
    QVERIFY(TestSupport::writeFile(deck, form.arg(QStringLiteral("good.wav"), outside[0],
                                                  outside[1], outside[2], outside[3], outside[4])
                                                 .toUtf8()));

    const WordsResult result = home.run({QStringLiteral("import"), deck}, 20000);
    QVERIFY2(result.err != u"timed out", "the import hung");
    QCOMPARE(result.status, 0);
    QCOMPARE(QDir(home.soundDir()).entryList(QDir::Files | QDir::System | QDir::Hidden),
             QStringList{QStringLiteral("good.wav")});
    QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("good.wav")), wav);
    QVERIFY2(result.err.contains(u"the sound /etc/passwd lies outside"), qPrintable(result.err));
    QVERIFY2(result.err.contains(u"secret.wav lies outside"), qPrintable(result.err));
    QVERIFY2(result.err.contains(u"link.wav lies outside"), qPrintable(result.err));
    QVERIFY2(result.err.contains(u"pipe.wav is no regular file"), qPrintable(result.err));
    QVERIFY2(result.err.contains(u"big.wav is larger than 64 MiB"), qPrintable(result.err));
    const QList<WordRow> rows = home.rows();
    QCOMPARE(rows.size(), 6);
    int withSound = 0;
    for (const WordRow &row : rows)
        withSound += row.cells[WordRow::EnglishSound].has_value();
    QCOMPARE(withSound, 1);
}

// A deck kept in the home itself: its folder holds the user's hidden folders
// too, whose files are never read as sounds, nor a hidden file.
void TstWordsHostile::soundsInHiddenFolders()
{
    WordsHome home;
    QVERIFY(QDir().mkpath(home.file(QStringLiteral(".ssh"))));
    const QString key = home.file(QStringLiteral(".ssh/id_ed25519"));
    QVERIFY(TestSupport::writeFile(key, "-----BEGIN OPENSSH PRIVATE KEY-----"));
    QVERIFY(TestSupport::writeFile(home.file(QStringLiteral(".profile")), "export A=1"));
    QVERIFY(QDir().mkpath(home.file(QStringLiteral("sounds"))));
    QVERIFY(TestSupport::writeFile(home.file(QStringLiteral("sounds/pes.wav")), wav));
    QVERIFY(TestSupport::writeFile(
            home.file(QStringLiteral("deck.csv")),
            "sk,en,sk sound\nkey,key," + key.toUtf8()
                    + "\nprofile,profile,.profile\npes,dog,sounds/pes.wav\n"));
    const WordsResult result =
            home.run({QStringLiteral("import"), home.file(QStringLiteral("deck.csv"))});
    QCOMPARE(result.status, 0);
    QVERIFY2(result.err.contains(key + QStringLiteral(" lies in a hidden folder")),
             qPrintable(result.err));
    QVERIFY2(result.err.contains(u".profile lies in a hidden folder or is hidden"),
             qPrintable(result.err));
    QCOMPARE(QDir(home.soundDir()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("pes.wav")});
}

// A sound name with a control character is refused: the file is not copied
// and the row comes without it. check reports a cell that names one.
void TstWordsHostile::soundNamesWithControlCharacters()
{
    WordsHome home;
    const QString odd = QStringLiteral("pes\x1b[2J.wav");
    QVERIFY(TestSupport::writeFile(home.file(odd), wav));
    QVERIFY(TestSupport::writeFile(home.file(QStringLiteral("deck.csv")),
                                   "sk,en,sk sound\npes,dog,\"" + odd.toUtf8() + "\"\n"));
    const WordsResult imported =
            home.run({QStringLiteral("import"), home.file(QStringLiteral("deck.csv"))});
    QCOMPARE(imported.status, 0);
    QVERIFY2(imported.err.contains(u"cannot be used"), qPrintable(imported.err));
    QVERIFY(QDir(home.soundDir()).isEmpty());
    const QList<WordRow> expected{wordRow(QStringLiteral("pes"), QStringLiteral("dog"))};
    COMPARE_ROWS(home.rows(), expected);

    // A cell that names it all the same, with the file in the sound directory.
    QVERIFY(TestSupport::writeFile(home.soundDir() + odd, wav));
    QVERIFY(home.writeList({wordRow(QStringLiteral("pes"), QStringLiteral("dog"), odd)}));
    const WordsResult checked = home.run({QStringLiteral("check")});
    QCOMPARE(checked.status, 1);
    QVERIFY2(checked.out.contains(u"row 1: the sk sound names"), qPrintable(checked.out));
}

QTEST_MAIN(TstWordsHostile)
#include "tst_words_hostile.moc"
