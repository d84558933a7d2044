#pragma once

#include "designer/document/ScreenRec.h"

#include <cstdio>
#include <string>
#include <vector>

namespace settings {
class TScrnSavSettings;
}

namespace designer {

// The formatting a designer window starts its `NewScreenTemplate` with.
TScreenRec DefaultScreenTemplate();

// A new screen: no images, texts or sound, a white background colour and the formatting
// (`SizeBitmap`, both font blocks, `FillStyle`, `Delay`) of `formatting`. It is blank.
TScreenRec NewScreenRec(const TScreenRec& formatting);

bool IsBlankScreen(const TScreenRec& rec);

// Copies the screen into the settings that painting reads and switches the sound folder off.
// Only the settings object in memory changes.
void ApplyScreen(settings::TScrnSavSettings& settings, const TScreenRec& rec);

// Reorders the screens at random with the program's one generator; fewer than two stay.
void ShuffleScreens(std::vector<TScreenRec>& screens);

// Reading a design file: every whole record up to the end. A file that ends inside a record,
// cannot be opened or read fails; so does a list that cannot grow.
enum class DesignReadStatus { Ok, ReadError, OutOfMemory };

struct DesignReadResult {
    DesignReadStatus status = DesignReadStatus::Ok;
    std::vector<TScreenRec> screens; // on failure, the records read before it
};

DesignReadResult ReadDesign(std::FILE* file);
// `path` is Windows-form.
DesignReadResult ReadDesignFile(const std::string& path);

// `TScreenDesign`: the designer's ordered list of screens, numbered 1 to N. It always holds at
// least one screen and `CurrentScreen` is always within 1 to N.
class TScreenDesign {
public:
    // A new design, with the default template.
    TScreenDesign();

    size_t ScreenCount() const { return Screens.size(); }
    TScreenRec& Current() { return Screens[CurrentScreen - 1]; }
    const TScreenRec& Current() const { return Screens[CurrentScreen - 1]; }

    // One new screen, untitled, neither modified nor saved. False, with a message, when memory
    // cannot be had; the design then stays as it was.
    bool NewDesign();

    // Makes the current screen's formatting the template and appends a new screen from it,
    // which becomes current. False, with a message, when the list cannot grow.
    bool AddScreen();

    // Removes the current screen; the only screen is made new again instead.
    void DeleteScreen();

    // Exchanges the current screen with its neighbour (`direction` -1 left, +1 right) unless
    // either is blank or there is no neighbour. The design counts as modified either way.
    // Returns whether the screens were exchanged.
    bool SwitchScreen(int direction);

    // Moves the current screen to `position` (1 to N), keeping the others in order; refused with
    // a message while any screen is blank. Returns whether it moved.
    bool MoveScreen(size_t position);

    bool AnyBlankScreen() const;

    // Replaces the design by the screens of the Windows-form `path`. On failure, after its
    // message, the design stays as it was. An empty file loads as one new screen, since a
    // design always has one to show.
    bool LoadDesign(const std::string& path);

    // Writes every screen to `path` (".mrv" appended when the path has no dot anywhere). The new
    // file replaces the old one only once it is written whole, so a failed save, reported in a
    // message, leaves the old file as it was. A link stays a link to the file it names, and the
    // file keeps its permissions.
    bool SaveDesign(std::string path);

    std::vector<TScreenRec> Screens;
    size_t CurrentScreen = 1;
    std::string DesignPath;       // empty while untitled
    std::string LastDesignPath;   // the path the designer hands back to the Preferences window
    bool Modified = false;        // changes not yet written
    bool Saved = false;           // read from or written to a file since the design was started
    TScreenRec NewScreenTemplate; // only its formatting counts
};

} // namespace designer
