// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words reads an Anki package's note types and decks: field names
// say which field holds which word and which sound, --deck and --notetype
// choose notes, cloze notes are counted and left out.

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

// Note types with the languages in their field names and sounds in fields of
// their own, a plain one, a cloze one; nested decks.
QByteArray languagesCollection(bool current)
{
    // The English field comes before the Slovak one, so taking the fields by position would give
    // dog/pes; the expected row pes/dog holds only if the names decide. "Audio" goes with the
    // English word and "Slovak audio" with the Slovak one. The ids 10 to 12 are what the notes
    // below refer to.
    const QList<AnkiNoteType> types = {
            {10,
             QStringLiteral("Slovak-English"),
             false,
             {QStringLiteral("English"), QStringLiteral("Slovak"), QStringLiteral("Audio"),
              QStringLiteral("Slovak audio")}},
            {11, QStringLiteral("Basic"), false, {QStringLiteral("Front"), QStringLiteral("Back")}},
            {12,
             QStringLiteral("Cloze"),
             true,
             {QStringLiteral("Text"), QStringLiteral("Back Extra")}},
    };
    // "::" in a name nests a deck: deck 3 lies inside deck 2, so choosing "Slovak" takes the notes
    // of both, and "Other" stays outside.
    const QList<QPair<qint64, QString>> decks = {{2, QStringLiteral("Slovak")},
                                                 {3, QStringLiteral("Slovak::Animals")},
                                                 {4, QStringLiteral("Other")}};
    // Each note gives its note type id, its deck id, then one value per field of that type, in the
    // type's order. The order of the notes matters too: the horse note must stay fourth, since a
    // test expects its message to say "note 4". The spaces around [sound:pes.mp3] check that a
    // sound is found in a padded field.
    const QList<AnkiNote> notes = {
            {10,
             3,
             {QStringLiteral("dog"), QStringLiteral("pes"), QStringLiteral("[sound:dog.mp3]"),
              QStringLiteral(" [sound:pes.mp3] ")}},
            {11, 4, {QStringLiteral("mačka"), QStringLiteral("cat")}},
            {12, 2, {QStringLiteral("Pes {{c1::šteká}} na mačku."), QString()}},
            {10,
             2,
             {QStringLiteral("horse"), QStringLiteral("kôň"), QStringLiteral("[sound:gone.mp3]"),
              QString()}},
    };
    return typedCollection(current, types, decks, notes);
}

} // namespace

class TstWordsApkgDecks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noteTypesAndDecks_data();
    void noteTypesAndDecks();
};

// Qt Test calls this once before the test functions and runs none of them if it fails, so they can
// rely on the sounds being there.
void TstWordsApkgDecks::initTestCase()
{
    sounds = makePackageSounds();
    QCOMPARE(sounds.error, QString());
}

