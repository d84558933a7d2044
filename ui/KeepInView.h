#pragma once

#include <QObject>

class QAbstractItemView;

namespace ui {

// Keeps a view's current item in sight while the view's model is still being read in the
// background: rows that come or move later would push it out of the view. It follows from
// Follow() until the user scrolls, clicks or presses a key in the view.
class TKeepInView : public QObject {
    Q_OBJECT
public:
    explicit TKeepInView(QAbstractItemView& view);

    void Follow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Scroll();

    QAbstractItemView& view_;
    bool following_ = false;
};

} // namespace ui
