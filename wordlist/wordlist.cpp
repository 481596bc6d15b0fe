#include "app/dictionary.h"

void dictionary::saveWords()
{
}

void dictionary::loadWords()
{
}

void dictionary::on_saveButton_clicked()
{
    saveWords();
}

void dictionary::on_radioSlovicka_clicked(bool)
{
}

void dictionary::on_radioGramatika_clicked(bool)
{
}
