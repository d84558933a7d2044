#include "imaging/RowReducer.h"

#include "imaging/WiderVectors.h"
#include "platform/Bitmap.h"

#include <algorithm>
#include <cstring>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace imaging {

namespace {

// Sums of bytes weighted by 8-bit fractions fit 16 bits: down the columns the weights have 8 bits.
// Across a row of RGB pixels each column sum is weighted by a 15-bit fraction and only the upper
// 16 bits of the product are kept, so the row sums fit 16 bits too, with 7 bits of fraction. Keeping to 16
// bits doubles what each vector instruction does. Dropping the lower bits loses up to one unit per source
// pixel, half a unit on average; the sums start at that much over half a step, so they round to the nearest
// step, and a plain area keeps its colour exactly while a destination pixel covers fewer than 128 source
// pixels.
constexpr int DownBits = 8;
constexpr int AcrossBits = 15;
constexpr int RowFractionBits = DownBits + AcrossBits - 16;

WIDER_VECTORS void StartColumns(uint16_t* __restrict columns, const uchar* __restrict row, uint16_t weight,
                                size_t count)
{
    for (size_t c = 0; c < count; ++c)
        columns[c] = static_cast<uint16_t>(weight * row[c]);
}

WIDER_VECTORS void AddToColumns(uint16_t* __restrict columns, const uchar* __restrict row, uint16_t weight,
                                size_t count)
{
    for (size_t c = 0; c < count; ++c)
        columns[c] = static_cast<uint16_t>(columns[c] + weight * row[c]);
}

WIDER_VECTORS void AddWeighted(uint16_t* __restrict sums, const uint16_t* __restrict weights,
                               const uint16_t* __restrict values, size_t count)
{
    for (size_t c = 0; c < count; ++c)
        sums[c] = static_cast<uint16_t>(sums[c] + ((uint32_t(weights[c]) * values[c]) >> 16));
}

WIDER_VECTORS void Narrow(uchar* __restrict target, const uint16_t* __restrict sums, size_t count)
{
    for (size_t c = 0; c < count; ++c)
        target[c] = static_cast<uchar>(sums[c] >> RowFractionBits);
}

// The column sums of the k-th source pixel of every destination pixel, side by side.
void Gather(uint16_t* __restrict gathered, const uint16_t* __restrict columns, const int* first, int k,
            int width)
{
    for (int x = 0; x < width; ++x)
        std::copy_n(&columns[4 * static_cast<size_t>(first[x] + k)], 4, &gathered[4 * x]);
}

// A single channel is summed across exactly, in 32 bits: column sums of 8 fraction bits weighted
// by 15-bit fractions that add up to one.
constexpr int PlaneFractionBits = DownBits + AcrossBits;
constexpr uint32_t PlaneRounding = 1u << (PlaneFractionBits - 1);

// The column sums of the source pixels `offset` to `offset + 3` of every destination pixel, four
// side by side: plain loads, which are faster than gathering in vectors on many processors.
void GatherQuads(uint64_t* __restrict quads, const uint16_t* __restrict columns, const size_t* first,
                 size_t offset, int width)
{
    const uint16_t* from = columns + offset;
#pragma GCC unroll 4
    for (int x = 0; x < width; ++x)
        std::memcpy(&quads[x], &from[first[x]], sizeof *quads);
}

#if defined(__x86_64__) && defined(__GNUC__)
// Adds four weighted column sums to each of eight destination pixels at a time: one instruction
// multiplies pairs of them by their weights and adds each pair. It takes signed 16-bit values, so
// the sums are taken less 32768 (the top bit flipped) and, as the weights of a pixel add up to
// 1 << 15, the first call adds 1 << 30 back; every partial sum stays within 31 bits.
__attribute__((target("avx2"))) void AddQuadsWithAvx2(uint32_t* sums, const uint64_t* quads,
                                                      const int16_t* weights, int width, bool first)
{
    const __m256i flip = _mm256_set1_epi16(static_cast<short>(0x8000));
    const __m256i start = _mm256_set1_epi32(static_cast<int>((1u << 30) + PlaneRounding));
    for (int x = 0; x < width; x += 8) {
        const auto* values = reinterpret_cast<const __m256i*>(quads + x);
        const auto* weighting = reinterpret_cast<const __m256i*>(weights + 4 * static_cast<size_t>(x));
        const __m256i low = _mm256_madd_epi16(_mm256_xor_si256(_mm256_loadu_si256(values), flip),
                                              _mm256_loadu_si256(weighting));
        const __m256i high = _mm256_madd_epi16(_mm256_xor_si256(_mm256_loadu_si256(values + 1), flip),
                                               _mm256_loadu_si256(weighting + 1));
        // The sums come as pixels 0, 1, 4, 5 | 2, 3, 6, 7.
        const __m256i pixels = _mm256_permute4x64_epi64(_mm256_hadd_epi32(low, high), 0xD8);
        auto* target = reinterpret_cast<__m256i*>(sums + x);
        _mm256_storeu_si256(target, _mm256_add_epi32(first ? start : _mm256_loadu_si256(target), pixels));
    }
}
#endif

WIDER_VECTORS void NarrowPlane(uchar* __restrict target, const uint32_t* __restrict sums, int width)
{
    for (int x = 0; x < width; ++x)
        target[x] = static_cast<uchar>(sums[x] >> PlaneFractionBits);
}

} // namespace

