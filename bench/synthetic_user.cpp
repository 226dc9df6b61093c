// Makes a user folder with a database of synthetic data: synthetic_user DIR CONTACTS
#include "support/synthetic_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: synthetic_user DIR CONTACTS\n");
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
    } catch (const pinvara::DatabaseError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
