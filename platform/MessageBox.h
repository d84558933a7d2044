#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace platform {

enum class MessageIcon { None, Information, Exclamation, Question, Error };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    // The window the box belongs to and stays over; none: the current modal owner, if any.
    QWidget* owner = nullptr;
};

// Shows a modal message box (texts are UTF-8) and returns the answer. The box belongs to the
// request's owner, else to the innermost modal owner still alive, else to no window. With a
// handler installed (tests), the handler answers instead, sees the owner the box would have had,
// and nothing is shown.
MessageAnswer ShowMessage(const MessageRequest& request);

// While it lives, boxes without an owner of their own belong to `owner`. Code that shows a
// modal window sets one, so that boxes raised by lower code meanwhile appear over that window
// and not behind it. Scopes nest; an owner destroyed before its scope ends is skipped.
class ScopedModalOwner {
public:
    explicit ScopedModalOwner(QWidget* owner);
    ~ScopedModalOwner();
    ScopedModalOwner(const ScopedModalOwner&) = delete;
    ScopedModalOwner& operator=(const ScopedModalOwner&) = delete;
};

// The innermost modal owner still alive; none outside every ScopedModalOwner.
QWidget* CurrentModalOwner();

using MessageHandler = std::function<MessageAnswer(const MessageRequest&)>;

// Installs a handler for the life of the object and restores the previous one after it.
class ScopedMessageHandler {
public:
    explicit ScopedMessageHandler(MessageHandler handler);
    ~ScopedMessageHandler();
    ScopedMessageHandler(const ScopedMessageHandler&) = delete;
    ScopedMessageHandler& operator=(const ScopedMessageHandler&) = delete;

private:
    MessageHandler previous_;
};

// Answers every message box with one answer and keeps the requests, while the object lives.
class MessageRecorder {
public:
    explicit MessageRecorder(MessageAnswer answer = MessageAnswer::Ok);

    const std::vector<MessageRequest>& requests() const { return requests_; }
    void answerWith(MessageAnswer answer) { answer_ = answer; }

private:
    std::vector<MessageRequest> requests_;
    MessageAnswer answer_;
    ScopedMessageHandler handler_;
};

} // namespace platform
