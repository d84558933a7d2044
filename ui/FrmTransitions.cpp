/*
 * A modal preferences dialog for transitions, delay, bitmap sizing, backgrounds, sound and message
 * order. ShowModal keeps the exchange pointer for the length of exec(): FormCreate copies its
 * values into the controls and decides from them which are enabled, the toggled and valueChanged
 * handlers keep labels and enabling in step as the user changes things, and OK parses the delay
 * and writes the values back before accepting. Cancel writes nothing. An event filter keeps
 * printable non-digit keys out of the delay edit.
 */
#include "ui/FrmTransitions.h"

#include "imaging/FileRoutines.h"
#include "platform/DriveTable.h"
#include "platform/MessageBox.h"
#include "platform/Palette.h"
#include "settings/Decimal.h"
#include "ui/DialogStyle.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <array>
#include <limits>

namespace ui {

namespace {

// One label per scroll bar position; the bar's range is derived from the array's size, so
// positions 0 to 5 each index a text.
constexpr std::array<const char*, 6> SpeedTexts = {"Speed: Speedy", "Speed: Very Fast", "Speed: Fast",
                                                   "Speed: Slow",   "Speed: Slower",    "Speed: Very Slow"};

constexpr const char* TextOrderHint = "Randomize the order of text lines in your text file";

// Returns its argument, so a widget can be named and given its hint inside the constructor's
// initialiser list.
template <class Widget> Widget* Named(Widget* widget, const char* name, const char* hint = nullptr)
{
    widget->setObjectName(name);
    if (hint)
        widget->setToolTip(hint);
    return widget;
}

// Whether a message edit's text is a file of message lines rather than the message itself.
bool IsMessageFile(const std::string& text)
{
    // Both must hold: a relative path, or a full path to nothing, is taken as the message itself.
    return imaging::IsFullPath(text) && platform::ExistingHostPath(text).has_value();
}

bool HasPaletteDisplay()
{
    // Eight or fewer bits per pixel counts as a palette display, at most 256 colours.
    return platform::ScreenBitsPerPixel() <= 8;
}

} // namespace

// The widgets are created without a parent; adding them to the layouts installed on the dialog
// makes them its children.
TfrmTransitions::TfrmTransitions(QWidget* parent)
    : QDialog(parent),
      chkTransitions(Named(new QCheckBox("Transitions On:"), "chkTransitions", "Turn on or off transitions")),
      lblDelay1(Named(new QLabel("Delay In"), "lblDelay1")),
      lblDelay2(Named(new QLabel("Seconds:"), "lblDelay2")),
      edtDelay(Named(new QLineEdit, "edtDelay", "Number of seconds from one transition to another")),
      chkSizeBitmaps(Named(new QCheckBox("Size Bitmaps To Fit:"), "chkSizeBitmaps",
                           "This option will size your bitmaps to better fit the screen")),
      chkRandomBacks(Named(new QCheckBox("Randomize Backgrounds"), "chkRandomBacks",
                           "Randomly selects a different built in background on each cycle when an "
                           "individual background is selected")),
      chkSoundDir(Named(new QCheckBox("Sound Directory:"), "chkSoundDir",
                        "Turn on or off your directory of sound files")),
      chkSoundPlayOrder(Named(new QCheckBox("Play Sounds in Random Order"), "chkSoundPlayOrder",
                              "Play your sound files in alphabetical or random order")),
      chkDontLetInter(Named(new QCheckBox("Don't Let Sound Files interrupt"), "chkDontLetInter",
                            "Sound files play until they are finished and are not interrupted by screen "
                            "transitions")),
      chkTopText(Named(new QCheckBox("Top Text in Random Order:"), "chkTopText", TextOrderHint)),
      chkBottomText(Named(new QCheckBox("Bottom Text in Random Order:"), "chkBottomText", TextOrderHint)),
      lblTransSpeed(Named(new QLabel("Speed:"), "lblTransSpeed")),
      scrTransSpeed(
          Named(new QScrollBar(Qt::Horizontal), "scrTransSpeed", "Adjust speed for slow or fast computers")),
      GroupBox1(Named(new QGroupBox(" Erase Fill Style"), "GroupBox1")),
      rdoBlackFill(
          Named(new QRadioButton("Black Fill Color"), "rdoBlackFill", "Transition fill color is black")),
      rdoRandomFill(
          Named(new QRadioButton("Random Fill Color"), "rdoRandomFill", "Transition fill color is random")),
      rdoPaintNextScreen(Named(new QRadioButton("Paint Next Screen over Last"), "rdoPaintNextScreen",
                               "Paint the next screen over the last. Only for systems with more than 256 "
                               "colors.")),
      btnOK(Named(new QPushButton("OK"), "btnOK")), btnCancel(Named(new QPushButton("Cancel"), "btnCancel"))
{
    setObjectName("TfrmTransitions");
    SetDialogFrame(*this);
    setWindowTitle("Screen Saver Preferences");

    // Three digits by default; FormCreate may widen this for a longer stored delay.
    edtDelay->setMaxLength(3);
    // The dialog's eventFilter sees each key meant for the delay edit before the edit does.
    edtDelay->installEventFilter(this);
    // Both stay disabled until FormCreate finds that the matching message text names an existing
    // file.
    chkTopText->setEnabled(false);
    chkBottomText->setEnabled(false);
    scrTransSpeed->setRange(0, static_cast<int>(SpeedTexts.size()) - 1);
    // A click in the trough moves one speed at a time.
    scrTransSpeed->setPageStep(1);
    scrTransSpeed->setMinimumSize(185, 13);
    GroupBox1->setMinimumWidth(185);
    // Painting the next screen over the last needs more colours than a palette display has.
    rdoPaintNextScreen->setEnabled(!HasPaletteDisplay());
    // With auto-default off, Enter does not press whichever button has the focus.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto* delay = new QGridLayout;
    delay->setSpacing(2);
    delay->addWidget(lblDelay1, 0, 0);
    delay->addWidget(lblDelay2, 1, 0);
    // The edit spans both label rows, centred between them.
    delay->addWidget(edtDelay, 0, 1, 2, 1, Qt::AlignVCenter);
    auto* top = new QHBoxLayout;
    auto* firstChecks = new QVBoxLayout;
    firstChecks->addWidget(chkTransitions);
    firstChecks->addWidget(chkSizeBitmaps);
    top->addLayout(firstChecks);
    top->addStretch();
    top->addLayout(delay);

    auto* fill = new QVBoxLayout(GroupBox1);
    fill->addWidget(rdoBlackFill);
    fill->addWidget(rdoRandomFill);
    fill->addWidget(rdoPaintNextScreen);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addLayout(top);
    for (QWidget* check :
         {chkRandomBacks, chkSoundDir, chkSoundPlayOrder, chkDontLetInter, chkTopText, chkBottomText})
        layout->addWidget(check);
    layout->addWidget(lblTransSpeed);
    layout->addWidget(scrTransSpeed);
    layout->addWidget(GroupBox1);
    layout->addStretch();
    layout->addLayout(buttons);
    // Three digits in the font that stands in for the dialog's.
    edtDelay->setFixedWidth(std::max(25, edtDelay->fontMetrics().horizontalAdvance("999") + 10));

    // Ticking a box in code runs its handler as a click does; FormCreate relies on it.
    connect(chkTransitions, &QCheckBox::toggled, this, &TfrmTransitions::chkTransitionsClick);
    connect(chkSoundDir, &QCheckBox::toggled, this, &TfrmTransitions::chkSoundDirClick);
    // Like toggled, valueChanged fires only when the value changes, so FormCreate does the
    // handlers' work itself for values equal to a control's starting state.
    connect(scrTransSpeed, &QScrollBar::valueChanged, this, &TfrmTransitions::scrTransSpeedChange);
    connect(btnOK, &QPushButton::clicked, this, &TfrmTransitions::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmTransitions::btnCancelClick);
}

void TfrmTransitions::ShowModal(TransitionsExchange& exchange)
{
    exchange_ = &exchange;
    // FormCreate reads through exchange_, so the pointer is set first.
    FormCreate();
    platform::ScopedModalOwner owner(this);
    FixClientSize(*this, QSize(218, 404));
    CentreOnScreen(*this);
    exec();
    exchange_ = nullptr;
}

void TfrmTransitions::FormCreate()
{
    const TransitionsExchange& values = *exchange_;
    chkTransitions->setChecked(values.TransitionsOn);
    chkSizeBitmaps->setChecked(values.SizeBitmaps);
    const QString delay = QString::number(values.Delay);
    // A longer delay handed in from the settings file shows whole rather than cut to three digits.
    edtDelay->setMaxLength(std::max(3, static_cast<int>(delay.size())));
    edtDelay->setText(delay);
    chkTopText->setChecked(values.TopTextRandom);
    chkBottomText->setChecked(values.BottomTextRandom);
    chkRandomBacks->setChecked(values.RandomBackgrounds);
    chkDontLetInter->setChecked(values.SoundUninterrupted);

    // The box starts unchecked, so setting it unchecked emits no toggled and chkTransitionsClick
    // never runs for this case; the Off text and the disabling are done here instead.
    if (!values.TransitionsOn) {
        chkTransitions->setText("Transitions Off:");
        for (QWidget* control : std::initializer_list<QWidget*>{
                 lblTransSpeed, scrTransSpeed, GroupBox1, rdoBlackFill, rdoRandomFill, rdoPaintNextScreen})
            control->setEnabled(false);
    }

    const auto fillStyles = FillStyleButtons();
    // A stored number outside 0 to 2 leaves the radio buttons as they were.
    if (values.FillStyle >= 0 && values.FillStyle < static_cast<int>(fillStyles.size()))
        fillStyles[values.FillStyle]->setChecked(true);

    // Ticking this box runs chkSoundDirClick, which enables the play-order box; the lines below
    // then settle that box, so their order matters.
    chkSoundDir->setChecked(values.SoundOn);
    chkSoundDir->setText(values.SoundOn ? "Sound Directory On:" : "Sound Directory Off:");
    const bool soundDirectoryExists =
        platform::ExistingHostPath(values.SoundDirectory, platform::EntryKind::Folder).has_value();
    chkSoundDir->setEnabled(soundDirectoryExists);
    // Play order is usable only when sound is on and its folder exists; its tick is set from the
    // exchange either way.
    chkSoundPlayOrder->setEnabled(values.SoundOn && soundDirectoryExists);
    chkSoundPlayOrder->setChecked(values.SoundRandomOrder);

    // setValue clamps to the bar's range, so a stored 9 shows position 5, "Speed: Very Slow". The
    // direct call sets the label when the value stays at 0, where no valueChanged fires.
    scrTransSpeed->setValue(values.Speed);
    scrTransSpeedChange(scrTransSpeed->value());

    chkTopText->setEnabled(IsMessageFile(values.TopText));
    chkBottomText->setEnabled(IsMessageFile(values.BottomText));

    // Runs last so that it overrides the enabling set above; chkTransitionsClick stops early in
    // this mode, so ticking transitions later does not undo it.
    if (values.DesignerOn) {
        // The design sets these per screen; only the transitions switch, the speed and the sound
        // interruption apply to it as a whole.
        for (QWidget* control :
             std::initializer_list<QWidget*>{lblDelay1, lblDelay2, edtDelay, chkSizeBitmaps, chkSoundDir,
                                             chkSoundPlayOrder, chkRandomBacks, chkTopText, chkBottomText,
                                             GroupBox1, rdoBlackFill, rdoRandomFill, rdoPaintNextScreen})
            control->setEnabled(false);
    }
}

std::array<QRadioButton*, 3> TfrmTransitions::FillStyleButtons() const
{
    return {rdoBlackFill, rdoRandomFill, rdoPaintNextScreen};
}

void TfrmTransitions::chkTransitionsClick()
{
    const bool on = chkTransitions->isChecked();
    chkTransitions->setText(on ? "Transitions On:" : "Transitions Off:");
    lblTransSpeed->setEnabled(on);
    scrTransSpeed->setEnabled(on);
    // In designer mode only the label and the speed bar follow the switch; the controls the design
    // sets per screen stay disabled.
    if (exchange_->DesignerOn)
        return;
    for (QWidget* control : std::initializer_list<QWidget*>{GroupBox1, rdoBlackFill, rdoRandomFill, lblDelay1,
                                                            lblDelay2, edtDelay})
        control->setEnabled(on);
    // Turning off always disables this button; turning on enables it only when the display has
    // more than a palette, so on an 8-bit display it stays disabled.
    if (!on || !HasPaletteDisplay())
        rdoPaintNextScreen->setEnabled(on);
}

void TfrmTransitions::chkSoundDirClick()
{
    const bool on = chkSoundDir->isChecked();
    chkSoundPlayOrder->setEnabled(on);
    chkSoundDir->setText(on ? "Sound Directory On:" : "Sound Directory Off:");
}

void TfrmTransitions::scrTransSpeedChange(int position)
{
    // position stays within 0 to 5 because of the bar's range, so it always indexes SpeedTexts.
    lblTransSpeed->setText(SpeedTexts[position]);
}

bool TfrmTransitions::eventFilter(QObject* watched, QEvent* event)
{
    // edtDelayKeyPress returns true for keys to let through, while a filter returns true to
    // swallow a key, hence the negation.
    if (watched == edtDelay && event->type() == QEvent::KeyPress)
        return !edtDelayKeyPress(static_cast<QKeyEvent*>(event)->text());
    return QDialog::eventFilter(watched, event);
}

bool TfrmTransitions::edtDelayKeyPress(const QString& typed) const
{
    // Keys without a character (arrows, Home) and control characters (Backspace, Delete, the
    // editing shortcuts) pass; of the printable characters only digits do.
    return typed.isEmpty() || !typed.front().isPrint() || typed.front().isDigit();
}

void TfrmTransitions::btnOKClick()
{
    // An empty edit stores a delay of 0.
    uint32_t delay = 0;
    const QString delayText = edtDelay->text();
    if (!delayText.isEmpty()) {
        // Only a pasted text can be other than digits; it stops OK before anything is written.
        const auto number =
            settings::ParseDecimal(delayText.toStdString(), 0, std::numeric_limits<uint32_t>::max());
        // The parser accepts the full uint32_t range; a text it rejects shows the error and
        // returns, leaving the dialog open and the exchange untouched.
        if (!number) {
            platform::ShowMessage({settings::NotAnIntegerMessage(delayText.toStdString()), "Mirovane",
                                   platform::MessageIcon::Error, platform::MessageButtons::Ok, this});
            return;
        }
        delay = static_cast<uint32_t>(*number);
    }

    TransitionsExchange& values = *exchange_;
    values.TransitionsOn = chkTransitions->isChecked();
    values.SoundUninterrupted = chkDontLetInter->isChecked();
    values.RandomBackgrounds = chkRandomBacks->isChecked();
    values.SizeBitmaps = chkSizeBitmaps->isChecked();
    values.Speed = scrTransSpeed->value();
    values.SoundRandomOrder = chkSoundPlayOrder->isChecked();
    values.TopTextRandom = chkTopText->isChecked();
    values.BottomTextRandom = chkBottomText->isChecked();
    const auto fillStyles = FillStyleButtons();
    // The last checked button sets FillStyle; with none checked, the exchange keeps the number it
    // came with.
    for (int style = 0; style < static_cast<int>(fillStyles.size()); ++style) {
        if (fillStyles[style]->isChecked())
            values.FillStyle = style;
    }
    values.Delay = delay;
    // A disabled switch, as with no sound folder or in designer mode, leaves the stored SoundOn as
    // it was rather than writing the box's state.
    if (chkSoundDir->isEnabled())
        values.SoundOn = chkSoundDir->isChecked();
    accept();
}

void TfrmTransitions::btnCancelClick()
{
    reject();
}

} // namespace ui