// Each row streams its values in the order of the addColumn calls, with matching types; a column
// added here needs a value in every row and a QFETCH in the test.
void TstWordsApkgDecks::noteTypesAndDecks_data()
{
    QTest::addColumn<bool>("current");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<WordRow>>("rows");
    QTest::addColumn<int>("cloze");
    QTest::addColumn<QString>("remark");

    const WordRow pes = wordRow(QStringLiteral("pes"), QStringLiteral("dog"),
                                QStringLiteral("pes.mp3"), QStringLiteral("dog.mp3"));
    // "Front" and "Back" name no language, so here the first field is the word and the second its
    // translation.
    const WordRow macka = wordRow(QStringLiteral("mačka"), QStringLiteral("cat"));
    // No sound is expected: gone.mp3 is named by the note but never packed. The word is still
    // imported, and only the message tells of the loss.
    const WordRow kon = wordRow(QStringLiteral("kôň"), QStringLiteral("horse"));
    // The number is the note's place among all notes, with the cloze one counted. It stays 4 under
    // "--deck Slovak" too, where only three notes are chosen.
    const QString gone = QStringLiteral("note 4: the sound \"gone.mp3\" is not in the package");
    // Both package forms must give the same results; the form goes into the row name to keep the
    // names distinct.
    for (const bool current : {false, true}) {
        const char *form = current ? "current" : "legacy";
        QTest::addRow("%s, all notes", form) << current << "words.apkg" << QStringList() << 0
                                             << QList<WordRow>{pes, macka, kon} << 1 << gone;
        // The cloze count is 1 because that note sits in "Slovak" itself; mačka is in "Other" and
        // drops out.
        QTest::addRow("%s, a deck and those inside it", form)
                << current << "words.apkg"
                << QStringList{QStringLiteral("--deck"), QStringLiteral("Slovak")} << 0
                << QList<WordRow>{pes, kon} << 1 << gone;
        // Only the inner deck is chosen, not its parent. The cloze and horse notes are therefore
        // out, which leaves no count and no message about gone.mp3.
        QTest::addRow("%s, a deck inside another, any case", form)
                << current << "words.apkg"
                << QStringList{QStringLiteral("--deck"), QStringLiteral("slovak::animals")} << 0
                << QList<WordRow>{pes} << 0 << QString();
        QTest::addRow("%s, a note type", form)
                << current << "words.apkg"
                << QStringList{QStringLiteral("--notetype"), QStringLiteral("Basic")} << 0
                << QList<WordRow>{macka} << 0 << QString();
        QTest::addRow("%s, a deck it does not have", form)
                << current << "words.apkg"
                << QStringList{QStringLiteral("--deck"), QStringLiteral("Missing")} << 1
                << QList<WordRow>{} << 0 << "words.apkg has no deck \"Missing\"";
        QTest::addRow("%s, a whole collection", form)
                << current << "collection.colpkg" << QStringList() << 0
                << QList<WordRow>{pes, macka, kon} << 1 << gone;
    }
    // The named order overrides the usual one: Back gives the word and Front the translation, so
    // mačka/cat comes out as cat/mačka.
    QTest::newRow("--columns by field name")
            << true << "words.apkg"
            << QStringList{QStringLiteral("--notetype"), QStringLiteral("Basic"),
                           QStringLiteral("--columns"), QStringLiteral("Back,Front")}
            << 0 << QList<WordRow>{wordRow(QStringLiteral("cat"), QStringLiteral("mačka"))} << 0
            << QString();
}

// Field names say which field holds which word and which sound; decks and
// note types choose notes; cloze notes are counted, not imported.
void TstWordsApkgDecks::noteTypesAndDecks()
{
    QFETCH(bool, current);
    QFETCH(QString, fileName);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QList<WordRow>, rows);
    QFETCH(int, cloze);
    QFETCH(QString, remark);
    WordsHome home;
    const QByteArray db = languagesCollection(current);
    QVERIFY(!db.isEmpty());
    const QString package = home.file(fileName);
    // Only two of the three sounds named by the notes are packed; the absence of gone.mp3 is what
    // brings up the expected message.
    QVERIFY(writeZip(package, packageEntries(current, db,
                                             {{QStringLiteral("dog.mp3"), sounds.dog},
                                              {QStringLiteral("pes.mp3"), sounds.pes}})));
    const WordsResult r =
            home.run(QStringList{QStringLiteral("import")} + options + QStringList{package});
    QVERIFY2(r.status == status, qPrintable(r.err));
    // A row without a remark demands an empty error output, so an unexpected warning fails the
    // test even when the import succeeds.
    if (remark.isEmpty())
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    else
        QVERIFY2(r.err.contains(remark), qPrintable(r.err));
    // A refused import must not leave a word list behind; there are then no rows or sounds to
    // compare.
    if (status != 0) {
        QVERIFY(!QFile::exists(home.listFile()));
        return;
    }
    COMPARE_ROWS(home.rows(), rows);
    // The text must appear exactly when the count is above zero: for 1 the output has to hold "1
    // cloze notes", for 0 it must not say "0 cloze notes".
    QVERIFY2(r.out.contains(QStringLiteral("%1 cloze notes").arg(cloze)) == (cloze > 0),
             qPrintable(r.out));
    // Sounds are compared byte for byte, but only where the pes note was chosen, as no other
    // expected row has any. The file name is appended directly, so soundDir() has to end with a
    // separator.
    if (rows.contains(wordRow(QStringLiteral("pes"), QStringLiteral("dog"),
                              QStringLiteral("pes.mp3"), QStringLiteral("dog.mp3")))) {
        QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("pes.mp3")), sounds.pes);
        QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("dog.mp3")), sounds.dog);
    }
}

QTEST_GUILESS_MAIN(TstWordsApkgDecks)
#include "tst_words_apkg_decks.moc"
