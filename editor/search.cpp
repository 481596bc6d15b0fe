/*
 * A linear scan with columns outermost: a match in row 9 of column 0 wins over one in row 0 of
 * column 1.
 */
#include "editor/search.h"

#include <QString>
#include <QTableWidget>

QTableWidgetItem *firstCellStartingWith(const QTableWidget *table, const QString &text)
{
    const int rows = table->rowCount();
    const int columns = table->columnCount();
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            QTableWidgetItem *item = table->item(row, column);
            // A cell never filled has no item.
            if (item && item->text().startsWith(text, Qt::CaseInsensitive))
                return item;
        }
    }
    return nullptr;
}
