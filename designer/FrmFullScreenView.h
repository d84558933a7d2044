#pragma once

#include <QDialog>
#include <QImage>

namespace saver {
class TDrawingObjects;
}
namespace settings {
class TScrnSavSettings;
}

namespace designer {

// Shows the composed current screen one to one over the whole screen until a key or a click.
class TfrmFullScreenView : public QDialog {
    Q_OBJECT
public:
    TfrmFullScreenView(const saver::TDrawingObjects& drawing, const settings::TScrnSavSettings& settings,
                       QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void TakeInput();

    const saver::TDrawingObjects& drawing_;
    const settings::TScrnSavSettings& settings_;
    // Shares the composition's pixels; the palettes are realised into its canvas.
    QImage screen_;
};

} // namespace designer
