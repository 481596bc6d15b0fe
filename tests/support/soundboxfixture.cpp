// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "soundboxfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include "app/dictionary.h"
#include "tablerows.h"
#include "testsupport.h"

using namespace TestSupport;

// Prepares a window with known rows for each sound box case and answers the file dialog on the
// test's behalf. answerFileDialog() hands whenModalShows() a callback that notes what the dialog
// offers and then enters the files. The case can compare those notes once the dialog has closed.
SoundBoxTest::SoundBoxTest() = default;

SoundBoxTest::~SoundBoxTest() = default;

void SoundBoxTest::initMain()
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void SoundBoxTest::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    m_elsewhere = std::make_unique<QTemporaryDir>();
    w = m_fixture->window();
    QVERIFY(QDir(w->soundDir).exists());
    // Qt Test uses one object for all cases, so an old caption would survive; an empty one shows
    // that no file dialog was answered.
    m_caption.clear();
    m_fixture->recordSounds();
    QVERIFY(m_fixture->showActive());
    w->ui.tabWidget->setCurrentIndex(1);
    fillWordTable(w->ui.tableWords, {
                                            {u"mačka"_qs, u"cat"_qs, std::nullopt, u"cat.wav"_qs},
                                            {u"pes"_qs, u"dog"_qs, std::nullopt, std::nullopt},
                                            {u"dom"_qs, u"house"_qs, u""_qs, std::nullopt},
                                    });
}

void SoundBoxTest::cleanup()
{
    // The fixture owns the window, so the plain pointer is cleared before it dangles.
    w = nullptr;
    m_elsewhere.reset();
    m_fixture.reset();
}

void SoundBoxTest::answerFileDialog(const QStringList &paths)
{
    whenModalShows([this, paths](QWidget *modal) {
        auto *dlg = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dlg);
        m_caption = dlg->windowTitle();
        m_startDir = dlg->directory().absolutePath();
        m_filters = dlg->nameFilters();
        m_selectedFilter = dlg->selectedNameFilter();
        QCOMPARE(dlg->parentWidget(), w);
        if (paths.isEmpty())
            return; // rejected by the helper
        // This is the object name inside Qt's own dialog, which is why initMain() turns native
        // dialogs off.
        auto *edit = dlg->findChild<QLineEdit *>(u"fileNameEdit"_qs);
        QVERIFY(edit);
        // Only bare file names are entered below, so all paths have to lie in the directory of the
        // first.
        dlg->setDirectory(QFileInfo(paths.first()).absolutePath());
        QStringList names;
        for (const QString &p : paths)
            names << QFileInfo(p).fileName();
        // Several names are entered in the form "a.wav" "b.wav", each in quotes.
        edit->setText(names.size() == 1 ? names.first()
                                        : u"\""_qs + names.join(u"\" \""_qs) + u"\""_qs);
        // accept() is protected in QFileDialog but public in QDialog; the virtual call still
        // reaches the file dialog's version.
        static_cast<QDialog *>(dlg)->accept();
    });
}
