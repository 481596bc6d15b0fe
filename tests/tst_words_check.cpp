// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words check: its findings, a clean list, and words the drill
// never accepts.

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "testsupport.h"
#include "wordscommand.h"

// Each test fills a WordsHome of its own with a list and sound files, runs the check command on
// it, and compares what comes back. The first and last tests read the findings twice: as a JSON
// object through checkReport, and as text lines from a plain run, because the two outputs must
// agree on the same list. Exit status carries the verdict: 1 when there are findings, 0 for a
// clean list. Rows are numbered from 1 in both outputs.
class TstWordsCheck : public QObject
{
    Q_OBJECT

private slots:
    void checkFindings();
    void checkCleanList();
    void checkReportsWordsNeverAccepted();
};

// Four rows, each planted for a purpose: row 1 is sound, row 2 is blank, row 3 repeats the pair of
// row 1 and names a sound that does not exist, row 4 holds ж. Each finding array is checked for
// its exact content or size, so another fault added to this list would upset the counts below.
void TstWordsCheck::checkFindings()
{
    WordsHome home;
    // A character reference can bring into a windows-1250 list a character
    // the encoding cannot hold.
    const QByteArray list =
            "<?xml version='1.0' encoding='windows-1250'?>\n"
            "<?xml-stylesheet type='text/xsl' href='words.xsl' ?>\n"
            "<dictionary>\n"
            "<words>\n <sk soundFile=\"pes.wav\">pes</sk>\n <en>dog</en>\n</words>\n"
            "<words>\n <sk></sk>\n <en> </en>\n</words>\n"
            "<words>\n <sk>pes</sk>\n <en soundFile=\"gone.wav\">dog</en>\n</words>\n"
            "<words>\n <sk>&#x436;aba</sk>\n <en>frog</en>\n</words>\n"
            "</dictionary>\n";
    // The bytes are plain ASCII and so valid windows-1250 as they stand; ж appears only once the
    // XML reader resolves &#x436;.
    QVERIFY(TestSupport::writeFile(home.listFile(), list));
    QVERIFY(TestSupport::writeFile(home.soundDir() + QStringLiteral("pes.wav"),
                                   soundBytes(QStringLiteral("pes"))));
    QVERIFY(TestSupport::writeFile(home.soundDir() + QStringLiteral("stray.wav"), "x"));
    QVERIFY(TestSupport::writeFile(home.soundDir() + QStringLiteral("grammar.wav"), "x"));
    // A second list in the same home names grammar.wav. Without it that file would be reported
    // next to stray.wav, as the word list does not mention it.
    QVERIFY(home.writeList({wordRow(QStringLiteral("a"), QStringLiteral("b"), std::nullopt,
                                    QStringLiteral("grammar.wav"))},
                           QStringLiteral("windows-1250"), QStringLiteral("grammer.xml")));
    const QJsonObject report = checkReport(home, 1);
    QCOMPARE(report.value(QStringLiteral("rows")).toInt(), 4);
    // The default given to toBool is the opposite of the expected value, so a report without the
    // key fails too.
    QCOMPARE(report.value(QStringLiteral("clean")).toBool(true), false);
    // The English cell of row 2 holds a single space and still counts as empty.
    QCOMPARE(report.value(QStringLiteral("emptyRows")).toArray(), QJsonArray{2});
    const QJsonArray duplicates = report.value(QStringLiteral("duplicates")).toArray();
    QCOMPARE(duplicates.size(), 1);
    // The later row is the finding and sameAs points back to the earlier one. Rows 1 and 3 name
    // different sounds, so only the words decide that they are the same pair.
    QCOMPARE(duplicates[0].toObject().value(QStringLiteral("row")).toInt(), 3);
    QCOMPARE(duplicates[0].toObject().value(QStringLiteral("sameAs")).toInt(), 1);
    const QJsonArray missing = report.value(QStringLiteral("missingSounds")).toArray();
    QCOMPARE(missing.size(), 1);
    QCOMPARE(missing[0].toObject().value(QStringLiteral("name")).toString(),
             QStringLiteral("gone.wav"));
    QCOMPARE(missing[0].toObject().value(QStringLiteral("column")).toString(),
             QStringLiteral("en sound"));
    // the grammar list's sound is named, by the other list
    QCOMPARE(report.value(QStringLiteral("unnamedSounds")).toArray(),
             QJsonArray{QStringLiteral("stray.wav")});
    const QJsonArray characters = report.value(QStringLiteral("characters")).toArray();
    QCOMPARE(characters.size(), 1);
    QCOMPARE(characters[0].toObject().value(QStringLiteral("row")).toInt(), 4);
    QCOMPARE(characters[0].toObject().value(QStringLiteral("notInEncoding")).toString(),
             QStringLiteral("ж"));

    const WordsResult text = home.run({QStringLiteral("check")});
    QCOMPARE(text.status, 1);
    QVERIFY2(text.out.contains(QStringLiteral("row 3: the same pair as row 1")),
             qPrintable(text.out));
    QVERIFY(text.out.contains(QStringLiteral("stray.wav")));
}

