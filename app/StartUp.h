#pragma once

namespace app {

// Runs the program from its command line; returns the exit code.
int StartUp(int argc, char** argv);

} // namespace app
