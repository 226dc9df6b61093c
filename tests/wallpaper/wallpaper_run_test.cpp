/*
 * Runs the wallpaper feature end to end against GNOME's real settings store, kept in temporary
 * folders. The fixture redirects GSettings to a keyfile backend under a temporary config home and
 * declares a GNOME session. It then makes a 400 x 300 photo the desktop picture and switches the
 * wallpaper setting on. run() builds a request from the test database, screen size, fixed day and
 * force flag, hands it with the desktop picture to frm_wallpaper, then applies the outcome. Checks
 * go through a separate gsettings process, the sizes and pixels of the written files, the stored
 * settings and registry values, and the log text.
 */
#include "wallpaper/wallpaper_request.h"
#include "wallpaper/wallpaper_run.h"

#include "core/language.h"
#include "core/registry.h"
#include "core/settings.h"
#include "platform/desktop_picture.h"
#include "records/upcoming_row.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace pinvara;

namespace {

const QDate kToday(2026, 3, 11);
const QRgb kYellow = qRgb(255, 216, 98);

// A whole user with GNOME's real settings (keyfile backend) in temporary folders: the desktop
// picture starts as a 400 x 300 PNG of the user's.
class WallpaperRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(load_language(QStringLiteral("english.xml"), nullptr));
        // The keyfile backend makes GSettings keep its values in a file under XDG_CONFIG_HOME, so
        // the code under test and the gsettings subprocess share the temporary folder instead of
        // the real session; these variables must be set before desktop_picture_for_session is
        // called.
        qputenv("GSETTINGS_BACKEND", "keyfile");
        qputenv("XDG_CONFIG_HOME", QDir(env_.root()).filePath("config").toUtf8());
        // The GNOME session name is what desktop_picture_for_session is expected to answer to
        // here; TearDown removes it again.
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        desktop_ = desktop_picture_for_session();
        ASSERT_TRUE(desktop_);
        userPicture_ = QDir(env_.root()).filePath("holiday photo.png");
        QImage photo(400, 300, QImage::Format_RGB32);
        photo.fill(qRgb(20, 90, 160));
        ASSERT_TRUE(photo.save(userPicture_));
        // This photo is the picture the user had before the wallpaper was switched on, so later
        // runs must record it as the base.
        ASSERT_TRUE(desktop_->set(userPicture_));
        settings().wallpaper = true;
        // files_ holds the original, resized and composed paths inside the user folder, which the
        // tests compare against what gsettings reports.
        files_ = wallpaper_files(settings().user_dir);
    }
    // Only the desktop name is cleared; the other variables are set again by the next SetUp.
    void TearDown() override { qunsetenv("XDG_CURRENT_DESKTOP"); }

    WallpaperOutcome run(const QSize& screen, bool force, bool* told = nullptr)
    {
        const WallpaperRequest request = wallpaper_request(env_.db(), screen, 40, kToday, force);
        WallpaperOutcome outcome = frm_wallpaper(request, desktop_.get());
        // The returned flag tells whether a message for the user resulted; it is handed back
        // through told only when the caller asked for it.
        const bool message = apply_wallpaper_outcome(outcome);
        if (told)
            *told = message;
        return outcome;
    }

    // Read independently of the code under test.
    static QString gsettingsUri(const QString& key)
    {
        QProcess process;
        process.start("gsettings", {"get", "org.gnome.desktop.background", key});
        EXPECT_TRUE(process.waitForFinished(5000));
        QString printed = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        return QUrl(printed.mid(1, printed.size() - 2)).toLocalFile();
    }

    void addRow(const QString& name, int days)
    {
        CurentRow row;
        row.nume = name;
        row.data = kToday.addDays(days);
        // Ids follow the day offset, so rows added with different offsets never collide: 0 gives
        // 1, 1 gives 2, 2 gives 3.
        row.id = days + 1;
        row.tip = kCurentContact;
        insert_curent_row(env_.db(), row);
    }

    test::TestEnvironment env_;
    std::unique_ptr<DesktopPicture> desktop_;
    QString userPicture_;
    WallpaperFiles files_;
};

// Counts exact pixel matches; the tests take kYellow pixels as the sign that text was drawn, over
// 30 with two rows and none with an empty list.
int countColour(const QImage& picture, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += picture.pixel(x, y) == colour ? 1 : 0;
    return n;
}

} // namespace

