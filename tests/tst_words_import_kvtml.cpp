// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words import of KVTML files, of either version, and of Anki's
// notes as text.

#include <QTest>

#include "wordscommand.h"
#include "wordsimport.h"

namespace {

// Imports KVTML 1, KVTML 2 and Anki text files held in memory and compares the outcome with the
// rows expected. kvtml_data() fills the table and kvtml() runs once for each row. This KVTML 1
// file serves several of them, as it is, with a lesson chosen, or with its languages taken out.
const QByteArray firstVersion = R"(<?xml version="1.0" encoding="UTF-8"?>
<kvtml encoding="UTF-8" generator="kwordquiz 0.8" cols="2" lines="3" title="Zvieratá">
 <lesson width="100">
  <desc no="1">Lekcia 1</desc>
  <desc no="2">Lekcia 2</desc>
 </lesson>
 <e m="1"><o l="en" width="200">dog</o><t l="sk" width="200">pes</t></e>
 <e m="2"><o>cat</o><t>mačka</t></e>
 <e m="2"><o>fish &amp; chips</o><t>ryba s hranolkami</t></e>
</kvtml>
)";

} // namespace

class TstWordsImportKvtml : public QObject
{
    Q_OBJECT

private slots:
    void kvtml_data();
    void kvtml();
};

void TstWordsImportKvtml::kvtml_data()
{
    addImportColumns();

    // Slovak comes first in a row though <o> holds the English. Only the first <e> names the
    // languages, and they hold for the later ones too.
    const Rows all = {row("pes", "dog"), row("mačka", "cat"),
                      row("ryba s hranolkami", "fish & chips")};
    QTest::newRow("KVTML 1, languages from l")
            << "old.kvtml" << firstVersion << QStringList() << 0 << all << QString();
    // Lekcia 2 has no="2", and the second and third entries have m="2", hence all.mid(1).
    QTest::newRow("KVTML 1, a lesson")
            << "old.kvtml" << firstVersion << args({"--lesson", "Lekcia 2"}) << 0 << all.mid(1)
            << QString();
    QByteArray unnamed = firstVersion;
    unnamed.replace(" l=\"en\"", "").replace(" l=\"sk\"", "");
    QTest::newRow("KVTML 1 without languages")
            << "old.kvtml" << unnamed << QStringList() << 1 << Rows()
            << "old.kvtml line 2: a KVTML 1 file that names no languages";
    // The Slovak is taken from column 2, the <t>, and the English from column 1, the <o>.
    QTest::newRow("KVTML 1 without languages, --columns")
            << "old.kvtml" << unnamed << args({"--columns", "2,1"}) << 0 << all << QString();
    QTest::newRow("KVTML 1, the Slovak in a second <t>")
            << "three.kvtml"
            << QByteArray("<kvtml><e><o l=\"en\">dog</o><t l=\"de\">Hund</t><t "
                          "l=\"sk\">pes</t></e></kvtml>")
            << QStringList() << 0 << Rows{row("pes", "dog")} << QString();
    // The cloze note has an empty second field; it is left out without failing the import.
    QTest::newRow("Anki text, a cloze note")
            << "notes.txt"
            << QByteArray("#separator:tab\n#html:true\npes\tdog\nPes {{c1::šteká}} na "
                          "mačku.\t\nvlk\twolf\n")
            << QStringList() << 0 << Rows{row("pes", "dog"), row("vlk", "wolf")} << QString();
    // A reader that calls itself for each level could run out of stack here. Text in inner
    // elements joins the word: pes and ík give pesík.
    QTest::newRow("KVTML 1, a text nested 100,000 deep")
            << "deep.kvtml"
            << QByteArray("<kvtml><e><o l=\"en\">" + QByteArray("<i>").repeated(100000) + "dog"
                          + QByteArray("</i>").repeated(100000)
                          + "</o><t l=\"sk\">pes<b>ík</b></t></e></kvtml>")
            << QStringList() << 0 << Rows{row("pesík", "dog")} << QString();
    // Neither language is Slovak or English, so the columns must be given. The ids start at 0, so
    // column 2 is id 1.
    QTest::newRow("KVTML 2, --columns from 1")
            << "de.kvtml" << QByteArray(R"(<kvtml version="2.0"><identifiers>
<identifier id="0"><locale>de</locale></identifier>
<identifier id="1"><locale>cs</locale></identifier></identifiers>
<entries><entry id="0"><translation id="0"><text>Hund</text></translation>
<translation id="1"><text>pes</text></translation></entry></entries></kvtml>)")
            << args({"--columns", "2,1"}) << 0 << Rows{row("pes", "Hund")} << QString();
}

void TstWordsImportKvtml::kvtml()
{
    importTheRow();
}

QTEST_GUILESS_MAIN(TstWordsImportKvtml)
#include "tst_words_import_kvtml.moc"
