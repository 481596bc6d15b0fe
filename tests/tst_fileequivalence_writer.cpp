// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The writer against the DOM serialiser, over random lists.

#include <QRandomGenerator>
#include <QTest>

#include "domreference.h"
#include "randomtext.h"
#include "wordlist/wordlistfile.h"

using TestSupport::wordRow;
using wordlist::WordRow;

using Cell = std::optional<QString>;

class TstFileEquivalenceWriter : public QObject
{
    Q_OBJECT

private slots:
    void writerMatchesDomSerialiser_data();
    void writerMatchesDomSerialiser();
};

// Random lists of up to five rows, each written by the writer and by the DOM
// serialiser; the rounds of each row go through the three encodings, in turn
// or drawn.
void TstFileEquivalenceWriter::writerMatchesDomSerialiser_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("rounds");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<int>("maxPieces");
    QTest::addColumn<int>("noneOneIn");
    QTest::addColumn<bool>("drawEncoding");
    QTest::newRow("markup, white space, letters beyond the encodings")
            << quint32(9) << 400 << TestSupport::markupLetters() << 4 << 3 << false;
    QTest::newRow("the letters of the encodings")
            << quint32(20240611) << 300 << TestSupport::listLetters() << 6 << 4 << true;
}

void TstFileEquivalenceWriter::writerMatchesDomSerialiser()
{
    QFETCH(quint32, seed);
    QFETCH(int, rounds);
    QFETCH(QStringList, pieces);
    QFETCH(int, maxPieces);
    QFETCH(int, noneOneIn);
    QFETCH(bool, drawEncoding);
    QRandomGenerator rng(seed);
    const QString encodings[] = {QStringLiteral("windows-1250"), QStringLiteral("iso8859-2"),
                                 QStringLiteral("utf8")};
    const auto cell = [&] { return TestSupport::randomCell(rng, pieces, maxPieces, noneOneIn); };
    for (int round = 0; round < rounds; ++round) {
        QList<WordRow> rows;
        const int n = rng.bounded(6);
        for (int i = 0; i < n; ++i) {
            const Cell sk = cell();
            const Cell en = cell();
            const Cell skSound = cell();
            const Cell enSound = cell();
            rows.append(wordRow(sk, en, skSound, enSound));
        }
        const QString &encoding = encodings[drawEncoding ? rng.bounded(3) : round % 3];
        const QByteArray reference = TestSupport::domWrite(rows, encoding);
        QVERIFY(!reference.isEmpty());
        QCOMPARE(wordlist::writeWordList(rows, encoding, QStringLiteral("words")), reference);
    }
}

QTEST_MAIN(TstFileEquivalenceWriter)
#include "tst_fileequivalence_writer.moc"
