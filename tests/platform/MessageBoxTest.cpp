/*
 * Tests the message box layer in three modes. While a MessageRecorder lives, ShowMessage returns
 * that recorder's preset answer and stores the request instead of showing a box, and the innermost
 * of nested recorders answers. ScopedModalOwner objects stack up to supply an owner window when a
 * request names none, skipping owners already destroyed. With no recorder, a real QMessageBox
 * appears, and a timer running inside its modal loop finds it and operates it like a user.
 * DeliverReportingErrors turns a thrown exception into one error message and a false result.
 */
#include "platform/MessageBox.h"
#include "platform/Application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;
using platform::MessageRequest;

TEST(MessageBox, RecordersAnswerAndRestoreTheOneBefore)
{
    // The outer recorder's answer, Yes, must come back only after the inner recorder is destroyed.
    platform::MessageRecorder outer(MessageAnswer::Yes);
    {
        platform::MessageRecorder inner(MessageAnswer::Cancel);
        const MessageRequest request{"Can not open the file.", "Can Not Find File", MessageIcon::Exclamation,
                                     MessageButtons::OkCancel};
        EXPECT_EQ(platform::ShowMessage(request), MessageAnswer::Cancel);
        // The recorder keeps the request unchanged, field by field.
        ASSERT_EQ(inner.requests().size(), 1u);
        EXPECT_EQ(inner.requests()[0].text, request.text);
        EXPECT_EQ(inner.requests()[0].caption, request.caption);
        EXPECT_EQ(inner.requests()[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(inner.requests()[0].buttons, MessageButtons::OkCancel);
    }
    EXPECT_EQ(platform::ShowMessage({"again", "", MessageIcon::None, MessageButtons::YesNo}),
              MessageAnswer::Yes);
    // Only the request made after the inner scope ended reaches the outer recorder, because the
    // earlier one went to the inner recorder.
    EXPECT_EQ(outer.requests().size(), 1u);
}

TEST(MessageBox, ABoxBelongsToItsOwnerElseToTheInnermostLiveModalOwner)
{
    platform::MessageRecorder recorder;
    // Makes a request with the given owner and returns the owner the recorder saw, which includes
    // any fallback owner ShowMessage filled in.
    const auto ownerSeen = [&](QWidget* explicitOwner) {
        MessageRequest request{"text", "caption"};
        request.owner = explicitOwner;
        platform::ShowMessage(request);
        return recorder.requests().back().owner;
    };
    QWidget preferences;
    QWidget designer;
    // Held by a unique_ptr so the test can destroy this widget while its scope is still open.
    auto selector = std::make_unique<QWidget>();

    // With no scope alive and no explicit owner, the box gets no owner.
    EXPECT_EQ(ownerSeen(nullptr), nullptr);
    {
        platform::ScopedModalOwner outer(&preferences);
        EXPECT_EQ(ownerSeen(nullptr), &preferences);
        EXPECT_EQ(ownerSeen(&designer), &designer) << "an explicit owner wins";
        {
            platform::ScopedModalOwner middle(&designer);
            platform::ScopedModalOwner inner(selector.get());
            EXPECT_EQ(ownerSeen(nullptr), selector.get());
            // The innermost owner is destroyed while its scope is still open, so the lookup must
            // pass over it and fall back to the next live owner, designer.
            selector.reset();
            EXPECT_EQ(ownerSeen(nullptr), &designer) << "a closed owner is skipped";
        }
        // Leaving the block ends both inner and middle, in reverse order of creation, so
        // preferences is the innermost again.
        EXPECT_EQ(ownerSeen(nullptr), &preferences);
    }
    EXPECT_EQ(ownerSeen(nullptr), nullptr);
}

// What the real box showed, captured while it was open, because the box is gone by the time
// ShowMessage returns.
struct BoxSeen {
    QMessageBox::Icon icon{};
    QString caption;
    QWidget* parent = nullptr;
};

// Shows a real box and acts on it the way a user would, once it is open.
MessageAnswer ShowAndAct(const MessageRequest& request, const std::function<void(QMessageBox&)>& act,
                         BoxSeen* seen)
{
    // ShowMessage blocks in the box's modal loop, so the timer has to start first; its timeouts
    // then run inside that loop every 10 ms until a message box is the active modal widget.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Stopping first makes the capture and the action happen only once, even if the box
            // stays open across later timeouts.
            poll.stop();
            *seen = {box->icon(), box->windowTitle(), box->parentWidget()};
            act(*box);
        }
    });
    poll.start(10);
    return platform::ShowMessage(request);
}

