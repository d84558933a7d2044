/*
 * Runs the quick-setup dialog: the constructor lays out every control at fixed positions, then
 * FormCreate reads the settings into settings_ and InitControls shows them. Each message has
 * alignment, font, colour and text-file buttons told apart by small integer tags, and the handlers
 * write straight into settings_. Sub-dialogs work on exchange records filled from settings_ before
 * showing and copied back after. In designer mode most controls are disabled and a frame blinks
 * around the Designer button; the first showing queues the password check, OK writes the settings,
 * and every close passes through FormClose once.
 */
#include "ui/FrmConfig.h"

#include "imaging/BuiltInResources.h"
#include "platform/Bitmap.h"
#include "platform/CommonDialogs.h"
#include "platform/Directories.h"
#include "platform/MessageBox.h"
#include "platform/OwnerWindow.h"
#include "settings/CodedValues.h"
#include "ui/ConfigIcons.h"
#include "ui/ConfigurationObjects.h"
#include "ui/DialogStyle.h"
#include "ui/FrmHint.h"
#include "ui/FrmPassSetup.h"
#include "ui/FrmTransitions.h"
#include "ui/HelpFile.h"
#include "ui/HintWindows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <filesystem>

namespace ui {

namespace {

constexpr const char* Caption = "Mirovane  Quick Setup   Ver. 1.8.3";
constexpr const char* EnterHint = "Press the Enter key to update preview screen";
constexpr const char* TextFileHint = "Load a text file for unlimited messages.";
constexpr const char* TextFileFilter = "Text files (*.TXT)|*.txt|All files (*.*)|*.*";
// The fixed client area that FixClientSize gives the window.
constexpr QSize ClientSize(367, 450);
// Both timers use it: GTimer toggles the Designer frame at this rate, and Timer1 waits this long
// once before the opening hint.
constexpr int BlinkMs = 500;
// Typing limit of a message edit; SetMessageText raises it for longer text put in by code.
constexpr int MessageMaxLength = 250;

// The message edits show the message's font name and styles at the edits' own size.
QFont MessageEditFont(const std::string& name, bool bold, bool italic, bool underline, bool strikeout)
{
    // Starts from the dialog font, so the edit keeps the dialog's size whatever size the message
    // uses.
    QFont font = DialogFont();
    font.setFamily(QString::fromStdString(name));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeout);
    return font;
}

// The limit holds for typing only: a longer message put in by the window, a stored one or the
// path of a text file, stays whole, so that OK does not cut it.
void SetMessageText(QLineEdit& edit, const std::string& text)
{
    const QString value = QString::fromStdString(text);
    // The limit is set before the text because setText cuts text to the current limit: a
    // 300-character path gets limit 300, while a 20-character message keeps 250.
    edit.setMaxLength(std::max(MessageMaxLength, static_cast<int>(value.size())));
    edit.setText(value);
}

// The parts of the settings that belong to one message.
struct MessageSettings {
    // Every member refers into one settings object, so writing through a MessageSettings changes
    // that object itself; it must not outlive it.
    std::string& text;
    std::string& font;
    int32_t& size;
    uint8_t& bold;
    uint8_t& italic;
    uint8_t& underline;
    uint8_t& strikeout;
    std::string& color;
};

MessageSettings TopMessageOf(settings::TScrnSavSettings& s)
{
    return {s.TopMessage,    s.TopFont,          s.TopFontSize,      s.TopFontBold,
            s.TopFontItalic, s.TopFontUnderline, s.TopFontStrikeout, s.TopFontColor};
}

MessageSettings BottomMessageOf(settings::TScrnSavSettings& s)
{
    return {s.BottomMessage,    s.BottomFont,          s.BottomFontSize,      s.BottomFontBold,
            s.BottomFontItalic, s.BottomFontUnderline, s.BottomFontStrikeout, s.BottomFontColor};
}

QFont MessageEditFont(const MessageSettings& message)
{
    // A nonzero flag byte counts as on.
    return MessageEditFont(message.font, message.bold != 0, message.italic != 0, message.underline != 0,
                           message.strikeout != 0);
}

// A button that takes no focus, as the window's speed buttons do.
QToolButton* SpeedButton(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    // Clicking one leaves keyboard focus where it was, e.g. in a message edit.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLabel* Label(QWidget* parent, const char* name, const char* caption)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setFont(DialogFont());
    return label;
}

void ShowError(QWidget* owner, const std::string& caption, const std::string& text)
{
    platform::ShowMessage(
        {text, caption, platform::MessageIcon::Exclamation, platform::MessageButtons::Ok, owner});
}

} // namespace

