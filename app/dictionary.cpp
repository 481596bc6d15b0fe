// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dictionary.h"

#include <QDir>
#include <QSettings>

#include <memory>

#include "editor/cellsearch.h"
#include "editor/filedrop.h"
#include "playback/mythread.h"
#include "wordlist/savesafety.h"
#include "wordlist/userdir.h"
#include "wordlist/wordrow.h"
#include "wordlist/listnames.h"

using wordlist::WordRow;

// The home comes from the password database when HOME is unset or empty.
QString configDir = wordlist::userDirectory();
QString configFile = wordlist::userDirectory() + QStringLiteral("config.ini");

namespace {
dictionary *theWindow = nullptr;
}

dictionary *dictionary::instance()
{
    if (!theWindow)
        theWindow = new dictionary;
    return theWindow;
}

dictionary::dictionary(QWidget *parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    ui.setupUi(this);

    soundRow = -1;
    soundColumn = -1;
    shownWordSound = QStringLiteral("");
    fileNameSlovicka = configDir + wordlist::wordsListName();
    fileNameBackup = configDir + wordlist::backupListName();
    fileNameGramatika = configDir + wordlist::grammarListName();
    wordIndex = -1;

    QTableWidget *table = ui.tableWords;
    table->insertColumn(WordRow::Slovak);
    table->insertColumn(WordRow::English);
    table->setColumnWidth(WordRow::Slovak, table->width() / 2);
    table->setColumnWidth(WordRow::English, table->width() / 2);
    table->insertColumn(WordRow::SlovakSound);
    table->insertColumn(WordRow::EnglishSound);
    table->setHorizontalHeaderLabels({QStringLiteral("sk"), QStringLiteral("en")});
    table->hideColumn(WordRow::SlovakSound);
    table->hideColumn(WordRow::EnglishSound);

    soundDir = configDir + QStringLiteral("sound/");

    // Written once per start and never read back: it only records where the
    // program keeps its files.
    auto settings = std::make_unique<QSettings>(configFile, QSettings::IniFormat);

    ui.coding->addItems(
            {QStringLiteral("windows-1250"), QStringLiteral("iso8859-2"), QStringLiteral("utf8")});

    settings->beginGroup(QStringLiteral("Directory"));
    settings->setValue(QStringLiteral("soundDir"), soundDir);
    settings->setValue(QStringLiteral("fileNameSlovicka"), fileNameSlovicka);
    settings->setValue(QStringLiteral("fileNameGramatika"), fileNameGramatika);
    settings->endGroup();

    if (!QDir(soundDir).exists())
        QDir().mkdir(soundDir);

    correctCount = 0;
    wrongCount = 0;

    loadWords();
    // Made now, so that it is ready for the first keystroke.
    CellSearch::of(ui.tableWords);
    FileDrop::install(this);
    setUpDrillMemory();

    playing = false;
    playOffset = 0;
    playThread = new MyThread;

    connect(playThread, &QThread::finished, this, &dictionary::threadFinist);
    connect(ui.lineEdit, &QLineEdit::returnPressed, this, &dictionary::enterPressed);
    connect(ui.tabWidget, &QTabWidget::currentChanged, this, &dictionary::tabSelected);

    settings.reset();
}

dictionary::~dictionary()
{
    // a closing save that fails keeps the table in a recovery file
    const wordlist::ClosingSave closing;
    saveWords();
    if (theWindow == this)
        theWindow = nullptr;
}
