#include "app/application.h"
#include "app/startup.h"
#include "app/version.h"

#include <QWidget>

#include <cstdio>
#include <cstring>

namespace
{

// --version and --help answer on standard output and end the program before
// the application object or any window exists, so they work without a display.
bool answeredOption(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("quillmar " QUILLMAR_PACKAGE_VERSION " (Version " QUILLMAR_LONG_VERSION_TEXT ")\n", stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs("Usage: quillmar [--version | --help]\n"
                       "Quillmar Survey Utilities: swath coverage, survey line planning, uncertainty (TPU),\n"
                       "IHO S-44 limits, gyro and unit conversions, serial and network instrument testers.\n"
                       "Without an option the main window opens.\n"
                       "  --version  print the version and exit\n"
                       "  --help     print this text and exit\n",
                       stdout);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (answeredOption(argc, argv))
        return 0;
    Application app(argc, argv);
    QWidget *main = startUp();
    main->show();
    return Application::exec();
}
