#include "editor/sorting.h"

#include <QHeaderView>
#include <QTableWidget>

bool sortsByColumn(const QTableWidget *table)
{
    const int column = table->horizontalHeader()->sortIndicatorSection();
    return table->isSortingEnabled() && column >= 0 && column < table->columnCount();
}
