// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>

#include "app/dictionary.h"
#include "lookup/httpwindow.h"
#include "lookup/lookupconfig.h"
#include "lookup/pages.h"
#include "platform/debuglog.h"

// The lookup runs in three stages, told apart by the two flags:
// translation (translationPending), pronunciation search (neither) and
// pronunciation download (wavUrlKnown).

void HttpWindow::downloadFile()
{
    // The name is empty while url is still the search base, whose path is "/". A found address
    // ending in "/cat.wav" gives "cat.wav".
    const QString fileName = Pages::fileNameOf(url);
    ui.statusLabel->setText(tr("Downloading ..."));

    // An unchecked group leaves the client's proxy alone: a proxy set for an
    // earlier request of this dialog stays in effect.
    if (ui.proxyGroup->isChecked()) {
        webClient->setProxy(ui.proxyName->text(), ui.proxyPort->value(), ui.proxyUserName->text(),
                            ui.proxyPassword->text());
        ui.statusLabel->setText(tr("Using proxy %1").arg(ui.proxyName->text()));
    }

    // The translation goes first and leaves the method here. httpRequestFinished() then clears the
    // flag and calls this method again for the pronunciation.
    if (translationPending) {
        // A cancel of an earlier request leaves this flag set, and httpRequestFinished() would
        // then drop the new answer.
        requestAborted = false;
        webClient->setHost(QStringLiteral(TRENIVO_TRANSLATION_HOST), 80);
        pendingRequestId =
                webClient->get(QStringLiteral("/preklad/anglicko-slovensky/?q=") + word.trimmed());
        return;
    }

    // Leaves before the request is made, because opening the file for writing further down would
    // truncate it.
    if (!fileName.isEmpty() && QFile::exists(fileName)) {
        ui.statusLabel->setText(tr("Download false!"));
        QMessageBox::information(
                this, tr("HTTP"),
                tr("There already exists a file called %1 in the current directory.")
                        .arg(fileName));
        return;
    }

    webClient->setHost(url.host(), quint16(url.port(80)));
    if (!url.userName().isEmpty())
        webClient->setUser(url.userName(), url.password());
    requestAborted = false;

    if (wavUrlKnown) {
        // The dialog owns this object until releaseOutputFile() deletes it. A failed open
        // therefore has to reset the pointer as well, or a later release would use a deleted
        // object.
        outputFile = new QFile(fileName);
        if (!outputFile->open(QIODevice::WriteOnly)) {
            QMessageBox::information(
                    this, tr("HTTP"),
                    tr("Unable to save the file %1: %2.").arg(fileName, outputFile->errorString()));
            delete outputFile;
            outputFile = nullptr;
            return;
        }
        pendingRequestId = webClient->get(url.path(QUrl::FullyEncoded), outputFile);
        ui.statusLabel->setText(tr("Downlading wav file..."));
    } else {
        // No output file is passed here; searchPronunciation() reads the page from the client.
        // With the base path "/" and the word "cat" the request is for "//topic/cat".
        pendingRequestId =
                webClient->get(url.path(QUrl::FullyEncoded) + QStringLiteral("/topic/") + word);
        ui.statusLabel->setText(tr("Finding wav file..."));
    }

    progressDialog->setWindowTitle(tr("HTTP"));
    progressDialog->setLabelText(tr("Downloading %1.").arg(fileName));
    ui.downloadButton->setEnabled(false);
}

void HttpWindow::httpRequestFinished(int requestId, bool error)
{
    // Stands before the id check, so that after a cancel or a refused status the partial file is
    // dropped whichever request finishes.
    if (requestAborted) {
        releaseOutputFile(true);
        progressDialog->hide();
        return;
    }
    if (requestId != pendingRequestId)
        return;

    progressDialog->hide();
    if (outputFile)
        outputFile->close();

    // An error ends the run only in the download stage. The translation and search stages go on
    // after the message, so a failed translation does not keep the pronunciation from being looked
    // up.
    if (error) {
        releaseOutputFile(true);
        QMessageBox::information(this, tr("HTTP"),
                                 tr("Download failed: %1.").arg(webClient->errorString()));
        if (wavUrlKnown) {
            ui.downloadButton->setEnabled(true);
            return;
        }
    }

    if (translationPending) {
        extractTranslation();
        // Has to be cleared before the call: downloadFile() chooses its stage by this flag and
        // would request the translation again.
        translationPending = false;
        downloadFile();
        return;
    }

    // Frees the file object but leaves the file on disk, where saveDodwnloadedFile() picks it up
    // by the same name and moves it to the sound directory.
    releaseOutputFile(false);
    if (wavUrlKnown) {
        ui.statusLabel->setText(tr("Download wav file finished."));
        dictionary::instance()->saveDodwnloadedFile(Pages::fileNameOf(url));
    } else {
        searchPronunciation();
    }
    ui.downloadButton->setEnabled(true);
}

void HttpWindow::extractTranslation()
{
    const Pages::Translations found = Pages::findTranslations(webClient->readAll(), word);
    if (!found.tableFound) {
        LogLine() << "\n The translation is not found.\n";
        return;
    }
    // A table without a usable row gives nothing to store: the word the user
    // typed into the cell stays.
    if (found.texts.isEmpty())
        return;
    // Several rows end up in one cell: "dom" and "domov" are stored as "dom,domov".
    dictionary::instance()->setDownloadedTranslation(found.texts.join(QLatin1Char(',')));
}

void HttpWindow::searchPronunciation()
{
    // Kept in a local because the page may be searched twice, first for a WAV address and then for
    // a suggested word.
    const QByteArray page = webClient->readAll();
    const QString wav = Pages::findWavAddress(page);
    if (!wav.isEmpty()) {
        // Both the address and the flag must be set before the call, as they turn the next
        // downloadFile() into the download stage. They stay set, so a later click fetches the same
        // file.
        url = QUrl(wav);
        wavUrlKnown = true;
        ui.statusLabel->setText(tr("Found wav url."));
        downloadFile();
        return;
    }
    const QString suggested = Pages::findSuggestedWord(page);
    if (suggested.isEmpty()) {
        ui.statusLabel->setText(tr("word not found"));
        return;
    }
    // url and wavUrlKnown are unchanged, so the next downloadFile() searches again, this time for
    // the suggested word.
    word = suggested;
    ui.statusLabel->setText(tr("Finding new url."));
    downloadFile();
}
