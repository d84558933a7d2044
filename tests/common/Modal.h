#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

namespace test {

// Runs `act` on the application's modal window as soon as one is open, for windows that the
// call under test shows with exec(). Waiting ends with `scope`.
inline void WhenModal(QObject* scope, std::function<void(QWidget*)> act)
{
    QTimer::singleShot(10, scope, [scope, act] {
        if (QWidget* window = QApplication::activeModalWidget())
            act(window);
        else
            WhenModal(scope, act);
    });
}

} // namespace test
