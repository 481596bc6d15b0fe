#include "app/dictionary.h"

#include "playback/mythread.h"

void dictionary::on_PlayWords_clicked()
{
}

void dictionary::playRow()
{
}

void dictionary::threadFinist()
{
}
