// The photo tool's picture work on a large camera picture (4000 x 3000): brightness and sharpen
// over the whole picture, and the Lanczos-3 rescale to the 96 x 96 contact photo. Goal: each
// under 150 ms on one core. The direct Lanczos rescale is measured beside the photo tool's own.
#include "wallpaper/lanczos_rescale.h"
#include "wallpaper/photo_filters.h"
#include "wallpaper/photo_rescale.h"

#include <QImage>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

const QImage& camera_picture()
{
    static const QImage picture = [] {
        QRandomGenerator random(2026);
        QImage image(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = random.generate() | 0xff000000u;
        }
        return image;
    }();
    return picture;
}

void BM_Brightness(benchmark::State& state)
{
    const QImage& source = camera_picture();
    QImage target = source.copy();
    int percent = 0;
    for (auto _ : state) {
        pinvara::apply_brightness(source, target, 35, [&percent](int p) {
            percent = p;
            return true;
        });
        benchmark::DoNotOptimize(target.constBits());
    }
    benchmark::DoNotOptimize(percent);
}
BENCHMARK(BM_Brightness)->Unit(benchmark::kMillisecond);

void BM_Sharpen(benchmark::State& state)
{
    QImage working = camera_picture().copy();
    int percent = 0;
    for (auto _ : state) {
        // Sharpening again and again is what the button does: no fresh copy between runs.
        pinvara::sharpen(working, pinvara::kSharpenStrength, [&percent](int p) {
            percent = p;
            return true;
        });
        benchmark::DoNotOptimize(working.constBits());
    }
    benchmark::DoNotOptimize(percent);
}
BENCHMARK(BM_Sharpen)->Unit(benchmark::kMillisecond);

void BM_LanczosToPhoto(benchmark::State& state)
{
    const QImage& source = camera_picture();
    for (auto _ : state) {
        QImage photo = pinvara::lanczos_rescale(source, QSize(96, 96));
        benchmark::DoNotOptimize(photo.constBits());
    }
}
BENCHMARK(BM_LanczosToPhoto)->Unit(benchmark::kMillisecond);

// What the photo tool runs: averaged down to four times the photo, then Lanczos-3.
void BM_PhotoRescale(benchmark::State& state)
{
    const QImage& source = camera_picture();
    for (auto _ : state) {
        QImage photo = pinvara::photo_rescale(source, QSize(96, 96));
        benchmark::DoNotOptimize(photo.constBits());
    }
}
BENCHMARK(BM_PhotoRescale)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
