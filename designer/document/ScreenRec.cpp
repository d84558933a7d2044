/*
 * Converts a TScreenRec to and from its fixed ScreenRecSize-byte stored form. VisitFields walks
 * the record's stored members in layout order and hands each one, tagged with its RecField, to a
 * visitor. Writer and Reader are the two visitors: each overload takes its byte position from
 * Span(F) and checks with static_assert that the member's C++ type matches the field's kind.
 * WriteScreenRec starts from a zeroed array, so padding, Reserved and unused text bytes stay zero,
 * while ReadScreenRec overwrites every visited member of a default record.
 */
#include "designer/document/ScreenRec.h"

#include "platform/AnsiText.h"

#include <algorithm>
#include <type_traits>

namespace designer {

namespace {

// Carrying the field as a type makes Span(F) a constant expression inside the visitor overloads,
// which is what lets their static_asserts check the kind at compile time.
template <RecField F> using FieldTag = std::integral_constant<RecField, F>;

// Hands every stored member of `rec` with its field to `visit`, in file order. Reading and
// writing share this one list, so they cannot disagree about which member sits where.
template <class Rec, class Visitor> void VisitFields(Rec& rec, Visitor&& visit)
{
    visit(FieldTag<RecField::MainImage>{}, rec.MainImage);
    visit(FieldTag<RecField::MainFileType>{}, rec.MainFileType);
    visit(FieldTag<RecField::MainListIndex>{}, rec.MainListIndex);
    visit(FieldTag<RecField::SizeBitmap>{}, rec.SizeBitmap);
    visit(FieldTag<RecField::TopText>{}, rec.TopText);
    visit(FieldTag<RecField::TopFont>{}, rec.TopFont);
    visit(FieldTag<RecField::TopFontSize>{}, rec.TopFontSize);
    visit(FieldTag<RecField::TopBold>{}, rec.TopBold);
    visit(FieldTag<RecField::TopItalic>{}, rec.TopItalic);
    visit(FieldTag<RecField::TopUnderline>{}, rec.TopUnderline);
    visit(FieldTag<RecField::TopStrikeout>{}, rec.TopStrikeout);
    visit(FieldTag<RecField::TopFontColor>{}, rec.TopFontColor);
    visit(FieldTag<RecField::TopTextPos>{}, rec.TopTextPos);
    visit(FieldTag<RecField::BackImage>{}, rec.BackImage);
    visit(FieldTag<RecField::BackFileType>{}, rec.BackFileType);
    visit(FieldTag<RecField::BackListIndex>{}, rec.BackListIndex);
    visit(FieldTag<RecField::BackColor>{}, rec.BackColor);
    visit(FieldTag<RecField::BottomText>{}, rec.BottomText);
    visit(FieldTag<RecField::BottomFont>{}, rec.BottomFont);
    visit(FieldTag<RecField::BottomFontSize>{}, rec.BottomFontSize);
    visit(FieldTag<RecField::BottomBold>{}, rec.BottomBold);
    visit(FieldTag<RecField::BottomItalic>{}, rec.BottomItalic);
    visit(FieldTag<RecField::BottomUnderline>{}, rec.BottomUnderline);
    visit(FieldTag<RecField::BottomStrikeout>{}, rec.BottomStrikeout);
    visit(FieldTag<RecField::BottomFontColor>{}, rec.BottomFontColor);
    visit(FieldTag<RecField::BottomTextPos>{}, rec.BottomTextPos);
    visit(FieldTag<RecField::FillStyle>{}, rec.FillStyle);
    visit(FieldTag<RecField::Delay>{}, rec.Delay);
    visit(FieldTag<RecField::SoundFile>{}, rec.SoundFile);
    visit(FieldTag<RecField::SoundOn>{}, rec.SoundOn);
}

// The bytes to store for `text`: at most `capacity` bytes and never the first part of a character.
std::string FieldBytes(std::string_view text, size_t capacity)
{
    // Cutting by characters before converting means a cut never splits a character, and counting
    // down makes the first count that fits the longest one. For example, with capacity 255 a
    // 300-character text first tries 255 characters and drops one more each time the converted
    // bytes still exceed 255.
    for (size_t chars = capacity;; --chars) {
        std::string bytes = platform::Utf8ToAnsi(platform::CutToChars(text, chars));
        if (bytes.size() <= capacity)
            return bytes;
    }
}

// Visitor that stores each member into the byte array at its layout position.
class Writer {
public:
    explicit Writer(ScreenRecBytes& out) : out_(out) {}

