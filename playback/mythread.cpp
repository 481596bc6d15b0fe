#include "playback/mythread.h"

MyThread::~MyThread() = default;

void MyThread::run()
{
}
