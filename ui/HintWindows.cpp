/*
 * Four accessors for the fixed data of the Quick Setup hint windows. Each builds a THintData once,
 * as a function-local static with designated initialisers, and returns a reference to it, so every
 * caller shares one object and the reference stays valid to the end of the program. The entries
 * differ in which fields they set; any field left out keeps the value THintData gives it.
 */
#include "ui/HintWindows.h"

#include "settings/HintKeys.h"

namespace ui {

// The introduction hint: the only one here that sets scrollBar, and it names its memo moTwoWars.
const THintData& TwoWaysHint()
{
    // The static is initialised on the first call only, even when first calls come from several
    // threads at once; later calls return the same object.
    static const THintData hint{
        .name = "TfrmTwoWays",
        .caption = "Helpful Hint - Using Mirovane for the first time",
        .switchKey = settings::HintIntroMessage,
        .clientSize = {401, 324},
        .title = "The Help File and Setting Up Your Screen Saver",
        .rule = false,
        .memoName = "moTwoWars",
        .lines = {" HELP FILE",
                  "",
                  " Mirovane has a very extensive and detailed Help File built-in that",
                  " gives you step-by-step instructions on setting up your customized screen ",
                  " savers.  Besides step-by-step instructions, the Help File also gives you",
                  " information on images files, sound files and also has a section on ",
                  " Troubleshooting.  I recommend that you look over the Help File before ",
                  " using the program.  To open up the Help File, just click on the little red",
                  " question mark button located towards the bottom right side of the",
                  " Mirovane Quick Setup window.",
                  "",
                  " You can make use of this first screen (Quick Setup) to design your",
                  " screen saver by selecting one image or a folder full of images, or you",
                  " can use the Screen Designer to set up each screen on a ",
                  " screen-by-screen basis. This screen saver comes with lots of built-in",
                  " images and backgrounds to help you get started.  Plus, you can have",
                  " fun adding and designing your screen saver with your own images.",
                  " Place your mouse pointer over any control to see what it does and/or",
                  " consult the help file for more information about setting up your screen",
                  " saver. In no time at all you'll have your customized screen saver up ",
                  " and running. The help file is full of information on setting up your",
                  " screen saver, so please refer to it when you can."},
        .memoSize = {369, 241},
        .scrollBar = true,
    };
    return hint;
}

const THintData& TextLoadHint()
{
    // Designated initialisers must follow THintData's declaration order, so a field added to an
    // entry goes in that order; this entry sets a picture and a done-button name and no title.
    static const THintData hint{
        .name = "TfrmTextLoad",
        .caption = "Helpful Hint - Load Text",
        .switchKey = settings::HintTextLoad,
        .clientSize = {219, 305},
        .rule = false,
        .picture = "textdemo",
        .memoName = "moInstructions",
        .lines = {"Use Note Pad or any other text editor ", "that can create a text file. Key in each ",
                  "message on one line only then hit return ", "to key in your next message. You can ",
                  "type in as many messages as you need.", "Go to the Preferences window to select ",
                  "other options for displaying your text ", "messages. Depending on the length of ",
                  "your messages, you may need to adjust ", "the font sizes accordingly."},
        .memoSize = {201, 137},
        .centred = true,
        .doneName = "btnDone",
    };
    return hint;
}

// The colour-mode hint sets a title and centred, and keeps the default picture, scrollBar and
// done-button name.
const THintData& HColorHint()
{
    // This entry leaves rule out, so it keeps THintData's own value for it, unlike the other three
    // entries, which set it to false.
    static const THintData hint{
        .name = "TfrmHColor",
        .caption = "Helpful Hint - Systems in 256 Color Mode",
        .switchKey = settings::Hint256ColorCheck,
        .clientSize = {402, 208},
        .title = "When Your System Is In 256 Color Mode",
        .lines = {"Your system is currently running in 256 color mode. If you plan to use your",
                  "own bitmap images with bitmap backgrounds, you could end up with some",
                  "palette conflicts. That's when two images, with two very different color",
                  "palettes, need to be drawn to the screen at the same time. The effect will",
                  "be that the colors in your images will be off. If you do experience this",
                  "problem, view the Troubleshooting section of the help file."},
        .memoSize = {369, 105},
        .centred = true,
    };
    return hint;
}

// The text sends the user to the "Select Sound Directory" dialog, whose play button tries a file
// before it is used.
const THintData& AddingSoundsHint()
{
    // The memo size here has a height of 0, unlike the other entries; scrollBar, centred, picture
    // and doneName keep THintData's values.
    static const THintData hint{
        .name = "TfrmAddingSounds",
        .caption = "Helpful Hint",
        .switchKey = settings::HintDownloadSound,
        .clientSize = {402, 235},
        .title = "Loading Your Own Sound Files",
        .rule = false,
        .lines = {" BEFORE YOU USE YOUR OWN SOUND FILES", "",
                  " Wave files come in many different compressed formats. Your computer",
                  " can play any of these compressed formats ( like MP3 ) if it has the",
                  " appropriate drivers. Be sure to TEST ALL SOUND FILES before using",
                  " them with this screen saver. You can test a sound file by playing them",
                  " first in the \"Select Sound Directory\" window that follows this screen.",
                  " If the sound file doesn't play, don't use that sound file with this screen",
                  " saver. Trying to play a sound file without having the needed drivers",
                  " could result in program hang or system crash. "},
        .memoSize = {369, 0},
    };
    return hint;
}

} // namespace ui