    template <RecField F> void operator()(FieldTag<F>, const std::string& text)
    {
        static_assert(Span(F).kind == RecKind::Text);
        // The first byte of a text field holds the length, so the capacity is size - 1: a 256-byte
        // field keeps at most 255 text bytes, which still fits in the one length byte.
        const std::string bytes = FieldBytes(text, Span(F).size - 1);
        // The length byte goes at the field's offset and the text right after it; any bytes left
        // over in the field keep the array's zeros.
        out_[Span(F).offset] = uint8_t(bytes.size());
        std::copy(bytes.begin(), bytes.end(), out_.begin() + Span(F).offset + 1);
    }

    template <RecField F> void operator()(FieldTag<F>, uint32_t value)
    {
        static_assert(Span(F).kind == RecKind::Unsigned32);
        // Little-endian: byte i takes bits 8i to 8i+7, so the colour 0x00BBGGRR is stored as RR,
        // GG, BB, 00.
        for (size_t i = 0; i < 4; ++i)
            out_[Span(F).offset + i] = uint8_t(value >> (8 * i));
    }

    template <RecField F> void operator()(FieldTag<F>, uint8_t flag)
    {
        static_assert(Span(F).kind == RecKind::Flag);
        // The flag byte is stored as given, not reduced to 0 or 1.
        out_[Span(F).offset] = flag;
    }

private:
    ScreenRecBytes& out_;
};

// Visitor that fills each member from its layout position in a span of exactly ScreenRecSize
// bytes.
class Reader {
public:
    explicit Reader(std::span<const uint8_t, ScreenRecSize> in) : in_(in) {}

    template <RecField F> void operator()(FieldTag<F>, std::string& text)
    {
        static_assert(Span(F).kind == RecKind::Text);
        // Clamping keeps a corrupt length inside its field: a length byte of 200 in the 101-byte
        // font field reads only 100 bytes.
        const size_t length = std::min<size_t>(in_[Span(F).offset], Span(F).size - 1);
        const auto first = in_.begin() + Span(F).offset + 1;
        text = platform::AnsiToUtf8(std::string(first, first + length));
    }

    template <RecField F> void operator()(FieldTag<F>, uint32_t& value)
    {
        static_assert(Span(F).kind == RecKind::Unsigned32);
        // The value must start at zero because the bytes are ORed into it.
        value = 0;
        for (size_t i = 0; i < 4; ++i)
            value |= uint32_t(in_[Span(F).offset + i]) << (8 * i);
    }

    template <RecField F> void operator()(FieldTag<F>, uint8_t& flag)
    {
        static_assert(Span(F).kind == RecKind::Flag);
        flag = in_[Span(F).offset];
    }

private:
    std::span<const uint8_t, ScreenRecSize> in_;
};

} // namespace

ScreenRecBytes WriteScreenRec(const TScreenRec& rec)
{
    // The braces value-initialise every byte to zero, which is what leaves the unvisited padding
    // and Reserved spans zero.
    ScreenRecBytes bytes{};
    // The Writer holds a reference to `bytes`, so it may only live while `bytes` does; here it is
    // a temporary.
    VisitFields(rec, Writer(bytes));
    return bytes;
}

TScreenRec ReadScreenRec(std::span<const uint8_t, ScreenRecSize> bytes)
{
    // The defaults do not survive, because every visited member is assigned from the bytes.
    TScreenRec rec;
    VisitFields(rec, Reader(bytes));
    return rec;
}

} // namespace designer
