#pragma once

#include "platform/Bitmap.h"
#include "saver/DrawTarget.h"
#include "settings/ScrnSavSettings.h"
#include "sound/SoundPlayer.h"
#include "tests/common/TempDir.h"

#include <QImage>
#include <QRect>
#include <string>
#include <vector>

namespace saver_test {

// Pixels in memory standing in for the full-screen window or the preview.
class OffscreenTarget : public saver::TDrawTarget {
public:
    OffscreenTarget(int width, int height, QRgb fill);
    platform::TCanvas& Canvas() override;
    void Flush(const QRect& rect) override { flushes.push_back(rect); }

    const QImage& Image() const { return bitmap_.Image(); }
    std::vector<QRect> flushes;

private:
    platform::TBitmap bitmap_;
};

// Records what the engine asks of the media-player window.
class FakePlayer : public sound::TSoundPlayer {
public:
    int PlayerStatus() override
    {
        ++statusQueries;
        return -1;
    }
    void PlaySoundFile(const std::string& path) override { played.push_back(path); }
    void StopSound() override {}
    void CloseSound() override {}
    void Close() override {}

    int statusQueries = 0;
    std::vector<std::string> played;
};

// A Windows directory and a drive C: of their own; `Settings()` starts from the defaults.
class SaverFixture {
public:
    SaverFixture();

    // The Windows-form path of `name` ("pics/a.bmp") on drive C:.
    static std::string WinPath(std::string name);
    std::string Write(const std::string& name, const std::string& bytes) const;
    // A BMP of one colour (0xRRGGBB).
    std::string WriteBmp(const std::string& name, int width, int height, QRgb rgb) const;
    void MakeFolder(const std::string& name) const;

    // Settings of a quiet screen: solid background, no image, no messages, no sound, 1 s hold.
    static settings::TScrnSavSettings QuietSettings();

    test::ScopedWindowsDir windowsDir;
    test::TempDir drive;

private:
    test::ScopedEnv drives_;
};

} // namespace saver_test
