#include "app/dictionary.h"

void dictionary::on_soundButtonDownlad_clicked()
{
}

void dictionary::setDownloadedTranslation(QString)
{
}

void dictionary::saveDodwnloadedFile(QString)
{
}

void dictionary::scrollToCurrentWord()
{
}
