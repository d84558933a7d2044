/*
 * Times the first frame. Only when the variable is set, the object filters events for the whole
 * application and notes each top-level widget that gets a paint event. Once every visible
 * top-level window has painted, it posts a zero-delay timer. The timer removes the filter and
 * prints the wall-clock time in milliseconds. due_ stops further paints being recorded once the
 * report is scheduled.
 */
#include "app/FirstFrameReport.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace app {

TFirstFrameReport::TFirstFrameReport()
{
    if (std::getenv("MIROVANE_REPORT_FIRST_CELL"))
        QApplication::instance()->installEventFilter(this);
}

bool TFirstFrameReport::EveryWindowPainted() const
{
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && !painted_.count(window))
            return false;
    // False while nothing has painted, so an application with no visible window does not report at
    // once.
    return !painted_.empty();
}

bool TFirstFrameReport::eventFilter(QObject* watched, QEvent* event)
{
    const auto* widget = qobject_cast<const QWidget*>(watched);
    // Every path returns false, so the filter never swallows an event and painting goes on as
    // usual.
    if (event->type() != QEvent::Paint || !widget || !widget->isWindow() || due_)
        return false;
    painted_.insert(widget);
    if (!EveryWindowPainted())
        return false;
    due_ = true;
    // The paint is flushed to the display once this event has been delivered.
    QTimer::singleShot(0, this, [this] {
        QApplication::instance()->removeEventFilter(this);
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::fprintf(
            stderr, "mirovane: first frame at %lld ms since the epoch\n",
            static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
    });
    return false;
}

} // namespace app
