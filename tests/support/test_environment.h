#pragma once

#include "store/database.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace pinvara::test {

// A whole user environment in a temporary folder: its own settings file, log file, documents
// folder and user folder with a fresh copy of the database template. Restores the program's
// globals (settings record, clock, shared connection) when it ends.
class TestEnvironment {
public:
    // withDatabase: copy the template into the user folder as "main.pva".
    explicit TestEnvironment(bool withDatabase = true);
    ~TestEnvironment();

    QString root() const { return dir_.path(); }
    QString userDir() const;
    QString settingsFile() const;
    QString logFile() const;
    QString path(const QString& relative) const;
    // The shared connection to the user's database (open_database()).
    Database& db();
    // Reads the log written so far.
    QString logText() const;

private:
    QTemporaryDir dir_;
};

// The database template built with the program (program folder + "main.dat").
QString templatePath();

} // namespace pinvara::test
