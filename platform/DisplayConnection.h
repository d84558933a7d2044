#pragma once

struct _XDisplay;

namespace platform {

// A connection to the X display of $DISPLAY, open while the object lives. An X server whose last
// client leaves resets and refuses connections meanwhile: a check that the display is there
// tries for a second, and keeps its connection until the toolkit has opened its own.
class TDisplayConnection {
public:
    TDisplayConnection();
    ~TDisplayConnection();
    TDisplayConnection(const TDisplayConnection&) = delete;
    TDisplayConnection& operator=(const TDisplayConnection&) = delete;

    // True when the display accepted the connection.
    bool Open() const { return display_ != nullptr; }

private:
    _XDisplay* display_;
};

} // namespace platform
