#include "saver/compose/TransitionOrder.h"

#include "platform/Random.h"

#include <utility>

namespace saver {

namespace {

int CeilDiv(int a, int b)
{
    return (a + b - 1) / b;
}

} // namespace

int CellCapacityFor(int screenWidth, int screenHeight)
{
    return CeilDiv(screenWidth, 8) * CeilDiv(screenHeight, 8);
}

int BuildTransitionOrder(int cellWidth, int cellHeight, int screenWidth, int screenHeight,
                         std::vector<CellOrigin>& order, std::vector<int32_t>& scratch,
                         const std::atomic<bool>& terminated)
{
    const int cols = CeilDiv(screenWidth, cellWidth);
    const int rows = CeilDiv(screenHeight, cellHeight);
    const int n = cols * rows;
    if (order.size() < static_cast<size_t>(n))
        order.resize(n);
    if (scratch.size() < static_cast<size_t>(n))
        scratch.resize(n);

    // The six key formulas look odd (keys that repeat, an alternating flag that also runs across
    // row ends, a counter that turns at the middle cell): each one is a pattern people know from
    // the saver, and changing a formula changes the pattern.
    const int pattern = platform::Random(6);
    bool t = true;
    int32_t u = n;
    const int half = n / 2;
    int j = 0;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col, ++j) {
            if (terminated.load(std::memory_order_relaxed))
                return -1;
            order[j] = {col * cellWidth, row * cellHeight};
            int32_t key = 0;
            switch (pattern) {
            case 0:
                key = platform::Random(90000);
                break;
            case 1:
                key = col + row;
                break;
            case 2:
                key = t ? col + row + n : col + row;
                break;
            case 3:
                key = t ? n - j : n + j;
                break;
            case 4:
                u += half < j ? -1 : 1;
                key = t ? u + n : n - u;
                break;
            default:
                u += half < j ? 1 : -1;
                key = t ? u + n : n - u;
                break;
            }
            scratch[j] = key;
            if (pattern >= 2)
                t = !t;
        }
    }

    const bool ascending = platform::Random(51) <= 25;
    // A comb sort, not std::sort: many keys are equal, and the order of equal keys, which this
    // sort fixes for a given seed, is part of the pattern. Another sort would show other orders.
    int gap = n - 1;
    bool sorted;
    do {
        gap = gap * 8 / 11;
        if (gap == 0)
            gap = 1;
        sorted = true;
        for (int i = 0; i + gap < n; ++i) {
            if (terminated.load(std::memory_order_relaxed))
                return -1;
            const bool outOfOrder = ascending ? scratch[i + gap] < scratch[i] : scratch[i] < scratch[i + gap];
            if (outOfOrder) {
                std::swap(scratch[i], scratch[i + gap]);
                std::swap(order[i], order[i + gap]);
                sorted = false;
            }
        }
    } while (gap != 1 || !sorted);
    return n;
}

} // namespace saver
