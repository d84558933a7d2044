/*
 * Checks the full-screen preview of a composed screen: it covers the whole screen with the
 * composition pixel for pixel, selects and realises the kept palette when the display depth is set
 * to 8 bits, and closes on any key or mouse click. Composed builds the drawing at screen size and
 * marks two corners, so a shifted or scaled picture fails the comparison.
 */
#include "designer/FrmFullScreenView.h"

#include "platform/Palette.h"
#include "platform/Screen.h"
#include "saver/compose/DrawingObjects.h"
#include "settings/CodedValues.h"
#include "settings/ScrnSavSettings.h"
#include "tests/common/Modal.h"
#include "tests/common/TempDir.h"

#include <QPainter>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A composition that shows where each of its pixels lands.
struct Composed {
    Composed() : drawing(platform::ScreenSize().width(), platform::ScreenSize().height())
    {
        QImage& image = drawing.Composition.Image();
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor(0x20, 0x40, 0x60));
        // The red square in the top-left corner and the blue one in the bottom-right fix both ends
        // of the image, so any offset or scaling of the view changes the grabbed pixels.
        painter.fillRect(QRect(0, 0, 10, 10), Qt::red);
        painter.fillRect(QRect(image.width() - 10, image.height() - 10, 10, 10), Qt::blue);
    }
    saver::TDrawingObjects drawing;
    settings::TScrnSavSettings settings;
};

TEST(FullScreenView, CoversTheScreenWithTheCompositionOneToOne)
{
    Composed composed;
    designer::TfrmFullScreenView view(composed.drawing, composed.settings);
    EXPECT_EQ(view.geometry(), QRect(QPoint(0, 0), platform::ScreenSize()));
    EXPECT_TRUE(view.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(view.testAttribute(Qt::WA_OpaquePaintEvent));
    // Both sides are converted to RGB32, so the colours are compared rather than the formats the
    // grab and the composition happen to use.
    EXPECT_EQ(view.grab().toImage().convertToFormat(QImage::Format_RGB32),
              composed.drawing.Composition.Image().convertToFormat(QImage::Format_RGB32));
}

TEST(FullScreenView, RealisesTheKeptPalettesOnPaletteDisplays)
{
    const test::ScopedEnv depth("MIROVANE_DISPLAY_BPP", "8");
    Composed composed;
    composed.settings.FileType = settings::ImageKind::BitmapFile;
    composed.drawing.MainPalette = {0x0000FF, 0x00FF00};
    std::vector<platform::LogPalette> realised;
    platform::LogPalette selected = nullptr;
    // Each Select event records which palette is now selected; every other event is taken as a
    // realisation and logs the palette selected at that moment.
    const platform::ScopedPaletteObserver observer([&](const platform::PaletteEvent& event) {
        if (event.kind == platform::PaletteEvent::Kind::Select)
            selected = event.palette;
        else
            realised.push_back(selected);
    });
    designer::TfrmFullScreenView view(composed.drawing, composed.settings);
    // Grabbing paints the view, and the palette events are recorded during that paint.
    view.grab();
    ASSERT_FALSE(realised.empty());
    EXPECT_EQ(*realised.front(), composed.drawing.MainPalette);
}

TEST(FullScreenView, AnyKeyOrClickClosesIt)
{
    using Input = std::function<void(QWidget*)>;
    const auto key = [](Qt::Key k) { return [k](QWidget* view) { QTest::keyClick(view, k); }; };
    const auto click = [](Qt::MouseButton b) {
        return [b](QWidget* view) { QTest::mouseClick(view, b, {}, QPoint(300, 200)); };
    };
    const struct {
        const char* name;
        Input input;
    } cases[] = {
        {"Esc", key(Qt::Key_Escape)},           {"x", key(Qt::Key_X)},
        {"Space", key(Qt::Key_Space)},          {"Enter", key(Qt::Key_Return)},
        {"Shift", key(Qt::Key_Shift)},          {"F1", key(Qt::Key_F1)},
        {"left button", click(Qt::LeftButton)}, {"right button", click(Qt::RightButton)},
    };
    Composed composed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        designer::TfrmFullScreenView view(composed.drawing, composed.settings);
        bool closed = false;
        QObject scope;
        // The input runs first and visibility is read straight after it; the explicit close then
        // lets exec return even if the input did not close the view, so a failing case reports
        // instead of hanging.
        test::WhenModal(&scope, [&](QWidget* window) {
            c.input(window);
            closed = !window->isVisible();
            window->close();
        });
        view.exec();
        EXPECT_TRUE(closed);
    }
}

} // namespace