// Destination pixel d spans [d * source, (d + 1) * source) and source pixel s spans
// [s * destination, (s + 1) * destination), both in 1 / destination of a source pixel.
TRowReducer::Coverage::Coverage(int source, int destination, int bits)
    : span((source + destination - 1) / destination + 1), first(static_cast<size_t>(destination)),
      last(static_cast<size_t>(destination)), weight(static_cast<size_t>(destination) * span)
{
    const int64_t one = int64_t(1) << bits;
    for (int d = 0; d < destination; ++d) {
        const int64_t begin = int64_t(d) * source, end = begin + source;
        first[d] = static_cast<int>(begin / destination);
        last[d] = static_cast<int>((end - 1) / destination);
        uint16_t* weights = &weight[static_cast<size_t>(d) * span];
        // Each weight rounds the running total, so that they add up to one exactly.
        int64_t covered = 0, given = 0;
        for (int64_t s = first[d]; s <= last[d]; ++s) {
            covered += std::min(end, (s + 1) * destination) - std::max(begin, s * destination);
            const int64_t upTo = (covered * one + source / 2) / source;
            *weights++ = static_cast<uint16_t>(upTo - given);
            given = upTo;
        }
    }
}

// For RGB rows the weights across are repeated for each channel, and the k-th source pixel of
// every destination pixel is gathered before it is weighted: both passes are then plain products
// of arrays, which the compiler vectorises. Single-byte planes take their weights in fours.
TRowReducer::TRowReducer(QSize source, QSize size, QImage::Format format)
    : result_(size, format), across_(source.width(), size.width(), AcrossBits),
      down_(source.height(), size.height(), DownBits),
      pixelBytes_(format == QImage::Format_Grayscale8 ? 1 : 4),
      sourceChannels_(static_cast<size_t>(source.width()) * pixelBytes_)
{
    Q_ASSERT(format == QImage::Format_RGB32 || format == QImage::Format_Grayscale8);
    if (result_.isNull())
        throw platform::EImageError("Not enough memory for the picture");
    // Room for the zero weights of the last pixels to reach past the last column, and for a
    // group of four of them to reach three further.
    for (auto& columns : columns_)
        columns.resize(sourceChannels_ + static_cast<size_t>(across_.span + 4) * pixelBytes_);
    if (pixelBytes_ == 1) {
        // The weights in fours, as the vector path takes them, for a whole number of vectors; a
        // weight of one (1 << 15, where the picture does not shrink across) is beyond it.
        quads_ = (across_.span + 3) / 4;
        const size_t padded = (static_cast<size_t>(size.width()) + 7) / 8 * 8;
        quadWeights_.resize(padded * 4 * quads_);
        for (int x = 0; x < size.width(); ++x) {
            for (int k = 0; k < across_.span; ++k) {
                const uint16_t weight = across_.weight[static_cast<size_t>(x) * across_.span + k];
                quadWeights_[4 * (static_cast<size_t>(k / 4) * padded + x) + k % 4] =
                    static_cast<int16_t>(weight);
                vectorAcross_ = vectorAcross_ && weight < 0x8000;
            }
        }
#if defined(__x86_64__) && defined(__GNUC__)
        vectorAcross_ = vectorAcross_ && __builtin_cpu_supports("avx2");
#else
        vectorAcross_ = false;
#endif
        quadValues_.resize(padded);
        quadFirst_.assign(across_.first.begin(), across_.first.end());
        planeSums_.resize(padded);
        return;
    }
    const size_t channels = static_cast<size_t>(size.width()) * 4;
    acrossWeights_.resize(channels * across_.span);
    for (int x = 0; x < size.width(); ++x) {
        for (int k = 0; k < across_.span; ++k)
            std::fill_n(&acrossWeights_[channels * k + 4 * x], 4, across_.weight[x * across_.span + k]);
    }
    gathered_.resize(channels);
    sums_.resize(channels);
    start_.resize(channels);
    for (int x = 0; x < size.width(); ++x) {
        const auto* weights = &across_.weight[static_cast<size_t>(x) * across_.span];
        const auto covered =
            std::count_if(weights, weights + across_.span, [](uint16_t w) { return w != 0; });
        std::fill_n(&start_[4 * static_cast<size_t>(x)], 4,
                    static_cast<uint16_t>((1u << (RowFractionBits - 1)) + covered / 2));
    }
}

