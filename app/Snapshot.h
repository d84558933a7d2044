#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// `mirovane --snapshot OUT.png [--size WxH] [--screen K]`, read from the arguments after the
// program name. `error` is set when they are not of that form.
struct SnapshotRequest {
    std::string output;
    std::optional<int> width, height; // none: the display's size
    int screen = 1;
    std::string error;
};

SnapshotRequest ReadSnapshotArguments(const std::vector<std::string>& arguments);

// Writes screen K as a PNG, composed exactly as the running saver composes it, with no window
// and no display. Returns the exit code: 0 written; 2 bad arguments or an output that cannot be
// written; 1 when no memory is left for the screen.
int RunSnapshot(const std::vector<std::string>& arguments, int argc, char** argv);

} // namespace app
