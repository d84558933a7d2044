/*
 * Shows the file, font and colour dialogs with Qt and converts between the callers' forms and
 * Qt's: filter text into name filters, Windows-form paths into host paths and back, and stored
 * custom colour entries into an array. Each Show function first asks the installed DialogHandler
 * and shows nothing when there is one. Otherwise it builds the dialog on the heap, runs it through
 * Accepted, reads the result only while the dialog still exists, and then deletes it. Handlers
 * chain through previous_, so they must be destroyed in the reverse order of their construction.
 */
#include "platform/CommonDialogs.h"

#include "platform/Canvas.h"
#include "platform/DriveTable.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QPointer>
#include <cstdio>

namespace platform {

namespace {

// Top of the handler chain; null while no handler is installed, which lets the real dialogs show.
DialogHandler* currentHandler = nullptr;

constexpr int SampleHeight = 90;

QWidget* OwnerOf(QWidget* given)
{
    return given ? given : CurrentModalOwner();
}

// Runs a dialog on the heap, so that an owner closing meanwhile takes the dialog with it.
template <typename Dialog> bool Accepted(QPointer<Dialog>& dialog)
{
    const ScopedModalOwner owner(dialog);
    // The QPointer turns null when the dialog is deleted during exec, so an accepted result counts
    // only if the dialog still exists; callers read from it only behind this check.
    return dialog->exec() == QDialog::Accepted && dialog;
}

template <typename Answer> Answer NextAnswer(const std::vector<Answer>& answers, size_t request)
{
    // Past the queued answers this is a default-constructed optional, that is, none, so the dialog
    // reads as cancelled.
    return request < answers.size() ? answers[request] : Answer{};
}

} // namespace

std::vector<std::string> NameFilters(const std::string& filter)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Splits at every '|' and keeps empty parts: "a||b" gives "a", "" and "b", and an empty text
    // gives one empty part.
    for (size_t bar = filter.find('|'); start <= filter.size(); bar = filter.find('|', start)) {
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    std::vector<std::string> filters;
    // Parts go in pairs of description and masks; an unpaired last part is dropped, so an empty
    // filter yields no filters at all.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string masks = parts[i + 1];
        for (char& c : masks) {
            // Qt separates a filter's masks with spaces: "*.bmp;*.dib" becomes "*.bmp *.dib".
            if (c == ';')
                c = ' ';
        }
        filters.push_back(parts[i] + " (" + masks + ")");
    }
    return filters;
}

CustomColors CustomColorsFromList(const std::vector<std::string>& list)
{
    CustomColors colors;
    colors.fill(0xFFFFFF);
    // Entries count by their position, not by the letter before '='; entries past the sixteenth
    // are ignored, and any colour not read stays white.
    for (size_t i = 0; i < colors.size() && i < list.size(); ++i) {
        const std::string& entry = list[i];
        const size_t equals = entry.find('=');
        // The text after '=' must be exactly six characters, and sscanf must take all six as
        // hexadecimal: "ColorB=00FF00" gives 0x00FF00.
        if (equals == std::string::npos || entry.size() - equals - 1 != 6)
            continue;
        unsigned value = 0;
        int used = 0;
        if (std::sscanf(entry.c_str() + equals + 1, "%6x%n", &value, &used) == 1 && used == 6)
            colors[i] = value;
    }
    return colors;
}

std::vector<std::string> CustomColorList(const CustomColors& colors)
{
    std::vector<std::string> list;
    for (size_t i = 0; i < colors.size(); ++i) {
        char entry[16];
        // The letters run from 'A' for entry 0 to 'P' for entry 15; the top byte is masked off, so
        // the text always has six digits.
        std::snprintf(entry, sizeof entry, "Color%c=%06X", static_cast<char>('A' + i), colors[i] & 0xFFFFFF);
        list.emplace_back(entry);
    }
    return list;
}

