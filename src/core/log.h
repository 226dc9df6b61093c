#pragma once

#include <QString>

#include <functional>

namespace pinvara {

// Appends CR LF and the text to "debug.txt". The first write of a run applies the size limit
// (session_log::applySizeLimit). Opened and closed per entry: a crash loses no line.
void log(const QString& text);

// Appends the text with no line break before it and without the size test.
void log_raw(const QString& text);

// "[" + time of day + "] " + text, the shape of almost every log line.
QString log_line(const QString& text);

// log_line(text + " in " + ms + " ms") for a step timed from startMs (a QElapsedTimer value).
void log_timed(const QString& text, qint64 elapsedMs);

namespace session_log {
// Full path of "debug.txt" (log folder + "debug.txt" unless set).
QString filePath();
void setFilePath(const QString& path);
// Echo every log line into the debug window (set when the "log" folder exists).
void setEcho(std::function<void(const QString&)> echo);
// The size limit: a "debug.txt" larger than 200 KB is deleted, so the log starts afresh. Applied
// at the first write of a run and again at each change of day, so that a session running for
// months keeps it bounded.
void applySizeLimit();
// Forget that the size test was done (a new run, for tests).
void resetSizeTest();
// While set, nothing is written (nor the log folder looked for): the command-line tools are no
// session of the program.
void setSilent(bool silent);
bool isSilent();
} // namespace session_log

} // namespace pinvara