TfrmConfig::TfrmConfig(TConfigurationObjects& objects, DesignerCall showDesigner,
                       platform::WindowHandle owner, QWidget* parent)
    : QDialog(parent), objects_(objects), showDesigner_(std::move(showDesigner)), ownerHandle_(owner)
{
    // Controls must exist before FormCreate, which fills them and starts the timers.
    CreateControls();
    FormCreate();
    // An owner link is made only for a nonzero owner handle.
    if (ownerHandle_ != 0)
        ownerLink_ = std::make_unique<platform::TOwnerLink>(*this, ownerHandle_);
}

TfrmConfig::~TfrmConfig() = default;

void TfrmConfig::CreateControls()
{
    setObjectName("TfrmConfig");
    SetDialogFrame(*this);
    // The window's own font; labels, combo boxes and message edits are given DialogFont instead.
    QFont windowFont(QStringLiteral("Arial"));
    windowFont.setPixelSize(12);
    setFont(windowFont);

    imgSettings = new QLabel(this);
    imgSettings->setObjectName("imgSettings");
    imgSettings->setGeometry(179, 8, 180, 70);

    pntImage = new QWidget(this);
    pntImage->setObjectName("pntImage");
    pntImage->setToolTip("Current Image");
    pntImage->setGeometry(8, 8, 153, 129);
    Label4 = Label(this, "Label4", "Main Images:");
    Label4->move(8, 143);
    cboImages = new QComboBox(this);
    cboImages->setObjectName("cboImages");
    cboImages->setToolTip("List of built-in images or load your own images");
    cboImages->setGeometry(8, 159, 153, 22);

    Label5 = Label(this, "Label5", "Click to view text changes:");
    Label5->move(195, 82);
    pntPreview = new QWidget(this);
    pntPreview->setObjectName("pntPreview");
    pntPreview->setToolTip("This is what your finished saver will look like unless you are loading from a "
                           "directory");
    pntPreview->setGeometry(195, 98, 164, 123);
    // The hand cursor marks the preview as clickable; the click arrives through eventFilter.
    pntPreview->setCursor(Qt::PointingHandCursor);

    // One message: its label, three alignment buttons, font, colour and text-file buttons, and its edit.
    struct MessageRow {
        // Top edge of the row's buttons; the label sits 4 pixels lower and the edit 25 pixels
        // lower.
        int y;
        // Tag of the left alignment button: 0 for the top message and 3 for the bottom one, so
        // btnTopLeftClick can tell them apart.
        int firstAlignmentTag;
        // Tag of the font button; the colour button uses the next number, so top gives 0 and 1,
        // bottom 2 and 3.
        int fontTag;
        // 0 for the top message and 1 for the bottom one, as btnTopTxtClick expects.
        int textFileTag;
        const char* fontHint;
        const char* colourHint;
    };
    const auto messageRow = [this](const MessageRow& row, QLabel* label,
                                   std::array<QToolButton**, 3> alignment, QToolButton* font,
                                   QToolButton* colour, QToolButton* textFile, QLineEdit* edit) {
        label->move(8, row.y + 4);
        // A QButtonGroup is exclusive by default, so only one alignment per message stays checked.
        auto* group = new QButtonGroup(this);
        const char* hints[] = {"Left Justify Text", "Center Text", "Right Justify Text"};
        for (int i = 0; i < 3; ++i) {
            QToolButton* button = *alignment[i];
            button->setToolTip(hints[i]);
            button->setIcon(AlignmentIcon(i));
            button->setCheckable(true);
            button->setGeometry(196 + 23 * i, row.y, 23, 22);
            // The button's id is its tag, which idClicked passes on.
            group->addButton(button, row.firstAlignmentTag + i);
        }
        connect(group, &QButtonGroup::idClicked, this, &TfrmConfig::btnTopLeftClick);
        font->setToolTip(row.fontHint);
        font->setIcon(FontIcon());
        colour->setToolTip(row.colourHint);
        colour->setIcon(ColourIcon());
        textFile->setToolTip(TextFileHint);
        textFile->setIcon(TextFileIcon(*style()));
        font->setGeometry(272, row.y, 29, 22);
        colour->setGeometry(301, row.y, 29, 22);
        textFile->setGeometry(330, row.y, 29, 22);
        // The row is copied into each lambda, so its tags outlive this function.
        connect(font, &QToolButton::clicked, this, [this, row] { btnFontsTopClick(row.fontTag); });
        connect(colour, &QToolButton::clicked, this, [this, row] { btnFontsTopClick(row.fontTag + 1); });
        connect(textFile, &QToolButton::clicked, this, [this, row] { btnTopTxtClick(row.textFileTag); });
        edit->setToolTip(EnterHint);
        edit->setMaxLength(MessageMaxLength);
        edit->setFont(DialogFont());
        edit->setGeometry(8, row.y + 25, 351, 22);
        // The dialog's eventFilter eats Enter in the edit and forwards key releases.
        edit->installEventFilter(this);
    };
    Label1 = Label(this, "Label1", "Message Across Top:");
    btnTopLeft = SpeedButton(this, "btnTopLeft");
    btnTopCenter = SpeedButton(this, "btnTopCenter");
    btnTopRight = SpeedButton(this, "btnTopRight");
    btnFontsTop = SpeedButton(this, "btnFontsTop");
    btnColorsTop = SpeedButton(this, "btnColorsTop");
    btnTopTxt = SpeedButton(this, "btnTopTxt");
    edtTop = new QLineEdit(this);
    edtTop->setObjectName("edtTop");
    // Top message: row at y 229, with alignment, font and text-file tags all starting at 0.
    messageRow({229, 0, 0, 0, "Select a font for Top message", "Select a color for top message"}, Label1,
               {&btnTopLeft, &btnTopCenter, &btnTopRight}, btnFontsTop, btnColorsTop, btnTopTxt, edtTop);
    Label2 = Label(this, "Label2", "Message Across Bottom:");
    btnBottomLeft = SpeedButton(this, "btnBottomLeft");
    btnBottomCenter = SpeedButton(this, "btnBottomCenter");
    btnBottomRight = SpeedButton(this, "btnBottomRight");
    btnFontsBottom = SpeedButton(this, "btnFontsBottom");
    btnColorsBottom = SpeedButton(this, "btnColorsBottom");
    btnBottomTxt = SpeedButton(this, "btnBottomTxt");
    edtBottom = new QLineEdit(this);
    edtBottom->setObjectName("edtBottom");
    // Bottom message: row at y 283, alignment tags from 3, font tag 2 (colour 3), text-file tag 1.
    messageRow({283, 3, 2, 1, "Select a font for bottom message", "Select a color for bottom message"},
               Label2, {&btnBottomLeft, &btnBottomCenter, &btnBottomRight}, btnFontsBottom, btnColorsBottom,
               btnBottomTxt, edtBottom);

    pntBackgrnd = new QWidget(this);
    pntBackgrnd->setObjectName("pntBackgrnd");
    pntBackgrnd->setToolTip("Current Background");
    pntBackgrnd->setGeometry(8, 339, 89, 72);
    Label3 = Label(this, "Label3", "Background Images:");
    Label3->move(105, 339);
    cboBackgnd = new QComboBox(this);
    cboBackgnd->setObjectName("cboBackgnd");
    cboBackgnd->setToolTip("List of built-in backgrounds or load your own images");
    cboBackgnd->setGeometry(105, 355, 128, 22);
    chkPassword = new QCheckBox("Password", this);
    chkPassword->setObjectName("chkPassword");
    chkPassword->setToolTip("Password Protect Your Preferences");
    chkPassword->setGeometry(105, 386, 113, 20);

    btnTransitions = SpeedButton(this, "btnTransitions");
    btnTransitions->setToolTip("Select options to configure your screen saver");
    btnTransitions->setText("Preferences");
    btnTransitions->setGeometry(240, 339, 119, 26);
    btnSound = SpeedButton(this, "btnSound");
    btnSound->setToolTip("Select a directory full of sound files to use with your screen saver");
    btnSound->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
    btnSound->setGeometry(240, 372, 57, 34);
    btnHelp = SpeedButton(this, "btnHelp");
    btnHelp->setToolTip("Help file on using the Mirovane");
    btnHelp->setIcon(HelpIcon());
    btnHelp->setGeometry(302, 372, 57, 34);
    for (QToolButton* button : {btnSound, btnHelp})
        button->setIconSize(QSize(24, 24));

    btnDesigner = new QPushButton(DesignerIcon(*style()), "Designer", this);
    btnDesigner->setObjectName("btnDesigner");
    btnDesigner->setToolTip("Enables you to design each screen for your screen saver");
    btnDesigner->setGeometry(8, 419, 89, 25);
    butOK = new QPushButton("OK", this);
    butOK->setObjectName("butOK");
    butOK->setGeometry(195, 419, 80, 25);
    butCancel = new QPushButton("Cancel", this);
    butCancel->setObjectName("butCancel");
    butCancel->setGeometry(279, 419, 80, 25);
    // No default button: Enter in a message edit refreshes the preview and closes nothing.
    for (QPushButton* button : {btnDesigner, butOK, butCancel})
        button->setAutoDefault(false);

    for (QComboBox* box : {cboImages, cboBackgnd}) {
        // The lists can be typed into, but NoInsert keeps typed text from becoming a new item.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setFont(DialogFont());
    }
    // The three panels are painted and clicked through eventFilter.
    for (QWidget* box : {pntImage, pntPreview, pntBackgrnd})
        box->installEventFilter(this);

    // Tab goes OK, Cancel, images, top and bottom messages, background, password, Designer; the
    // speed buttons take no focus.
    QWidget::setTabOrder(butOK, butCancel);
    QWidget::setTabOrder(butCancel, cboImages);
    QWidget::setTabOrder(cboImages, edtTop);
    QWidget::setTabOrder(edtTop, edtBottom);
    QWidget::setTabOrder(edtBottom, cboBackgnd);
    QWidget::setTabOrder(cboBackgnd, chkPassword);
    QWidget::setTabOrder(chkPassword, btnDesigner);

    GTimer = new QTimer(this);
    GTimer->setInterval(BlinkMs);
    // Timer1 repeats like any QTimer but stops itself at its first timeout, so it acts once.
    Timer1 = new QTimer(this);
    Timer1->setInterval(BlinkMs);

    connect(cboImages, &QComboBox::activated, this, &TfrmConfig::cboImagesChange);
    connect(cboBackgnd, &QComboBox::activated, this, &TfrmConfig::cboBackgndChange);
    connect(chkPassword, &QCheckBox::clicked, this, &TfrmConfig::chkPasswordClick);
    connect(btnTransitions, &QToolButton::clicked, this, &TfrmConfig::btnTransitionsClick);
    connect(btnSound, &QToolButton::clicked, this, &TfrmConfig::btnSoundClick);
    connect(btnHelp, &QToolButton::clicked, this, &TfrmConfig::btnHelpClick);
    connect(btnDesigner, &QPushButton::clicked, this, &TfrmConfig::btnDesignerClick);
    connect(butOK, &QPushButton::clicked, this, &TfrmConfig::butOKClick);
    connect(butCancel, &QPushButton::clicked, this, &TfrmConfig::butCancelClick);
    connect(GTimer, &QTimer::timeout, this, &TfrmConfig::GTimerTimer);
    connect(Timer1, &QTimer::timeout, this, &TfrmConfig::Timer1Timer);

    // The size is fixed after all children are placed, then the window is centred.
    FixClientSize(*this, ClientSize);
    CentreOnScreen(*this);
}

