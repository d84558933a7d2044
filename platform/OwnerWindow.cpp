/*
 * Wraps another program's window in a QWindow that the link owns, and makes it the transient
 * parent of our widget until the link ends.
 */
#include "platform/OwnerWindow.h"

#include <QWidget>
#include <QWindow>

namespace platform {

TOwnerLink::TOwnerLink(QWidget& window, WindowHandle owner) : window_(window)
{
    if (owner == 0)
        return;
    owner_.reset(QWindow::fromWinId(static_cast<WId>(owner)));
    if (!owner_)
        return;
    // Creates the widget's native window, so windowHandle() below is not null.
    window_.winId();
    if (QWindow* native = window_.windowHandle())
        native->setTransientParent(owner_.get());
}

TOwnerLink::~TOwnerLink()
{
    if (QWindow* native = window_.windowHandle();
        native && owner_ && native->transientParent() == owner_.get())
        native->setTransientParent(nullptr);
}

} // namespace platform
