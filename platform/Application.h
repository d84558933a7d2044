#pragma once

#include <QApplication>
#include <functional>

namespace platform {

// Runs `deliver`; an exception that escapes it is the program's general error: its message is
// shown in a message box and false comes back.
bool DeliverReportingErrors(const std::function<bool()>& deliver);

// The application object of the windowed modes: an exception that escapes an event handler (a
// failing tick of the saver, an internal error in a window) is reported and the event loop goes on.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override
    {
        return DeliverReportingErrors([&] { return QApplication::notify(receiver, event); });
    }
};

} // namespace platform