void TfrmConfig::FormCreate()
{
    // A failed read only shows the error; the window goes on with settings_ as Read left it.
    if (!settings_.Read())
        ShowError(
            this, "There has been an error.",
            "Mirovane.ini holds a setting that is not a number where a number belongs. The settings from "
            "that one on could not be read and are shown empty. Press Cancel to leave the file as it "
            "is, or OK to store what this window shows.");
    // Help opened later in this run is written out afresh.
    std::error_code ignored;
    // Errors are ignored, so a file that is not there is no problem.
    std::filesystem::remove(HelpFilePath(), ignored);
    std::filesystem::remove(std::filesystem::path(platform::WindowsHostDirectory()) / "Mirovane.GID",
                            ignored);
    objects_.Drawing.MainPalette.clear();
    objects_.Drawing.BackgroundPalette.clear();
    // When ConfirmDesignerMode holds, the quick-setup controls start disabled and the Designer
    // frame starts blinking.
    if (ConfirmDesignerMode(settings_)) {
        EnableQuickSetup(false);
        GTimer->start();
    }
    lowColour_ = objects_.LowColour;
    InitControls();
    // The opening hint comes one BlinkMs after the controls are filled.
    Timer1->start();
}

void TfrmConfig::InitControls()
{
    setWindowTitle(Caption);
    platform::TBitmap picture;
    // Without the resource the picture label stays empty.
    if (imaging::LoadResourceGif("ScrnSettings", picture))
        imgSettings->setPixmap(QPixmap::fromImage(picture.Image()));

    const auto pressAlignment = [](int position, QToolButton* left, QToolButton* centre, QToolButton* right) {
        QToolButton* buttons[] = {left, centre, right};
        // The stored position indexes the three buttons directly; a value outside Left to Right,
        // e.g. a damaged 7, checks the centre button.
        const bool known =
            position >= settings::TextPosition::Left && position <= settings::TextPosition::Right;
        buttons[known ? position : settings::TextPosition::Centre]->setChecked(true);
    };
    pressAlignment(settings_.TopTextPos, btnTopLeft, btnTopCenter, btnTopRight);
    pressAlignment(settings_.BottomTextPos, btnBottomLeft, btnBottomCenter, btnBottomRight);

    imaging::StringList backgrounds;
    imaging::BackgroundChoices(backgrounds, backgroundNames_);
    cboBackgnd->clear();
    for (const std::string& item : backgrounds)
        cboBackgnd->addItem(QString::fromStdString(item));
    // The check of the stored pictures selects the stored background; in designer mode none shows.
    SelectQuietly(cboBackgnd, -1);

    const MessageSettings top = TopMessageOf(settings_);
    const MessageSettings bottom = BottomMessageOf(settings_);
    SetMessageText(*edtTop, top.text);
    edtTop->setFont(MessageEditFont(top));
    SetMessageText(*edtBottom, bottom.text);
    edtBottom->setFont(MessageEditFont(bottom));

    // Outside designer mode the stored pictures are checked before the drawing is composed from
    // the settings; in designer mode neither happens.
    if (!DesignerOn())
        CheckStoredPictures();
    chkPassword->setChecked(settings_.HasPassword());
    if (!DesignerOn())
        objects_.Drawing.Compose(settings_);

    imaging::StringList images;
    imaging::ImageChoices(images, imageNames_);
    cboImages->clear();
    for (const std::string& item : images)
        cboImages->addItem(QString::fromStdString(item));
    // The stored image number selects the image list's item.
    SelectQuietly(cboImages, settings_.ImageListNo);
}

