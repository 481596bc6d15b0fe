// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the drill remembers, through the window: the reviews a real drill
// writes beside the list, the rename line of an edited row, the due order of
// a history read at start, the Progress window.

#include <QAbstractItemDelegate>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <memory>

#include "app/dictionary.h"
#include "app/translations.h"
#include "domreference.h"
#include "tablerows.h"
#include "testsupport.h"
#include "training/drillmemory.h"
#include "training/progresswindow.h"
#include "training/reviewlog.h"
#include "windowfixture.h"

using namespace TestSupport;
using namespace training;

namespace {

constexpr qint64 minute = 60000;
const qint64 start = QDateTime(QDate(2026, 6, 1), QTime(9, 0)).toMSecsSinceEpoch();

QList<QByteArray> reviewLines(const QString &path)
{
    QList<QByteArray> lines = readFile(path).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TstDrillReviews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void drillWritesFirstJudgedAnswers();
    void editedRowCarriesItsHistory();
    void historyReadAtStartOrdersTheDrill();
    void progressWindowOnEmptyHistory();
    void progressWindowOnLargeHistory();

private:
    void answer(const QString &text);
    // the text in the interface's language
    QString text(const char *english, const char *slovakText) const
    {
        return QString::fromUtf8(slovak ? slovakText : english);
    }
    std::unique_ptr<WindowFixture> fixture;
    dictionary *w = nullptr;
    qint64 now = 0;
    bool slovak = false;
};

// TRENIVO_TEST_LANGUAGE=sk runs it with the Slovak interface.
void TstDrillReviews::initTestCase()
{
    slovak = qgetenv("TRENIVO_TEST_LANGUAGE") == "sk";
    QCOMPARE(installTranslations(), slovak);
}

void TstDrillReviews::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("connectSlotsByName")));
    now = start;
}

void TstDrillReviews::cleanup()
{
    w = nullptr;
    fixture.reset();
}

void TstDrillReviews::answer(const QString &text)
{
    w->ui.lineEdit->setText(text);
    QTest::mouseClick(w->ui.checkButton, Qt::LeftButton);
}

// The first judged answer to each word shown is a review: wrong is 1, right
// is 3, with the time it took; the retry after a wrong answer is not. When
// nothing is due the label says until when.
void TstDrillReviews::drillWritesFirstJudgedAnswers()
{
    fixture = std::make_unique<WindowFixture>();
    w = fixture->window();
    fixture->recordSounds();
    w->drillMemory->clock = [this] { return now; };
    QVERIFY(fixture->showActive());
    fillWordTable(w->ui.tableWords, {{u"pes"_qs, u"dog,hound"_qs, std::nullopt, std::nullopt},
                                     {u"mačka\t"_qs, u"cat"_qs, std::nullopt, std::nullopt}});
    QCOMPARE(w->ui.sortDue->text(), text("due", "na opakovanie"));
    QTest::mouseClick(w->ui.sortDue, Qt::LeftButton);
    QVERIFY(w->ui.sortDue->isChecked());
    QVERIFY(w->ui.lineEdit->hasFocus());

    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton);
    QCOMPARE(w->ui.showWord->text(), u"pes"_qs);
    now += 4200;
    answer(u"cat"_qs); // wrong
    now += 1000;
    answer(u"dog"_qs); // right, a retry
    QCOMPARE(w->ui.showWord->text(), u"mačka\t"_qs);
    now += 2500;
    answer(u"cat"_qs);
    // the first word is due ten minutes after its wrong answer
    QCOMPARE(
            w->ui.showWord->text(),
            text("Nothing due until ", "Nič na opakovanie do ")
                    + QLocale().toString(QDateTime::fromMSecsSinceEpoch(start + 4200 + 10 * minute),
                                         QLocale::ShortFormat));
    const QString path = fixture->scope().path(u"words.reviews"_qs);
    QCOMPARE(reviewLines(path),
             (QList<QByteArray>{"# trenivo reviews 1",
                                formatTime(start + 4200) + "\tsk>en\t1\t4200\tpes\tdog,hound",
                                formatTime(start + 7700)
                                        + "\tsk>en\t3\t2500\tma\xc4\x8dka\\t\tcat"}));

    // the other direction has its own words; the random order records too
    now = start + 11 * minute;
    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton);
    QCOMPARE(w->ui.showWord->text(), u"pes"_qs);
    QTest::mouseClick(w->ui.radioEn, Qt::LeftButton);
    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton);
    QCOMPARE(w->ui.showWord->text(), u"dog,hound"_qs);
    answer(u"pes"_qs);
    QCOMPARE(reviewLines(path).size(), 4);
    QVERIFY(reviewLines(path).last().contains("\ten>sk\t3\t"));
    QTest::mouseClick(w->ui.sortNahodne, Qt::LeftButton);
    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton);
    answer(u"x"_qs);
    QCOMPARE(reviewLines(path).size(), 5);
    QVERIFY(reviewLines(path).last().contains("\ten>sk\t1\t"));
}

