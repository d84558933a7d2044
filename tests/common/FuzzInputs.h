#pragma once

#include <functional>
#include <string>

namespace test {

// Feeds a decoder every seed of a fuzz corpus, each of which must decode, and every input it
// once crashed on, each of which may only be refused. `decode` returns false when it refused the
// input. Folders are relative to the source tree; a missing folder holds nothing.
void CheckFuzzInputs(const std::string& seedFolder, const std::string& regressionFolder,
                     const std::function<bool(const std::string& bytes)>& decode);

} // namespace test