// A source row adds to every destination row that covers it: its columns start at the row's
// first source row and are finished at its last. Only one destination row can reach on into the
// next source row, so two sets of column sums suffice.
void TRowReducer::AddRow(const uchar* row)
{
    const int s = sourceRow_++;
    for (int y = nextRow_; y < result_.height() && down_.first[y] <= s; ++y) {
        uint16_t* columns = columns_[y & 1].data();
        const uint16_t weight = down_.weight[static_cast<size_t>(y) * down_.span + (s - down_.first[y])];
        if (s == down_.first[y])
            StartColumns(columns, row, weight, sourceChannels_);
        else
            AddToColumns(columns, row, weight, sourceChannels_);
        if (s == down_.last[y]) {
            Finish(y);
            nextRow_ = y + 1;
        }
    }
}

void TRowReducer::Finish(int y)
{
    if (pixelBytes_ == 1) {
        FinishPlane(y);
        return;
    }
    const uint16_t* columns = columns_[y & 1].data();
    uint16_t* gathered = gathered_.data();
    uint16_t* sums = sums_.data();
    const int width = result_.width();
    const size_t channels = static_cast<size_t>(width) * 4;
    std::copy_n(start_.data(), channels, sums);
    for (int k = 0; k < across_.span; ++k) {
        Gather(gathered, columns, across_.first.data(), k, width);
        AddWeighted(sums, &acrossWeights_[channels * k], gathered, channels);
    }
    Narrow(result_.scanLine(y), sums, channels);
}

void TRowReducer::FinishPlane(int y)
{
    const uint16_t* columns = columns_[y & 1].data();
    const int width = result_.width();
    uint32_t* sums = planeSums_.data();
#if defined(__x86_64__) && defined(__GNUC__)
    if (vectorAcross_) {
        const auto padded = static_cast<int>(quadValues_.size());
        for (int q = 0; q < quads_; ++q) {
            GatherQuads(quadValues_.data(), columns, quadFirst_.data(), 4 * static_cast<size_t>(q), width);
            AddQuadsWithAvx2(sums, quadValues_.data(), &quadWeights_[4 * static_cast<size_t>(q) * padded],
                             padded, q == 0);
        }
        NarrowPlane(result_.scanLine(y), sums, width);
        return;
    }
#endif
    for (int x = 0; x < width; ++x) {
        const uint16_t* values = &columns[across_.first[x]];
        const uint16_t* weights = &across_.weight[static_cast<size_t>(x) * across_.span];
        uint32_t sum = PlaneRounding;
        for (int k = 0; k < across_.span; ++k)
            sum += uint32_t(weights[k]) * values[k];
        sums[x] = sum;
    }
    NarrowPlane(result_.scanLine(y), sums, width);
}

} // namespace imaging