// An edit of a row that has a history writes a rename line; one of a row
// without a history writes nothing.
void TstDrillReviews::editedRowCarriesItsHistory()
{
    fixture = std::make_unique<WindowFixture>();
    w = fixture->window();
    fixture->recordSounds();
    w->drillMemory->clock = [this] { return now; };
    fillWordTable(w->ui.tableWords, {{u"pes"_qs, u"dog"_qs, std::nullopt, std::nullopt},
                                     {u"dom"_qs, u"house"_qs, std::nullopt, std::nullopt}});
    w->ui.sortDue->setChecked(true);
    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton);
    answer(u"dog"_qs);
    const QString path = fixture->scope().path(u"words.reviews"_qs);
    QCOMPARE(reviewLines(path).size(), 2);

    QTableWidget *table = w->ui.tableWords;
    const auto edit = [table](int row, int column, const QString &text) {
        QLineEdit editor;
        editor.setText(text);
        table->itemDelegate()->setModelData(&editor, table->model(),
                                            table->model()->index(row, column));
    };
    now += minute;
    edit(0, 1, u"hound"_qs);
    QCOMPARE(table->item(0, 1)->text(), u"hound"_qs);
    QCOMPARE(reviewLines(path).last(), formatTime(now) + "\t=\tpes\tdog\tpes\thound");
    edit(1, 0, u"domov"_qs);
    QCOMPARE(reviewLines(path).size(), 3);
    // the history went along: the renamed word is not new
    const WordMemory *m = w->drillMemory->history().find(Direction::SkToEn, u"pes"_qs, u"hound"_qs);
    QVERIFY(m);
    QCOMPARE(m->reps, 1);
}

// A history on disk at start: its due word comes before the new ones.
void TstDrillReviews::historyReadAtStartOrdersTheDrill()
{
    ConfigDirScope scope;
    const qint64 threeDaysAgo = start - 3 * 86400000LL;
    QVERIFY(writeFile(
            scope.path(u"words.reviews"_qs),
            QByteArray(reviewFileHeader) + '\n'
                    + reviewLine(threeDaysAgo, Direction::SkToEn, 3, 1, u"dom"_qs, u"house"_qs)
                    + "a line of a later version\n"));
    QVERIFY(writeFile(scope.path(u"words.xml"_qs),
                      listFile("utf8", "<words>\n <sk>pes</sk>\n <en>dog</en>\n</words>\n"
                                       "<words>\n <sk>dom</sk>\n <en>house</en>\n</words>\n")));
    std::unique_ptr<dictionary> window(dictionary::instance());
    window->drillMemory->clock = [] { return start; };
    QTRY_VERIFY(window->drillMemory->isReady());
    QCOMPARE(window->drillMemory->history().skippedLines(), 1);
    window->ui.sortDue->setChecked(true);
    window->on_GoButton_clicked();
    QCOMPARE(window->ui.showWord->text(), u"dom"_qs);
    window->on_GoButton_clicked();
    QCOMPARE(window->ui.showWord->text(), u"pes"_qs);
}

void TstDrillReviews::progressWindowOnEmptyHistory()
{
    fixture = std::make_unique<WindowFixture>();
    w = fixture->window();
    fillWordTable(w->ui.tableWords, {{u"pes"_qs, u"dog"_qs, std::nullopt, std::nullopt},
                                     {u"dom"_qs, u"house"_qs, std::nullopt, std::nullopt}});
    QVERIFY(fixture->showActive());
    QTest::keyClick(w, Qt::Key_P, Qt::ControlModifier);
    auto *progress = w->findChild<ProgressWindow *>();
    QVERIFY(progress);
    QTRY_VERIFY(progress->isVisible());
    QCOMPARE(progress->windowTitle(), text("Progress", "Pokrok"));
    QCOMPARE(progress->findChild<QLabel *>(u"progressNew"_qs)->text(), u"4"_qs);
    QCOMPARE(progress->findChild<QLabel *>(u"progressMature"_qs)->text(), u"0"_qs);
    QVERIFY(progress->findChild<QWidget *>(u"forecastChart"_qs));
    QVERIFY(progress->findChild<QWidget *>(u"answersChart"_qs));
    // it fits a 1024 x 600 screen
    QVERIFY(progress->width() <= 1024 && progress->height() <= 560);
    progress->close();
    QTRY_VERIFY(!w->findChild<ProgressWindow *>());
    QTest::mouseClick(w->ui.progressButton, Qt::LeftButton);
    QTRY_VERIFY(w->findChild<ProgressWindow *>());
}

// 100,000 rows each reviewed once, 10 days ago, half right: every word
// young and due by now, or learning.
void TstDrillReviews::progressWindowOnLargeHistory()
{
    ConfigDirScope scope;
    const int rows = 100000;
    QByteArray list;
    QByteArray history = QByteArray(reviewFileHeader) + '\n';
    const qint64 tenDaysAgo = start - 10 * 86400000LL;
    for (int i = 0; i < rows; ++i) {
        const QByteArray sk = "slovo" + QByteArray::number(i);
        const QByteArray en = "word" + QByteArray::number(i);
        list += "<words>\n <sk>" + sk + "</sk>\n <en>" + en + "</en>\n</words>\n";
        history += reviewLine(tenDaysAgo + i, Direction::SkToEn, i % 2 ? Good : Again, 1,
                              QString::fromLatin1(sk), QString::fromLatin1(en));
    }
    QVERIFY(writeFile(scope.path(u"words.xml"_qs), listFile("utf8", list)));
    QVERIFY(writeFile(scope.path(u"words.reviews"_qs), history));
    std::unique_ptr<dictionary> window(dictionary::instance());
    window->drillMemory->clock = [] { return start; };
    QCOMPARE(window->ui.tableWords->rowCount(), rows);
    window->on_progressButton_clicked();
    auto *progress = window->findChild<ProgressWindow *>();
    QVERIFY(progress);
    QCOMPARE(progress->findChild<QLabel *>(u"progressNew"_qs)->text(), QString::number(rows));
    QCOMPARE(progress->findChild<QLabel *>(u"progressLearning"_qs)->text(),
             QString::number(rows / 2));
    QCOMPARE(progress->findChild<QLabel *>(u"progressYoung"_qs)->text(), QString::number(rows / 2));
}

QTEST_MAIN(TstDrillReviews)
#include "tst_drillreviews.moc"
