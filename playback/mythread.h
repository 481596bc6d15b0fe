#pragma once

#include <QString>
#include <QThread>

// The play-all worker: each run plays one file and then rests.
class MyThread : public QThread
{
public:
    ~MyThread() override;

    QString playFile;

protected:
    void run() override;
};
