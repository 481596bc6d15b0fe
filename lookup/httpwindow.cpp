// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lookup/httpwindow.h"

#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>

#include "app/dictionary.h"
#include "lookup/lookupconfig.h"

// Sets up the download dialog and keeps its transfer state consistent until it closes. The
// constructor starts with the translation pending and the pronunciation base as address, and
// connects the client, the progress dialog and the buttons to the slots. A cancel and a status
// other than 200 both set requestAborted, which makes httpRequestFinished() discard the answer.
// The output file is given up through releaseOutputFile(), which can also delete it from disk.
QUrl HttpWindow::pronunciationBase()
{
    QUrl base;
    base.setScheme(QStringLiteral("http"));
    base.setHost(QStringLiteral(TRENIVO_PRONUNCIATION_HOST));
    base.setPath(QStringLiteral("/"));
    return base;
}

HttpWindow::HttpWindow(QWidget *parent)
    : QDialog(parent),
      wavUrlKnown(false),
      translationPending(true),
      outputFile(nullptr),
      pendingRequestId(0),
      requestAborted(false)
{
    ui.setupUi(this);
    progressDialog = new QProgressDialog(this);
    // Qt 6 shows a progress dialog by itself some seconds after it is made,
    // even when no transfer runs; it should only appear for a transfer.
    progressDialog->reset();
    // Like the progress dialog, the client is a child of this dialog and is deleted with it.
    webClient = new HttpClient(this);

    connect(webClient, &HttpClient::requestFinished, this, &HttpWindow::httpRequestFinished);
    connect(webClient, &HttpClient::dataReadProgress, this, &HttpWindow::updateDataReadProgress);
    connect(webClient, &HttpClient::responseHeaderReceived, this, &HttpWindow::readResponseHeader);
    connect(progressDialog, &QProgressDialog::canceled, this, &HttpWindow::cancelDownload);
    connect(ui.downloadButton, &QPushButton::clicked, this, &HttpWindow::downloadFile);
    connect(ui.quitButton, &QPushButton::clicked, this, &HttpWindow::CancelButton);

    setWindowTitle(tr("Download"));
    wavUrlKnown = false;
    translationPending = true;
    url = pronunciationBase();
}

HttpWindow::~HttpWindow()
{
    // The transfer ends with the dialog; a half-written pronunciation would
    // otherwise block every later download of the same word.
    webClient->disconnect(this);
    webClient->abort();
    // No slot of this dialog hears the client any more, so the file has to be released here. After
    // a completed download the pointer is already null and the finished file is left alone.
    releaseOutputFile(true);
}

void HttpWindow::setWord(QString text)
{
    // The word is joined to the request paths as it stands, so its spaces are escaped once here.
    word = text.replace(QLatin1Char(' '), QLatin1String("%20"));
}

void HttpWindow::enableDownloadButton()
{
    ui.downloadButton->setEnabled(true);
}

void HttpWindow::updateDataReadProgress(int bytesRead, int totalBytes)
{
    // A late report after a cancel could make the progress dialog appear again.
    if (requestAborted)
        return;
    progressDialog->setMaximum(totalBytes);
    progressDialog->setValue(bytesRead);
}

void HttpWindow::CancelButton()
{
    dictionary::instance()->scrollToCurrentWord();
    close();
}

void HttpWindow::cancelDownload()
{
    ui.statusLabel->setText(tr("Download canceled."));
    // Set before abort(), so that a finish reported during that call already counts as cancelled.
    requestAborted = true;
    webClient->abort();
    ui.downloadButton->setEnabled(true);
}

void HttpWindow::readResponseHeader(const HttpResponseHeader &responseHeader)
{
    // Anything but 200 ends the transfer, other success codes and redirects included.
    if (responseHeader.statusCode() == 200)
        return;
    QMessageBox::information(this, tr("HTTP"),
                             tr("Download failed: %1.").arg(responseHeader.reasonPhrase()));
    requestAborted = true;
    progressDialog->hide();
    webClient->abort();
}

void HttpWindow::releaseOutputFile(bool removeFromDisk)
{
    // Null means that no file is open, so this may be called at any stage and more than once.
    if (!outputFile)
        return;
    outputFile->close();
    if (removeFromDisk)
        outputFile->remove();
    delete outputFile;
    outputFile = nullptr;
}
