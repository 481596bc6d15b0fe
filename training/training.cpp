#include "app/dictionary.h"

int dictionary::nextWordIndex(int)
{
    return 0;
}

bool dictionary::checkAnswer()
{
    return false;
}

void dictionary::on_GoButton_clicked()
{
}

void dictionary::on_checkButton_clicked()
{
}

void dictionary::on_resetButton_clicked()
{
}

void dictionary::on_skusajPlay_clicked()
{
}

void dictionary::enterPressed()
{
}

void dictionary::on_sortAbeceda_clicked()
{
}

void dictionary::on_sortNahodne_clicked()
{
}

void dictionary::on_radioSk_clicked()
{
}

void dictionary::on_radioEn_clicked()
{
}
