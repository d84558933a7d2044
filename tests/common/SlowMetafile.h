#pragma once

#include <initializer_list>
#include <string>

namespace test {

// A placeable metafile, far within the reader's limits, that takes long to draw: `ellipses`
// ellipses with a wide pen. 25000 of them take seconds.
inline std::string SlowMetafile(int ellipses)
{
    auto put = [](std::string& bytes, std::initializer_list<int> words) {
        for (const int word : words)
            bytes += {char(word & 0xFF), char((word >> 8) & 0xFF)};
    };
    std::string records;
    put(records, {8, 0, 0x02FA, 0, 30, 0, 0, 0}); // a black pen 30 units wide
    put(records, {4, 0, 0x012D, 0});              // selected
    for (int i = 0; i < ellipses; ++i)
        put(records, {7, 0, 0x0418, 1000 - i % 50, 1000 - i % 70, i % 30, i % 40}); // an ellipse
    put(records, {3, 0, 0});
    std::string bytes;
    int checksum = 0;
    for (const int word : {0xCDD7, 0x9AC6, 0, 0, 0, 1000, 1000, 1440, 0, 0}) {
        put(bytes, {word});
        checksum ^= word;
    }
    const int words = int(9 + records.size() / 2);
    put(bytes, {checksum, 1, 9, 0x0300, words & 0xFFFF, words >> 16, 1, 8, 0, 0});
    return bytes + records;
}

} // namespace test
