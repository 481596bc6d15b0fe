// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "training/progresswindow.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <functional>

#include "training/drillmemory.h"
#include "wordlist/wordrow.h"

using namespace training;

namespace {

// Shows a Progress as a dialog: four stage counts, a retention line and two bar charts.
// openProgressWindow reads the rows of the table, has progressOf count them and passes the result
// to the constructor, which stacks the three parts. Each chart function fills its bars while
// finding the tallest, which sets the height of countAxis, then adds a dayAxis and wraps the chart
// in a view. The numbers are copied once, so later answers show only in a newly opened window.
QChartView *chartView(QChart *chart, const QString &name)
{
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignRight);
    auto *view = new QChartView(chart);
    view->setObjectName(name);
    // bars need no antialiasing, which costs most of the painting
    view->setRenderHint(QPainter::Antialiasing, false);
    view->setMinimumHeight(180);
    return view;
}

// Whole numbers at every tick: the top a multiple of the four steps.
QValueAxis *countAxis(int largest)
{
    auto *axis = new QValueAxis;
    // Adds about a tenth of headroom, then rounds to a multiple of 4 that is always above
    // `largest`: 37 gives (37 + 3 + 4) / 4 * 4 = 44, with ticks at 0, 11, 22, 33 and 44. With no
    // data the top is 4, so the range is never empty.
    const int top = std::max(4, (largest + largest / 10 + 4) / 4 * 4);
    axis->setRange(0, top);
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->setTickCount(5);
    return axis;
}

// Bars at 0 ... count - 1, labelled at `first` and every `step` after it.
QCategoryAxis *dayAxis(int count, int first, int step, const std::function<QString(int)> &label)
{
    auto *axis = new QCategoryAxis;
    // Puts each label at its own value; by default it would stand in the middle of the stretch
    // between two values.
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // A bar is centred on its index, so half a unit at each end keeps the first and last bars
    // whole.
    axis->setRange(-0.5, count - 0.5);
    for (int i = first; i < count; i += step)
        axis->append(label(i), i);
    return axis;
}

} // namespace

// `progress` is read only while the constructor runs, so a temporary will do.
ProgressWindow::ProgressWindow(const Progress &progress, qint64 nowMs, QWidget *parent)
    : QDialog(parent)
{
    Q_UNUSED(nowMs);
    setObjectName(QStringLiteral("ProgressWindow"));
    setWindowTitle(tr("Progress"));
    // The window deletes itself when closed, so a pointer from openProgressWindow must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(countsRow(progress));
    // Both charts have stretch 1 and share the spare height equally; the counts and the button
    // keep theirs.
    layout->addWidget(forecastChart(progress), 1);
    layout->addWidget(answersChart(progress), 1);
    auto *close = new QPushButton(tr("Close"));
    close->setObjectName(QStringLiteral("closeButton"));
    // Buttons in a dialog are auto-default, so without this Enter could press Close.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(760, 540);
}

QWidget *ProgressWindow::countsRow(const Progress &progress)
{
    auto *row = new QWidget;
    auto *grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    // Titles and names follow the order of Stage, which indexes `stages`.
    const QString titles[] = {tr("New"), tr("Learning"), tr("Young"), tr("Mature")};
    const char *names[] = {"progressNew", "progressLearning", "progressYoung", "progressMature"};
    for (int i = 0; i < 4; ++i) {
        auto *title = new QLabel(titles[i]);
        auto *count = new QLabel(QString::number(progress.stages[size_t(i)]));
        count->setObjectName(QLatin1String(names[i]));
        QFont big = count->font();
        big.setPointSizeF(big.pointSizeF() * 1.6);
        count->setFont(big);
        grid->addWidget(title, 0, i, Qt::AlignHCenter);
        grid->addWidget(count, 1, i, Qt::AlignHCenter);
    }
    auto *retention = new QLabel;
    retention->setObjectName(QStringLiteral("progressRetention"));
    // Without reviews there is no rate to show, and the division would be by zero.
    if (progress.recalls > 0) {
        // Rounded to the nearest whole: 17 recalled of 23 is 73.9, plus 0.5 is 74.4, shown as 74.
        const int percent = int(100.0 * progress.recalled / progress.recalls + 0.5);
        retention->setText(tr("Recalled in the last 30 days: %1 % (reviews: %2)")
                                   .arg(percent)
                                   .arg(progress.recalls));
    } else {
        retention->setText(tr("Recalled in the last 30 days: no reviews yet"));
    }
    grid->addWidget(retention, 2, 0, 1, 4, Qt::AlignHCenter);
    return row;
}

