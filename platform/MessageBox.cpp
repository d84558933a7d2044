#include "platform/MessageBox.h"

#include "platform/Thread.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <cstdio>

namespace platform {

namespace {

MessageHandler currentHandler;

// Innermost last. Guarded pointers, since an owner may close before its scope ends.
std::vector<QPointer<QWidget>> modalOwners;

QMessageBox::Icon ToQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQtButtons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// The answer of a box closed without a button: what Escape or the close box gives.
MessageAnswer DismissAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
        break;
    }
    return MessageAnswer::Cancel;
}

} // namespace

QWidget* CurrentModalOwner()
{
    for (auto owner = modalOwners.rbegin(); owner != modalOwners.rend(); ++owner) {
        if (*owner)
            return *owner;
    }
    return nullptr;
}

namespace {

MessageAnswer ShowOnMainThread(const MessageRequest& given)
{
    MessageRequest request = given;
    if (!request.owner)
        request.owner = CurrentModalOwner();
    if (currentHandler)
        return currentHandler(request);
    // Without a widget application (the modes that show no window) the text goes to stderr.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
        return DismissAnswer(request.buttons);
    }
    // On the heap: an owner that closes while the box is open takes the box with it, and the
    // guard then reads null instead of the box being destroyed twice.
    QPointer<QMessageBox> box =
        new QMessageBox(ToQtIcon(request.icon), QString::fromStdString(request.caption),
                        QString::fromStdString(request.text), ToQtButtons(request.buttons), request.owner);
    const int result = box->exec();
    delete box;
    switch (result) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default:
        return DismissAnswer(request.buttons);
    }
}

} // namespace

// Every window belongs to the main thread: a worker's message shows there.
MessageAnswer ShowMessage(const MessageRequest& request)
{
    MessageAnswer answer = MessageAnswer::Cancel;
    RunOnMainThread([&] { answer = ShowOnMainThread(request); });
    return answer;
}

ScopedModalOwner::ScopedModalOwner(QWidget* owner)
{
    modalOwners.emplace_back(owner);
}

ScopedModalOwner::~ScopedModalOwner()
{
    modalOwners.pop_back();
}

ScopedMessageHandler::ScopedMessageHandler(MessageHandler handler) : previous_(std::move(currentHandler))
{
    currentHandler = std::move(handler);
}

ScopedMessageHandler::~ScopedMessageHandler()
{
    currentHandler = std::move(previous_);
}

MessageRecorder::MessageRecorder(MessageAnswer answer)
    : answer_(answer), handler_([this](const MessageRequest& request) {
          requests_.push_back(request);
          return answer_;
      })
{
}

} // namespace platform
