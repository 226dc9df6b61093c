#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace pinvara {

// What start-up hands to the main window's load step.
struct SessionStart {
    QStringList arguments;         // the command line, without the program name
    bool startupWord = false;      // "startup" on the command line: started with the desktop session
    bool newUserFolder = false;    // this start created the user folder
    bool replacedDatabase = false; // a database left by a restore was moved into place
    bool debugWindow = false;      // the "log" folder exists
};

// Process-wide session state.
struct Session {
    QDateTime start;
    QString resolution;           // "1024x768"
    int activeSeconds = 0;        // since the last usage-time update
    int sessionActiveSeconds = 0; // since start
};
Session& session();

} // namespace pinvara
