#include "imaging/RowReducer.h"

#include "platform/Bitmap.h"

#include <algorithm>

namespace imaging {

namespace {

// Sums of bytes weighted by 8-bit fractions fit 16 bits: down the columns the weights have 8 bits.
// Across a row each column sum is weighted by a 15-bit fraction and only the upper 16 bits of the
// product are kept, so the row sums fit 16 bits too, with 7 bits of fraction. Keeping to 16 bits
// doubles what each vector instruction does. Dropping the lower bits loses up to one unit per
// source pixel, half a unit on average; the sums start at that much over half a step, so they
// round to the nearest step, and a plain area keeps its colour exactly while a destination pixel
// covers fewer than 128 source pixels.
constexpr int DownBits = 8;
constexpr int AcrossBits = 15;
constexpr int RowFractionBits = DownBits + AcrossBits - 16;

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

// The weights across are repeated for each channel, and the k-th source pixel of every
// destination pixel is gathered before it is weighted: both passes are then plain products of
// arrays, which the compiler vectorises.
TRowReducer::TRowReducer(QSize source, QSize size)
    : result_(size, QImage::Format_RGB32), across_(source.width(), size.width(), AcrossBits),
      down_(source.height(), size.height(), DownBits),
      sourceChannels_(static_cast<size_t>(source.width()) * 4)
{
    if (result_.isNull())
        throw platform::EImageError("Not enough memory for the picture");
    const size_t channels = static_cast<size_t>(size.width()) * 4;
    acrossWeights_.resize(channels * across_.span);
    for (int x = 0; x < size.width(); ++x) {
        for (int k = 0; k < across_.span; ++k)
            std::fill_n(&acrossWeights_[channels * k + 4 * x], 4, across_.weight[x * across_.span + k]);
    }
    // Room for the zero weights of the last pixels to reach past the last column.
    for (auto& columns : columns_)
        columns.resize(sourceChannels_ + static_cast<size_t>(across_.span) * 4);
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
        std::vector<uint16_t>& columns = columns_[y & 1];
        const uint16_t weight = down_.weight[static_cast<size_t>(y) * down_.span + (s - down_.first[y])];
        if (s == down_.first[y]) {
            for (size_t c = 0; c < sourceChannels_; ++c)
                columns[c] = static_cast<uint16_t>(weight * row[c]);
        } else {
            for (size_t c = 0; c < sourceChannels_; ++c)
                columns[c] = static_cast<uint16_t>(columns[c] + weight * row[c]);
        }
        if (s == down_.last[y]) {
            Finish(y);
            nextRow_ = y + 1;
        }
    }
}

void TRowReducer::Finish(int y)
{
    // Plain pointers: the compiler cannot tell that the bytes written leave the vectors' own
    // pointers alone, and vectorises only then.
    const uint16_t* columns = columns_[y & 1].data();
    uint16_t* gathered = gathered_.data();
    uint16_t* sums = sums_.data();
    const int width = result_.width();
    const size_t channels = static_cast<size_t>(width) * 4;
    std::copy_n(start_.data(), channels, sums);
    for (int k = 0; k < across_.span; ++k) {
        for (int x = 0; x < width; ++x)
            std::copy_n(&columns[4 * static_cast<size_t>(across_.first[x] + k)], 4, &gathered[4 * x]);
        const uint16_t* weights = &acrossWeights_[channels * k];
        for (size_t c = 0; c < channels; ++c)
            sums[c] = static_cast<uint16_t>(sums[c] + ((uint32_t(weights[c]) * gathered[c]) >> 16));
    }
    uchar* target = result_.scanLine(y);
    for (size_t c = 0; c < channels; ++c)
        target[c] = static_cast<uchar>(sums[c] >> RowFractionBits);
}

} // namespace imaging
