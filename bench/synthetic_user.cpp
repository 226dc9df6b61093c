// Makes a user folder with a database of synthetic data: synthetic_user DIR CONTACTS
// With "--items FILE FIRST_YEAR LAST_YEAR NOTICE" it also writes the reminded items as plain lines
// for other calendar programs (holidays as their dates in those years, with NOTICE days of notice).
#include "item_list.h"
#include "support/synthetic_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3 && !(argc == 8 && QByteArray(argv[3]) == "--items")) {
        std::fprintf(stderr,
                     "usage: synthetic_user DIR CONTACTS [--items FILE FIRST_YEAR LAST_YEAR NOTICE]\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath("main.pva");
    QFile::remove(path);
    if (!QFile::copy(PINVARA_TEMPLATE, path)) {
        std::fprintf(stderr, "cannot copy the template\n");
        return 1;
    }
    try {
        auto db = pinvara::Database::open(path, "jzk");
        pinvara::test::SyntheticSize size;
        size.contacts = QString::fromLocal8Bit(argv[2]).toInt();
        pinvara::test::fill_synthetic(*db, size);
        if (argc == 8 &&
            !pinvara::bench::write_item_list(*db, QString::fromLocal8Bit(argv[4]), std::atoi(argv[5]),
                                             std::atoi(argv[6]), std::atoi(argv[7]))) {
            std::fprintf(stderr, "cannot write %s\n", argv[4]);
            return 1;
        }
    } catch (const pinvara::DatabaseError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
