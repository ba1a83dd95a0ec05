#include "app/application.h"
#include "app/startup.h"

#include <QWidget>

int main(int argc, char **argv)
{
    Application app(argc, argv);
    QWidget *main = startUp();
    main->show();
    return Application::exec();
}
