/*
 * Splits message text into display lines. Each run of word characters is measured together with
 * the line so far, and it starts a new line when the result would reach the maximum width. The
 * separators after a word either end the line or add spaces to it. The canvas overload only
 * supplies the canvas's current-font width as the measure.
 */
#include "saver/compose/MessageWrap.h"

#include "platform/Canvas.h"

namespace saver {

namespace {

bool IsWordChar(unsigned char c)
{
    // Spaces, control characters and '|' separate words. Bytes above 127 count as word characters,
    // so UTF-8 sequences stay inside words.
    return c > 32 && c != '|';
}

std::string Trimmed(const std::string& line)
{
    const auto first = line.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

size_t CharCount(const std::string& text)
{
    size_t count = 0;
    for (const unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}

} // namespace

int WrapMessage(int maxWidth, const std::function<int(const std::string&)>& textWidth,
                std::vector<std::string>& lines, const std::string& text)
{
    lines.clear();
    std::string line;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t wordStart = pos;
        while (pos < text.size() && IsWordChar(static_cast<unsigned char>(text[pos])))
            ++pos;
        if (pos > wordStart) {
            const std::string word = text.substr(wordStart, pos - wordStart);
            // Because the test is >=, a line exactly maxWidth wide already breaks. A single word
            // wider than maxWidth on an empty line first pushes an empty line, then stands alone
            // on the next.
            if (textWidth(line + word) >= maxWidth) {
                lines.push_back(Trimmed(line));
                line.clear();
            }
            line += word;
        }
        while (pos < text.size() && !IsWordChar(static_cast<unsigned char>(text[pos]))) {
            const char c = text[pos++];
            // '|' and CR push the line untrimmed, even when it is empty, so "a||b" gives a blank
            // middle line. Line feeds and other control characters are dropped.
            if (c == '\r' || c == '|') {
                lines.push_back(line);
                line.clear();
            } else if (c == ' ') {
                line += ' ';
            }
        }
    }
    // Counts characters by skipping UTF-8 continuation bytes, so a one-character last line is
    // dropped even when it is multi-byte. For example, "Hi x" at a width where "Hi x" does not fit
    // gives only "Hi".
    if (CharCount(line) > 1)
        lines.push_back(line);
    return static_cast<int>(lines.size());
}

int WrapMessage(int maxWidth, const platform::TCanvas& canvas, std::vector<std::string>& lines,
                const std::string& text)
{
    return WrapMessage(
        maxWidth, [&canvas](const std::string& s) { return canvas.TextWidth(s); }, lines, text);
}

} // namespace saver
