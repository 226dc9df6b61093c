/*
 * Writes the session log, opening the file for each append so no handle stays open between
 * entries. log echoes each line to an optional callback, applies the size limit once before its
 * first write of a run and prefixes CR LF; log_raw skips the echo, the size test and the line
 * break. A silent flag, read by every writer, suppresses all output.
 */
#include "log.h"

#include "app_paths.h"
#include "clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace pinvara {

namespace {
QString logPath;
bool sizeTested = false;
bool silent = false;
std::function<void(const QString&)> echoLine;

constexpr qint64 kLogLimitKb = 200;

void append(const QByteArray& bytes)
{
    if (silent)
        return;
    QFile file(session_log::filePath());
    if (file.open(QIODevice::Append))
        file.write(bytes);
}
} // namespace

namespace session_log {

QString filePath()
{
    return logPath.isEmpty() ? QDir(paths::logDir()).filePath("debug.txt") : logPath;
}

void setFilePath(const QString& path)
{
    logPath = path;
}

void setEcho(std::function<void(const QString&)> echo)
{
    echoLine = std::move(echo);
}

void applySizeLimit()
{
    QFileInfo info(filePath());
    // Whole kilobytes, as the length test has always been made: exactly 200 KB stays.
    if (info.exists() && info.size() / 1024 > kLogLimitKb)
        QFile::remove(info.filePath());
    // Set even when no file exists, so later writes skip the check until resetSizeTest clears it.
    sizeTested = true;
}

void resetSizeTest()
{
    sizeTested = false;
}

void setSilent(bool quiet)
{
    silent = quiet;
}

bool isSilent()
{
    return silent;
}

} // namespace session_log

void log(const QString& text)
{
    // Tested before the echo, so a silent run neither echoes nor runs the size test.
    if (silent)
        return;
    if (echoLine)
        echoLine(text);
    if (!sizeTested)
        session_log::applySizeLimit();
    append("\r\n" + text.toUtf8());
}

void log_raw(const QString& text)
{
    append(text.toUtf8());
}

QString log_line(const QString& text)
{
    return "[" + appClock().now().time().toString("HH:mm:ss") + "] " + text;
}

void log_timed(const QString& text, qint64 elapsedMs)
{
    log(log_line(text + " in " + QString::number(elapsedMs) + " ms"));
}

} // namespace pinvara
