/*
 * Tests ShowHelpFile, which writes the built-in help resource to Mirovane.hlp in the Windows
 * directory and opens the help viewer at context 1. It also checks that a file that cannot be
 * created or written is reported in one message box and opens nothing, and that the viewer can
 * follow links, go back and forward, and find text. Each test runs in its own ScopedWindowsDir,
 * and a MessageRecorder captures any message box requests. TearDown closes whatever viewer is
 * still open, so OpenViewer in the next test finds only a viewer of its own.
 */
#include "ui/HelpFile.h"

#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "tests/common/TempDir.h"
#include "ui/FrmHelpViewer.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;

// The help viewer that ShowHelpFile opened, if one is open.
ui::TfrmHelpViewer* OpenViewer()
{
    // The visibility check skips a viewer that has been closed but not yet destroyed.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* viewer = qobject_cast<ui::TfrmHelpViewer*>(window); viewer && viewer->isVisible())
            return viewer;
    }
    return nullptr;
}

void CloseViewer()
{
    if (ui::TfrmHelpViewer* viewer = OpenViewer()) {
        viewer->close();
        // Processes pending deferred deletions, so a viewer that was scheduled for deletion is
        // gone before the next test starts.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class HelpFile : public testing::Test {
protected:
    void TearDown() override { CloseViewer(); }

    test::ScopedWindowsDir dir;
    platform::MessageRecorder messages;
};

TEST_F(HelpFile, WritesTheBuiltInHelpOnceAndOpensItAtContextOne)
{
    // The help file on disk must match this resource byte for byte.
    const auto help = platform::FindResource("HELPFILE", "HLP");
    ASSERT_TRUE(help);
    ui::ShowHelpFile();
    EXPECT_EQ(dir.read("Mirovane.hlp"), *help);
    ui::TfrmHelpViewer* viewer = OpenViewer();
    ASSERT_TRUE(viewer);
    auto* browser = viewer->findChild<QTextBrowser*>("browser");
    // Context number 1 reaches the browser as the URL fragment "context-1".
    EXPECT_EQ(browser->source().fragment(), "context-1");
    EXPECT_EQ(browser->source().toLocalFile().toStdString(), (dir / "Mirovane.hlp").string());
    EXPECT_TRUE(browser->toPlainText().contains("Mirovane Help"));

    // A file already there is opened as it is.
    dir.write("Mirovane.hlp", "<html><body><p id=\"context-1\">Kept</p></body></html>");
    // Second call with the file already present: the file is left unchanged and the same viewer
    // window is reused rather than a new one being opened.
    ui::ShowHelpFile();
    EXPECT_EQ(dir.read("Mirovane.hlp"), "<html><body><p id=\"context-1\">Kept</p></body></html>");
    EXPECT_EQ(OpenViewer(), viewer);
    EXPECT_TRUE(browser->toPlainText().contains("Kept"));
    EXPECT_TRUE(messages.requests().empty());
}

TEST_F(HelpFile, AFileThatCannotBeCreatedIsReportedAndOpensNothing)
{
    const struct {
        const char* name;
        std::function<void(const fs::path&)> spoil;
    } cases[] = {
        {"a folder in the way",
         [](const fs::path& folder) { fs::create_directory(folder / "Mirovane.hlp"); }},
        {"a link into a missing folder",
         [](const fs::path& folder) {
             fs::create_symlink(folder / "missing" / "x.hlp", folder / "Mirovane.hlp");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh Windows directory, so one case's spoiled Mirovane.hlp cannot
        // affect the next.
        const test::ScopedWindowsDir spoiled;
        c.spoil(spoiled.path());
        platform::MessageRecorder recorder;
        ui::ShowHelpFile();
        ASSERT_EQ(recorder.requests().size(), 1u);
        EXPECT_EQ(recorder.requests()[0].text, "Could not create help file.");
        EXPECT_EQ(recorder.requests()[0].caption, "Mirovane");
        EXPECT_EQ(recorder.requests()[0].buttons, platform::MessageButtons::Ok);
        EXPECT_FALSE(OpenViewer());
        EXPECT_FALSE(fs::exists(spoiled / "missing"));
    }
}

// A disk that takes only part of the file: the write fails and leaves no partial help behind,
// so the next request writes it again instead of opening a broken file.
TEST_F(HelpFile, AFailedWriteLeavesNoPartialFile)
{
    // Lowers the soft file-size limit to 1000 bytes. SIGXFSZ is ignored, so a write past the limit
    // fails with an error instead of ending the process; the test relies on the help resource
    // being larger than 1000 bytes.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    ui::ShowHelpFile();
    // The limit and the signal handler are restored before any ASSERT, so a failing check cannot
    // leave them in force for later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    ASSERT_EQ(messages.requests().size(), 1u);
    EXPECT_EQ(messages.requests()[0].text, "Could not save help file to disk.");
    EXPECT_FALSE(OpenViewer());
    // No truncated Mirovane.hlp is left behind; an empty directory means the partial write was
    // removed.
    EXPECT_EQ(test::FilesIn(dir.path()), std::vector<std::string>{});

    // With the limit lifted, the whole file is written and the message count stays at 1.
    ui::ShowHelpFile();
    EXPECT_EQ(messages.requests().size(), 1u);
    const auto help = platform::FindResource("HELPFILE", "HLP");
    ASSERT_TRUE(help);
    EXPECT_EQ(dir.read("Mirovane.hlp"), *help);
}

TEST_F(HelpFile, TheViewerFollowsLinksGoesBackAndFinds)
{
    ui::ShowHelpFile();
    ui::TfrmHelpViewer* viewer = OpenViewer();
    ASSERT_TRUE(viewer);
    auto* browser = viewer->findChild<QTextBrowser*>("browser");
    auto* back = viewer->findChild<QPushButton*>("btnBack");
    auto* forward = viewer->findChild<QPushButton*>("btnForward");
    EXPECT_FALSE(back->isEnabled());

    // The first link of the contents, chosen with the keyboard.
    browser->setFocus();
    // Tab moves focus to the first link of the contents and Return follows it.
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Return);
    EXPECT_EQ(browser->source().fragment(), "quick-setup");
    // ASSERT rather than EXPECT, so a disabled button is never clicked.
    ASSERT_TRUE(back->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(browser->source().fragment(), "context-1");
    ASSERT_TRUE(forward->isEnabled());
    QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_EQ(browser->source().fragment(), "quick-setup");

    auto* find = viewer->findChild<QLineEdit*>("edtFind");
    auto* found = viewer->findChild<QLabel*>("lblFound");
    QTest::keyClicks(find, "troubleshooting");
    QTest::keyClick(find, Qt::Key_Return);
    // A successful find selects the match; the text is lower-cased because the document's
    // capitalisation may differ from the search term.
    EXPECT_EQ(browser->textCursor().selectedText().toLower(), "troubleshooting");
    // lblFound stays empty on a hit and reads "Not found" on a miss.
    EXPECT_TRUE(found->text().isEmpty());
    find->clear();
    QTest::keyClicks(find, "zebra crossing");
    QTest::keyClick(find, Qt::Key_Return);
    EXPECT_EQ(found->text(), "Not found");
}

TEST_F(HelpFile, TheViewerReportsAFileItCannotRead)
{
    // A missing file is reported as text inside the browser, and no message box is raised.
    ui::TfrmHelpViewer* viewer = ui::TfrmHelpViewer::ShowContext((dir / "gone.hlp").string(), 1);
    auto* browser = viewer->findChild<QTextBrowser*>("browser");
    EXPECT_TRUE(browser->toPlainText().contains("could not be opened"));
    EXPECT_TRUE(messages.requests().empty());
}

} // namespace