// The one sound is both named by the list and present on disk, so it is neither missing nor
// unnamed. Taking away the file or the name would each give a finding.
void TstWordsCheck::checkCleanList()
{
    WordsHome home;
    QVERIFY(home.writeList(
            {wordRow(QStringLiteral("pes"), QStringLiteral("dog"), QStringLiteral("pes.wav"))}));
    QVERIFY(TestSupport::writeFile(home.soundDir() + QStringLiteral("pes.wav"),
                                   soundBytes(QStringLiteral("pes"))));
    const QJsonObject report = checkReport(home, 0);
    QCOMPARE(report.value(QStringLiteral("clean")).toBool(false), true);
    QCOMPARE(report.value(QStringLiteral("encoding")).toString(), QStringLiteral("windows-1250"));
    QCOMPARE(home.run({QStringLiteral("check")}).status, 0);
}

// Words the drill never accepts as typed: a space at an end, or one beside a
// comma between answers; reported row by row, and check exits 1.
void TstWordsCheck::checkReportsWordsNeverAccepted()
{
    WordsHome home;
    // Rows 3 and 5 are the counterexamples: a comma without spaces is fine, and so is a double
    // space inside an answer. Row 4 has a fault in each column, and its no-break space shows that
    // not only U+0020 counts as a space.
    QVERIFY(home.writeList(
            {wordRow(QStringLiteral("pes "), QStringLiteral("dog")),
             wordRow(QStringLiteral("mačka"), QStringLiteral("cat, kitty")),
             wordRow(QStringLiteral("dom"), QStringLiteral("house,home")),
             wordRow(QStringLiteral("\u00A0strom"), QStringLiteral("tree ,oak")),
             wordRow(QStringLiteral("dobré ráno"), QStringLiteral("good  morning"))}));
    const QJsonObject report = checkReport(home, 1);
    const QJsonArray answers = report.value(QStringLiteral("answers")).toArray();
    // Builds a whole expected finding. QJsonObject compares all keys, so a key added to the
    // report's findings has to be added here as well.
    const auto finding = [](int row, const char *column, const QString &text, const char *fault) {
        return QJsonObject{{QStringLiteral("row"), row},
                           {QStringLiteral("column"), QLatin1String(column)},
                           {QStringLiteral("text"), text},
                           {QStringLiteral("fault"), QLatin1String(fault)}};
    };
    // The order matters: by row, and sk before en within row 4. The outer parentheses keep the
    // commas inside the braces from splitting the macro's arguments.
    QCOMPARE(answers, (QJsonArray{finding(1, "sk", QStringLiteral("pes "), "spaceAtEnd"),
                                  finding(2, "en", QStringLiteral("cat, kitty"), "spaceAtComma"),
                                  finding(4, "sk", QStringLiteral("\u00A0strom"), "spaceAtEnd"),
                                  finding(4, "en", QStringLiteral("tree ,oak"), "spaceAtComma")}));

    const WordsResult text = home.run({QStringLiteral("check")});
    QCOMPARE(text.status, 1);
    const QStringList lines = text.out.split(u'\n', Qt::SkipEmptyParts);
    // Four findings, one line each, and the closing summary line.
    QCOMPARE(lines.size(), 5);
    QVERIFY2(lines[0].startsWith(QStringLiteral("row 1: the sk \"pes \" begins or ends with a "
                                                "space")),
             qPrintable(text.out));
    QVERIFY2(lines[1].startsWith(QStringLiteral("row 2: the en \"cat, kitty\" has a space beside "
                                                "a comma")),
             qPrintable(text.out));
    QVERIFY(lines[2].startsWith(QStringLiteral("row 4: the sk")));
    QVERIFY(lines[3].startsWith(QStringLiteral("row 4: the en \"tree ,oak\"")));
    QVERIFY2(lines[4].endsWith(QStringLiteral("5 rows, 4 findings")), qPrintable(lines[4]));
}

QTEST_MAIN(TstWordsCheck)
#include "tst_words_check.moc"
