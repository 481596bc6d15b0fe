// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words imports the notes and sounds of Anki packages of each form:
// the legacy collections (SQLite with a JSON media map) and the current one
// (zstd, a protobuf media list); a file that is no package is refused.

#include <QDir>
#include <QFile>
#include <QTest>

#include "ankipackages.h"
#include "soundfiles.h"
#include "wordscommand.h"

using wordlist::WordRow;

using namespace TestSupport;

namespace {

// made by initTestCase
PackageSounds sounds;

// Each note tries something different: a sound tag beside a word, a third field that is not
// imported, bold markup, a file name with a space, an entity, a line break tag and a sound missing
// from the package. expectedRows() answers them in the same order, so change the two together.
QList<QStringList> notes()
{
    return {
            {QStringLiteral("pes [sound:pes.mp3]"), QStringLiteral("dog"), QStringLiteral("extra")},
            {QStringLiteral("<b>mačka</b>"), QStringLiteral("cat [sound:cat meow.ogg]")},
            {QStringLiteral("ďateľ&nbsp;čierny"), QStringLiteral("black<br>woodpecker")},
            {QStringLiteral("kôň [sound:gone.mp3]"), QStringLiteral("horse")},
    };
}

// A sound belongs to the side whose field held its tag: "cat [sound:cat meow.ogg]" fills the
// translation's sound and leaves the word's at nullopt. Tags vanish from the text, <br> becomes a
// newline, and kôň keeps its row without the missing gone.mp3.
QList<WordRow> expectedRows()
{
    return {
            wordRow(QStringLiteral("pes"), QStringLiteral("dog"), QStringLiteral("pes.mp3")),
            wordRow(QStringLiteral("mačka"), QStringLiteral("cat"), std::nullopt,
                    QStringLiteral("cat meow.ogg")),
            wordRow(QStringLiteral("ďateľ čierny"), QStringLiteral("black\nwoodpecker")),
            wordRow(QStringLiteral("kôň"), QStringLiteral("horse")),
    };
}

} // namespace

class TstWordsApkgForms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void package_data();
    void package();
    void notAPackage();
    void wordsAreTrimmed();
};

void TstWordsApkgForms::initTestCase()
{
    sounds = makePackageSounds();
    QCOMPARE(sounds.error, QString());
}

// The value is the name of the archive entry that holds the collection; package() also picks the
// layout of the other entries by it.
void TstWordsApkgForms::package_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("collection.anki2") << "collection.anki2";
    QTest::newRow("collection.anki21") << "collection.anki21";
    QTest::newRow("collection.anki21b") << "collection.anki21b";
}

void TstWordsApkgForms::package()
{
    QFETCH(QString, form);
    WordsHome home;
    const QByteArray db = notesCollection(notes());
    QVERIFY(!db.isEmpty());
    QList<QPair<QString, QByteArray>> entries;
    if (form == u"collection.anki21b") {
        // The current form, with the legacy collection that tells old
        // versions to update.
        entries << qMakePair(QStringLiteral("collection.anki2"),
                             notesCollection({{QString::fromLatin1(ankiUpdateNote), QString()}}))
                << qMakePair(form, zstdCompressed(db))
                << qMakePair(QStringLiteral("media"),
                             zstdCompressed(
                                     mediaEntries({{QStringLiteral("pes.mp3"), sounds.pes},
                                                   {QStringLiteral("cat meow.ogg"), sounds.cat}})))
                << qMakePair(QStringLiteral("0"), zstdCompressed(sounds.pes))
                << qMakePair(QStringLiteral("1"), zstdCompressed(sounds.cat));
    } else {
        // The JSON map leads from entry name to file name, and the numbers run opposite to the
        // current form: "0" is the cat sound here, but pes.mp3 there. An import that ignored the
        // map would store the wrong bytes under a name, which the comparisons below catch.
        entries << qMakePair(form, db)
                << qMakePair(QStringLiteral("media"),
                             QByteArray(R"({"0": "cat meow.ogg", "1": "pes.mp3"})"))
                << qMakePair(QStringLiteral("0"), sounds.cat)
                << qMakePair(QStringLiteral("1"), sounds.pes);
    }
    const QString package = home.file(QStringLiteral("Slovak vocabulary.apkg"));
    QVERIFY(writeZip(package, entries));

    const WordsResult r = home.run({QStringLiteral("import"), package});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // A missing sound is reported but does not fail the import: the status above is still 0.
    QVERIFY2(r.err.contains(QStringLiteral("\"gone.mp3\" is not in the package")),
             qPrintable(r.err));
    COMPARE_ROWS(home.rows(), expectedRows());
    QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("pes.mp3")), sounds.pes);
    QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("cat meow.ogg")), sounds.cat);
    // Exactly two files: gone.mp3 must not leave an empty one behind.
    QCOMPARE(QDir(home.soundDir()).entryList(QDir::Files).size(), 2);
}

// The file opens with the signature of a zip entry but no archive follows, so a check of the first
// bytes alone would accept it. The import must end with status 1 and create no word list.
void TstWordsApkgForms::notAPackage()
{
    WordsHome home;
    const QString file = home.file(QStringLiteral("broken.apkg"));
    QVERIFY(TestSupport::writeFile(file, "PK\x03\x04 this is no archive"));
    const WordsResult r = home.run({QStringLiteral("import"), file});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("not an Anki package")), qPrintable(r.err));
    QVERIFY(!QFile::exists(home.listFile()));
}

// The fields' spaces, tabs and no-break spaces (also as "&nbsp;") at either
// end are dropped; those inside stay.
void TstWordsApkgForms::wordsAreTrimmed()
{
    // In the first note the space before the sound tag ends up at the end once the tag is gone, so
    // trimming has to come after the tag is removed. The double space in "good  morning" must
    // survive, as it lies inside the text.
    WordsHome home;
    const QByteArray db = notesCollection({
            {QStringLiteral("&nbsp;pes [sound:pes.mp3]"), QStringLiteral("\tdog ")},
            {QStringLiteral(" <b>dobr\u00E9&nbsp;r\u00E1no</b>&nbsp;"),
             QStringLiteral("good  morning\u00A0")},
    });
    QVERIFY(!db.isEmpty());
    const QString package = home.file(QStringLiteral("trim.apkg"));
    QVERIFY(writeZip(package,
                     {qMakePair(QStringLiteral("collection.anki2"), db),
                      qMakePair(QStringLiteral("media"), QByteArray(R"({"0": "pes.mp3"})")),
                      qMakePair(QStringLiteral("0"), sounds.pes)}));
    const WordsResult r = home.run({QStringLiteral("import"), package});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // The extra parentheses around the list are needed because the preprocessor does not treat
    // braces as grouping and would split the macro's argument at the commas.
    COMPARE_ROWS(home.rows(), (QList<WordRow>{wordRow(QStringLiteral("pes"), QStringLiteral("dog"),
                                                      QStringLiteral("pes.mp3")),
                                              wordRow(QStringLiteral("dobr\u00E9 r\u00E1no"),
                                                      QStringLiteral("good  morning"))}));
}

// The test needs no GUI application. The moc file is included below because the Q_OBJECT class is
// defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TstWordsApkgForms)
#include "tst_words_apkg_forms.moc"
