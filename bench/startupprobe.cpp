// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program as it starts for the user (the same steps as its main()), which
// reports once the window is shown, painted and the event loop has nothing
// left to do: the time since the process began and its peak resident memory.
// It then leaves at once, without closing the window (closing would save).
//
// With an argument it goes on from there, one step at a time, each step
// ending when the window has been painted again and the event loop is idle:
//   --sort-button=N  clicks the alphabetical-order button, then N - 1 times a
//                    direction button (which sorts again by the other
//                    column); prints "step ms=..." for each click;
//   --sequence       three search keystrokes, a save, the alphabetical-order
//                    button and a reload with the sort indicator it set.
// Either prints the peak resident memory after the last step.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableWidget>

#include <cstdio>
#include <functional>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/freedmemory.h"
#include "app/dictionary.h"

namespace {

qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

class PaintWatch : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// A step, and whether it ends only once something was painted.
using Step = std::pair<bool, std::function<void()>>;

// The steps after the start: `sortClicks` clicks of the sort buttons, then
// with `sequence` a search, a save, a sort and a load.
std::vector<Step> stepsOf(dictionary *window, int sortClicks, bool sequence)
{
    std::vector<Step> steps;
    for (int i = 0; i < sortClicks; ++i) {
        steps.emplace_back(true, [window, i] {
            if (i == 0)
                window->ui.sortAbeceda->click();
            else if (i % 2)
                window->ui.radioEn->click();
            else
                window->ui.radioSk->click();
        });
    }
    if (sequence) {
        for (const char *text : {"k", "ko", "qxq"})
            steps.emplace_back(
                    false, [window, text] { window->ui.searchLine->setText(QLatin1String(text)); });
        steps.emplace_back(false, [window] { window->saveWords(); });
        steps.emplace_back(false, [window] { window->ui.sortAbeceda->click(); });
        steps.emplace_back(false, [window] { window->loadWords(); });
    }

    return steps;
}

} // namespace

int main(int argc, char *argv[])
{
    prepareAllocator();
    QApplication app(argc, argv);
    int sortClicks = 0;
    bool sequence = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith("--sort-button="))
            sortClicks = a.mid(14).toInt();
        else if (a == "--sequence")
            sequence = true;
    }
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.trenivo.Trenivo"));
    dictionary *window = dictionary::instance();
    PaintWatch watch;
    app.installEventFilter(&watch);
    window->show();

    const std::vector<Step> steps = stepsOf(window, sortClicks, sequence);

    size_t next = 0;
    bool running = false; // a step was started and has not ended yet
    bool started = false; // the window is up
    QElapsedTimer clock;
    QObject::connect(
            QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&] {
                const bool needsPaint = !started || (running && steps[next - 1].first);
                if (!window->isVisible() || (needsPaint && !watch.painted))
                    return;
                if (!started) {
                    started = true;
                    std::printf("idle rows=%d peak_kib=%lld\n", window->ui.tableWords->rowCount(),
                                static_cast<long long>(statusKiB("VmHWM:")));
                } else if (running) {
                    running = false;
                    std::printf("step ms=%.3f rss_kib=%lld peak_kib=%lld\n",
                                double(clock.nsecsElapsed()) / 1e6,
                                static_cast<long long>(statusKiB("VmRSS:")),
                                static_cast<long long>(statusKiB("VmHWM:")));
                } else {
                    return; // the next step is on its way
                }
                std::fflush(stdout);
                if (next == steps.size()) {
                    if (!steps.empty()) {
                        std::printf("done rows=%d peak_kib=%lld rss_kib=%lld\n",
                                    window->ui.tableWords->rowCount(),
                                    static_cast<long long>(statusKiB("VmHWM:")),
                                    static_cast<long long>(statusKiB("VmRSS:")));
                        std::fflush(stdout);
                    }
                    ::_exit(0);
                }
                QMetaObject::invokeMethod(
                        window,
                        [&] {
                            watch.painted = false;
                            running = true;
                            clock.start();
                            steps[next++].second();
                        },
                        Qt::QueuedConnection);
            });
    return app.exec();
}
