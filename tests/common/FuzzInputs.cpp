/*
 * Feeds every file in the seed folder and then in the regression folder, both under the source
 * tree root, to the decoder as raw bytes. Each seed must decode or the test fails. A regression
 * input passes whether it decodes or not.
 */
#include "tests/common/FuzzInputs.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace test {

void CheckFuzzInputs(const std::string& seedFolder, const std::string& regressionFolder,
                     const std::function<bool(const std::string& bytes)>& decode)
{
    const std::filesystem::path root = MIROVANE_SOURCE_DIR;
    // The flag in each pair says whether the folder's inputs must decode: true for seeds, false
    // for regression inputs.
    const std::pair<std::filesystem::path, bool> folders[] = {{root / seedFolder, true},
                                                              {root / regressionFolder, false}};
    for (const auto& [folder, valid] : folders) {
        if (!std::filesystem::exists(folder))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            // Reads the whole file without translation; a file that cannot be opened yields empty
            // bytes.
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const bool decoded = decode(bytes);
            EXPECT_TRUE(decoded || !valid) << entry.path() << " is a seed and must decode";
        }
    }
}

} // namespace test