void TfrmConfig::EnableQuickSetup(bool on)
{
    // Preferences, Help, Designer, the password box, OK and Cancel are not in the list and stay
    // usable in designer mode.
    for (QWidget* control : std::initializer_list<QWidget*>{
             cboImages, edtTop, edtBottom, btnTopLeft, btnTopCenter, btnTopRight, btnBottomLeft,
             btnBottomCenter, btnBottomRight, cboBackgnd, btnFontsTop, btnColorsTop, btnFontsBottom,
             btnColorsBottom, btnTopTxt, btnBottomTxt, btnSound})
        control->setEnabled(on);
}

bool TfrmConfig::DesignerOn() const
{
    // Any nonzero value means designer mode.
    return settings_.ScreenDesignerOnOff != 0;
}

// One phase of the blinking frame around the Designer button: shown in the button-shadow colour,
// or hidden. The frame is painted with the window, so a phase only marks it and asks for a repaint.
void TfrmConfig::DrawDesignerFrame()
{
    // The frame takes the phase before it flips, so calls alternate shown and hidden; setting
    // blinkPhase_ to false first makes the next call hide it.
    frameShown_ = blinkPhase_;
    blinkPhase_ = !blinkPhase_;
    // The 4-pixel pen drawn 2 pixels out reaches 4 pixels beyond the button, inside this 6-pixel
    // margin.
    update(btnDesigner->geometry().adjusted(-6, -6, 6, 6));
}

