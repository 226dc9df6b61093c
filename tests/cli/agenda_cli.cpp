// The agenda command line on its own, for the golden-file tests while the program's start-up does
// not hand these options over yet.
#include "app/agenda.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int code = 2;
    if (!pinvara::run_agenda_command(app.arguments().mid(1), &code))
        return 2;
    return code;
}
