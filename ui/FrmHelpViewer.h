#pragma once

#include <QWidget>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

namespace ui {

// The help viewer: shows a help file (HTML) at a help context, follows its links between topics,
// goes back and forward through them and finds text. Help context N is the element "context-N".
class TfrmHelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit TfrmHelpViewer(QWidget* parent = nullptr);

    // Shows `path` at help context `context`. A file that cannot be read is reported in the
    // viewer itself.
    void OpenHelp(const std::string& path, int context);

    // Opens the program's one viewer, creating it when none is open, and brings it to the front.
    static TfrmHelpViewer* ShowContext(const std::string& path, int context);

private:
    void btnFindClick();

    QTextBrowser* browser_;
    QPushButton* btnBack_;
    QPushButton* btnForward_;
    QLineEdit* edtFind_;
    QLabel* lblFound_;
};

} // namespace ui
