// Builds the empty database template "main.dat" from the schema file at build time.
#include "store/database.h"
#include "store/schema_indexes.h"
#include "store/user_password.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A wrong argument count exits with 2; read and database failures exit with 1.
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_template SCHEMA.sql OUTPUT KEY\n");
        return 2;
    }
    QFile schema(QString::fromLocal8Bit(argv[1]));
    if (!schema.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString output = QString::fromLocal8Bit(argv[2]);
    // Any earlier output is removed first, so the template is always built from a fresh file.
    QFile::remove(output);
    try {
        auto db = pinvara::Database::create(output, QString::fromLocal8Bit(argv[3]));
        db->execute(QString::fromUtf8(schema.readAll()));
        // The indexes are added after the schema, since they refer to its tables.
        for (const pinvara::SchemaIndex& index : pinvara::schema_indexes())
            db->execute(QString::fromLatin1(index.definition));
        // Version 5, and "no password" in its stored form.
        db->run("INSERT INTO db_ver (db_ver, db_pass) VALUES (5, ?1)", pinvara::no_password_marker());
    } catch (const pinvara::DatabaseError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        // A failed build deletes the partly written file, so no half-made template is left behind.
        QFile::remove(output);
        return 1;
    }
    return 0;
}
