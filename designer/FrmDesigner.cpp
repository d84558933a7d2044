/*
 * The Screen Designer dialog edits a design of several screens held in design_. Every edit writes
 * into the record design_.Current() and then calls ApplyScreen to copy it into settings_. The
 * shared drawing objects read settings_ to load the screen's pictures and compose it, and the
 * composition is scaled into the 256x192 preview. ShowModal copies the exchange's fields in, runs
 * exec, and copies them back out; the first shown event calls FormShow, which reopens the last
 * design or starts a new one. Screen changes follow one order: ApplyScreen, LoadScreenPictures,
 * RefreshControls, ComposeScreen and then PaintDesignerPreview. design_.Modified decides when New,
 * Open and closing ask to save.
 */
#include "designer/FrmDesigner.h"

#include "designer/DesignerGlyphs.h"
#include "designer/DesignerHints.h"
#include "designer/FrmFullScreenView.h"
#include "designer/FrmMove.h"
#include "imaging/BuiltInResources.h"
#include "imaging/FileRoutines.h"
#include "imaging/ImageLoading.h"
#include "platform/AnsiText.h"
#include "platform/Canvas.h"
#include "platform/DriveTable.h"
#include "platform/MessageBox.h"
#include "settings/CodedValues.h"
#include "ui/ConfigurationObjects.h"
#include "ui/DialogStyle.h"
#include "ui/HelpFile.h"
#include "ui/HintWindows.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace designer {