void TfrmConfig::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (!frameShown_)
        return;
    QPainter painter(this);
    // The Dark role is the button-shadow colour.
    painter.setPen(QPen(palette().color(QPalette::Dark), 4));
    painter.setBrush(Qt::NoBrush);
    const QRect button = btnDesigner->geometry();
    painter.drawRoundedRect(
        QRect(button.left() - 2, button.top() - 2, button.width() + 4, button.height() + 4), 1, 1);
}

void TfrmConfig::GTimerTimer()
{
    DrawDesignerFrame();
}

void TfrmConfig::Timer1Timer()
{
    // Stopped before the hint, so the timer cannot fire again while the hint is open.
    Timer1->stop();
    ShowHint(TwoWaysHint(), this);
}

bool TfrmConfig::event(QEvent* event)
{
    // The password is asked for before anything else can be done in the window; returning from
    // one of the window's own dialogs is no new first showing.
    if (event->type() == QEvent::Show && !activated_) {
        // Set before queuing, so only the first Show queues the check.
        activated_ = true;
        // Queued, so the password dialog opens after the window is on screen.
        QTimer::singleShot(0, this, &TfrmConfig::FormActivate);
    }
    return QDialog::event(event);
}

void TfrmConfig::FormActivate()
{
    // The window may have closed before the queued call ran; without a password nothing is asked.
    if (closed_ || !settings_.HasPassword())
        return;
    PasswordExchange exchange = FillPasswordVerify(settings_);
    {
        TfrmPassSetup dialog(this);
        dialog.ShowModal(exchange);
    }
    // A StoredPassword left empty by the dialog closes the window as Cancel does.
    if (exchange.StoredPassword.empty())
        butCancelClick();
}