TEST_F(WallpaperRun, SwitchingOnSetsTheComposedPictureThenAnUnchangedRunTouchesNothing)
{
    addRow("Ana", 0);
    addRow("Dan", 1);
    // The first run is forced, as when the feature is just switched on.
    const WallpaperOutcome first = run(QSize(800, 600), true);
    EXPECT_EQ(first.result, WallpaperOutcome::Result::Drawn);
    EXPECT_EQ(gsettingsUri("picture-uri"), files_.composed);
    EXPECT_EQ(gsettingsUri("picture-uri-dark"), files_.composed);
    // The original copy keeps the photo's own size while the resized copy takes the screen's.
    EXPECT_EQ(QImage(files_.original).size(), QSize(400, 300));
    EXPECT_EQ(QImage(files_.resized).size(), QSize(800, 600));
    const QImage composed(files_.composed);
    ASSERT_EQ(composed.size(), QSize(800, 600));
    EXPECT_GT(countColour(composed, kYellow), 30);
    // A non-zero control key after drawing must also be saved to the registry and logged, since
    // the next run compares against it.
    EXPECT_NE(settings().cheie_control, 0);
    EXPECT_EQ(read_registry("cheie_control"), QString::number(settings().cheie_control));
    EXPECT_EQ(settings().wallpaper_original, userPicture_);
    EXPECT_EQ(read_registry("wallpaper_original"), userPicture_);
    const QString log = env_.logText();
    EXPECT_TRUE(
        log.contains("Calculat cheia control curenta (" + QString::number(settings().cheie_control) + ")"));
    EXPECT_TRUE(log.contains("Pornit redimensionare imagine noua din 400x300 in 800x600"));
    EXPECT_TRUE(log.contains("Terminat redimensionare imagine"));
    EXPECT_TRUE(log.contains("Salvat cheie control (" + QString::number(settings().cheie_control) + ")"));
    EXPECT_TRUE(log.contains("Schimbat wallpaper"));

    // The timestamps are kept so the unforced second run can be shown to rewrite neither file.
    const QDateTime written = QFileInfo(files_.composed).lastModified();
    const QDateTime resizedWritten = QFileInfo(files_.resized).lastModified();
    // Same rows, same screen and no force: nothing is redrawn.
    const WallpaperOutcome second = run(QSize(800, 600), false);
    EXPECT_EQ(second.result, WallpaperOutcome::Result::Unchanged);
    EXPECT_EQ(QFileInfo(files_.composed).lastModified(), written);
    EXPECT_EQ(QFileInfo(files_.resized).lastModified(), resizedWritten);
    EXPECT_TRUE(env_.logText().contains("Nu s-a schimbat wallpaperul deoarece cheia de control e aceeasi (" +
                                        QString::number(settings().cheie_control) + ")"));
}

TEST_F(WallpaperRun, ChangedDataOrScreenRedrawsFromTheCleanBase)
{
    ASSERT_EQ(run(QSize(800, 600), true).result, WallpaperOutcome::Result::Drawn);
    addRow("Ion", 2);
    // A new row changes the control key, so an unforced run draws again, and the log shows the
    // stored base being reused rather than taken anew.
    EXPECT_EQ(run(QSize(800, 600), false).result, WallpaperOutcome::Result::Drawn);
    EXPECT_TRUE(env_.logText().contains("Pornit redimensionare aceeasi imagine din 400x300 in 800x600"));
    EXPECT_EQ(settings().wallpaper_original, userPicture_) << "the composed picture never becomes the base";

    // A change of screen size alone also forces a redraw at the new size.
    const WallpaperOutcome bigger = run(QSize(1024, 768), false);
    EXPECT_EQ(bigger.result, WallpaperOutcome::Result::Drawn);
    EXPECT_EQ(QImage(files_.composed).size(), QSize(1024, 768));
    EXPECT_TRUE(env_.logText().contains("Pornit redimensionare aceeasi imagine din 400x300 in 1024x768"));
}

