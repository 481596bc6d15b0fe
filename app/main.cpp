#include <QApplication>

#include "app/dictionary.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    dictionary *window = dictionary::instance();
    window->show();
    return app.exec();
}
