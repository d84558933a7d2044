#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace saver {

struct CellOrigin {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const CellOrigin&) const = default;
};

// Cells needed for any cell size of 8 pixels or more on a screen.
int CellCapacityFor(int screenWidth, int screenHeight);

// Fills `order` with the origins of the cells of a new pass over a screen, in the order they are
// drawn: one of six patterns, ascending or descending, drawn from the process's random generator.
// `order` and `scratch` hold at least the number of cells. Returns the number of cells, or -1
// when `terminated` was set meanwhile.
int BuildTransitionOrder(int cellWidth, int cellHeight, int screenWidth, int screenHeight,
                         std::vector<CellOrigin>& order, std::vector<int32_t>& scratch,
                         const std::atomic<bool>& terminated);

} // namespace saver
