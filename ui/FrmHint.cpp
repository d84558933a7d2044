/*
 * Builds and runs a hint dialog from a THintData. ShowHint reads the hint's switch first and
 * returns without a window when it is off. Otherwise it builds a TfrmHint, which stacks an
 * optional picture, an optional heading and rule, the text memo, and a row with the checkbox and
 * Done, then fixes its own size. The dialog runs modally and is deleted straight after, and every
 * way of closing passes through done, which turns the switch off when the box is ticked.
 */
#include "ui/FrmHint.h"

#include "imaging/Gif.h"
#include "platform/Bitmap.h"
#include "platform/MessageBox.h"
#include "settings/HintKeys.h"
#include "ui/DialogStyle.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace ui {

namespace {

const QColor Maroon(0x80, 0x00, 0x00);

// Joins the lines with newlines and adds none at the end: {"A", "B"} gives "A\nB", and an empty
// vector gives an empty text.
QString MemoText(const std::vector<std::string>& lines)
{
    QStringList text;
    for (const std::string& line : lines)
        text << QString::fromStdString(line);
    return text.join('\n');
}

} // namespace

// CustomizeWindowHint with only the title and close hints leaves the frame without minimize,
// maximize or context-help buttons. The switch key is copied into a std::string so done() can
// still use it after the constructor returns.
TfrmHint::TfrmHint(const THintData& hint, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      switchKey_(hint.switchKey)
{
    setObjectName(QString::fromLatin1(hint.name));
    setWindowTitle(QString::fromLatin1(hint.caption));
    setFont(DialogFont());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 10);
    if (hint.picture) {
        platform::TBitmap bitmap;
        imaging::TGif gif;
        auto* picture = new QLabel;
        picture->setObjectName(QStringLiteral("imgTextLoad"));
        // A resource that fails to load leaves the label empty, but the label still keeps its
        // fixed 200×104 place.
        if (gif.LoadFromResource(hint.picture, "GIF", bitmap))
            picture->setPixmap(QPixmap::fromImage(bitmap.Image()));
        picture->setFixedSize(200, 104);
        layout->addWidget(picture, 0, Qt::AlignHCenter);
    }
    if (hint.title) {
        auto* title = new QLabel(QString::fromLatin1(hint.title));
        title->setObjectName(QStringLiteral("Label1"));
        QFont font = DialogFont(hint.titleHeight);
        font.setBold(true);
        title->setFont(font);
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, Maroon);
        title->setPalette(palette);
        title->setAlignment(Qt::AlignCenter);
        layout->addWidget(title);
    }
    if (hint.rule) {
        auto* rule = new QFrame;
        rule->setObjectName(QStringLiteral("Panel1"));
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Sunken);
        rule->setFixedHeight(2);
        layout->addWidget(rule);
    }
    // Stretch factor 1 gives the memo whatever height the fixed window has beyond the other rows.
    layout->addWidget(CreateMemo(hint), 1);

    chkDontShow_ = new QCheckBox(tr("Don't Show Again"));
    chkDontShow_->setObjectName(QStringLiteral("chkDontShow"));
    auto* done = new QPushButton(tr("Done"));
    done->setObjectName(QString::fromLatin1(hint.doneName));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkDontShow_);
    buttons->addStretch();
    buttons->addWidget(done);
    layout->addLayout(buttons);

    // clientSize is a floor: with clientSize 300×200 and a minimum size hint of 340×180, the
    // window is fixed at 340×200. Sizing comes before centring, so the centred rectangle is the
    // final one.
    setFixedSize(hint.clientSize.expandedTo(minimumSizeHint()));
    CentreOnScreen(*this);
    done->setFocus();
}

// The memo keeps the hint's lines as they are: it grows to the longest line and, without a
// scroll bar, to every line, so that a substituted font never clips the text.
QWidget* TfrmHint::CreateMemo(const THintData& hint)
{
    auto* memo = new QTextEdit;
    memo->setObjectName(QString::fromLatin1(hint.memoName));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(hint.scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    memo->setPlainText(MemoText(hint.lines));
    if (hint.centred) {
        QTextCursor all(memo->document());
        all.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setAlignment(Qt::AlignHCenter);
        all.mergeBlockFormat(format);
    }
    const QFontMetrics metrics(memo->font());
    int widest = 0;
    for (const std::string& line : hint.lines)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(line)));
    // Frame and document margin on both sides, plus 4 spare pixels; with a frame width of 1 and a
    // document margin of 4 this gives 14.
    const int margins = 2 * (memo->frameWidth() + static_cast<int>(memo->document()->documentMargin())) + 4;
    const int scrollBar = hint.scrollBar ? memo->verticalScrollBar()->sizeHint().width() : 0;
    QSize needed(widest + margins + scrollBar, hint.memoSize.height());
    // Without a scroll bar the height holds every line: 5 lines at a line spacing of 16, with
    // margins of 14, need 94 pixels, and memoSize can only raise that.
    if (!hint.scrollBar)
        needed.setHeight(static_cast<int>(hint.lines.size()) * metrics.lineSpacing() + margins);
    memo->setMinimumSize(hint.memoSize.expandedTo(needed));
    return memo;
}

// accept and reject both end here, so Done, Escape and the close box all honour the checkbox.
void TfrmHint::done(int result)
{
    // A failed write is not reported: the hint simply comes back next time.
    if (chkDontShow_->isChecked())
        settings::DisableHint(switchKey_);
    QDialog::done(result);
}

bool ShowHint(const THintData& hint, QWidget* owner)
{
    try {
        // An off switch counts as success: the function gives true and shows no window.
        if (!settings::HintSwitch(hint.switchKey))
            return true;
    } catch (const settings::EConvertError& error) {
        platform::ShowMessage(
            {error.what(), "Mirovane", platform::MessageIcon::Error, platform::MessageButtons::Ok, owner});
        return false;
    }
    // The QPointer becomes null if the dialog is destroyed during exec, for instance along with
    // its owner, and the delete below then does nothing.
    QPointer<TfrmHint> window = new TfrmHint(hint, owner ? owner : platform::CurrentModalOwner());
    const platform::ScopedModalOwner scope(window);
    window->exec();
    delete window;
    return true;
}

} // namespace ui
