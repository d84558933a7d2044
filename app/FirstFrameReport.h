#pragma once

#include <QObject>
#include <set>

class QWidget;

namespace app {

// Measuring start-up: with $MIROVANE_REPORT_FIRST_CELL set, prints once when every window the
// saver shows has sent its first frame to the display (the first cell comes later, from the
// full-screen window). Does nothing without the variable.
class TFirstFrameReport : public QObject {
public:
    TFirstFrameReport();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool EveryWindowPainted() const;

    std::set<const QWidget*> painted_;
    bool due_ = false;
};

} // namespace app
