#include "app/dictionary.h"

void dictionary::on_addButton_clicked()
{
}

void dictionary::on_deleteButton_clicked()
{
}

void dictionary::on_searchLine_textChanged(QString)
{
}

void dictionary::on_tableWords_itemPressed(QTableWidgetItem *)
{
}

void dictionary::tabSelected(int)
{
}
