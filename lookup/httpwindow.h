// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

#include "platform/httpclient.h"
#include "ui_httpwindow.h"

class QFile;
class QProgressDialog;

// The download dialog: looks one word up, its Slovak translation on the
// translation site and its pronunciation on the pronunciation site, and hands
// both to the main window. Members are public so that tests can reach them.
class HttpWindow : public QDialog
{
    Q_OBJECT

public:
    explicit HttpWindow(QWidget *parent = nullptr);
    ~HttpWindow() override;

    // Spaces become "%20"; nothing else is escaped.
    void setWord(QString text);

    // The address the pronunciation search starts from.
    static QUrl pronunciationBase();

public slots:
    void downloadFile();
    void cancelDownload();
    void httpRequestFinished(int requestId, bool error);
    void readResponseHeader(const HttpResponseHeader &responseHeader);
    void updateDataReadProgress(int bytesRead, int totalBytes);
    void enableDownloadButton();
    void CancelButton();

public:
    // The form's class name DowDialog is kept as it is: the generated
    // class and the tests of the dialog rely on it.
    Ui_DowDialog ui;
    QProgressDialog *progressDialog;
    bool wavUrlKnown;
    bool translationPending;
    HttpClient *webClient;
    QFile *outputFile;
    int pendingRequestId;
    bool requestAborted;
    QString word;
    QUrl url;

private:
    void extractTranslation();
    void searchPronunciation();
    void releaseOutputFile(bool removeFromDisk);
};