namespace {

namespace ImageKind = settings::ImageKind;

// This is the client area without the menu bar; ShowModal adds the bar's height before fixing the
// size.
constexpr QSize ClientSize(589, 260);
// This size is in logical units; ComposeScreen scales the composition by the device pixel ratio to
// fill it.
constexpr QSize PreviewSize(256, 192);
// Only the main-image panel has a fixed width; the background panel takes the rest of the status
// bar.
constexpr int StatusPanelWidth = 325;
// Timer1 waits this long after the show before offering the usage hint.
constexpr int UsingHintDelayMs = 500;
// The capacities of the record's text fields.
constexpr size_t MaxPathChars = 255;
// FontClick cuts a chosen font name to this many characters before storing it.
constexpr size_t MaxFontNameChars = 100;
// The filter gives pairs of a description and a pattern, separated by '|'.
constexpr const char* DesignFilter = "Mirovane (*.mrv)|*.mrv|All files (*.*)|*.*";
constexpr const char* SaveQuestion = "Do you wish to save your changes?";

// fromStdString reads the bytes as UTF-8.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

uint32_t Flag(bool on)
{
    return on ? 1 : 0;
}

// Every question asked here shows the question icon, owned by the given widget.
platform::MessageAnswer Ask(QWidget* owner, const std::string& text, const std::string& caption,
                            platform::MessageButtons buttons)
{
    return platform::ShowMessage({text, caption, platform::MessageIcon::Question, buttons, owner});
}

// The folder part of a Windows-form path, for the file dialogs to open in.
std::string FolderOf(const std::string& path)
{
    // A path that is not full gives an empty folder. Otherwise everything before the last
    // backslash is kept, so "C:\pics\dog.bmp" gives "C:\pics".
    if (!imaging::IsFullPath(path))
        return {};
    return path.substr(0, path.rfind('\\'));
}

std::string FileNameOf(const std::string& path)
{
    // rfind returns npos when there is no backslash, and npos + 1 wraps to 0, so the whole path
    // comes back; "C:\d\a.mrv" gives "a.mrv".
    return path.substr(path.rfind('\\') + 1);
}

// The status panel of the main image: a bitmap with a mask file beside it shows through it.
QString MainImageStatus(const TScreenRec& rec)
{
    // Kinds that are not listed here, such as a solid colour, leave this panel empty.
    switch (rec.MainFileType) {
    case ImageKind::None:
        return QStringLiteral(" No Image Loaded");
    case ImageKind::BuiltIn:
        return QStringLiteral("Main Image: Internal Stock Image");
    case ImageKind::MetafileFile:
        return "Main: " + Q(rec.MainImage);
    case ImageKind::BitmapFile: {
        const std::string& path = rec.MainImage;
        // The mask name swaps the last three characters for "msk", so "C:\p\dog.bmp" is checked as
        // "C:\p\dog.msk". Paths shorter than three characters count as unmasked.
        const bool masked =
            path.size() >= 3 && platform::ExistingHostPath(path.substr(0, path.size() - 3) + "msk");
        return (masked ? "Main/Transparent: " : "Main: ") + Q(path);
    }
    default:
        return {};
    }
}

QString BackgroundStatus(const TScreenRec& rec)
{
    switch (rec.BackFileType) {
    case ImageKind::None:
        return QStringLiteral(" No Image Loaded");
    case ImageKind::SolidColor:
        // The colour keeps red in the low byte, then green, then blue: 0xFF8000 shows red 0, green
        // 128 and blue 255.
        return QStringLiteral("Solid Color Fill:  Red %1,  Green %2,  Blue %3")
            .arg(rec.BackColor & 0xFF)
            .arg(rec.BackColor >> 8 & 0xFF)
            .arg(rec.BackColor >> 16 & 0xFF);
    case ImageKind::BuiltIn:
        return QStringLiteral("Tiled: Internal Stock Image");
    case ImageKind::MetafileFile:
    case ImageKind::BitmapFile:
        return "Tiled: " + Q(rec.BackImage);
    default:
        return {};
    }
}

// A path longer than its field would be cut on saving and then name another file, so it is
// refused.
bool FitsRecord(QWidget* owner, const std::string& path)
{
    // CutToChars keeps at most 255 characters, so an unchanged length means the path fits; a path
    // of exactly 255 characters is accepted.
    if (platform::CutToChars(path, MaxPathChars).size() == path.size())
        return true;
    platform::ShowMessage({"The path " + path + " is longer than the 255 characters a screen can keep. " +
                               "Please move the file to a folder with a shorter path.",
                           "Path Too Long", platform::MessageIcon::Exclamation, platform::MessageButtons::Ok,
                           owner});
    return false;
}

// Every toolbar button is a fixed 24x24 square whose icon is drawn by DesignerGlyph.
QToolButton* MakeButton(QWidget* parent, const char* name, Glyph glyph, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(DesignerGlyph(glyph));
    button->setToolTip(hint);
    button->setAutoRaise(false);
    button->setFixedSize(24, 24);
    return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

// The three setup calls must run in this order: LayOutControls places widgets made by
// CreateControls and finds the menu bar that CreateMenus adds.
TfrmDesigner::TfrmDesigner(ui::TConfigurationObjects& objects, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      objects_(objects)
{
    setObjectName(QStringLiteral("TfrmDesigner"));
    setWindowTitle(QStringLiteral("Screen Designer"));
    setFont(ui::DialogFont());
    CreateControls();
    CreateMenus();
    LayOutControls();

    imaging::StringList display;
    // The display list and imageNames_ are filled in step, so a combo index also indexes the name
    // vector; cboImagesChange relies on this.
    imaging::ImageChoices(display, imageNames_);
    for (const std::string& item : display)
        cboImages->addItem(Q(item));
    display.clear();
    // backgroundNames_ follows the same rule, and cboBackgndChange reads it by combo index.
    imaging::BackgroundChoices(display, backgroundNames_);
    for (const std::string& item : display)
        cboBackgnd->addItem(Q(item));
    cboImages->setCurrentIndex(0);
    cboBackgnd->setCurrentIndex(0);
    // Photos show upright, as the saver shows them by default.
    settings_.HonourPhotoOrientation = 1;
    // The designer starts out showing the first screen of an empty design.
    ApplyScreen(settings_, design_.Current());
    RefreshControls();
}

TfrmDesigner::~TfrmDesigner() = default;

void TfrmDesigner::CreateControls()
{
    pntPreview = new QWidget(this);
    pntPreview->setObjectName(QStringLiteral("pntPreview"));
    pntPreview->setFixedSize(PreviewSize);
    pntPreview->setToolTip(QStringLiteral("Preview Window - Click to Update, Ctrl F - Full Screen View"));
    // pntPreview is a plain QWidget, so its painting and clicks are handled in eventFilter.
    pntPreview->installEventFilter(this);

    chkDesignerOnOff = new QCheckBox(QStringLiteral("Screen Designer Off:"), this);
    chkDesignerOnOff->setObjectName(QStringLiteral("chkDesignerOnOff"));
    // Right-to-left puts the check box after its caption.
    chkDesignerOnOff->setLayoutDirection(Qt::RightToLeft);
    chkDesignerOnOff->setToolTip(QStringLiteral("Turns on or off the Screen Designer"));
    connect(chkDesignerOnOff, &QCheckBox::clicked, this, &TfrmDesigner::chkDesignerOnOffClick);

    chkSizeBitmap = new QCheckBox(QStringLiteral("Size Bitmap To Fit:"), this);
    chkSizeBitmap->setObjectName(QStringLiteral("chkSizeBitmap"));
    chkSizeBitmap->setLayoutDirection(Qt::RightToLeft);
    connect(chkSizeBitmap, &QCheckBox::clicked, this, &TfrmDesigner::chkSizeBitmapClick);

    const QString fillHint = QStringLiteral("Select how you want to transition from one screen to the next");
    lblFillStyle = MakeLabel(this, "lblFillStyle", QStringLiteral("Erase Fill Style:"));
    lblFillStyle->setToolTip(fillHint);
    cboDrawFill = new QComboBox(this);
    cboDrawFill->setObjectName(QStringLiteral("cboDrawFill"));
    cboDrawFill->setToolTip(fillHint);
    cboDrawFill->addItems({QStringLiteral("Black Fill Color"), QStringLiteral("Random Fill Color"),
                           QStringLiteral("Paint w/Next Screen")});
    // activated fires only for a user's choice, not for setCurrentIndex, so RefreshControls can
    // set the combos without starting an edit.
    connect(cboDrawFill, &QComboBox::activated, this, &TfrmDesigner::cboDrawFillChange);

    const QString delayHint = QStringLiteral("Number of seconds from one transition to another");
    lblDelay1 = MakeLabel(this, "lblDelay1", QStringLiteral("Delay:"));
    lblDelay1->setToolTip(delayHint);
    edtDelay = new QLineEdit(QStringLiteral("7"), this);
    edtDelay->setObjectName(QStringLiteral("edtDelay"));
    edtDelay->setToolTip(delayHint);
    edtDelay->setMaxLength(3);
    // The validator allows digits only, and with the limit of 3 the delay runs from 0 to 999. An
    // empty field is allowed, and edtDelayChange ignores it.
    edtDelay->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtDelay));
    edtDelay->setFixedWidth(edtDelay->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    // textEdited, unlike textChanged, is not sent for setText, so RefreshControls does not mark
    // the design modified.
    connect(edtDelay, &QLineEdit::textEdited, this, &TfrmDesigner::edtDelayChange);

    const QString enterHint = QStringLiteral("Press the Enter key to update preview screen");
    const QString alignHints[] = {QStringLiteral("Left Justify Text"), QStringLiteral("Center Text"),
                                  QStringLiteral("Right Justify Text")};
    const Glyph alignGlyphs[] = {Glyph::AlignLeft, Glyph::AlignCentre, Glyph::AlignRight};
    const char* alignNames[] = {"btnTopLeft",    "btnTopCenter",    "btnTopRight",
                                "btnBottomLeft", "btnBottomCenter", "btnBottomRight"};
    topAlignment = new QButtonGroup(this);
    bottomAlignment = new QButtonGroup(this);
    // Tags 0 to 2 are the top buttons and 3 to 5 the bottom ones; tag % 3 picks the glyph and
    // hint, and AlignmentClick splits the tags the same way.
    for (int tag = 0; tag < 6; ++tag) {
        QToolButton* button = MakeButton(this, alignNames[tag], alignGlyphs[tag % 3], alignHints[tag % 3]);
        button->setCheckable(true);
        (tag < 3 ? btnTopAlign[tag] : btnBottomAlign[tag - 3]) = button;
        (tag < 3 ? topAlignment : bottomAlignment)->addButton(button, tag);
        connect(button, &QToolButton::clicked, this, [this, tag] { AlignmentClick(tag); });
    }

    lblMessageTop = MakeLabel(this, "lblMessageTop", QStringLiteral("Message Across Top:"));
    edtTop = new QLineEdit(this);
    edtTop->setObjectName(QStringLiteral("edtTop"));
    edtTop->setToolTip(enterHint);
    // The messages share the 255-character capacity of the record's text fields.
    edtTop->setMaxLength(int(MaxPathChars));
    btnFontsTop =
        MakeButton(this, "btnFontsTop", Glyph::Font, QStringLiteral("Select a font for Top message"));
    btnColorsTop =
        MakeButton(this, "btnColorsTop", Glyph::Colour, QStringLiteral("Select a color for top message"));

    lblMessageBottom = MakeLabel(this, "lblMessageBottom", QStringLiteral("Message Across Bottom:"));
    edtBottom = new QLineEdit(this);
    edtBottom->setObjectName(QStringLiteral("edtBottom"));
    edtBottom->setToolTip(enterHint);
    edtBottom->setMaxLength(int(MaxPathChars));
    btnFontsBottom =
        MakeButton(this, "btnFontsBottom", Glyph::Font, QStringLiteral("Select a font for bottom message"));
    btnColorsBottom = MakeButton(this, "btnColorsBottom", Glyph::Colour,
                                 QStringLiteral("Select a color for bottom message"));
    for (QLineEdit* edit : {edtTop, edtBottom}) {
        // The lambda compares the captured pointer to tell the top edit from the bottom one.
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { MessageEdited(edit == edtTop); });
        connect(edit, &QLineEdit::returnPressed, this, &TfrmDesigner::MessageEntered);
    }
    // Fonts use tags 0 and 2 and colours use 1 and 3; FontClick only treats 0 as top, and
    // ColorClick only treats 1 as top.
    connect(btnFontsTop, &QToolButton::clicked, this, [this] { FontClick(0); });
    connect(btnColorsTop, &QToolButton::clicked, this, [this] { ColorClick(1); });
    connect(btnFontsBottom, &QToolButton::clicked, this, [this] { FontClick(2); });
    connect(btnColorsBottom, &QToolButton::clicked, this, [this] { ColorClick(3); });

    Label4 = MakeLabel(this, "Label4", QStringLiteral("Main Images:"));
    cboImages = new QComboBox(this);
    cboImages->setObjectName(QStringLiteral("cboImages"));
    cboImages->setToolTip(QStringLiteral("List of built-in images or load your own images"));
    cboImages->setMaxVisibleItems(16);
    connect(cboImages, &QComboBox::activated, this, &TfrmDesigner::cboImagesChange);
    Label3 = MakeLabel(this, "Label3", QStringLiteral("Background Images:"));
    cboBackgnd = new QComboBox(this);
    cboBackgnd->setObjectName(QStringLiteral("cboBackgnd"));
    cboBackgnd->setToolTip(QStringLiteral("List of built-in backgrounds or load your own images"));
    cboBackgnd->setMaxVisibleItems(16);
    connect(cboBackgnd, &QComboBox::activated, this, &TfrmDesigner::cboBackgndChange);

    const QString jumpHint =
        QStringLiteral("Easily jump from one screen to the next by entering in the screen number");
    lblScreen = MakeLabel(this, "lblScreen", QStringLiteral("Screen "));
    lblScreen->setToolTip(jumpHint);
    edtCurrent = new QLineEdit(this);
    edtCurrent->setObjectName(QStringLiteral("edtCurrent"));
    edtCurrent->setToolTip(jumpHint);
    // Four digits allow screen numbers up to 9999.
    edtCurrent->setMaxLength(4);
    edtCurrent->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtCurrent));
    edtCurrent->setFixedWidth(edtCurrent->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    // The filter watches key releases here to jump to the typed screen.
    edtCurrent->installEventFilter(this);
    lblCurrentScr = MakeLabel(this, "lblCurrentScr", QStringLiteral("of 1"));
    lblCurrentScr->setToolTip(jumpHint);

    btnLeft = MakeButton(this, "btnLeft", Glyph::Previous, QStringLiteral("Show the Previous Screen"));
    btnRight = MakeButton(this, "btnRight", Glyph::Next, QStringLiteral("View the Next Screen"));
    btnDelete = MakeButton(this, "btnDelete", Glyph::Delete, QStringLiteral("Deletes the Current Screen"));
    btnNew = MakeButton(this, "btnNew", Glyph::NewScreen, QStringLiteral("Adds a New Screen"));
    btnSound = MakeButton(this, "btnSound", Glyph::Speaker, QString());
    // These buttons stay disabled until a design gives them something to do; RefreshControls and
    // EnableEditing turn them on.
    for (QToolButton* button : {btnLeft, btnRight, btnDelete, btnSound})
        button->setEnabled(false);
    connect(btnLeft, &QToolButton::clicked, this, &TfrmDesigner::btnLeftClick);
    connect(btnRight, &QToolButton::clicked, this, &TfrmDesigner::btnRightClick);
    connect(btnDelete, &QToolButton::clicked, this, &TfrmDesigner::btnDeleteClick);
    connect(btnNew, &QToolButton::clicked, this, &TfrmDesigner::btnNewClick);
    connect(btnSound, &QToolButton::clicked, this, &TfrmDesigner::btnSoundClick);

    for (int panel = 0; panel < 2; ++panel) {
        statusPanels[panel] = new QLabel(this);
        statusPanels[panel]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(panel));
        statusPanels[panel]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    statusPanels[0]->setFixedWidth(StatusPanelWidth);

    // One timer, so that a window closed and shown again within the delay shows its hint once.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(UsingHintDelayMs);
    connect(Timer1, &QTimer::timeout, this, &TfrmDesigner::Timer1Timer);
}

