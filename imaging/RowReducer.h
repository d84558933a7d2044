#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

namespace imaging {

// Reduces a picture, handed over row by row from the top, to a smaller size: every pixel of the
// result is the average of the area of the picture it covers, each source pixel weighted by how
// much of it lies inside (a box filter without gaps or overlaps at any ratio). Only two rows of
// sums are kept besides the result, so a decoder can hand over its rows as it makes them instead
// of holding the whole picture. The rows are 32-bit RGB (bytes B, G, R, X), each channel averaged
// on its own, or single bytes, such as one plane of a YCbCr picture.
class TRowReducer {
public:
    // `format` is QImage::Format_RGB32 or QImage::Format_Grayscale8, for rows and result alike.
    // Throws platform::EImageError when the memory for the result cannot be had.
    TRowReducer(QSize source, QSize size, QImage::Format format = QImage::Format_RGB32);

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
    void FinishPlane(int y);

    QImage result_;
    Coverage across_;
    Coverage down_;
    size_t pixelBytes_;
    size_t sourceChannels_;
    int sourceRow_ = 0;
    int nextRow_ = 0;
    std::vector<uint16_t> columns_[2];
    // RGB rows are summed across in 16 bits, channel by channel.
    std::vector<uint16_t> acrossWeights_;
    std::vector<uint16_t> gathered_;
    std::vector<uint16_t> sums_;
    std::vector<uint16_t> start_; // where the sums across start, per channel
    // A single channel is summed across in 32 bits; vectors take the weights in fours.
    int quads_ = 0;
    bool vectorAcross_ = true;
    std::vector<int16_t> quadWeights_;
    std::vector<uint64_t> quadValues_;
    std::vector<size_t> quadFirst_; // across_.first as offsets
    std::vector<uint32_t> planeSums_;
};

} // namespace imaging
