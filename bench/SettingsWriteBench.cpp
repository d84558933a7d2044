// A whole settings Write: every key into one replacement of Mirovane.ini, synced to the disk.
// The Windows directory is a folder under $TMPDIR (else /tmp); point TMPDIR at the disk to
// measure, for example:
//   TMPDIR=$HOME build-bench/bench/bench_settings_write --benchmark_repetitions=10
#include "settings/ScrnSavSettings.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace {

void WholeWrite(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / "mirovane-settings-write";
    std::filesystem::create_directories(folder);
    setenv("MIROVANE_WINDIR", folder.c_str(), 1);
    settings::TScrnSavSettings defaults;
    defaults.Read();
    settings::TScrnSavSettings changed = defaults;
    changed.MainImageName = "C:\\pics\\dog.bmp";
    changed.FileType = 6;
    changed.TopMessage = "Hello there";
    // Each Write changes the file, as a press of OK after an edit does.
    bool useChanged = false;
    for (auto _ : state) {
        useChanged = !useChanged;
        if (!(useChanged ? changed : defaults).Write()) {
            state.SkipWithError("the settings could not be written");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(WholeWrite)->Unit(benchmark::kMillisecond);

} // namespace
