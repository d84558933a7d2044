/*
 * Builds the fixtures the saver tests share: an in-memory draw target, a drive C: backed by a
 * temporary directory through the MIROVANE_DRIVES variable, writers that put files there and
 * return their Windows-form paths, and a preset of quiet settings.
 */
#include "tests/saver/SaverTestSupport.h"

#include "platform/Canvas.h"

#include <algorithm>
#include <filesystem>

namespace saver_test {

OffscreenTarget::OffscreenTarget(int width, int height, QRgb fill)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    bitmap_.Assign(image);
}

platform::TCanvas& OffscreenTarget::Canvas()
{
    return bitmap_.Canvas();
}

// drive is declared before drives_, so it already exists when its path is read here.
SaverFixture::SaverFixture() : drives_("MIROVANE_DRIVES", "C=" + drive.path().string()) {}

std::string SaverFixture::WinPath(std::string name)
{
    // Example: "pics/a.bmp" becomes "C:\pics\a.bmp".
    std::replace(name.begin(), name.end(), '/', '\\');
    return "C:\\" + name;
}

std::string SaverFixture::Write(const std::string& name, const std::string& bytes) const
{
    drive.write(name, bytes);
    return WinPath(name);
}

std::string SaverFixture::WriteBmp(const std::string& name, int width, int height, QRgb rgb) const
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(rgb);
    image.save(QString::fromStdString((drive / name).string()), "BMP");
    return WinPath(name);
}

void SaverFixture::MakeFolder(const std::string& name) const
{
    std::filesystem::create_directories(drive / name);
}

settings::TScrnSavSettings SaverFixture::QuietSettings()
{
    settings::TScrnSavSettings s;
    // Starts from what Read() loads, then overrides only the fields the tests need fixed.
    s.Read();
    s.FileType = 0;
    s.BackgroundFileType = 2;
    s.BackgroundColor = "16711680"; // blue
    s.RandomiseBackgrounds = 0;
    s.TopMessage.clear();
    s.BottomMessage.clear();
    s.TransDelay = 1;
    s.SoundOnOff = 0;
    return s;
}

} // namespace saver_test
