// Switching the list host's tabs on a user folder of 10,000 contacts (and the synthetic holidays,
// events and tasks): fill, sort, column widths, selection, details panel and one repaint.
#include "core/log.h"
#include "core/settings.h"
#include "store/connection.h"
#include "support/synthetic_data.h"
#include "ui/main/list_host.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace pinvara;

namespace {

// Builds the host once, on the first call, and every benchmark run reuses it. The static temporary
// folder lives until exit, so the database stays in place. The settings are set before
// open_database so that the connection uses this folder and key. The template becomes main.pva,
// gets 10,000 synthetic contacts, and the host is shown at 900 x 600.
ListHost& host()
{
    static QTemporaryDir dir;
    static ListHost* instance = nullptr;
    if (!instance) {
        session_log::setFilePath(QDir(dir.path()).filePath("debug.txt"));
        settings().user_dir = dir.path();
        settings().db_key = "jzk";
        settings().nr_zile_avertizare_sarbatori = 4;
        settings().ascunde_ev_vechi = true;
        QFile::copy(PINVARA_TEMPLATE, QDir(dir.path()).filePath("main.pva"));
        test::SyntheticSize size;
        size.contacts = 10000;
        test::fill_synthetic(open_database(), size);
        instance = new ListHost;
        instance->resize(900, 600);
        instance->show();
    }
    return *instance;
}

void BM_SwitchToTab(benchmark::State& state)
{
    ListHost& lists = host();
    const int tab = int(state.range(0));
    // Switches to Soon first, or to Notes when Soon is the tab being measured, so each timed
    // showList is a real change of tab.
    const int other = tab == kTabSoon ? kTabNotes : kTabSoon;
    for (auto _ : state) {
        // Switching away is left out of the timing.
        state.PauseTiming();
        lists.showList(other);
        state.ResumeTiming();
        lists.showList(tab);
        // repaint() paints synchronously, so the cost of one paint falls inside the timed part.
        lists.table()->viewport()->repaint();
    }
    // The row count is that of the last tab shown.
    state.SetLabel(QString::number(lists.content().rows.size()).toStdString() + " rows");
}
// Covers tabs 0 to 6, five iterations each.
BENCHMARK(BM_SwitchToTab)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform must be set before QApplication exists, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
