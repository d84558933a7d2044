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
