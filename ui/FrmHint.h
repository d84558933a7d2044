#pragma once

#include <QDialog>
#include <QSize>
#include <string>
#include <vector>

class QCheckBox;

namespace ui {

// What tells one "Helpful Hint" window from another.
struct THintData {
    const char* name; // the window's name, "TfrmTwoWays"
    const char* caption;
    const char* switchKey;         // settings/HintKeys.h
    QSize clientSize;              // at least; the window grows where its texts need more room
    const char* title = nullptr;   // maroon bold heading; none: no heading
    int titleHeight = 19;          // pixels
    bool rule = true;              // a 2-pixel line under the heading
    const char* picture = nullptr; // GIF resource shown at the top; none: no picture
    const char* memoName = "Memo1";
    std::vector<std::string> lines{};
    QSize memoSize{}; // at least
    bool centred = false;
    bool scrollBar = false;
    const char* doneName = "Button1";
};

// A hint window: a text that explains something, "Don't Show Again" and "Done". Closed with the
// box ticked, by "Done" or the close box, it writes "0" under its switch.
class TfrmHint : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHint(const THintData& hint, QWidget* parent = nullptr);

    void done(int result) override;

private:
    QWidget* CreateMemo(const THintData& hint);

    std::string switchKey_;
    QCheckBox* chkDontShow_;
};

// Reads the hint's switch and, when it is on, shows the window modally. A switch that is not an
// integer shows the conversion error and gives false: the caller's action stops there.
bool ShowHint(const THintData& hint, QWidget* owner = nullptr);

} // namespace ui