void TfrmConfig::chkPasswordClick()
{
    // Checking with no password opens the setup dialog, and the box then shows whether a password
    // was stored; unchecking with a password clears it; other clicks change nothing.
    if (chkPassword->isChecked() && !settings_.HasPassword()) {
        PasswordExchange exchange = FillPasswordSetup();
        {
            TfrmPassSetup dialog(this);
            dialog.ShowModal(exchange);
        }
        chkPassword->setChecked(CopyBackPasswordSetup(exchange, settings_));
    } else if (!chkPassword->isChecked() && settings_.HasPassword()) {
        settings_.Password = settings::NoPassword;
    }
}

bool TfrmConfig::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtTop || watched == edtBottom) {
        // The cast is used only for key events: the enter test checks the type first, and key
        // releases are checked before the handlers run.
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
                           (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
        if (event->type() == QEvent::KeyRelease) {
            if (watched == edtTop)
                edtTopKeyUp(key->key());
            else
                edtBottomKeyUp(key->key());
        }
        // Enter is eaten on press and release, so the edit never sees it; other keys go on to the
        // edit.
        return enter;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched == pntPreview) {
        // A mouse release on the preview counts as a click and is not passed on.
        pntPreviewClick();
        return true;
    }
    if (event->type() == QEvent::Paint) {
        if (watched == pntImage)
            PaintCurrentImage();
        else if (watched == pntBackgrnd)
            PaintCurrentBackground();
        else if (watched == pntPreview)
            PaintPreview();
        else
            return QDialog::eventFilter(watched, event);
        // The three panels are drawn here alone, and the dialog keeps the paint event.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmConfig::btnTopLeftClick(int tag)
{
    // Tags 0 to 2 go to the top message as they are, and tags 3 to 5 go to the bottom one less 3,
    // e.g. tag 4 stores bottom position 1.
    if (tag < 3)
        settings_.TopTextPos = tag;
    else
        settings_.BottomTextPos = tag - 3;
    RefreshPreview();
}

void TfrmConfig::btnFontsTopClick(int tag)
{
    // Tags 0 and 1 are the top message's font and colour, 2 and 3 the bottom's; even tags open the
    // font dialog, odd ones the colour dialog.
    const bool top = tag == 0 || tag == 1;
    // The references point into settings_, so the assignments below store the choice.
    const MessageSettings message = top ? TopMessageOf(settings_) : BottomMessageOf(settings_);
    if (tag == 0 || tag == 2) {
        const platform::FontChoice preloaded{message.font,           message.size,
                                             message.bold != 0,      message.italic != 0,
                                             message.underline != 0, message.strikeout != 0};
        // A cancelled dialog gives back the preloaded font, which changes nothing.
        const platform::FontChoice chosen = platform::ShowFontDialog({preloaded, this}).value_or(preloaded);
        message.font = chosen.name;
        message.size = chosen.size;
        // A bool flag becomes 1 or 0 in the settings byte.
        message.bold = chosen.bold;
        message.italic = chosen.italic;
        message.underline = chosen.underline;
        message.strikeout = chosen.strikeout;
        (top ? edtTop : edtBottom)->setFont(MessageEditFont(message));
    } else if (const auto chosen = platform::ShowColorDialog(
                   {std::nullopt, platform::CustomColorsFromList(settings_.CustomColors), this})) {
        // Only a confirmed colour dialog stores colours; on cancel nothing changes, though the
        // preview is still refreshed.
        settings_.CustomColors = platform::CustomColorList(chosen->customColors);
        // The colour is kept as its number in decimal text.
        message.color = std::to_string(chosen->color);
    }
    RefreshPreview();
}

void TfrmConfig::btnTopTxtClick(int tag)
{
    // When ShowHint returns false, no file dialog opens.
    if (!ShowHint(TextLoadHint(), this))
        return;
    const auto file = platform::ShowFileDialog({.filter = TextFileFilter, .owner = this});
    if (!file)
        return;
    // The chosen file's path becomes the message text and is kept whole however long it is;
    // text-file tag 0 is the top message.
    SetMessageText(tag == 0 ? *edtTop : *edtBottom, *file);
    (tag == 0 ? settings_.TopMessage : settings_.BottomMessage) = *file;
    RefreshPreview();
}

void TfrmConfig::edtTopKeyUp(int key)
{
    // Every key release stores the trimmed text, so settings_ follows typing; only Enter refreshes
    // the preview.
    settings_.TopMessage = edtTop->text().trimmed().toStdString();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        RefreshPreview();
}

void TfrmConfig::edtBottomKeyUp(int key)
{
    settings_.BottomMessage = edtBottom->text().trimmed().toStdString();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        RefreshPreview();
}

void TfrmConfig::pntPreviewClick()
{
    // In designer mode a click on the preview does nothing.
    if (DesignerOn())
        return;
    // Unlike a key release, the click stores the text untrimmed.
    settings_.TopMessage = edtTop->text().toStdString();
    settings_.BottomMessage = edtBottom->text().toStdString();
    RefreshPreview();
}

void TfrmConfig::btnTransitionsClick()
{
    // The edits' current text is handed in, not the text last stored in settings_.
    TransitionsExchange exchange =
        FillTransitionsExchange(settings_, edtTop->text().toStdString(), edtBottom->text().toStdString());
    {
        TfrmTransitions dialog(this);
        dialog.ShowModal(exchange);
    }
    // The exchange is copied back after every showing of the dialog.
    CopyBackTransitionsExchange(exchange, settings_);
}

void TfrmConfig::btnSoundClick()
{
    if (!ShowHint(AddingSoundsHint(), this))
        return;
    SoundSelectorExchange exchange = FillSoundSelectorExchange(settings_);
    // The sound selector belongs to the shared configuration objects, not to this window.
    objects_.SoundSelector.ShowModal(exchange);
    CopyBackSoundSelectorExchange(exchange, settings_);
}

void TfrmConfig::btnHelpClick()
{
    ShowHelpFile();
}

void TfrmConfig::btnDesignerClick()
{
    DesignerExchange exchange = FillDesignerExchange(settings_);
    // The blink stops and the frame is hidden while the designer runs.
    GTimer->stop();
    blinkPhase_ = false;
    DrawDesignerFrame();
    showDesigner_(exchange);
    // When the copy back reports designer mode, quick setup stays disabled and the blink resumes;
    // otherwise the frame is hidden, the stored pictures checked, the drawing rebuilt and the
    // controls enabled.
    if (CopyBackDesignerExchange(exchange, settings_)) {
        EnableQuickSetup(false);
        GTimer->start();
    } else {
        blinkPhase_ = false;
        DrawDesignerFrame();
        CheckStoredPictures();
        objects_.Drawing.Compose(settings_);
        EnableQuickSetup(true);
    }
    // The three panels are repainted either way, since the settings may have changed.
    pntBackgrnd->update();
    pntImage->update();
    pntPreview->update();
}

void TfrmConfig::butOKClick()
{
    // The edits' text is stored untrimmed, so OK saves what the edits show.
    settings_.TopMessage = edtTop->text().toStdString();
    settings_.BottomMessage = edtBottom->text().toStdString();
    // A file read only in part holds fewer custom colours than a whole record needs.
    if (settings_.CustomColors.size() < platform::CustomColors().size())
        settings_.CustomColors =
            platform::CustomColorList(platform::CustomColorsFromList(settings_.CustomColors));
    // A failed write shows the error and leaves the window open for another try.
    if (!settings_.Write()) {
        ShowError(this, "There has been an error.",
                  "Your settings could not be saved to Mirovane.ini. Check that its folder can be written "
                  "to and that the disk is not full, then press OK again.");
        return;
    }
    done(Accepted);
}

void TfrmConfig::butCancelClick()
{
    done(Rejected);
}

// Escape and the window's close box go through Cancel as well.
void TfrmConfig::reject()
{
    butCancelClick();
}

void TfrmConfig::done(int result)
{
    // FormClose runs before the dialog ends, so the timers stop on every way out.
    FormClose();
    QDialog::done(result);
}

void TfrmConfig::FormClose()
{
    // closed_ lets the clean-up run once, and also keeps a queued FormActivate from asking for the
    // password.
    if (closed_)
        return;
    closed_ = true;
    GTimer->stop();
    Timer1->stop();
    // The owner link is dropped before the owner window is brought to the front.
    ownerLink_.reset();
    if (ownerHandle_ != 0)
        platform::SetForegroundWindow(ownerHandle_);
}

} // namespace ui
