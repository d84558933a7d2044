// picture_load_peak: what loading one picture file for a screen costs, as the saver loads its main
// picture.
//
//   picture_load_peak make FILE.png|FILE.webp WIDTH HEIGHT
//   picture_load_peak load FILE [SCREEN-WIDTH SCREEN-HEIGHT]
//
// `make` writes a photo stand-in (a PNG by Qt's writer, a lossy WebP at quality 95); `load`,
// run as a process of its own so that making the picture does not count, loads it through
// LoadImageFile for the screen (default 1920 x 1080) and prints the peak resident memory before
// and after (VmHWM), the CPU time of the load (user and system) and the size kept.
#include "imaging/ImageLoading.h"
#include "platform/Bitmap.h"
#include "platform/DriveTable.h"
#include "platform/metafile/Metafile.h"
#include "tests/imaging/ImageFixtures.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace {

long PeakKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int Make(const std::string& path, int width, int height)
{
    const QImage picture = imaging_test::PhotoLikePicture(width, height);
    const bool webp = path.size() > 5 && path.substr(path.size() - 5) == ".webp";
    std::ofstream(path, std::ios::binary)
        << (webp ? imaging_test::WebpBytes(picture, false) : imaging_test::PngBytes(picture));
    return 0;
}

int Load(const std::string& path, QSize screen)
{
    const auto windowsPath = platform::ToWindowsPath(path);
    if (!windowsPath) {
        std::fprintf(stderr, "no drive holds %s\n", path.c_str());
        return 1;
    }
    platform::TBitmap bitmap;
    platform::TMetafile metafile;
    const long before = PeakKb();
    const double start = CpuSeconds();
    const int result = imaging::LoadImageFile(*windowsPath, bitmap, metafile, false, {.screen = screen});
    const double cpu = CpuSeconds() - start;
    std::printf("result %d, kept %d x %d, VmHWM before %ld kB, after %ld kB (+%ld kB), CPU %.3f s\n", result,
                bitmap.Width(), bitmap.Height(), before, PeakKb(), PeakKb() - before, cpu);
    return result == 6 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "make" && argc == 5)
        return Make(argv[2], std::stoi(argv[3]), std::stoi(argv[4]));
    if (command == "load" && (argc == 3 || argc == 5))
        return Load(argv[2], argc == 5 ? QSize(std::stoi(argv[3]), std::stoi(argv[4])) : QSize(1920, 1080));
    std::fprintf(stderr, "usage: picture_load_peak make FILE.png|FILE.webp WIDTH HEIGHT\n"
                         "       picture_load_peak load FILE [SCREEN-WIDTH SCREEN-HEIGHT]\n");
    return 2;
}