// Each item is returned so that the caller can keep it and enable or check it later.
QAction* TfrmDesigner::AddItem(QMenu* menu, const char* name, const QString& caption,
                               const QKeySequence& shortcut, void (TfrmDesigner::*command)())
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    // The shortcuts work wherever the focus is in the window.
    addAction(item);
    connect(item, &QAction::triggered, this, command);
    return item;
}

// The File and Extra items that are kept in members are later turned on and off by EnableEditing,
// RefreshControls and PaintDesignerPreview.
void TfrmDesigner::CreateMenus()
{
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* file = menuBar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    AddItem(file, "mnuNew", QStringLiteral("&New"), QKeySequence(QStringLiteral("Ctrl+N")),
            &TfrmDesigner::mnuNewClick);
    AddItem(file, "mnuOpen", QStringLiteral("&Open..."), QKeySequence(QStringLiteral("Ctrl+O")),
            &TfrmDesigner::mnuOpenClick);
    mnuSave = AddItem(file, "mnuSave", QStringLiteral("&Save"), QKeySequence(QStringLiteral("Ctrl+S")),
                      &TfrmDesigner::mnuSaveClick);
    mnuSaveAs = AddItem(file, "mnuSaveAs", QStringLiteral("Save &As..."), {}, &TfrmDesigner::mnuSaveAsClick);
    file->addSeparator();
    AddItem(file, "mnuExit", QStringLiteral("&Exit Screen Designer"), QKeySequence(QStringLiteral("Ctrl+Q")),
            &TfrmDesigner::mnuExitClick);

    QMenu* extra = menuBar->addMenu(QStringLiteral("&Extra"));
    extra->setObjectName(QStringLiteral("mnuExtra"));
    mnuRandomize = AddItem(extra, "mnuRandomize", QStringLiteral("&Randomize Screens"), {},
                           &TfrmDesigner::mnuRandomizeClick);
    mnuRandomize->setCheckable(true);
    extra->addSeparator();
    mnuSwitchLeft = AddItem(extra, "mnuSwitchLeft", QStringLiteral("Switch To The &Left"), {},
                            &TfrmDesigner::mnuSwitchLeftClick);
    mnuSwitchRight = AddItem(extra, "mnuSwitchRight", QStringLiteral("Switch To The &Right"), {},
                             &TfrmDesigner::mnuSwitchRightClick);
    mnuMove =
        AddItem(extra, "mnuMove", QStringLiteral("Move Current Screen..."), {}, &TfrmDesigner::mnuMoveClick);
    extra->addSeparator();
    mnuFullScreen = AddItem(extra, "mnuFullScreen", QStringLiteral("&Full Screen View..."),
                            QKeySequence(QStringLiteral("Ctrl+F")), &TfrmDesigner::mnuFullScreenClick);
    extra->addSeparator();
    mnuLoadMain = AddItem(extra, "mnuLoadMain", QStringLiteral("Load Main Image..."),
                          QKeySequence(QStringLiteral("Ctrl+M")), &TfrmDesigner::mnuLoadMainClick);
    mnuLoadBack = AddItem(extra, "mnuLoadBack", QStringLiteral("Load Back Image..."),
                          QKeySequence(QStringLiteral("Ctrl+B")), &TfrmDesigner::mnuLoadBackClick);
    mnuLoadSound = AddItem(extra, "mnuLoadSound", QStringLiteral("Load Sound File..."),
                           QKeySequence(QStringLiteral("Ctrl+W")), &TfrmDesigner::mnuLoadSoundClick);
    mnuUnloadSound = AddItem(extra, "mnuUnloadSound", QStringLiteral("Unload Sound File"),
                             QKeySequence(QStringLiteral("Ctrl+U")), &TfrmDesigner::mnuUnloadSoundClick);
    extra->addSeparator();
    mnuSoundsOn =
        AddItem(extra, "mnuSoundsOn", QStringLiteral("Sounds On"), {}, &TfrmDesigner::mnuSoundsOnClick);
    mnuSoundsOn->setCheckable(true);
    // These items need a design with content or more screens, so they start disabled.
    for (QAction* item : {mnuSwitchLeft, mnuSwitchRight, mnuMove, mnuFullScreen, mnuUnloadSound})
        item->setEnabled(false);

    QMenu* help = menuBar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    AddItem(help, "mnuContents", QStringLiteral("&Contents"), {}, &TfrmDesigner::mnuContentsClick);
}

