// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include "platform/crand.h"

class TstCRand : public QObject
{
    Q_OBJECT

private slots:
    void firstValuesOfTheUnseededSequence();
    void resetStartsAgain();
    void valuesStayInFifteenBits();
};

// The sequence the C standard's example generator gives when never seeded,
// as every C library built on that example prints it.
void TstCRand::firstValuesOfTheUnseededSequence()
{
    CRand::reset();
    const QList<int> expected{16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086};
    QList<int> got;
    for (int i = 0; i < expected.size(); ++i)
        got << CRand::next();
    QCOMPARE(got, expected);
}

void TstCRand::resetStartsAgain()
{
    CRand::reset();
    const int first = CRand::next();
    const int second = CRand::next();
    CRand::reset();
    QCOMPARE(CRand::next(), first);
    QCOMPARE(CRand::next(), second);
}

void TstCRand::valuesStayInFifteenBits()
{
    CRand::reset();
    int low = CRand::maxValue;
    int high = 0;
    for (int i = 0; i < 200000; ++i) {
        const int v = CRand::next();
        QVERIFY2(v >= 0 && v <= CRand::maxValue, qPrintable(QString::number(v)));
        low = qMin(low, v);
        high = qMax(high, v);
    }
    // the whole range is reached, not just a part of it
    QVERIFY(low < 10);
    QVERIFY(high > CRand::maxValue - 10);
}

QTEST_GUILESS_MAIN(TstCRand)
#include "tst_crand.moc"
