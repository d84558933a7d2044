/*
 * Checks BuildTransitionOrder, which fills caller-sized buffers with the origins of the grid cells
 * that cover a screen and returns how many it wrote, or -1 when the terminated flag is set. Each
 * pass seeds platform::RandSeed first, so the pattern and direction drawn for a seed repeat from
 * run to run.
 */
#include "saver/compose/TransitionOrder.h"

#include "platform/Random.h"

#include <gtest/gtest.h>
#include <set>

using saver::CellOrigin;

TEST(BuildTransitionOrder, VisitsEveryCellOnceForEveryPatternAndDirection)
{
    // Odd sizes leave partial cells at the right and bottom edges.
    struct Size {
        // cells is columns times rows, each rounded up: 1024/40 gives 26 columns and 768/40 gives
        // 20 rows, 800/49 gives 17 columns by 60 rows, 101/10 and 37/10 give 11 by 4.
        int sw, sh, cw, ch, cells;
    } sizes[] = {{1024, 768, 40, 40, 26 * 20},
                 {800, 600, 49, 10, 17 * 60},
                 {101, 37, 10, 10, 11 * 4},
                 {10, 10, 10, 10, 1}};
    std::atomic<bool> terminated{false};
    for (const Size& size : sizes) {
        std::set<std::vector<CellOrigin>::size_type> firstCells;
        // Enough seeds to draw all six patterns in both directions.
        for (uint64_t seed = 1; seed <= 60; ++seed) {
            platform::RandSeed(seed);
            // Both buffers take their size from CellCapacityFor, which is given only the screen
            // size and not the cell size.
            std::vector<CellOrigin> order(saver::CellCapacityFor(size.sw, size.sh));
            std::vector<int32_t> scratch(order.size());
            const int n =
                saver::BuildTransitionOrder(size.cw, size.ch, size.sw, size.sh, order, scratch, terminated);
            ASSERT_EQ(n, size.cells);
            std::set<std::pair<int, int>> seen;
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(order[i].x % size.cw, 0);
                EXPECT_EQ(order[i].y % size.ch, 0);
                EXPECT_LT(order[i].x, size.sw);
                EXPECT_LT(order[i].y, size.sh);
                seen.insert({order[i].x, order[i].y});
            }
            // Origins that are cell-aligned, on the screen and all distinct, with n equal to the
            // cell count, mean every cell appears exactly once.
            EXPECT_EQ(seen.size(), static_cast<size_t>(n));
        }
    }
}

TEST(BuildTransitionOrder, PatternsDifferBetweenPasses)
{
    std::atomic<bool> terminated{false};
    std::set<std::vector<std::pair<int, int>>> orders;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        platform::RandSeed(seed);
        std::vector<CellOrigin> order(saver::CellCapacityFor(200, 100));
        std::vector<int32_t> scratch(order.size());
        const int n = saver::BuildTransitionOrder(20, 20, 200, 100, order, scratch, terminated);
        std::vector<std::pair<int, int>> cells;
        for (int i = 0; i < n; ++i)
            cells.push_back({order[i].x, order[i].y});
        orders.insert(cells);
    }
    // Thirty seeds over a 10 by 5 grid of 20-pixel cells must give at least six distinct orders.
    EXPECT_GE(orders.size(), 6u);
}

TEST(BuildTransitionOrder, ReturnsMinusOneWhenTerminated)
{
    std::atomic<bool> terminated{true};
    std::vector<CellOrigin> order(saver::CellCapacityFor(640, 480));
    std::vector<int32_t> scratch(order.size());
    EXPECT_EQ(saver::BuildTransitionOrder(20, 20, 640, 480, order, scratch, terminated), -1);
}