void TfrmDesigner::LayOutControls()
{
    auto* rule = new QFrame(this);
    rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    for (QToolButton* button : {btnLeft, btnRight, btnDelete, btnNew, btnSound})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(lblScreen);
    buttons->addWidget(edtCurrent);
    buttons->addSpacing(4);
    buttons->addWidget(lblCurrentScr);
    auto* left = new QVBoxLayout;
    left->addWidget(pntPreview);
    left->addLayout(buttons);
    left->addStretch();

    const auto messageRow = [](QLabel* label, QToolButton* const* align, QToolButton* fontButton,
                               QToolButton* colourButton) {
        auto* row = new QHBoxLayout;
        row->setSpacing(1);
        row->addWidget(label);
        row->addStretch();
        for (int i = 0; i < 3; ++i)
            row->addWidget(align[i]);
        row->addSpacing(6);
        row->addWidget(fontButton);
        row->addWidget(colourButton);
        return row;
    };
    auto* switches = new QHBoxLayout;
    switches->addWidget(chkDesignerOnOff);
    switches->addStretch();
    switches->addWidget(chkSizeBitmap);
    auto* fill = new QHBoxLayout;
    fill->addWidget(lblFillStyle);
    fill->addWidget(cboDrawFill, 1);
    fill->addSpacing(8);
    fill->addWidget(lblDelay1);
    fill->addWidget(edtDelay);
    auto* pictures = new QGridLayout;
    pictures->addWidget(Label4, 0, 0);
    pictures->addWidget(cboImages, 0, 1);
    pictures->addWidget(Label3, 1, 0);
    pictures->addWidget(cboBackgnd, 1, 1);
    pictures->setColumnStretch(1, 1);
    auto* right = new QVBoxLayout;
    right->setSpacing(3);
    right->addLayout(switches);
    right->addLayout(fill);
    right->addLayout(messageRow(lblMessageTop, btnTopAlign, btnFontsTop, btnColorsTop));
    right->addWidget(edtTop);
    right->addLayout(messageRow(lblMessageBottom, btnBottomAlign, btnFontsBottom, btnColorsBottom));
    right->addWidget(edtBottom);
    right->addLayout(pictures);
    right->addStretch();

    auto* body = new QHBoxLayout;
    body->setContentsMargins(6, 4, 6, 0);
    body->setSpacing(8);
    body->addLayout(left);
    body->addLayout(right, 1);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    status->addWidget(statusPanels[0]);
    status->addWidget(statusPanels[1], 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // setMenuBar puts the bar above the rest of the layout; it is found by type because
    // CreateMenus did not keep it.
    layout->setMenuBar(findChild<QMenuBar*>());
    layout->addWidget(rule);
    layout->addLayout(body, 1);
    layout->addWidget(status);
}

// exchange_ is non-null only while this call runs, and showEvent uses that to run FormShow only
// for the show that exec starts.
void TfrmDesigner::ShowModal(ui::DesignerExchange& exchange)
{
    exchange_ = &exchange;
    designerActive_ = exchange.DesignerActive;
    design_.LastDesignPath = exchange.LastDesignPath;
    designRandom_ = exchange.DesignRandom;
    designSounds_ = exchange.DesignSounds;
    customColors_ = platform::CustomColorsFromList(exchange.CustomColors);

    platform::ScopedModalOwner owner(this);
    // The menu bar's height is added to the client size, so the controls keep their full 589x260
    // below it.
    const int menuHeight = layout()->menuBar()->sizeHint().height();
    ui::FixClientSize(*this, ClientSize + QSize(0, menuHeight));
    ui::CentreOnScreen(*this);
    exec();

    // The results go back to the exchange however the dialog was closed.
    exchange.DesignerActive = designerActive_;
    exchange.LastDesignPath = design_.LastDesignPath;
    exchange.DesignRandom = designRandom_;
    exchange.DesignSounds = designSounds_;
    exchange.CustomColors = platform::CustomColorList(customColors_);
    exchange_ = nullptr;
}

void TfrmDesigner::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows that come from the window system, such as a restore, are marked spontaneous and do not
    // reload the design.
    if (exchange_ && !event->spontaneous())
        FormShow();
}

void TfrmDesigner::FormShow()
{
    Timer1->start();
    // The last design is reopened only when its file exists and loads; the short circuit skips
    // LoadDesign for a missing file. Any failure falls back to the designer being off.
    if (designerActive_ &&
        (!platform::ExistingHostPath(design_.LastDesignPath) || !LoadDesign(design_.LastDesignPath)))
        designerActive_ = false;
    SetDesignerSwitch(designerActive_);
    if (!designerActive_) {
        // If no new design can be made, the menu checks and the caption stay as they were.
        if (!NewDesign())
            return;
    }
    mnuRandomize->setChecked(designRandom_ == 1);
    mnuSoundsOn->setChecked(designSounds_);
    SetCaption();
}

void TfrmDesigner::Timer1Timer()
{
    // A window that was closed before the timer fired shows no hint.
    if (isVisible())
        ui::ShowHint(UsingSDHint(), this);
}

void TfrmDesigner::SetCaption()
{
    // The caption shows only the file name of the design, without its folder.
    setWindowTitle(design_.DesignPath.empty() ? QStringLiteral("Screen Designer")
                                              : "Screen Designer - " + Q(FileNameOf(design_.DesignPath)));
}

