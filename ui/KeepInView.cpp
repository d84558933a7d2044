/*
 * Keeps a list view's current item scrolled into view while following is on. Follow() turns
 * following on and scrolls at once; inserted rows, a layout change or a new scroll range scroll
 * again, and any scroll action, mouse press, wheel or key press on the view turns following off
 * until the next Follow().
 */
#include "ui/KeepInView.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QScrollBar>

namespace ui {

// Parented to the view, so it is deleted with it.
TKeepInView::TKeepInView(QAbstractItemView& view) : QObject(&view), view_(view)
{
    const QAbstractItemModel* model = view.model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &TKeepInView::Scroll);
    connect(model, &QAbstractItemModel::layoutChanged, this, &TKeepInView::Scroll);
    // A list laid out in batches places the rows it was given over later turns of the event loop.
    for (const QScrollBar* bar : {view.verticalScrollBar(), view.horizontalScrollBar()}) {
        connect(bar, &QScrollBar::rangeChanged, this, &TKeepInView::Scroll, Qt::QueuedConnection);
        connect(bar, &QScrollBar::actionTriggered, this, [this] { following_ = false; });
    }
    view.installEventFilter(this);
    view.viewport()->installEventFilter(this);
}

void TKeepInView::Follow()
{
    following_ = true;
    Scroll();
}

void TKeepInView::Scroll()
{
    if (following_ && view_.currentIndex().isValid())
        view_.scrollTo(view_.currentIndex());
}

bool TKeepInView::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        following_ = false;
        break;
    default:
        break;
    }
    // Returns false so every event still reaches the view.
    return false;
}

} // namespace ui
