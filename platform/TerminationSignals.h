#pragma once

namespace platform {

// From now on SIGTERM and SIGINT end the application's event loop (QCoreApplication::quit) instead
// of the process, so that the running mode can stop its engine and clean up. Call on the main
// thread once the application object exists.
void QuitOnTerminationSignals();

} // namespace platform
