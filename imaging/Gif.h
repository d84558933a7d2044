#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TBitmap;
}

namespace imaging {

// `EGifException`: a GIF that cannot be decoded; the message is one of the decoder's fixed texts.
class EGifException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `TGif` (module `DecodeGif`): decodes the first image of a GIF into a Windows BMP file of
// 8 bits per pixel with its colour table, which the target bitmap then loads. Only the layout with
// a global colour table and the image descriptor directly behind it is read; images are at most
// 2049 pixels wide. On any error the target bitmap keeps its picture.
class TGif {
public:
    static constexpr int MaxWidth = 2049;

    TGif();
    virtual ~TGif();
    TGif(const TGif&) = delete;
    TGif& operator=(const TGif&) = delete;

    // Decodes the GIF file at a host path; "GIF file not found" when it cannot be read.
    void LoadFromFile(const std::string& hostPath, platform::TBitmap& bitmap);
    // Decodes a built-in resource. A missing resource shows "Sorry, the resource could not be
    // found." and returns false with `bitmap` unchanged.
    bool LoadFromResource(const std::string& name, const std::string& type, platform::TBitmap& bitmap);
    void LoadFromBytes(std::string_view gif, platform::TBitmap& bitmap);

    // The BMP file (bottom-up, 8 bits per pixel, palette of the colour table in use) of the
    // first image of `gif`.
    std::string DecodeToBmp(std::string_view gif);

private:
    void Reset(std::string_view gif);
    std::string_view Read(size_t count);
    void ReadHeader();
    void ReadColorTable(uint8_t packed);
    void GatherCodeData();
    void DecodeImage();
    std::string WriteBitmap() const;

    // Input.
    std::string_view input_;
    size_t inputPosition_ = 0;

    // Header and colour table in use (the local one replaces the global one).
    int width_ = 0;
    int height_ = 0;
    bool interlaced_ = false;
    int colorCount_ = 0;
    std::array<uint8_t, 768> colorTable_{};

    // The image's data sub-blocks joined, with what stopped the joining: a zero-length block
    // ("No data") or the end of the input ("Unexpected EOF"), raised only if the codes need more.
    std::vector<uint8_t> codeData_;
    const char* codeDataEnd_ = nullptr;
    uint32_t minCodeSize_ = 0;

    // LZW table. An entry is the previous string plus one pixel; it is kept as where that
    // string already stands in the decoded pixels and its length, so a code's string is one copy.
    std::array<uint32_t, 4096> entryStart_{};
    std::array<uint16_t, 4096> entryLength_{};

    // Decoded pixels in stream order; pixels past width x height are decoded but not kept.
    std::unique_ptr<uint8_t[]> pixels_;
    size_t pixelCount_ = 0;
    size_t pixelLimit_ = 0;
};

} // namespace imaging
