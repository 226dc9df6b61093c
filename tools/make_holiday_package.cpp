// Build-time tool: makes a holiday package (.pvh) from its readable source
// (assets/pvh_source/README.txt describes the form).
#include "exchange/holiday_package.h"
#include "holiday_package_source.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A wrong number of arguments exits with 2; every other failure exits with 1.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make_holiday_package SOURCE.txt OUTPUT.pvh\n");
        return 2;
    }
    QFile in(args[1]);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_holiday_package: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QString error;
    // The whole source is read as UTF-8 before parsing.
    const auto source = pinvara::read_holiday_package_source(QString::fromUtf8(in.readAll()), &error);
    if (!source) {
        std::fprintf(stderr, "make_holiday_package: %s: %s\n", qPrintable(args[1]), qPrintable(error));
        return 1;
    }
    // No bytes come back when some text cannot be encoded in the chosen code page.
    const auto bytes = pinvara::write_holiday_package(source->title, source->holidays, source->codePage);
    if (!bytes) {
        std::fprintf(stderr, "make_holiday_package: %s: a text the code page cannot carry\n",
                     qPrintable(args[1]));
        return 1;
    }
    QSaveFile out(args[2]);
    // QSaveFile replaces the output only on commit, so a failed or short write leaves any earlier
    // file untouched.
    if (!out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size() || !out.commit()) {
        std::fprintf(stderr, "make_holiday_package: cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