QWidget *ProgressWindow::forecastChart(const Progress &progress)
{
    auto *due = new QBarSet(tr("Due"));
    int largest = 0;
    for (int i = 0; i < Progress::forecastDays; ++i) {
        *due << progress.forecast[size_t(i)];
        largest = std::max(largest, progress.forecast[size_t(i)]);
    }
    auto *series = new QBarSeries;
    series->append(due);
    auto *chart = new QChart;
    chart->setTitle(tr("Due in the next 30 days"));
    chart->addSeries(series);
    chart->legend()->hide();
    // Labels fall on 0, 5, 10 and so on to 25: "today", "+5" up to "+25".
    QCategoryAxis *x = dayAxis(Progress::forecastDays, 0, 5, [](int i) {
        return i == 0 ? tr("today") : QStringLiteral("+%1").arg(i);
    });
    chart->addAxis(x, Qt::AlignBottom);
    // A series can be attached to an axis only once both belong to the chart, hence addSeries and
    // addAxis first.
    series->attachAxis(x);
    QValueAxis *y = countAxis(largest);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    return chartView(chart, QStringLiteral("forecastChart"));
}

QWidget *ProgressWindow::answersChart(const Progress &progress)
{
    auto *right = new QBarSet(tr("right"));
    auto *wrong = new QBarSet(tr("wrong"));
    right->setColor(QColor(0x4c, 0xa6, 0x4c));
    wrong->setColor(QColor(0xd9, 0x4c, 0x4c));
    int largest = 0;
    for (const DayAnswers &day : progress.answers) {
        *right << day.right;
        *wrong << day.wrong;
        // The two sets are stacked, so a bar is as high as their sum: 12 right and 5 wrong need
        // 17.
        largest = std::max(largest, day.right + day.wrong);
    }
    auto *series = new QStackedBarSeries;
    series->append(right);
    series->append(wrong);
    series->setBarWidth(0.9);
    auto *chart = new QChart;
    chart->setTitle(tr("Answers in the last 90 days"));
    chart->addSeries(series);
    // today last, labelled every 15 days back from it
    constexpr int days = Progress::answerDays;
    // Starting at 89 % 15 = 14 makes the last label fall on today: 14, 29, 44, 59, 74 and 89 are
    // 75, 60, 45, 30, 15 and 0 days ago.
    QCategoryAxis *x = dayAxis(days, (days - 1) % 15, 15, [](int i) {
        const int ago = days - 1 - i;
        return ago == 0 ? tr("today") : tr("%1 days ago").arg(ago);
    });
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    QValueAxis *y = countAxis(largest);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    return chartView(chart, QStringLiteral("answersChart"));
}

ProgressWindow *openProgressWindow(QWidget *parent, const QTableWidget *table, DrillMemory *memory)
{
    std::vector<DueOrder::Row> rows;
    rows.reserve(size_t(table->rowCount()));
    const auto text = [table](int row, int column) {
        // A cell that was never set has no item and reads as empty text.
        const QTableWidgetItem *item = table->item(row, column);
        return item ? item->text() : QString();
    };
    for (int row = 0; row < table->rowCount(); ++row)
        rows.push_back(
                {text(row, wordlist::WordRow::Slovak), text(row, wordlist::WordRow::English)});
    const qint64 now = memory->clock();
    // The empty name matches a window of any name. Closing the earlier one before the new one is
    // made leaves a single window open per parent. `parent` must not be null.
    if (auto *open = parent->findChild<ProgressWindow *>(QString(), Qt::FindDirectChildrenOnly))
        open->close();
    auto *window = new ProgressWindow(progressOf(rows, memory->history(), now), now, parent);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