TEST_F(WallpaperRun, EmptyListAppliesTheScaledPictureWithoutText)
{
    // With no rows and a screen equal to the photo's 400 x 300, no resize is needed and the
    // composed picture must equal the resized one.
    ASSERT_EQ(run(QSize(400, 300), true).result, WallpaperOutcome::Result::Drawn);
    EXPECT_TRUE(
        env_.logText().contains("Wallpaperul are aceeasi dimensiune cu ecranul. Nu se redimensioneaza"));
    const QImage composed(files_.composed);
    // Both images are brought to one format first, so only their pixels are compared.
    EXPECT_EQ(composed.convertToFormat(QImage::Format_RGB32),
              QImage(files_.resized).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(countColour(composed, kYellow), 0);
    EXPECT_EQ(gsettingsUri("picture-uri"), files_.composed);
}

TEST_F(WallpaperRun, AnotherPictureChosenByTheUserBecomesTheNewBase)
{
    ASSERT_EQ(run(QSize(800, 600), true).result, WallpaperOutcome::Result::Drawn);
    const QString other = QDir(env_.root()).filePath("other.jpg");
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(qRgb(200, 10, 10));
    ASSERT_TRUE(photo.save(other));
    // The user picks another picture while the composed one is shown; the next run must take it as
    // the new base, copying it at 640 x 480.
    ASSERT_TRUE(desktop_->set(other));
    EXPECT_EQ(run(QSize(800, 600), false).result, WallpaperOutcome::Result::Drawn);
    EXPECT_EQ(QImage(files_.original).size(), QSize(640, 480));
    EXPECT_EQ(settings().wallpaper_original, other);
    EXPECT_TRUE(env_.logText().contains("Pornit redimensionare imagine noua din 640x480 in 800x600"));
}

TEST_F(WallpaperRun, SwitchingOffBringsBackTheUsersPicture)
{
    ASSERT_EQ(run(QSize(800, 600), true).result, WallpaperOutcome::Result::Drawn);
    ASSERT_EQ(gsettingsUri("picture-uri"), files_.composed);
    // Restoring needs the user folder and the remembered path; both the light and dark URIs must
    // point back to the photo.
    const WallpaperOutcome off =
        restore_user_wallpaper(settings().user_dir, settings().wallpaper_original, desktop_.get());
    EXPECT_EQ(off.result, WallpaperOutcome::Result::Restored);
    EXPECT_EQ(gsettingsUri("picture-uri"), userPicture_);
    EXPECT_EQ(gsettingsUri("picture-uri-dark"), userPicture_);

    // The remembered picture has gone: the clean copy comes back instead.
    ASSERT_EQ(run(QSize(800, 600), true).result, WallpaperOutcome::Result::Drawn);
    // With the remembered file deleted, restoring falls back to the clean copy kept in the user
    // folder.
    QFile::remove(userPicture_);
    restore_user_wallpaper(settings().user_dir, userPicture_, desktop_.get());
    EXPECT_EQ(gsettingsUri("picture-uri"), files_.original);
}

TEST_F(WallpaperRun, MissingOrOversizedBaseSwitchesTheWallpaperOffAndLeavesTheDesktop)
{
    const QString missing = QDir(env_.root()).filePath("gone.png");
    // The desktop points at a file that does not exist.
    ASSERT_TRUE(desktop_->set(missing));
    bool told = false;
    EXPECT_EQ(run(QSize(800, 600), true, &told).result, WallpaperOutcome::Result::NoBase);
    EXPECT_TRUE(told);
    // A missing base turns the setting off in memory and in the registry, leaves the desktop URI
    // as it was and writes no composed file.
    EXPECT_FALSE(settings().wallpaper);
    EXPECT_EQ(read_registry("wallpaper"), "False");
    EXPECT_EQ(gsettingsUri("picture-uri"), missing);
    EXPECT_FALSE(QFileInfo::exists(files_.composed));
    EXPECT_TRUE(env_.logText().contains("Nu gasesc wallpaperul " + QDir::toNativeSeparators(missing)));

    // A picture over the size limit is refused the same way, before it is decoded.
    settings().wallpaper = true;
    const QString huge = QDir(env_.root()).filePath("huge.bmp");
    // A 1 x 17000 monochrome BMP is small on disk but taller than the accepted size.
    QImage tall(1, 17000, QImage::Format_Mono);
    tall.fill(0);
    ASSERT_TRUE(tall.save(huge));
    ASSERT_TRUE(desktop_->set(huge));
    EXPECT_EQ(run(QSize(800, 600), true, &told).result, WallpaperOutcome::Result::NoBase);
    EXPECT_TRUE(told);
    EXPECT_EQ(gsettingsUri("picture-uri"), huge);
}

int main(int argc, char** argv)
{
    // The application object is made before any test, as the image and text drawing in the runs
    // need a GUI application.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
