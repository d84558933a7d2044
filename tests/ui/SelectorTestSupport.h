#pragma once

#include "platform/MessageBox.h"
#include "tests/common/TempDir.h"

#include <QComboBox>
#include <QListView>
#include <QTreeView>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>

namespace uitest {

// Runs the event loop until `done` holds or `ms` milliseconds have passed; returns done().
bool WaitFor(const std::function<bool()>& done, int ms = 5000);

// The names a list view shows under its root, in its order.
QStringList Names(const QAbstractItemView& view);

// Clicks the entry named `name` under the view's root (for a tree: anywhere in it), waiting for
// the folder to be read first; false when it never shows.
bool ClickEntry(QAbstractItemView& view, const QString& name);

// The entries of a combo box that would show cut off as its current entry, joined by "|"; empty
// when every entry fits.
std::string ClippedCaptions(QComboBox& box);

// The names of a window's visible buttons and labels that show smaller than their text needs,
// joined by "|"; empty when every caption shows whole.
std::string ClippedControls(QWidget& window);

// Presses `key` on a widget `times` times.
void PressKey(QWidget& widget, int key, int times = 1);

// Two drives over fresh folders, C: and D:, and a recorder that answers every message box.
class Drives {
public:
    Drives();

    std::filesystem::path c() const { return dir_ / "c"; }
    std::filesystem::path d() const { return dir_ / "d"; }
    // Writes a file under C:, making its folders; gives its Windows-form path.
    std::string Write(const std::string& relative, const std::string& bytes) const;
    // The bytes of a file under C:.
    std::string Read(const std::string& relative) const { return dir_.read("c/" + relative); }
    // Makes a folder under C:; gives its Windows-form path.
    std::string Folder(const std::string& relative) const;

    platform::MessageRecorder messages;

private:
    test::TempDir dir_;
    test::ScopedEnv drives_;
};

// Shows a selector through its own modal entry and runs `drive` inside its event loop; a
// dialog that `drive` leaves open is cancelled afterwards.
template <class Dialog, class Exchange>
void RunModal(Dialog& dialog, Exchange& exchange, const std::function<void()>& drive);

} // namespace uitest

#include <QTimer>

template <class Dialog, class Exchange>
void uitest::RunModal(Dialog& dialog, Exchange& exchange, const std::function<void()>& drive)
{
    QTimer::singleShot(0, &dialog, [&] {
        drive();
        if (dialog.isVisible())
            dialog.reject();
    });
    dialog.ShowModal(exchange);
}
