#pragma once

class QString;
class QTableWidget;
class QTableWidgetItem;

// The first cell whose text begins with `text`, ignoring case, taking the
// columns in order (all of them, hidden ones included) and each column from
// the top row down. Null when no cell matches.
QTableWidgetItem *firstCellStartingWith(const QTableWidget *table, const QString &text);
