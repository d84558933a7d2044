#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace designer {

// `TScreenRec`: one screen of a design. In memory texts are UTF-8; on disk the record is exactly
// `ScreenRecSize` bytes, little-endian, texts as length-prefixed ANSI bytes cut to their field.
struct TScreenRec {
    std::string MainImage;      // full path, built-in resource name or empty
    uint32_t MainFileType = 0;  // `ImageKind`: 0 none, 4 built-in, 5 metafile, 6 raster file
    uint32_t MainListIndex = 0; // selection of the designer's main-image list
    uint8_t SizeBitmap = 0;     // flag

    std::string TopText;
    std::string TopFont;
    uint32_t TopFontSize = 0; // points
    uint8_t TopBold = 0;
    uint8_t TopItalic = 0;
    uint8_t TopUnderline = 0;
    uint8_t TopStrikeout = 0;
    uint32_t TopFontColor = 0; // 0x00BBGGRR
    uint32_t TopTextPos = 0;   // 0 left, 1 centre, 2 right

    std::string BackImage;
    uint32_t BackFileType = 0; // `ImageKind`, 2 solid colour
    uint32_t BackListIndex = 0;
    uint32_t BackColor = 0;

    std::string BottomText;
    std::string BottomFont;
    uint32_t BottomFontSize = 0;
    uint8_t BottomBold = 0;
    uint8_t BottomItalic = 0;
    uint8_t BottomUnderline = 0;
    uint8_t BottomStrikeout = 0;
    uint32_t BottomFontColor = 0;
    uint32_t BottomTextPos = 0;

    uint32_t FillStyle = 0; // 0 black, 1 random colour, 2 paint with the next screen
    uint32_t Delay = 0;     // seconds
    std::string SoundFile;
    uint8_t SoundOn = 0;

    bool operator==(const TScreenRec&) const = default;
};

inline constexpr size_t ScreenRecSize = 2616;

// The on-disk layout, field by field in file order. Padding and `Reserved` are written as zeros
// and never read.
enum class RecField {
    MainImage,
    MainFileType,
    MainListIndex,
    SizeBitmap,
    TopText,
    TopFont,
    TopPadding,
    TopFontSize,
    TopBold,
    TopItalic,
    TopUnderline,
    TopStrikeout,
    TopFontColor,
    TopTextPos,
    BackImage,
    BackFileType,
    BackListIndex,
    BackColor,
    BottomText,
    BottomFont,
    BottomPadding,
    BottomFontSize,
    BottomBold,
    BottomItalic,
    BottomUnderline,
    BottomStrikeout,
    BottomFontColor,
    BottomTextPos,
    FillStyle,
    Delay,
    SoundFile,
    SoundOn,
    Reserved,
    Count
};

enum class RecKind { Text, Unsigned32, Flag, Unused };

struct RecFieldSpan {
    size_t offset;
    size_t size;
    RecKind kind;
};

inline constexpr std::array<RecFieldSpan, size_t(RecField::Count)> ScreenRecLayout{{
    {0, 256, RecKind::Text},        // MainImage
    {256, 4, RecKind::Unsigned32},  // MainFileType
    {260, 4, RecKind::Unsigned32},  // MainListIndex
    {264, 1, RecKind::Flag},        // SizeBitmap
    {265, 256, RecKind::Text},      // TopText
    {521, 101, RecKind::Text},      // TopFont
    {622, 2, RecKind::Unused},      // TopPadding
    {624, 4, RecKind::Unsigned32},  // TopFontSize
    {628, 1, RecKind::Flag},        // TopBold
    {629, 1, RecKind::Flag},        // TopItalic
    {630, 1, RecKind::Flag},        // TopUnderline
    {631, 1, RecKind::Flag},        // TopStrikeout
    {632, 4, RecKind::Unsigned32},  // TopFontColor
    {636, 4, RecKind::Unsigned32},  // TopTextPos
    {640, 256, RecKind::Text},      // BackImage
    {896, 4, RecKind::Unsigned32},  // BackFileType
    {900, 4, RecKind::Unsigned32},  // BackListIndex
    {904, 4, RecKind::Unsigned32},  // BackColor
    {908, 256, RecKind::Text},      // BottomText
    {1164, 101, RecKind::Text},     // BottomFont
    {1265, 3, RecKind::Unused},     // BottomPadding
    {1268, 4, RecKind::Unsigned32}, // BottomFontSize
    {1272, 1, RecKind::Flag},       // BottomBold
    {1273, 1, RecKind::Flag},       // BottomItalic
    {1274, 1, RecKind::Flag},       // BottomUnderline
    {1275, 1, RecKind::Flag},       // BottomStrikeout
    {1276, 4, RecKind::Unsigned32}, // BottomFontColor
    {1280, 4, RecKind::Unsigned32}, // BottomTextPos
    {1284, 4, RecKind::Unsigned32}, // FillStyle
    {1288, 4, RecKind::Unsigned32}, // Delay
    {1292, 256, RecKind::Text},     // SoundFile
    {1548, 1, RecKind::Flag},       // SoundOn
    {1549, 1067, RecKind::Unused},  // Reserved
}};

constexpr const RecFieldSpan& Span(RecField field)
{
    return ScreenRecLayout[size_t(field)];
}

// Every field starts where the one before ends, has the width of its kind, and the last one ends
// at the record's size: a wrong offset or size in the table does not compile.
constexpr bool LayoutIsSound()
{
    size_t next = 0;
    for (const RecFieldSpan& span : ScreenRecLayout) {
        if (span.offset != next)
            return false;
        if (span.kind == RecKind::Unsigned32 && span.size != 4)
            return false;
        if (span.kind == RecKind::Flag && span.size != 1)
            return false;
        if (span.kind == RecKind::Text && (span.size < 2 || span.size > 256))
            return false;
        next += span.size;
    }
    return next == ScreenRecSize;
}
static_assert(LayoutIsSound());
static_assert(Span(RecField::TopFontSize).offset == 624 && Span(RecField::BackImage).offset == 640);
static_assert(Span(RecField::BottomFontSize).offset == 1268 && Span(RecField::FillStyle).offset == 1284);
static_assert(Span(RecField::SoundOn).offset == 1548 && Span(RecField::Reserved).size == 1067);

using ScreenRecBytes = std::array<uint8_t, ScreenRecSize>;

// The stored form of a record. A text longer than its field keeps as many whole characters as fit.
ScreenRecBytes WriteScreenRec(const TScreenRec& rec);

// The record in stored bytes. A length byte beyond its field's capacity counts as the capacity.
TScreenRec ReadScreenRec(std::span<const uint8_t, ScreenRecSize> bytes);

} // namespace designer
