#include "test_environment.h"

#include "core/app_paths.h"
#include "core/clock.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/settings.h"
#include "store/connection.h"

#include <QDir>
#include <QFile>

namespace pinvara::test {

QString templatePath()
{
    return paths::programFile("main.dat");
}

TestEnvironment::TestEnvironment(bool withDatabase)
{
    QDir(root()).mkpath("documents");
    QDir(root()).mkpath("user/sm");
    QDir(root()).mkpath("user/temp");
    registry::setFile(settingsFile());
    session_log::setFilePath(logFile());
    session_log::resetSizeTest();
    paths::setDocumentsDir(path("documents"));
    close_database();
    settings() = Settings{};
    settings().user_dir = userDir();
    settings().db_key = "jzk";
    settings().format_data = 1;
    settings().nr_zile_avertizare_sarbatori = 4;
    if (withDatabase)
        QFile::copy(templatePath(), QDir(userDir()).filePath("main.pva"));
}

TestEnvironment::~TestEnvironment()
{
    close_database();
    registry::setFile(QString());
    session_log::setFilePath(QString());
    session_log::setEcho({});
    paths::setDocumentsDir(QString());
    setAppClock(nullptr);
    settings() = Settings{};
}

QString TestEnvironment::userDir() const
{
    return path("user");
}

QString TestEnvironment::settingsFile() const
{
    return path("settings.ini");
}

QString TestEnvironment::logFile() const
{
    return path("debug.txt");
}

QString TestEnvironment::path(const QString& relative) const
{
    return QDir(root()).filePath(relative);
}

Database& TestEnvironment::db()
{
    return open_database();
}

QString TestEnvironment::logText() const
{
    QFile file(logFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace pinvara::test
