#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

namespace saver {

// `TfrmMirror`: covers one more monitor while the saver runs and shows there what the full-screen
// window shows, scaled to fit the monitor with black bars. It draws nothing of its own: the
// full-screen window tells it which part of its picture changed.
class TfrmMirror : public QWidget {
public:
    // `picture` is the full-screen window's picture, which outlives the mirror; `geometry` the
    // monitor's place on the desktop. `onInput` ends the saver on a key or a button.
    TfrmMirror(const QImage& picture, const QRect& geometry, std::function<void()> onInput);

    // Redraws the part of the mirror that shows `pictureRect` of the picture.
    void ShowPart(const QRect& pictureRect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRectF Placement() const;

    const QImage& picture_;
    std::function<void()> onInput_;
};

} // namespace saver
