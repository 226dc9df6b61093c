#include "platform/file_types.h"

#include "core/app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// An installed tree registers the file types itself: the user's own entries go, so that none points
// at the program once the package is removed. A program run from elsewhere (a build folder) while a
// package is installed still registers itself for the user.
TEST(FileTypes, AnInstalledTreeOwnsTheFileTypes)
{
    QTemporaryDir root;
    const QString share = root.filePath("usr/share");
    const QString installed = root.filePath("usr/bin/pinvara");
    touch(installed);
    touch(share + "/applications/org.pinvara.Pinvara.desktop");
    const QString icons = paths::programFile("ico");

    QTemporaryDir data;
    const QString entry = data.filePath("applications/pinvara.desktop");
    const QString mime = data.filePath("mime/packages/pinvara.xml");
    const QString icon = data.filePath("icons/hicolor/scalable/mimetypes/application-x-pinvara-holidays.svg");
    // Registered earlier by a copy of the program that was not installed.
    ASSERT_TRUE(register_file_types(root.filePath("build/pinvara"), icons, data.path(), {share}));
    ASSERT_TRUE(QFile::exists(entry) && QFile::exists(mime) && QFile::exists(icon));

    EXPECT_TRUE(register_file_types(installed, icons, data.path(), {share}));
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(QFile::exists(mime));
    EXPECT_FALSE(QFile::exists(icon));
    EXPECT_FALSE(register_file_types(installed, icons, data.path(), {share})) << "nothing left to remove";

    // The same tree without its desktop entry registers for the user as before.
    QFile::remove(share + "/applications/org.pinvara.Pinvara.desktop");
    EXPECT_TRUE(register_file_types(installed, icons, data.path(), {share}));
    EXPECT_TRUE(readText(entry).contains("Exec=\"" + installed + "\" %f\n"));
}

} // namespace
