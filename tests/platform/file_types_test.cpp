#include "platform/file_types.h"

#include "core/app_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(FileTypes, WritesMimePackageDesktopEntryAndIconsOnceForTheUser)
{
    QTemporaryDir data;
    const QString icons = paths::programFile("ico");
    ASSERT_TRUE(register_file_types("/opt/My Apps/pinvara", icons, data.path()));
    const QString mime = readText(data.filePath("mime/packages/pinvara.xml"));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.pvh\"/>"));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.pvd\"/>"));
    const QString entry = readText(data.filePath("applications/pinvara.desktop"));
    EXPECT_TRUE(entry.contains("Exec=\"/opt/My Apps/pinvara\" %f\n"));
    EXPECT_TRUE(entry.contains("MimeType=application/x-pinvara-holidays;application/x-pinvara-database;"));
    EXPECT_TRUE(
        QFile::exists(data.filePath("icons/hicolor/scalable/mimetypes/application-x-pinvara-holidays.svg")));
    EXPECT_TRUE(
        QFile::exists(data.filePath("icons/hicolor/scalable/mimetypes/application-x-pinvara-database.svg")));
    // Unchanged: nothing is written again.
    EXPECT_FALSE(register_file_types("/opt/My Apps/pinvara", icons, data.path()));
    // A moved program rewrites the entry.
    EXPECT_TRUE(register_file_types("/usr/bin/pinvara", icons, data.path()));
    EXPECT_TRUE(
        readText(data.filePath("applications/pinvara.desktop")).contains("Exec=\"/usr/bin/pinvara\" %f\n"));
}

TEST(FileTypes, ExecQuotesWhatTheDesktopWouldReadAsSpecial)
{
    QTemporaryDir data;
    register_file_types("/home/a$b/100%/pin\"vara", paths::programFile("ico"), data.path());
    EXPECT_TRUE(readText(data.filePath("applications/pinvara.desktop"))
                    .contains("Exec=\"/home/a\\$b/100%%/pin\\\"vara\" %f\n"));
}

} // namespace
