#pragma once

#include "platform/SingleInstance.h"
#include "saver/DrawTarget.h"
#include "settings/ScrnSavSettings.h"

#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <vector>

namespace platform {
class TCanvas;
class TForeignWindow;
} // namespace platform

namespace sound {
class TSoundPlayer;
}

namespace saver {

class TSaverBasics;
class TfrmMirror;

// `TfrmFullScreen`: the main window of the running saver. It covers the primary monitor (the
// others through mirror windows), hides the cursor, takes the keyboard and the mouse, owns the
// engine that draws on it and ends the saver on a key, a button, or the sixth counted mouse event
// between two resets of the allowance. The engine draws at the display's own pixels, so a scaled
// desktop shows the saver sharp.
class TfrmFullScreen : public QWidget, public TDrawTarget {
public:
    // The engine shows `settings` (or the design they name) and plays its sounds through `sound`.
    TfrmFullScreen(const settings::TScrnSavSettings& settings, sound::TSoundPlayer* sound);
    ~TfrmFullScreen() override;

    // Another saver holds the "Brisklet_RoundAbout" marker: this window must not be shown and
    // the program ends at once.
    bool AnotherSaverRuns() const { return instance_.AnotherRuns(); }

    platform::TCanvas& Canvas() override;
    void Flush(const QRect& rect) override;

    QPaintEngine* paintEngine() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void CreateEngine();
    void TakeInput();
    void CloseRequest();
    void CountedEvent();
    void EndSaver();
    void HideCursor();
    void ShowCursor();
    void CoverOtherMonitors();
    QRect LogicalRect(const QRect& pixels) const;

    platform::TSingleInstance instance_;
    settings::TScrnSavSettings settings_;
    sound::TSoundPlayer* sound_;
    // What the window shows, at the display's own pixels.
    QImage screen_;
    std::vector<std::unique_ptr<TfrmMirror>> mirrors_;
    std::unique_ptr<platform::TCanvas> canvas_;
    std::unique_ptr<TSaverBasics> engine_;
    // Where Qt cannot paint the display, the window is drawn through a connection of its own.
    bool drawnWithX11_ = false;
    std::unique_ptr<platform::TForeignWindow> x11Output_;
    // Parts flushed since the last paint: a paint of anything else is an expose.
    QRegion flushed_;
    int moveAllowance_ = 5;
    QPoint lastMousePosition_;
    QTimer allowanceTimer_;
    QTimer grabRetry_;
    bool closing_ = false;
    bool running_ = false;
    bool engineStarting_ = false;
    bool grabRefusalSaid_ = false;
    // Measuring start-up: $MIROVANE_REPORT_FIRST_CELL=1 prints when the first transition cell
    // reaches the window.
    bool reportFirstCell_ = std::getenv("MIROVANE_REPORT_FIRST_CELL") != nullptr;
};

} // namespace saver
