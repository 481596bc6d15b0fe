// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program as it starts for the user (the same steps as its main()), which
// reports once the window is shown, painted and the event loop has nothing
// left to do: the time since the process began and its peak resident memory.
// It then leaves at once, without closing the window (closing would save).

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFile>
#include <QTableWidget>

#include <cstdio>
#include <unistd.h>

#include "app/dictionary.h"

namespace {

qint64 peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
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

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    dictionary *window = dictionary::instance();
    PaintWatch watch;
    window->installEventFilter(&watch);
    window->show();
    QObject::connect(
            QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&] {
                if (!window->isVisible() || !watch.painted)
                    return;
                std::printf("idle rows=%d peak_kib=%lld\n", window->ui.tableWords->rowCount(),
                            static_cast<long long>(peakResidentKiB()));
                std::fflush(stdout);
                ::_exit(0);
            });
    return app.exec();
}
