#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

namespace imaging {

// Reduces a picture of 32-bit RGB rows (bytes B, G, R, X), handed over one by one from the top,
// to a smaller size: every pixel of the result is the average of the area of the picture it
// covers, each source pixel weighted by how much of it lies inside (a box filter without gaps or
// overlaps at any ratio). Only two rows of sums are kept besides the result, so a decoder can
// hand over its rows as it makes them instead of holding the whole picture.
class TRowReducer {
public:
    // Throws platform::EImageError when the memory for the result cannot be had.
    TRowReducer(QSize source, QSize size);

    // The next row of the picture: source.width() pixels.
    void AddRow(const uchar* row);

    // The result, once every row has been handed over.
    QImage Result() const { return result_; }

private:
    // Along one axis, the source pixels each destination pixel covers and their weights, in
    // fixed point of the given bits, adding up to exactly one, so a plain area keeps its colour.
    struct Coverage {
        Coverage(int source, int destination, int bits);
        int span;                     // the most source pixels a destination pixel covers
        std::vector<int> first;       // per destination pixel
        std::vector<int> last;        // per destination pixel
        std::vector<uint16_t> weight; // `span` per destination pixel, 0 past its last
    };

    void Finish(int y);

    QImage result_;
    Coverage across_;
    Coverage down_;
    size_t sourceChannels_;
    int sourceRow_ = 0;
    int nextRow_ = 0;
    std::vector<uint16_t> acrossWeights_;
    std::vector<uint16_t> columns_[2];
    std::vector<uint16_t> gathered_;
    std::vector<uint16_t> sums_;
    std::vector<uint16_t> start_; // where the sums across start, per channel
};

} // namespace imaging
