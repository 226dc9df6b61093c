// The wallpaper calendar on a 3840 x 2160 screen: composing from a scaled base, the first rescale
// of a new picture, and a run whose key is unchanged (which must write nothing).
#include "platform/desktop_picture.h"
#include "wallpaper/lanczos_rescale.h"
#include "wallpaper/wallpaper_compose.h"
#include "wallpaper/wallpaper_run.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace pinvara;

namespace {

const QSize kScreen(3840, 2160);

// The desktop's setting kept in memory: the benchmark measures the calendar, not a settings tool.
class MemoryDesktop final : public DesktopPicture {
public:
    explicit MemoryDesktop(QString path) : path_(std::move(path)) {}
    QString name() const override { return QStringLiteral("memory"); }
    std::optional<QString> current() const override { return path_; }
    bool set(const QString& path) override
    {
        path_ = path;
        return true;
    }

private:
    QString path_;
};

// A photograph-like picture: gradients and shapes, so that the rescale has real work.
QImage photo(const QSize& size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(20, 60, 140));
    sky.setColorAt(1, QColor(240, 180, 90));
    painter.fillRect(picture.rect(), sky);
    for (int i = 0; i < 200; ++i)
        painter.fillRect((i * 97) % size.width(), (i * 53) % size.height(), 40, 30,
                         QColor::fromHsv(i % 360, 120, 200));
    return picture;
}

QStringList fullLineTable()
{
    QStringList lines;
    for (int i = 0; i < 51; ++i)
        lines << QStringLiteral("Thursday, 14 March: Ana-Maria Popescu-Ionescu %1").arg(i);
    return lines;
}

WallpaperRequest request(const QString& userDir, qint64 key, qint64 storedKey)
{
    WallpaperRequest r;
    r.userDir = userDir;
    r.screen = kScreen;
    r.panelHeight = 48;
    r.key = key;
    r.storedKey = storedKey;
    r.lines = fullLineTable();
    return r;
}

void BM_ComposeOnScaledBase(benchmark::State& state)
{
    const QImage base = photo(kScreen);
    const QStringList lines = fullLineTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(compune_wallpaper(base, lines, 48));
}
BENCHMARK(BM_ComposeOnScaledBase)->Unit(benchmark::kMillisecond);

// The run after a data change: the desktop shows the composed picture, the base already has the
// screen's size; load, copy, draw, save and set.
void BM_RunWithChangedKey(benchmark::State& state)
{
    QTemporaryDir dir;
    const WallpaperFiles files = wallpaper_files(dir.path());
    QDir().mkpath(files.folder);
    photo(kScreen).save(files.original, "bmp");
    photo(kScreen).save(files.composed, "bmp");
    MemoryDesktop desktop(files.composed);
    qint64 key = 1;
    for (auto _ : state) {
        const WallpaperOutcome outcome = frm_wallpaper(request(dir.path(), key + 1, key), &desktop);
        if (outcome.result != WallpaperOutcome::Result::Drawn)
            state.SkipWithError("not drawn");
        ++key;
    }
}
BENCHMARK(BM_RunWithChangedKey)->Unit(benchmark::kMillisecond);

// The first rescale of a new desktop picture of another size (a 2560 x 1440 photograph).
void BM_FirstRescale(benchmark::State& state)
{
    const QImage base = photo(QSize(2560, 1440));
    for (auto _ : state)
        benchmark::DoNotOptimize(lanczos_rescale(base, kScreen));
}
BENCHMARK(BM_FirstRescale)->Unit(benchmark::kMillisecond);

// The whole first run on a new picture: decode, copy, rescale, draw, save, set.
void BM_RunWithNewPicture(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString userPicture = QDir(dir.path()).filePath("photo.jpg");
    photo(QSize(2560, 1440)).save(userPicture, "jpg", 90);
    for (auto _ : state) {
        MemoryDesktop desktop(userPicture);
        const WallpaperOutcome outcome = frm_wallpaper(request(dir.path(), 2, 1), &desktop);
        if (outcome.result != WallpaperOutcome::Result::Drawn)
            state.SkipWithError("not drawn");
    }
}
BENCHMARK(BM_RunWithNewPicture)->Unit(benchmark::kMillisecond);

// Nothing changed: the run reads the size of the shown picture and stops, writing nothing.
void BM_RunWithUnchangedKey(benchmark::State& state)
{
    QTemporaryDir dir;
    const WallpaperFiles files = wallpaper_files(dir.path());
    QDir().mkpath(files.folder);
    photo(kScreen).save(files.composed, "bmp");
    const QDateTime written = QFileInfo(files.composed).lastModified();
    MemoryDesktop desktop(files.composed);
    for (auto _ : state) {
        const WallpaperOutcome outcome = frm_wallpaper(request(dir.path(), 7, 7), &desktop);
        if (outcome.result != WallpaperOutcome::Result::Unchanged)
            state.SkipWithError("not stopped");
    }
    if (QFileInfo(files.composed).lastModified() != written || QFileInfo::exists(files.resized))
        state.SkipWithError("a file was written");
}
BENCHMARK(BM_RunWithUnchangedKey)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
