#include "platform/MessageBox.h"
#include "platform/Application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;
using platform::MessageRequest;

TEST(MessageBox, RecordersAnswerAndRestoreTheOneBefore)
{
    platform::MessageRecorder outer(MessageAnswer::Yes);
    {
        platform::MessageRecorder inner(MessageAnswer::Cancel);
        const MessageRequest request{"Can not open the file.", "Can Not Find File", MessageIcon::Exclamation,
                                     MessageButtons::OkCancel};
        EXPECT_EQ(platform::ShowMessage(request), MessageAnswer::Cancel);
        ASSERT_EQ(inner.requests().size(), 1u);
        EXPECT_EQ(inner.requests()[0].text, request.text);
        EXPECT_EQ(inner.requests()[0].caption, request.caption);
        EXPECT_EQ(inner.requests()[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(inner.requests()[0].buttons, MessageButtons::OkCancel);
    }
    EXPECT_EQ(platform::ShowMessage({"again", "", MessageIcon::None, MessageButtons::YesNo}),
              MessageAnswer::Yes);
    EXPECT_EQ(outer.requests().size(), 1u);
}

// Shows a real box and acts on it the way a user would, once it is open.
MessageAnswer ShowAndAct(const MessageRequest& request, const std::function<void(QMessageBox&)>& act,
                         QMessageBox::Icon* iconSeen, QString* captionSeen)
{
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            poll.stop();
            *iconSeen = box->icon();
            *captionSeen = box->windowTitle();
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
    for (const auto& c : cases) {
        QMessageBox::Icon iconSeen{};
        QString captionSeen;
        const auto answer = ShowAndAct(
            {"text", "There has been an error.", c.icon, c.buttons},
            [&](QMessageBox& box) {
                if (c.click == QMessageBox::NoButton)
                    box.reject();
                else
                    box.button(c.click)->click();
            },
            &iconSeen, &captionSeen);
        EXPECT_EQ(answer, c.answer) << static_cast<int>(c.buttons);
        EXPECT_EQ(iconSeen, c.qtIcon);
        EXPECT_EQ(captionSeen, "There has been an error.");
    }
}

} // namespace

TEST(ReportingErrors, AnExceptionBecomesAMessageAndTheCallerGoesOn)
{
    platform::MessageRecorder recorder;
    EXPECT_TRUE(platform::DeliverReportingErrors([] { return true; }));
    EXPECT_FALSE(platform::DeliverReportingErrors(
        []() -> bool { throw std::runtime_error("Memory Allocation Failed!"); }));
    ASSERT_EQ(recorder.requests().size(), 1u);
    EXPECT_EQ(recorder.requests()[0].text, "Memory Allocation Failed!");
    EXPECT_EQ(recorder.requests()[0].icon, platform::MessageIcon::Error);
}
