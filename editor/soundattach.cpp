#include "app/dictionary.h"

void dictionary::on_soundButton_clicked()
{
}

void dictionary::on_delSound_clicked()
{
}

void dictionary::on_playSound_pressed()
{
}
