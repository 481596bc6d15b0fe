// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

#include "training/progress.h"

class DrillMemory;
class QLabel;
class QTableWidget;

// The "Progress" window: how many words are new, learning, young and
// mature; the words due on each of the next 30 days; the answers of each of
// the last 90 days, right and wrong; the share recalled over the last 30.
class ProgressWindow : public QDialog
{
    Q_OBJECT

public:
    ProgressWindow(const training::Progress &progress, qint64 nowMs, QWidget *parent = nullptr);

private:
    QWidget *countsRow(const training::Progress &progress);
    QWidget *forecastChart(const training::Progress &progress);
    QWidget *answersChart(const training::Progress &progress);
};

// Opens the window for the list in `table`, or brings the open one up to date
// and to the front.
ProgressWindow *openProgressWindow(QWidget *parent, const QTableWidget *table, DrillMemory *memory);
