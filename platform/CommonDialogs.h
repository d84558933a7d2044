#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace platform {

// The common dialogs: file open and save, font and colour. Paths are Windows-form texts, as the
// callers keep them; colours are 0x00BBGGRR. Each dialog belongs to the request's owner, else to
// the innermost modal owner (MessageBox.h). With a handler installed (tests), the handler
// answers instead and nothing is shown.

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    std::string title{};
    // Pairs of description and masks separated by '|', the masks of a pair separated by ';':
    // "Text files (*.TXT)|*.txt|All files (*.*)|*.*".
    std::string filter{};
    std::string initialFolder{};
    std::string fileName{};
    // Added to a typed name that has no extension, without the dot ("mrv"); empty: nothing.
    std::string defaultExtension{};
    QWidget* owner = nullptr;
};

struct FontChoice {
    std::string name{};
    int size = 0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};

struct FontDialogRequest {
    FontChoice font{};
    QWidget* owner = nullptr;
};

using CustomColors = std::array<uint32_t, 16>;

struct ColorDialogRequest {
    // None: no colour preselected.
    std::optional<uint32_t> color;
    CustomColors customColors{};
    QWidget* owner = nullptr;
};

struct ColorChoice {
    uint32_t color = 0;
    CustomColors customColors{};
};

// The chosen file; none when cancelled. The save dialog asks before replacing a file.
std::optional<std::string> ShowFileDialog(const FileDialogRequest& request);
// The chosen font; none when cancelled. The dialog has no effects group: underline and strikeout
// come back as they were given.
std::optional<FontChoice> ShowFontDialog(const FontDialogRequest& request);
// The chosen colour and the custom colours as the user left them; none when cancelled.
std::optional<ColorChoice> ShowColorDialog(const ColorDialogRequest& request);

// The filter's pairs in the form of Qt's file dialogs, "Text files (*.TXT) (*.txt)".
std::vector<std::string> NameFilters(const std::string& filter);

// The custom colours from their stored form, entry N "Color" + letter N + "=" + six hexadecimal
// digits of 0x00BBGGRR ("ColorA=FFFFFF"); a missing or malformed entry is white.
CustomColors CustomColorsFromList(const std::vector<std::string>& list);
std::vector<std::string> CustomColorList(const CustomColors& colors);

// Answers the dialogs instead of the user while installed; see DialogRecorder.
class DialogHandler {
public:
    DialogHandler();
    virtual ~DialogHandler();
    DialogHandler(const DialogHandler&) = delete;
    DialogHandler& operator=(const DialogHandler&) = delete;

    virtual std::optional<std::string> File(const FileDialogRequest& request) = 0;
    virtual std::optional<FontChoice> Font(const FontDialogRequest& request) = 0;
    virtual std::optional<ColorChoice> Color(const ColorDialogRequest& request) = 0;

private:
    DialogHandler* previous_;
};

// Keeps every request and answers each kind with its queued answers in order; a dialog without
// a queued answer is cancelled.
class DialogRecorder : public DialogHandler {
public:
    void answerFile(std::optional<std::string> answer) { files_.push_back(std::move(answer)); }
    void answerFont(std::optional<FontChoice> answer) { fonts_.push_back(std::move(answer)); }
    void answerColor(std::optional<ColorChoice> answer) { colors_.push_back(std::move(answer)); }

    const std::vector<FileDialogRequest>& fileRequests() const { return fileRequests_; }
    const std::vector<FontDialogRequest>& fontRequests() const { return fontRequests_; }
    const std::vector<ColorDialogRequest>& colorRequests() const { return colorRequests_; }

    std::optional<std::string> File(const FileDialogRequest& request) override;
    std::optional<FontChoice> Font(const FontDialogRequest& request) override;
    std::optional<ColorChoice> Color(const ColorDialogRequest& request) override;

private:
    std::vector<FileDialogRequest> fileRequests_;
    std::vector<FontDialogRequest> fontRequests_;
    std::vector<ColorDialogRequest> colorRequests_;
    std::vector<std::optional<std::string>> files_;
    std::vector<std::optional<FontChoice>> fonts_;
    std::vector<std::optional<ColorChoice>> colors_;
};

} // namespace platform
