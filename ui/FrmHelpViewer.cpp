/*
 * Shows a local HTML help file in one top-level window. `ShowContext` creates that window on first
 * use, keeps it through a guarded static pointer and reopens it at an anchor built from a context
 * number. `OpenHelp` loads the page and reloads it when only the anchor changed. The toolbar
 * buttons and shortcuts drive the browser's own history, and the browser's availability signals
 * switch Back and Forward on and off. Find searches forward from the cursor.
 */
#include "ui/FrmHelpViewer.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace ui {

// The Qt::Window flag keeps this a separate top-level window even when a parent is given.
TfrmHelpViewer::TfrmHelpViewer(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TfrmHelpViewer"));
    setWindowTitle(tr("Mirovane Help"));

    auto* btnContents = new QPushButton(tr("&Contents"));
    btnContents->setObjectName(QStringLiteral("btnContents"));
    btnBack_ = new QPushButton(tr("&Back"));
    btnBack_->setObjectName(QStringLiteral("btnBack"));
    // Both history buttons start disabled; the browser's backwardAvailable and forwardAvailable
    // signals switch them on and off.
    btnBack_->setEnabled(false);
    btnForward_ = new QPushButton(tr("&Forward"));
    btnForward_->setObjectName(QStringLiteral("btnForward"));
    btnForward_->setEnabled(false);
    edtFind_ = new QLineEdit;
    edtFind_->setObjectName(QStringLiteral("edtFind"));
    edtFind_->setPlaceholderText(tr("Find"));
    edtFind_->setClearButtonEnabled(true);
    auto* btnFind = new QPushButton(tr("Find &Next"));
    btnFind->setObjectName(QStringLiteral("btnFind"));
    lblFound_ = new QLabel;
    lblFound_->setObjectName(QStringLiteral("lblFound"));

    browser_ = new QTextBrowser;
    browser_->setObjectName(QStringLiteral("browser"));
    // With external links off, the browser follows links itself inside this window rather than
    // handing them to the desktop.
    browser_->setOpenExternalLinks(false);

    auto* tools = new QHBoxLayout;
    tools->addWidget(btnContents);
    tools->addWidget(btnBack_);
    tools->addWidget(btnForward_);
    tools->addSpacing(12);
    tools->addWidget(edtFind_, 1);
    tools->addWidget(btnFind);
    tools->addWidget(lblFound_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(browser_, 1);

    connect(btnContents, &QPushButton::clicked, browser_, &QTextBrowser::home);
    connect(btnBack_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(btnForward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, btnBack_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, btnForward_, &QWidget::setEnabled);
    connect(btnFind, &QPushButton::clicked, this, &TfrmHelpViewer::btnFindClick);
    connect(edtFind_, &QLineEdit::returnPressed, this, &TfrmHelpViewer::btnFindClick);
    // Any edit to the search text clears an earlier "Not found".
    connect(edtFind_, &QLineEdit::textChanged, lblFound_, &QLabel::clear);
    auto* findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, edtFind_, [this] { edtFind_->setFocus(); });
    auto* findNextKey = new QShortcut(QKeySequence::FindNext, this);
    connect(findNextKey, &QShortcut::activated, this, &TfrmHelpViewer::btnFindClick);
    auto* backKey = new QShortcut(QKeySequence::Back, this);
    connect(backKey, &QShortcut::activated, browser_, &QTextBrowser::backward);
    auto* forwardKey = new QShortcut(QKeySequence::Forward, this);
    connect(forwardKey, &QShortcut::activated, browser_, &QTextBrowser::forward);

    resize(640, 520);
}

void TfrmHelpViewer::OpenHelp(const std::string& path, int context)
{
    const QString file = QString::fromStdString(path);
    // History is cleared first, so Back never leads to pages of a file shown by an earlier call.
    browser_->clearHistory();
    // The open only tests that the file can be read; the temporary QFile closes at the end of the
    // statement.
    if (!QFile(file).open(QIODevice::ReadOnly)) {
        browser_->setHtml(
            tr("<p>The help file <b>%1</b> could not be opened.</p>").arg(file.toHtmlEscaped()));
        return;
    }
    QUrl url = QUrl::fromLocalFile(file);
    // For example, context 42 gives the anchor "context-42".
    url.setFragment(QStringLiteral("context-%1").arg(context));
    // Only the file part is compared, so a new anchor in the same file still counts as the same
    // file.
    const bool sameFile =
        browser_->source().adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment);
    // The file's name does not say HTML, so the type is given.
    browser_->setSource(url, QTextDocument::HtmlResource);
    // The file may have changed since it was shown.
    if (sameFile)
        browser_->reload();
}

TfrmHelpViewer* TfrmHelpViewer::ShowContext(const std::string& path, int context)
{
    // The QPointer goes null once the window is closed and deletes itself, so the next call builds
    // a fresh viewer.
    static QPointer<TfrmHelpViewer> viewer;
    if (!viewer) {
        viewer = new TfrmHelpViewer;
        viewer->setAttribute(Qt::WA_DeleteOnClose);
    }
    viewer->OpenHelp(path, context);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    // The returned pointer is only good until the user closes the window.
    return viewer;
}

// Finds the next place of the text after the cursor, going round to the top once.
void TfrmHelpViewer::btnFindClick()
{
    const QString text = edtFind_->text();
    if (text.isEmpty())
        return;
    // A match is selected, so the next search starts after it; when none is found, the cursor
    // moves to the start and one more search covers the text above.
    bool found = browser_->find(text);
    if (!found) {
        browser_->moveCursor(QTextCursor::Start);
        found = browser_->find(text);
    }
    lblFound_->setText(found ? QString() : tr("Not found"));
}

} // namespace ui