TEST(MessageBox, RealBoxesHaveTheRequestedShapeAndAnswer)
{
    struct Case {
        MessageIcon icon;
        MessageButtons buttons;
        QMessageBox::Icon qtIcon;
        QMessageBox::StandardButton click; // NoButton: dismissed with Escape
        MessageAnswer answer;
    };
    // Each case either clicks one button or, with NoButton, rejects the box as Escape would;
    // Escape answers Cancel when a Cancel button exists and No for YesNo.
    const Case cases[] = {
        {MessageIcon::Exclamation, MessageButtons::Ok, QMessageBox::Warning, QMessageBox::Ok,
         MessageAnswer::Ok},
        {MessageIcon::Error, MessageButtons::OkCancel, QMessageBox::Critical, QMessageBox::Cancel,
         MessageAnswer::Cancel},
        {MessageIcon::Question, MessageButtons::YesNo, QMessageBox::Question, QMessageBox::Yes,
         MessageAnswer::Yes},
        {MessageIcon::Information, MessageButtons::YesNoCancel, QMessageBox::Information, QMessageBox::No,
         MessageAnswer::No},
        {MessageIcon::None, MessageButtons::YesNoCancel, QMessageBox::NoIcon, QMessageBox::NoButton,
         MessageAnswer::Cancel},
        {MessageIcon::None, MessageButtons::YesNo, QMessageBox::NoIcon, QMessageBox::NoButton,
         MessageAnswer::No},
    };
    // No recorder is alive in this test, so every ShowMessage shows a real box, and with no
    // ScopedModalOwner the box has no parent.
    for (const auto& c : cases) {
        BoxSeen seen;
        const auto answer = ShowAndAct(
            {"text", "There has been an error.", c.icon, c.buttons},
            [&](QMessageBox& box) {
                if (c.click == QMessageBox::NoButton)
                    box.reject();
                else
                    box.button(c.click)->click();
            },
            &seen);
        EXPECT_EQ(answer, c.answer) << static_cast<int>(c.buttons);
        EXPECT_EQ(seen.icon, c.qtIcon);
        EXPECT_EQ(seen.caption, "There has been an error.");
        EXPECT_EQ(seen.parent, nullptr);
    }
}

TEST(MessageBox, ARealBoxStaysOverItsOwnerAndEndsWhenTheOwnerCloses)
{
    auto owner = std::make_unique<QWidget>();
    owner->show();
    // Kept as a raw pointer so the parent can still be compared after owner has been destroyed.
    QWidget* const ownerWindow = owner.get();
    platform::ScopedModalOwner scope(ownerWindow);
    BoxSeen seen;
    // Destroying the owner while the box is open has to end the box, which then answers Cancel.
    const auto answer = ShowAndAct(
        {"text", "Question", MessageIcon::Question, MessageButtons::YesNoCancel},
        [&](QMessageBox&) { owner.reset(); }, &seen);
    EXPECT_EQ(seen.parent, ownerWindow);
    EXPECT_EQ(answer, MessageAnswer::Cancel);
}

} // namespace

TEST(ReportingErrors, AnExceptionBecomesAMessageAndTheCallerGoesOn)
{
    platform::MessageRecorder recorder;
    // When nothing throws, the callback's own return value is passed through.
    EXPECT_TRUE(platform::DeliverReportingErrors([] { return true; }));
    // The throw does not propagate: the call returns false and posts exactly one message carrying
    // the exception's text with an error icon.
    EXPECT_FALSE(platform::DeliverReportingErrors(
        []() -> bool { throw std::runtime_error("Memory Allocation Failed!"); }));
    ASSERT_EQ(recorder.requests().size(), 1u);
    EXPECT_EQ(recorder.requests()[0].text, "Memory Allocation Failed!");
    EXPECT_EQ(recorder.requests()[0].icon, platform::MessageIcon::Error);
}
