// soak_setup: the pictures and the settings of bench/saver-soak.
//
//   soak_setup PICTURES FOLDER HOLD
//
// Fills the host folder PICTURES with 100 pictures, unless an earlier run finished them: photos
// of 24 and 12 megapixels, eight of them 8000 x 6000 and spread over the first 32 in name order,
// phone portraits that carry an orientation tag, PNGs and BMPs. Then writes Mirovane.ini into
// the Windows directory ($MIROVANE_WINDIR) with the main picture taken in name order from
// FOLDER (PICTURES in Windows form), transitions at full speed with HOLD seconds between them,
// each a reveal over the last screen.
#include "settings/CodedValues.h"
#include "settings/ScrnSavSettings.h"
#include "tests/imaging/ImageFixtures.h"

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

void MakePictures(const std::filesystem::path& folder)
{
    const auto done = folder / "complete";
    if (std::filesystem::exists(done))
        return;
    std::filesystem::create_directories(folder);
    for (uint32_t i = 0; i < 100; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "picture-%03u", i);
        const std::filesystem::path base = folder / name;
        if (i % 4 == 1 && i < 32) {
            WriteFile(
                base.string() + ".jpg",
                imaging_test::JpegBytes(imaging_test::PhotoLikePicture(8000, 6000, i), {.quality = 90}));
        } else if (i % 4 == 3) {
            const std::string jpeg =
                imaging_test::JpegBytes(imaging_test::PhotoLikePicture(4000, 3000, i), {.quality = 90});
            WriteFile(base.string() + ".jpg", imaging_test::WithExifOrientation(jpeg, 6));
        } else if (i % 8 == 2) {
            WriteFile(base.string() + ".png",
                      imaging_test::PngBytes(imaging_test::PhotoLikePicture(3000, 2000, i)));
        } else if (i % 8 == 6) {
            imaging_test::PhotoLikePicture(1024, 768, i).save(QString::fromStdString(base.string() + ".bmp"));
        } else {
            WriteFile(
                base.string() + ".jpg",
                imaging_test::JpegBytes(imaging_test::PhotoLikePicture(4000, 3000, i), {.quality = 90}));
        }
        std::fprintf(stderr, "\rsoak_setup: %u of 100 pictures", i + 1);
    }
    std::fprintf(stderr, "\n");
    WriteFile(done, "");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: soak_setup PICTURES FOLDER HOLD\n");
        return 2;
    }
    MakePictures(argv[1]);
    settings::TScrnSavSettings settings;
    settings.Read();
    settings.FileType = settings::ImageKind::BitmapFile;
    settings.MainImageName = argv[2];
    settings.MainSingleFileOrDirectory = settings::SourceMode::Directory;
    settings.MainDirRandomOrSort = settings::DirectoryOrder::Alphabetical;
    settings.TransOnOff = 1;
    settings.TransSpeed = 0;
    settings.TransDelay = static_cast<uint32_t>(std::stoul(argv[3]));
    settings.TransFillColors = settings::FillStyle::None;
    settings.SoundOnOff = 0;
    return settings.Write() ? 0 : 1;
}
