// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QFileInfo>
#include <QString>

#include "ui_dictionary.h"

class DrillMemory;
class MyThread;
class QTableWidgetItem;

// The per-user directory ("<home>/dictionary/") and its settings file, fixed
// before main() runs.
extern QString configDir;
extern QString configFile;

// The main window. It owns the form, the word table and the state that the
// drill, the editor, play-all and the lookup share; its member functions are
// defined in the folder of their concern.
class dictionary : public QDialog
{
    Q_OBJECT

public:
    explicit dictionary(QWidget *parent = nullptr);
    ~dictionary() override;

    // The single main window, created on the first call.
    static dictionary *instance();

    // wordlist
    void loadWords();
    // False when the user chose to leave the file as it was rather than have
    // it written in UTF-8 (the table holds letters the encoding chosen cannot
    // hold); nothing was written then.
    bool saveWords();

    // training
    int nextWordIndex(int rowCount);
    bool checkAnswer();
    // training: the review history, the due order and the Progress window
    void setUpDrillMemory();
    void noteRowEdited(int row, const QString &oldSk, const QString &oldEn);

    // playback
    void playRow();

    // lookup
    void scrollToCurrentWord();
    void setDownloadedTranslation(QString text);

public slots:
    void on_saveButton_clicked();
    void on_addButton_clicked();
    void on_deleteButton_clicked();
    void on_soundButton_clicked();
    void on_GoButton_clicked();
    void on_checkButton_clicked();
    void on_radioSlovicka_clicked(bool val);
    void on_radioGramatika_clicked(bool val);
    void on_tableWords_itemPressed(QTableWidgetItem *item);
    void on_sortAbeceda_clicked();
    void on_sortNahodne_clicked();
    void on_radioSk_clicked();
    void on_radioEn_clicked();
    void on_playSound_pressed();
    void on_delSound_clicked();
    void on_skusajPlay_clicked();
    void on_searchLine_textChanged(QString text);
    // The name is kept as it is, misspelt: the form's button
    // soundButtonDownlad connects to this slot by its name.
    void on_soundButtonDownlad_clicked();
    void on_PlayWords_clicked();
    void on_resetButton_clicked();
    // The name is kept as it is, misspelt: the lookup and the tests that
    // drive the window call it by it.
    void saveDodwnloadedFile(QString files);
    // The name is kept as it is, misspelt: the play-all thread's end is
    // connected to it by it.
    void threadFinist();
    void enterPressed();
    void tabSelected(int);
    // training: the due order and the Progress window
    void on_sortDue_clicked();
    void on_progressButton_clicked();

protected:
    // Enter in the answer field checks the answer (training).
    void keyPressEvent(QKeyEvent *event) override;

public:
    // playback
    QString spellText;
    int spellLength;
    int spellPos;
    int playOffset;
    QTableWidgetItem *playItem;
    MyThread *playThread;
    bool playing;

    // training
    int correctCount;
    int wrongCount;
    QString expectedAnswer;
    QString shownWordSound;

    // editor: the sound being attached and the cell that receives it
    QFileInfo soundFileInfo;
    int soundRow;
    int soundColumn;

    // The form's object names are kept as they are, the misspelt and the
    // Slovak ones too (soundButtonDownlad, typText, summ, radioGramatika, ...):
    // the slots connect by them and the tests find the widgets by them.
    Ui_Dialog ui;

    // wordlist: fixed by the constructor, never changed afterwards
    QString fileNameSlovicka;
    QString fileNameBackup;
    QString fileNameGramatika;
    QString soundDir;
    // wordlist: the file of the list on show, which saveWords writes; set by
    // loadWords
    QString shownListFile;

    // training
    int wordIndex;
    // training: what the drill remembers of the list on show
    DrillMemory *drillMemory = nullptr;

    // editor: Add switched the table's sorting off; the alphabetical order
    // button switches it on again
    bool sortingPausedByAdd = false;
};