std::optional<std::string> ShowFileDialog(const FileDialogRequest& request)
{
    if (currentHandler)
        return currentHandler->File(request);
    QPointer<QFileDialog> dialog =
        new QFileDialog(OwnerOf(request.owner), QString::fromStdString(request.title));
    const bool save = request.kind == FileDialogKind::Save;
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The masks already stand in each description.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    QStringList filters;
    for (const std::string& filter : NameFilters(request.filter))
        filters << QString::fromStdString(filter);
    dialog->setNameFilters(filters);
    dialog->setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    // A folder that does not exist, or whose drive is not mapped, is left out, and the dialog
    // keeps its own starting folder.
    if (const auto folder = ExistingHostPath(request.initialFolder, EntryKind::Folder))
        dialog->setDirectory(QString::fromStdString(*folder));
    if (!request.fileName.empty()) {
        const auto file = ToHostPath(request.fileName);
        // A name that is not a full Windows-form path is passed on as given, so a bare file name
        // still preselects.
        dialog->selectFile(file ? QString::fromStdString(*file) : QString::fromStdString(request.fileName));
    }
    std::optional<std::string> chosen;
    if (Accepted(dialog) && !dialog->selectedFiles().isEmpty())
        chosen = ToWindowsPath(dialog->selectedFiles().first().toStdString());
    delete dialog;
    return chosen;
}

std::optional<FontChoice> ShowFontDialog(const FontDialogRequest& request)
{
    if (currentHandler)
        return currentHandler->Font(request);
    QFont font(QString::fromStdString(request.font.name));
    if (request.font.size > 0)
        font.setPointSize(request.font.size);
    font.setBold(request.font.bold);
    font.setItalic(request.font.italic);
    // A name that the system only substitutes ("Arial") is not in the dialog's list: the dialog
    // opens on the family that stands in for it, so that it shows the font's own styles.
    font.setFamily(QFontInfo(font).family());
    QPointer<QFontDialog> dialog = new QFontDialog(font, OwnerOf(request.owner));
    // No effects group: underline and strikeout are not the dialog's to change. The sample
    // keeps the room the group leaves, so large sizes still show in it.
    for (QGroupBox* group : dialog->findChildren<QGroupBox*>()) {
        // Only groups that contain check boxes are hidden; every other group gets at least
        // SampleHeight pixels.
        if (!group->findChildren<QCheckBox*>().isEmpty())
            group->hide();
        else
            group->setMinimumHeight(SampleHeight);
    }
    // The family shown is not the user's choice unless they changed it, so only what they
    // changed replaces the given font.
    const QFont shown = dialog->currentFont();
    std::optional<FontChoice> chosen;
    if (Accepted(dialog)) {
        const QFont selected = dialog->selectedFont();
        chosen = request.font;
        if (selected.family() != shown.family())
            chosen->name = selected.family().toStdString();
        if (selected.pointSize() != shown.pointSize())
            chosen->size = selected.pointSize();
        if (selected.bold() != shown.bold())
            chosen->bold = selected.bold();
        if (selected.italic() != shown.italic())
            chosen->italic = selected.italic();
    }
    delete dialog;
    return chosen;
}

std::optional<ColorChoice> ShowColorDialog(const ColorDialogRequest& request)
{
    if (currentHandler)
        return currentHandler->Color(request);
    // The custom colours are Qt's process-wide ones: they are set before the dialog opens and read
    // back after it closes.
    for (size_t i = 0; i < request.customColors.size(); ++i)
        QColorDialog::setCustomColor(static_cast<int>(i), ToQColor(request.customColors[i]));
    QPointer<QColorDialog> dialog = new QColorDialog(
        request.color ? ToQColor(*request.color) : QColor(Qt::white), OwnerOf(request.owner));
    std::optional<ColorChoice> chosen;
    if (Accepted(dialog)) {
        chosen = ColorChoice{ToColorRef(dialog->selectedColor()), {}};
        for (size_t i = 0; i < chosen->customColors.size(); ++i)
            chosen->customColors[i] = ToColorRef(QColorDialog::customColor(static_cast<int>(i)));
    }
    delete dialog;
    return chosen;
}

DialogHandler::DialogHandler() : previous_(currentHandler)
{
    currentHandler = this;
}

DialogHandler::~DialogHandler()
{
    currentHandler = previous_;
}

std::optional<std::string> DialogRecorder::File(const FileDialogRequest& request)
{
    fileRequests_.push_back(request);
    // The answer's index is the count of earlier requests of this kind, so the third file dialog
    // gets the third queued file answer.
    return NextAnswer(files_, fileRequests_.size() - 1);
}

std::optional<FontChoice> DialogRecorder::Font(const FontDialogRequest& request)
{
    fontRequests_.push_back(request);
    return NextAnswer(fonts_, fontRequests_.size() - 1);
}

std::optional<ColorChoice> DialogRecorder::Color(const ColorDialogRequest& request)
{
    colorRequests_.push_back(request);
    return NextAnswer(colors_, colorRequests_.size() - 1);
}

} // namespace platform