void TfrmDesigner::keyPressEvent(QKeyEvent* event)
{
    // Esc does not close the designer: only the close box and "Exit Screen Designer" do, with
    // their question about unsaved changes.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmDesigner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pntPreview) {
        // A blank preview is a framed rectangle, white when the designer is on and in the button
        // colour when it is off; otherwise the composed image fills the preview area. Returning
        // true keeps the widget from painting over it.
        if (event->type() == QEvent::Paint) {
            QPainter painter(pntPreview);
            if (previewBlank_) {
                painter.setPen(Qt::black);
                painter.setBrush(designerActive_ ? QBrush(Qt::white) : palette().button());
                painter.drawRect(QRect(QPoint(0, 0), PreviewSize - QSize(1, 1)));
            } else {
                platform::TCanvas canvas(preview_);
                objects_.Drawing.RealizePalettes(canvas, settings_);
                painter.drawImage(QRect(QPoint(0, 0), PreviewSize), preview_);
            }
            return true;
        }
        // The preview reacts to a release rather than a press, and it eats the event.
        if (event->type() == QEvent::MouseButtonRelease) {
            pntPreviewClick();
            return true;
        }
    }
    // Key releases in edtCurrent are acted on but still passed on, so the edit keeps its normal
    // handling.
    if (watched == edtCurrent && event->type() == QEvent::KeyRelease)
        edtCurrentKeyUp(static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

// Copies the current record into every control. The edit handlers listen to activated and
// textEdited, which these setters do not trigger, so refreshing never marks the design modified.
void TfrmDesigner::RefreshControls()
{
    const TScreenRec& rec = design_.Current();
    const bool sound = rec.SoundOn != 0;
    btnSound->setToolTip(sound && !rec.SoundFile.empty() ? Q(rec.SoundFile) : QString());
    btnSound->setEnabled(sound);
    mnuUnloadSound->setEnabled(sound);

    // File-based kinds (MetafileFile and above) are the only ones that can be sized to fit, so the
    // box is cleared and disabled for the others.
    const bool fileImage = rec.MainFileType >= uint32_t(ImageKind::MetafileFile);
    chkSizeBitmap->setEnabled(fileImage);
    chkSizeBitmap->setChecked(fileImage && rec.SizeBitmap != 0);

    const auto showMessage = [](QLineEdit* edit, const std::string& text, const std::string& fontName,
                                bool bold, bool italic, bool underline, bool strikeout) {
        edit->setText(Q(text));
        QFont font = edit->parentWidget()->font();
        font.setFamily(Q(fontName));
        font.setBold(bold);
        font.setItalic(italic);
        font.setUnderline(underline);
        font.setStrikeOut(strikeout);
        edit->setFont(font);
    };
    showMessage(edtTop, rec.TopText, rec.TopFont, rec.TopBold, rec.TopItalic, rec.TopUnderline,
                rec.TopStrikeout);
    showMessage(edtBottom, rec.BottomText, rec.BottomFont, rec.BottomBold, rec.BottomItalic,
                rec.BottomUnderline, rec.BottomStrikeout);
    // A position of 3 or more leaves the row's previous button checked.
    if (rec.TopTextPos < 3)
        btnTopAlign[rec.TopTextPos]->setChecked(true);
    if (rec.BottomTextPos < 3)
        btnBottomAlign[rec.BottomTextPos]->setChecked(true);

    edtDelay->setText(QString::number(rec.Delay));
    // Out-of-range values show an empty combo (index -1) rather than a wrong entry.
    cboDrawFill->setCurrentIndex(rec.FillStyle < 3 ? int(rec.FillStyle) : -1);
    cboImages->setCurrentIndex(rec.MainListIndex < uint32_t(cboImages->count()) ? int(rec.MainListIndex)
                                                                                : -1);
    cboBackgnd->setCurrentIndex(rec.BackListIndex < uint32_t(cboBackgnd->count()) ? int(rec.BackListIndex)
                                                                                  : -1);

    // A blank screen with the designer off shows "of 0" and screen 0.
    const bool counted = !previewBlank_ || designerActive_;
    lblCurrentScr->setText(QStringLiteral("of %1").arg(counted ? design_.ScreenCount() : 0));
    edtCurrent->setText(QString::number(counted ? design_.CurrentScreen : 0));

    statusPanels[0]->setText(MainImageStatus(rec));
    statusPanels[1]->setText(BackgroundStatus(rec));
    // Moving a screen is offered only when there are at least four screens.
    mnuMove->setEnabled(design_.ScreenCount() >= 4);

    const size_t count = design_.ScreenCount();
    // With a single screen the arrows are left as NewDesign, LoadDesign or btnDeleteClick last set
    // them.
    if (count > 1)
        SetNavigation(design_.CurrentScreen > 1, design_.CurrentScreen < count);
}

void TfrmDesigner::SetNavigation(bool left, bool right)
{
    btnLeft->setEnabled(left);
    mnuSwitchLeft->setEnabled(left);
    btnRight->setEnabled(right);
    mnuSwitchRight->setEnabled(right);
}

void TfrmDesigner::PaintDesignerPreview()
{
    // Full screen view is offered only when there is a composed picture to show.
    mnuFullScreen->setEnabled(!previewBlank_);
    pntPreview->update();
}

void TfrmDesigner::ComposeScreen()
{
    // The palettes are taken before composing; a null composition also clears preview_.
    objects_.Drawing.TakePalettes(objects_.LowColour);
    objects_.Drawing.Compose(settings_);
    const QImage& composed = objects_.Drawing.Composition.Image();
    if (composed.isNull()) {
        preview_ = QImage();
        return;
    }
    // The preview is scaled to device pixels and tagged with the ratio, so at ratio 2 it is
    // 512x384 and draws one to one into the 256x192 logical area.
    const qreal ratio = devicePixelRatioF();
    preview_ = composed.scaled(PreviewSize * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    preview_.setDevicePixelRatio(ratio);
}

void TfrmDesigner::LoadScreenPictures()
{
    saver::TDrawingObjects& drawing = objects_.Drawing;
    // The main picture gets the composition's size, which the loader receives along with the
    // settings.
    imaging::LoadMainImage(settings_, drawing.MainBitmap, drawing.MainMetafile, true,
                           drawing.Composition.Image().size());
    imaging::LoadBackgroundImage(settings_, drawing.BackgroundBitmap, drawing.BackgroundMetafile, true);
}

void TfrmDesigner::ShowCurrentScreen()
{
    // Used after the current screen changes: it reloads the pictures because the new screen may
    // name other files.
    previewBlank_ = IsBlankScreen(design_.Current());
    ApplyScreen(settings_, design_.Current());
    LoadScreenPictures();
    RefreshControls();
    ComposeScreen();
    PaintDesignerPreview();
}

// Recomposes without reloading pictures. It serves text, font, colour and alignment edits, whose
// pictures in the drawing objects are still current.
void TfrmDesigner::Recompose()
{
    ComposeScreen();
    previewBlank_ = false;
    PaintDesignerPreview();
}

void TfrmDesigner::EnableEditing(bool on)
{
    for (QAction* item : {mnuSave, mnuSaveAs, mnuLoadMain, mnuLoadBack, mnuLoadSound, mnuRandomize})
        item->setEnabled(on);
    for (QWidget* control : std::initializer_list<QWidget*>{
             btnNew, btnFontsTop, btnColorsTop, btnFontsBottom, btnColorsBottom, edtTop, edtBottom,
             cboDrawFill, edtDelay, cboImages, cboBackgnd, lblFillStyle, lblDelay1, lblMessageTop,
             lblMessageBottom, lblCurrentScr})
        control->setEnabled(on);
    for (QToolButton* button : btnTopAlign)
        button->setEnabled(on);
    for (QToolButton* button : btnBottomAlign)
        button->setEnabled(on);
    // The arrows are enabled only when editing is on and a neighbour exists on that side.
    SetNavigation(on && design_.CurrentScreen > 1, on && design_.CurrentScreen < design_.ScreenCount());
    // The only screen of a loaded design stays deletable.
    if (design_.ScreenCount() > 1)
        btnDelete->setEnabled(on);
}

void TfrmDesigner::SetDesignerSwitch(bool on)
{
    // Sets the member first, because EnableEditing and the paint read designerActive_.
    designerActive_ = on;
    chkDesignerOnOff->setChecked(on);
    chkDesignerOnOff->setText(on ? QStringLiteral("Screen Designer On:")
                                 : QStringLiteral("Screen Designer Off:"));
    EnableEditing(on);
}

void TfrmDesigner::chkDesignerOnOffClick()
{
    // clicked is sent after the toggle, so isChecked already gives the new state.
    SetDesignerSwitch(chkDesignerOnOff->isChecked());
    if (!designerActive_)
        mnuFullScreen->setEnabled(false);
    PaintDesignerPreview();
}

bool TfrmDesigner::NewDesign()
{
    // When design_ cannot start a new design, nothing on screen changes.
    if (!design_.NewDesign())
        return false;
    SetNavigation(false, false);
    btnDelete->setEnabled(false);
    // A new design shows a blank preview, and with the designer off its counters read 0.
    previewBlank_ = true;
    ApplyScreen(settings_, design_.Current());
    RefreshControls();
    EnableEditing(designerActive_);
    PaintDesignerPreview();
    // Before the window is shown FormShow sets the caption itself, so the title is only changed
    // here while visible.
    if (isVisible())
        SetCaption();
    return true;
}

// The buttons are disabled while loading so that they cannot act on a half-loaded design; their
// earlier states are kept for a failed load.
bool TfrmDesigner::LoadDesign(const std::string& path)
{
    // A file that cannot be read leaves the design in view, and its buttons, as they were.
    const bool left = btnLeft->isEnabled();
    const bool right = btnRight->isEnabled();
    const bool deletable = btnDelete->isEnabled();
    SetNavigation(false, false);
    btnDelete->setEnabled(false);
    if (!design_.LoadDesign(path)) {
        SetNavigation(left, right);
        btnDelete->setEnabled(deletable);
        return false;
    }
    // Loading a design turns the designer on and enables editing before the first screen is shown.
    SetDesignerSwitch(true);
    btnDelete->setEnabled(true);
    previewBlank_ = false;
    ApplyScreen(settings_, design_.Current());
    LoadScreenPictures();
    RefreshControls();
    ComposeScreen();
    PaintDesignerPreview();
    if (isVisible())
        SetCaption();
    return true;
}

void TfrmDesigner::mnuNewClick()
{
    // New always turns the designer on, through the same path as a click on the box.
    if (!chkDesignerOnOff->isChecked()) {
        chkDesignerOnOff->setChecked(true);
        chkDesignerOnOffClick();
    }
    const auto clearErrorLines = [this] {
        settings_.ImageErrorLine.clear();
        settings_.BackgroundErrorLine.clear();
    };
    // A single screen that was never modified or saved is replaced without asking.
    if (design_.ScreenCount() == 1 && !design_.Modified && !design_.Saved) {
        NewDesign();
        clearErrorLines();
        return;
    }
    if (design_.Modified) {
        const auto answer = Ask(this, SaveQuestion, "Question", platform::MessageButtons::YesNoCancel);
        if (answer == platform::MessageAnswer::Yes)
            mnuSaveClick();
        else if (answer == platform::MessageAnswer::No)
            design_.Modified = false;
        // After Yes, the new design is made only if saving cleared Modified; a cancelled or failed
        // save keeps the old design.
        if (answer != platform::MessageAnswer::Cancel && !design_.Modified) {
            clearErrorLines();
            NewDesign();
        }
        return;
    }
    clearErrorLines();
    NewDesign();
}

// The dialog opens in the folder of the last design; only the Open dialog is given a default
// extension.
std::optional<std::string> TfrmDesigner::AskDesignFile(platform::FileDialogKind kind,
                                                       const std::string& title, const std::string& fileName)
{
    return platform::ShowFileDialog({.kind = kind,
                                     .title = title,
                                     .filter = DesignFilter,
                                     .initialFolder = FolderOf(design_.LastDesignPath),
                                     .fileName = fileName,
                                     .defaultExtension = kind == platform::FileDialogKind::Open ? "mrv" : "",
                                     .owner = this});
}

void TfrmDesigner::mnuOpenClick()
{
    if (design_.Modified) {
        // The save question is shared with New: if the design is still modified afterwards (Cancel
        // or a failed save), Open stops. After No or a successful save, New has already replaced
        // the design with a blank one before the Open dialog appears.
        mnuNewClick();
        if (design_.Modified)
            return;
    }
    const auto chosen = AskDesignFile(platform::FileDialogKind::Open, "Open Mirovane File", "");
    if (!chosen)
        return;
    const std::string remembered = design_.LastDesignPath;
    // LastDesignPath is set before loading and restored if the load fails.
    design_.LastDesignPath = *chosen;
    if (!LoadDesign(*chosen))
        design_.LastDesignPath = remembered;
}

bool TfrmDesigner::MayLeaveBlankScreens()
{
    // The question about blank screens is asked only when there are two or more screens and at
    // least one of them is blank.
    if (design_.ScreenCount() < 2 || !design_.AnyBlankScreen())
        return true;
    return Ask(this, "Are you sure you want to save? One or more of your screens are blank.", "Question",
               platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes;
}

bool TfrmDesigner::Save(bool askForName)
{
    // A lone unmodified screen is not saved, and false is returned.
    if (design_.ScreenCount() == 1 && !design_.Modified)
        return false;
    if (!MayLeaveBlankScreens())
        return false;
    std::string path = design_.DesignPath;
    // Save As offers the current path as the name; a plain Save asks only when the design has no
    // path yet.
    if (askForName || path.empty()) {
        const auto chosen = askForName
                                ? AskDesignFile(platform::FileDialogKind::Save, "Save As", path)
                                : AskDesignFile(platform::FileDialogKind::Save, "Save Mirovane File", "");
        if (!chosen)
            return false;
        path = *chosen;
    }
    // A failed save keeps the design with the file it came from, so that the path handed back
    // still names a file that holds it.
    const std::string designPath = design_.DesignPath;
    const std::string lastDesignPath = design_.LastDesignPath;
    if (!design_.SaveDesign(path)) {
        design_.DesignPath = designPath;
        design_.LastDesignPath = lastDesignPath;
        return false;
    }
    // The caption is updated only after a successful save, to the name now held by design_.
    SetCaption();
    return true;
}

void TfrmDesigner::mnuSaveClick()
{
    Save(false);
}

void TfrmDesigner::mnuSaveAsClick()
{
    Save(true);
}

void TfrmDesigner::mnuExitClick()
{
    close();
}

void TfrmDesigner::mnuContentsClick()
{
    ui::ShowHelpFile();
}

void TfrmDesigner::reject()
{
    // Esc is swallowed in keyPressEvent, while the close box and close() reach this through
    // QDialog's close handling, so every close passes FormCloseQuery.
    if (FormCloseQuery())
        QDialog::reject();
}

bool TfrmDesigner::FormCloseQuery()
{
    // A lone untouched screen turns the designer off, so the exchange reports it off.
    if (design_.ScreenCount() == 1 && !design_.Modified && !design_.Saved)
        designerActive_ = false;
    if (designerActive_)
        ui::ShowHint(RunningDesignerHint(), this);
    if (design_.Modified) {
        const auto answer = Ask(this, SaveQuestion, "Question", platform::MessageButtons::YesNoCancel);
        if (answer == platform::MessageAnswer::Yes)
            mnuSaveClick();
        else if (answer == platform::MessageAnswer::No)
            design_.Modified = false;
        // Cancel, or a Yes whose save did not clear Modified, keeps the window open.
        if (design_.Modified)
            return false;
        // Discarding a design that was never saved also turns the designer off.
        if (!design_.Saved)
            designerActive_ = false;
    }
    // Any sound that is playing stops before the window closes.
    objects_.Player.CloseSound();
    return true;
}

void TfrmDesigner::btnNewClick()
{
    // A new screen needs a design that was modified or saved, and it is refused while any screen
    // is blank, so blank screens cannot pile up.
    if (!(design_.Modified || design_.Saved) || design_.AnyBlankScreen())
        return;
    btnSound->setEnabled(false);
    // The preview goes blank before AddScreen and stays blank if adding fails.
    previewBlank_ = true;
    PaintDesignerPreview();
    if (!design_.AddScreen())
        return;
    if (design_.ScreenCount() > 1)
        btnDelete->setEnabled(true);
    ApplyScreen(settings_, design_.Current());
    RefreshControls();
    // The new screen is treated as the last one: left is enabled and right is disabled.
    SetNavigation(true, false);
    // The combos show the first entry for the new screen without calling their change handlers.
    cboImages->setCurrentIndex(0);
    cboBackgnd->setCurrentIndex(0);
}

void TfrmDesigner::btnLeftClick()
{
    // Screens are numbered from 1, so screen 1 has no left neighbour.
    if (design_.CurrentScreen <= 1)
        return;
    --design_.CurrentScreen;
    ShowCurrentScreen();
}

void TfrmDesigner::btnRightClick()
{
    if (design_.CurrentScreen >= design_.ScreenCount())
        return;
    ++design_.CurrentScreen;
    ShowCurrentScreen();
}

void TfrmDesigner::edtCurrentKeyUp(QKeyEvent* event)
{
    const int key = event->key();
    // Only main-row digits and Backspace trigger a jump; keypad digits and other keys do not.
    const bool mainDigit = key >= Qt::Key_0 && key <= Qt::Key_9 && !(event->modifiers() & Qt::KeypadModifier);
    if (!mainDigit && key != Qt::Key_Backspace)
        return;
    bool number = false;
    const unsigned screen = edtCurrent->text().toUInt(&number);
    // An empty field, 0, or a number past the last screen is ignored; with 5 screens, typing "12"
    // leaves the view as it is.
    if (!number || screen < 1 || screen > design_.ScreenCount())
        return;
    design_.CurrentScreen = screen;
    ShowCurrentScreen();
}

void TfrmDesigner::btnDeleteClick()
{
    // A blank screen is deleted without asking.
    if (!IsBlankScreen(design_.Current()) &&
        Ask(this, "Are you sure you want to delete this screen?", "Delete Screen?",
            platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes)
        return;
    // Whether this was the only screen is read before deleting, because the count changes.
    const bool onlyScreen = design_.ScreenCount() == 1;
    design_.DeleteScreen();
    if (onlyScreen) {
        btnDelete->setEnabled(false);
        previewBlank_ = true;
        ApplyScreen(settings_, design_.Current());
        RefreshControls();
    } else {
        previewBlank_ = IsBlankScreen(design_.Current());
        ApplyScreen(settings_, design_.Current());
        LoadScreenPictures();
        RefreshControls();
        ComposeScreen();
    }
    // The arrows are reset from the position design_ chose after the delete.
    SetNavigation(design_.CurrentScreen >= 2, design_.CurrentScreen < design_.ScreenCount());
    PaintDesignerPreview();
}

void TfrmDesigner::SwitchScreen(int direction)
{
    // Nothing is redrawn when design_ reports that it could not switch.
    if (!design_.SwitchScreen(direction))
        return;
    ApplyScreen(settings_, design_.Current());
    LoadScreenPictures();
    RefreshControls();
    ComposeScreen();
    PaintDesignerPreview();
}

void TfrmDesigner::mnuSwitchLeftClick()
{
    SwitchScreen(-1);
}

void TfrmDesigner::mnuSwitchRightClick()
{
    SwitchScreen(+1);
}

void TfrmDesigner::mnuMoveClick()
{
    TfrmMove move(int(design_.ScreenCount()), int(design_.CurrentScreen), this);
    move.exec();
    // Moving to the screen's own position, or a move that fails, refreshes nothing.
    if (size_t(move.Position()) == design_.CurrentScreen || !design_.MoveScreen(size_t(move.Position())))
        return;
    ApplyScreen(settings_, design_.Current());
    RefreshControls();
}

void TfrmDesigner::mnuFullScreenClick()
{
    TfrmFullScreenView view(objects_.Drawing, settings_, this);
    view.exec();
}

void TfrmDesigner::pntPreviewClick()
{
    // An unmodified design keeps its current preview when clicked.
    if (!design_.Modified)
        return;
    ComposeScreen();
    PaintDesignerPreview();
}

void TfrmDesigner::MessageEdited(bool top)
{
    // The trimmed text is stored, while the edit keeps what was typed; the preview waits for Enter
    // or a click.
    const std::string text = (top ? edtTop : edtBottom)->text().trimmed().toStdString();
    (top ? design_.Current().TopText : design_.Current().BottomText) = text;
    ApplyScreen(settings_, design_.Current());
    design_.Modified = true;
}

void TfrmDesigner::MessageEntered()
{
    Recompose();
}

void TfrmDesigner::FontClick(int tag)
{
    TScreenRec& rec = design_.Current();
    const bool top = tag == 0;
    const platform::FontChoice current =
        top ? platform::FontChoice{rec.TopFont,        int(rec.TopFontSize),  rec.TopBold != 0,
                                   rec.TopItalic != 0, rec.TopUnderline != 0, rec.TopStrikeout != 0}
            : platform::FontChoice{rec.BottomFont,        int(rec.BottomFontSize),  rec.BottomBold != 0,
                                   rec.BottomItalic != 0, rec.BottomUnderline != 0, rec.BottomStrikeout != 0};
    const auto chosen = platform::ShowFontDialog({current, this});
    if (!chosen)
        return;
    design_.Modified = true;
    // The name is cut to the record's 100 characters, and a negative size is stored as 0.
    const std::string name = platform::CutToChars(chosen->name, MaxFontNameChars);
    const uint32_t size = uint32_t(std::max(chosen->size, 0));
    if (top) {
        rec.TopFont = name;
        rec.TopFontSize = size;
        rec.TopBold = Flag(chosen->bold);
        rec.TopItalic = Flag(chosen->italic);
        rec.TopUnderline = Flag(chosen->underline);
        rec.TopStrikeout = Flag(chosen->strikeout);
    } else {
        rec.BottomFont = name;
        rec.BottomFontSize = size;
        rec.BottomBold = Flag(chosen->bold);
        rec.BottomItalic = Flag(chosen->italic);
        rec.BottomUnderline = Flag(chosen->underline);
        rec.BottomStrikeout = Flag(chosen->strikeout);
    }
    // ApplyScreen runs before Recompose so that the composition uses the new font; RefreshControls
    // then shows it in the edit.
    ApplyScreen(settings_, rec);
    Recompose();
    RefreshControls();
}

std::optional<uint32_t> TfrmDesigner::ChooseColor()
{
    // The dialog opens with no preselected colour; the custom colours are kept only when the user
    // presses OK.
    const auto chosen =
        platform::ShowColorDialog({.color = std::nullopt, .customColors = customColors_, .owner = this});
    if (!chosen)
        return std::nullopt;
    customColors_ = chosen->customColors;
    return chosen->color;
}

void TfrmDesigner::ColorClick(int tag)
{
    const auto colour = ChooseColor();
    if (!colour)
        return;
    design_.Modified = true;
    (tag == 1 ? design_.Current().TopFontColor : design_.Current().BottomFontColor) = *colour;
    ApplyScreen(settings_, design_.Current());
    Recompose();
    RefreshControls();
}

void TfrmDesigner::AlignmentClick(int tag)
{
    // Tags below 3 set the top position and the rest the bottom, so tag 4 sets BottomTextPos to 1.
    if (tag < 3)
        design_.Current().TopTextPos = uint32_t(tag);
    else
        design_.Current().BottomTextPos = uint32_t(tag - 3);
    ApplyScreen(settings_, design_.Current());
    design_.Modified = true;
    Recompose();
}

void TfrmDesigner::cboDrawFillChange(int index)
{
    // An index of -1, from a cleared combo, changes nothing.
    if (index < 0)
        return;
    design_.Modified = true;
    design_.Current().FillStyle = uint32_t(index);
    // The fill style is used between screens, so the preview is not recomposed.
    ApplyScreen(settings_, design_.Current());
}

void TfrmDesigner::edtDelayChange()
{
    if (edtDelay->text().isEmpty())
        return;
    // The validator and the length limit keep this between 0 and 999.
    const uint32_t delay = edtDelay->text().toUInt();
    design_.Current().Delay = delay;
    ApplyScreen(settings_, design_.Current());
    design_.Modified = true;
}

void TfrmDesigner::chkSizeBitmapClick()
{
    design_.Current().SizeBitmap = Flag(chkSizeBitmap->isChecked());
    ApplyScreen(settings_, design_.Current());
    design_.Modified = true;
    // Composes again without reloading, since the size-to-fit flag only changes how the loaded
    // picture is placed.
    ComposeScreen();
    PaintDesignerPreview();
}

void TfrmDesigner::cboImagesChange(int index)
{
    if (index < 0)
        return;
    TScreenRec& rec = design_.Current();
    // Entry 0 clears the picture, entry 1 opens the image selector, and higher entries name
    // built-in pictures through imageNames_.
    if (index == 0) {
        rec.MainImage.clear();
        rec.MainFileType = ImageKind::None;
        ApplyScreen(settings_, rec);
        design_.Modified = true;
        ComposeScreen();
        PaintDesignerPreview();
    } else if (index == 1) {
        // The list keeps showing the screen's own entry unless a picture was chosen.
        if (!ChoosePicture(true)) {
            RefreshControls();
            return;
        }
    } else {
        const std::string& name = imageNames_[size_t(index)];
        // If the built-in picture fails to load, the kind becomes None and the function returns
        // before the index is stored, so RefreshControls shows the old entry.
        if (!imaging::LoadResourceMetafile(name, objects_.Drawing.MainMetafile)) {
            rec.MainFileType = ImageKind::None;
            ApplyScreen(settings_, rec);
            previewBlank_ = false;
            RefreshControls();
            return;
        }
        rec.MainImage = name;
        rec.MainFileType = ImageKind::BuiltIn;
        ApplyScreen(settings_, rec);
        design_.Modified = true;
        Recompose();
    }
    // Entries 0 and the built-in ones store their index here; ChoosePicture has already stored 1
    // for a chosen file.
    rec.MainListIndex = uint32_t(index);
    RefreshControls();
}

void TfrmDesigner::cboBackgndChange(int index)
{
    if (index < 0)
        return;
    TScreenRec& rec = design_.Current();
    // Entry 0 clears the background, 1 opens the selector, 2 asks for a solid colour, and higher
    // entries name built-in tiles.
    if (index == 0) {
        rec.BackImage.clear();
        rec.BackFileType = ImageKind::None;
        ApplyScreen(settings_, rec);
        design_.Modified = true;
        ComposeScreen();
        PaintDesignerPreview();
    } else if (index == 1) {
        if (!ChoosePicture(false)) {
            RefreshControls();
            return;
        }
    } else if (index == 2) {
        const auto colour = ChooseColor();
        if (!colour) {
            RefreshControls();
            return;
        }
        rec.BackColor = *colour;
        rec.BackFileType = ImageKind::SolidColor;
        ApplyScreen(settings_, rec);
        design_.Modified = true;
        Recompose();
    } else {
        const std::string& name = backgroundNames_[size_t(index)];
        // The result of loading the tile is not checked, and the entry is stored either way.
        imaging::LoadResourceGif(name, objects_.Drawing.BackgroundBitmap);
        rec.BackImage = name;
        rec.BackFileType = ImageKind::BuiltIn;
        ApplyScreen(settings_, rec);
        design_.Modified = true;
        Recompose();
    }
    rec.BackListIndex = uint32_t(index);
    RefreshControls();
}

bool TfrmDesigner::ChoosePicture(bool main)
{
    TScreenRec& rec = design_.Current();
    std::string& path = main ? rec.MainImage : rec.BackImage;
    uint32_t& kind = main ? rec.MainFileType : rec.BackFileType;
    ui::ImageSelectorExchange exchange;
    exchange.Path = path;
    exchange.OtherPath = main ? rec.BackImage : rec.MainImage;
    exchange.Kind = int32_t(kind);
    exchange.SourceMode = settings::SourceMode::SingleFile;
    exchange.Order = settings::DirectoryOrder::Alphabetical;
    exchange.MainImageTarget = false;
    exchange.TilingPreview = !main;
    exchange.SingleOnly = true;
    // The selector runs in single-file mode, and the background's selector previews the picture
    // tiled.
    objects_.ImageSelector.ShowModal(exchange);
    // Cancel, an unchanged path, or a path too long for the record leaves the screen as it was.
    if (exchange.Cancelled || exchange.Path == path || !FitsRecord(this, exchange.Path))
        return false;

    // The record takes the new path and the selector's kind before loading, so an early return
    // below still leaves them set.
    path = exchange.Path;
    kind = uint32_t(exchange.Kind);
    ApplyScreen(settings_, rec);
    if (!imaging::IsFullPath(path))
        return false;
    saver::TDrawingObjects& drawing = objects_.Drawing;
    const int loaded =
        main ? imaging::LoadImageFile(path, drawing.MainBitmap, drawing.MainMetafile, true,
                                      imaging::OptionsOf(settings_, drawing.Composition.Image().size()))
             : imaging::LoadImageFile(path, drawing.BackgroundBitmap, drawing.BackgroundMetafile, true,
                                      imaging::OptionsOf(settings_));
    // LoadImageFile gives the loaded kind, and 0 or less means the load failed.
    if (loaded <= 0)
        return false;
    kind = uint32_t(loaded);
    ApplyScreen(settings_, rec);
    // Main pictures of a kind above MetafileFile bring up the colour hint when the display is
    // low-colour.
    if (main && loaded > ImageKind::MetafileFile && objects_.LowColour)
        ui::ShowHint(ui::HColorHint(), this);
    design_.Modified = true;
    (main ? rec.MainListIndex : rec.BackListIndex) = 1;
    ComposeScreen();
    previewBlank_ = false;
    RefreshControls();
    PaintDesignerPreview();
    return true;
}

void TfrmDesigner::mnuLoadMainClick()
{
    ChoosePicture(true);
}

void TfrmDesigner::mnuLoadBackClick()
{
    ChoosePicture(false);
}

void TfrmDesigner::mnuLoadSoundClick()
{
    // When ShowHint returns false, the sound selector is not opened.
    if (!ui::ShowHint(ui::AddingSoundsHint(), this))
        return;
    TScreenRec& rec = design_.Current();
    ui::SoundSelectorExchange exchange;
    exchange.SoundOn = false;
    exchange.SoundFile = rec.SoundFile;
    objects_.SoundSelector.ShowModal(exchange);
    // OK over a folder with no file selected gives no file, which is no sound to keep.
    if (exchange.Cancelled || exchange.SoundFile.empty() || exchange.SoundFile == rec.SoundFile ||
        !FitsRecord(this, exchange.SoundFile))
        return;
    rec.SoundFile = exchange.SoundFile;
    // The selector decides whether the new sound is switched on.
    rec.SoundOn = Flag(exchange.SoundOn);
    design_.Modified = true;
    RefreshControls();
}

void TfrmDesigner::mnuUnloadSoundClick()
{
    TScreenRec& rec = design_.Current();
    rec.SoundFile.clear();
    rec.SoundOn = 0;
    design_.Modified = true;
    RefreshControls();
}

void TfrmDesigner::btnSoundClick()
{
    const std::string& path = design_.Current().SoundFile;
    // A missing file is reported with its path, and nothing plays.
    if (!platform::ExistingHostPath(path)) {
        platform::ShowMessage({"The Sound file ( " + path + " ) is missing", "Error",
                               platform::MessageIcon::Exclamation, platform::MessageButtons::Ok, this});
        return;
    }
    sound::TfrmMID& player = objects_.Player;
    const int status = player.PlayerStatus();
    // The button toggles: a playing sound stops, and otherwise the file plays unless the player is
    // not ready or is recording.
    if (status == settings::PlayerStatus::Playing)
        player.CloseSound();
    else if (status != settings::PlayerStatus::NotReady &&
             status != settings::PlayerStatus::Of(platform::MediaMode::Recording))
        player.PlaySoundFile(path);
}

void TfrmDesigner::mnuRandomizeClick()
{
    // Any value other than 1 becomes 1, so an unexpected stored value turns randomizing on.
    designRandom_ = designRandom_ == 1 ? 0 : 1;
    mnuRandomize->setChecked(designRandom_ == 1);
}

void TfrmDesigner::mnuSoundsOnClick()
{
    // The sounds setting is a plain flag, flipped on each click and mirrored in the menu check.
    designSounds_ = !designSounds_;
    mnuSoundsOn->setChecked(designSounds_);
}

} // namespace designer
