// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Bytes of an Anki package -> the notes and sounds trenivo-words takes from
// it. Whatever the package holds, the reader ends, unpacks sounds only into
// the media directory it is given and never more than it may.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

#include "inputfile.h"
#include "words/ankinotes.h"
#include "words/apkg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = fuzzinput::file(QStringLiteral("deck.apkg"), bytes);
    QTemporaryDir media(fuzzinput::directory().filePath(QStringLiteral("media-XXXXXX")));
    if (!media.isValid())
        std::abort();
    const words::SourceFile result =
            words::readApkgFile(path, words::PackageOptions(), media.path());
    const QString inside = QDir(media.path()).canonicalPath() + u'/';
    for (const words::SourceRow &row : result.rows) {
        for (const QString &sound : {row.slovakSound, row.englishSound}) {
            if (!sound.isEmpty() && !QFileInfo(sound).canonicalFilePath().startsWith(inside))
                std::abort(); // a sound unpacked outside the media directory
        }
    }
    // Nothing but plain files lands in the media directory.
    for (QDirIterator it(media.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
         it.hasNext();) {
        it.next();
        if (!it.fileInfo().isFile() || it.fileInfo().isSymLink())
            std::abort();
    }
    return 0;
}
