// Build-time tool: the sample database archive of a first run, made from the schema and a readable
// SQL file of sample rows, packed as every archive is.
#include "exchange/archive_file.h"
#include "store/database.h"
#include "store/schema_indexes.h"
#include "store/user_password.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: make_sample_database SCHEMA.sql SAMPLE.sql OUTPUT.pvd KEY PASSWORD\n");
        return 2;
    }
    const QString schema = readText(args[1]);
    const QString sample = readText(args[2]);
    if (schema.isEmpty() || sample.isEmpty()) {
        std::fprintf(stderr, "make_sample_database: cannot read the schema or the sample\n");
        return 1;
    }
    QTemporaryDir work;
    // An empty attachment folder travels too, so that the new user folder keeps one.
    QDir(work.path()).mkpath("sm");
    const QString database = QDir(work.path()).filePath("main.pvz");
    try {
        auto db = pinvara::Database::create(database, args[4]);
        db->execute(schema);
        for (const pinvara::SchemaIndex& index : pinvara::schema_indexes())
            db->execute(QString::fromLatin1(index.definition));
        db->run("INSERT INTO db_ver (db_ver, db_pass) VALUES (5, ?1)", pinvara::no_password_marker());
        db->execute(sample);
    } catch (const pinvara::DatabaseError& e) {
        std::fprintf(stderr, "make_sample_database: %s\n", e.what());
        return 1;
    }
    QString error;
    QFile::remove(args[3]);
    if (!pinvara::pack_archive(args[3], database, QDir(work.path()).filePath("sm"), args[5], {}, &error)) {
        std::fprintf(stderr, "make_sample_database: %s\n", qPrintable(error));
        QFile::remove(args[3]);
        return 1;
    }
    return 0;
}
