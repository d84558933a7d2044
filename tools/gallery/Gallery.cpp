// Shows one window of the program with sample data, for the window gallery (tools/window-gallery)
// and for the timing of a window's first showing.
//
//   mirovane-gallery           lists the windows it knows
//   mirovane-gallery NAME      shows NAME and ends when it closes
//
// The image selector prints what it hands back when it closes with OK.
// When the window is on the screen it prints "NAME visible after N ms: window ID" to stdout.
// The samples use a Windows directory of their own, so no setting of the user is read or written;
// with $MIROVANE_WINDIR set they use that one.
#include "designer/DesignerHints.h"
#include "designer/FrmDesigner.h"
#include "designer/FrmFullScreenView.h"
#include "designer/FrmMove.h"
#include "imaging/ImageLoading.h"
#include "platform/CommonDialogs.h"
#include "platform/Directories.h"
#include "platform/DriveTable.h"
#include "platform/Screen.h"
#include "saver/compose/DrawingObjects.h"
#include "settings/HintKeys.h"
#include "settings/ScrnSavSettings.h"
#include "sound/FrmMID.h"
#include "ui/ConfigurationObjects.h"
#include "ui/FrmConfig.h"
#include "ui/FrmHelpViewer.h"
#include "ui/FrmHint.h"
#include "ui/FrmImageLoad.h"
#include "ui/FrmPassSetup.h"
#include "ui/FrmSoundDir.h"
#include "ui/FrmTransitions.h"
#include "ui/HelpFile.h"
#include "ui/HintWindows.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The settings and composed screen of the samples that need one.
struct Sample {
    Sample() : drawing(platform::ScreenSize().width(), platform::ScreenSize().height())
    {
        settings.Read();
        imaging::LoadMainImage(settings, drawing.MainBitmap, drawing.MainMetafile, false);
        imaging::LoadBackgroundImage(settings, drawing.BackgroundBitmap, drawing.BackgroundMetafile, false);
        drawing.Compose(settings);
    }
    settings::TScrnSavSettings settings;
    saver::TDrawingObjects drawing;
};

// A folder of sample files in the Windows directory, for the file dialogs and the selectors; a
// Windows-form path.
std::string SampleFolder()
{
    const QString folder = QString::fromStdString(platform::WindowsHostDirectory()) + "/My Documents";
    QDir().mkpath(folder);
    for (const char* name : {"birthdays.txt", "jokes.txt", "messages.txt", "holiday.mrv", "pets.mrv",
                             "chime.wav", "theme.mid"}) {
        QFile file(folder + '/' + name);
        file.open(QIODevice::WriteOnly);
    }
    for (const auto& [name, color] :
         {std::pair{"beach.bmp", Qt::darkCyan}, std::pair{"sunset.bmp", Qt::darkRed}}) {
        QImage picture(120, 90, QImage::Format_RGB32);
        picture.fill(color);
        picture.save(folder + '/' + name);
    }
    return platform::ToWindowsPath(folder.toStdString()).value_or("");
}

// A design of two screens in the sample folder, the first with clip art, a tile and both
// messages; a Windows-form path.
std::string SampleDesign()
{
    designer::TScreenDesign design;
    designer::TScreenRec& first = design.Current();
    first.MainImage = "dogrun";
    first.MainFileType = settings::ImageKind::BuiltIn;
    first.MainListIndex = 19;
    first.BackImage = "back7";
    first.BackFileType = settings::ImageKind::BuiltIn;
    first.BackListIndex = 9;
    first.TopText = "Happy Birthday!";
    first.BottomText = "From all of us";
    design.AddScreen();
    design.Current().TopText = "See you soon";
    design.SaveDesign(SampleFolder() + "\\sample.mrv");
    return design.DesignPath;
}

// Shows the Screen Designer on the sample design until it closes, then prints what it hands back.
void ShowDesigner()
{
    settings::DisableHint(settings::HintScreenDesignerMessage);
    ui::TConfigurationObjects objects;
    designer::TfrmDesigner window(objects);
    ui::DesignerExchange exchange;
    exchange.DesignerActive = true;
    exchange.LastDesignPath = SampleDesign();
    window.ShowModal(exchange);
    std::printf("TfrmDesigner closed: designer %s, path %s, random %d, sounds %d\n",
                exchange.DesignerActive ? "on" : "off", exchange.LastDesignPath.c_str(),
                exchange.DesignRandom, int(exchange.DesignSounds));
    std::fflush(stdout);
}

// Shows Quick Setup on the settings of the gallery's Windows directory, without its intro hint.
void ShowQuickSetup()
{
    settings::DisableHint(settings::HintIntroMessage);
    ui::TConfigurationObjects objects;
    ui::TfrmConfig(objects, [](ui::DesignerExchange&) {}).exec();
}

// Quick Setup while the saver plays the sample design: its own choices are put aside.
void ShowQuickSetupWithDesigner()
{
    settings::TScrnSavSettings settings;
    settings.Read();
    settings.ScreenDesignerOnOff = 1;
    settings.ScreenDesignerFilePath = SampleDesign();
    settings.Write();
    ShowQuickSetup();
}

// Runs a modal window (a common dialog) once the event loop runs, and ends the program after it.
QWidget* Modal(std::function<void()> show)
{
    QTimer::singleShot(0, [show] {
        show();
        QApplication::quit();
    });
    return nullptr;
}

// One line per window: its name and how to make it. A factory gives the window to show, or none
// for a window that runs modally by itself.
const std::vector<std::pair<std::string, std::function<QWidget*()>>>& Windows()
{
    static const std::vector<std::pair<std::string, std::function<QWidget*()>>> windows = {
        {"TfrmTwoWays", [] { return new ui::TfrmHint(ui::TwoWaysHint()); }},
        {"TfrmTextLoad", [] { return new ui::TfrmHint(ui::TextLoadHint()); }},
        {"TfrmHColor", [] { return new ui::TfrmHint(ui::HColorHint()); }},
        {"TfrmAddingSounds", [] { return new ui::TfrmHint(ui::AddingSoundsHint()); }},
        {"TfrmUsingSD", [] { return new ui::TfrmHint(designer::UsingSDHint()); }},
        {"TfrmRunningDesigner", [] { return new ui::TfrmHint(designer::RunningDesignerHint()); }},
        {"TfrmMove", [] { return new designer::TfrmMove(5, 3); }},
        {"TfrmConfig", [] { return Modal(ShowQuickSetup); }},
        {"TfrmConfigDesignerActive", [] { return Modal(ShowQuickSetupWithDesigner); }},
        {"TfrmDesigner", [] { return Modal(ShowDesigner); }},
        {"TfrmFullScreenView",
         [] {
             static Sample sample;
             return new designer::TfrmFullScreenView(sample.drawing, sample.settings);
         }},
        {"HelpViewer",
         [] {
             ui::ShowHelpFile();
             return nullptr;
         }},
        {"OpenDialog",
         [] {
             return Modal([] {
                 platform::ShowFileDialog({.title = "Open",
                                           .filter = "Text files (*.TXT)|*.txt|All files (*.*)|*.*",
                                           .initialFolder = SampleFolder()});
             });
         }},
        {"SaveDialog",
         [] {
             return Modal([] {
                 platform::ShowFileDialog({.kind = platform::FileDialogKind::Save,
                                           .title = "Save Mirovane File",
                                           .filter = "Mirovane (*.mrv)|*.mrv|All files (*.*)|*.*",
                                           .initialFolder = SampleFolder(),
                                           .defaultExtension = "mrv"});
             });
         }},
        {"TfrmImageLoad",
         [] {
             return Modal([] {
                 ui::TfrmImageLoad selector;
                 ui::ImageSelectorExchange exchange;
                 exchange.Path = SampleFolder();
                 exchange.SourceMode = settings::SourceMode::Directory;
                 exchange.Kind = settings::ImageKind::BitmapFile;
                 exchange.MainImageTarget = true;
                 selector.ShowModal(exchange);
                 // What OK hands back, for the end-to-end tests.
                 if (!exchange.Cancelled)
                     std::printf("TfrmImageLoad OK: %s, source mode %d, order %d\n", exchange.Path.c_str(),
                                 exchange.SourceMode, exchange.Order);
                 std::fflush(stdout);
             });
         }},
        {"TfrmSoundDir",
         [] {
             return Modal([] {
                 sound::TfrmMID player;
                 ui::TfrmSoundDir selector(player);
                 ui::SoundSelectorExchange exchange;
                 exchange.SoundDirectory = SampleFolder();
                 exchange.SoundOn = true;
                 selector.ShowModal(exchange);
             });
         }},
        {"TfrmTransitions",
         [] {
             return Modal([] {
                 ui::TransitionsExchange exchange;
                 exchange.TransitionsOn = exchange.SoundOn = true;
                 exchange.Delay = 10;
                 exchange.FillStyle = 1;
                 exchange.Speed = 2;
                 exchange.SoundDirectory = SampleFolder();
                 ui::TfrmTransitions().ShowModal(exchange);
             });
         }},
        {"TfrmPassSetup",
         [] {
             return Modal([] {
                 ui::PasswordExchange exchange = ui::FillPasswordSetup();
                 ui::TfrmPassSetup().ShowModal(exchange);
             });
         }},
        {"TfrmPassSetupVerify",
         [] {
             return Modal([] {
                 settings::TScrnSavSettings settings;
                 settings.SetPassword("sample");
                 ui::PasswordExchange exchange = ui::FillPasswordVerify(settings);
                 ui::TfrmPassSetup().ShowModal(exchange);
             });
         }},
        {"FontDialog", [] { return Modal([] {
                                platform::ShowFontDialog({{"Arial", 42, true}});
                            }); }},
        {"ColorDialog",
         [] {
             return Modal([] {
                 platform::CustomColors colors;
                 colors.fill(0xFFFFFF);
                 colors[0] = 0x0000FF;
                 colors[1] = 0x00FF00;
                 platform::ShowColorDialog({.color = 0x00FFFF, .customColors = colors});
             });
         }},
    };
    return windows;
}

// Reports the first window that reaches the screen, with the time since the window was asked for.
class FirstExposure : public QObject {
public:
    FirstExposure(std::string name) : name_(std::move(name)) { clock_.start(); }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* window = qobject_cast<QWindow*>(object);
        if (!reported_ && event->type() == QEvent::Expose && window && window->isExposed()) {
            reported_ = true;
            std::printf("%s visible after %lld ms: window %llu\n", name_.c_str(),
                        static_cast<long long>(clock_.elapsed()),
                        static_cast<unsigned long long>(window->winId()));
            std::fflush(stdout);
        }
        return false;
    }

private:
    std::string name_;
    QElapsedTimer clock_;
    bool reported_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir windowsDir;
    setenv("MIROVANE_WINDIR", windowsDir.path().toLocal8Bit().constData(), 0);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Mirovane");
    if (argc < 2) {
        for (const auto& window : Windows())
            std::printf("%s\n", window.first.c_str());
        return 0;
    }
    for (const auto& [name, make] : Windows()) {
        if (name != argv[1])
            continue;
        FirstExposure exposure(name);
        app.installEventFilter(&exposure);
        std::unique_ptr<QWidget> window(make());
        if (window) {
            window->setAttribute(Qt::WA_QuitOnClose);
            window->show();
        }
        return app.exec();
    }
    std::fprintf(stderr, "mirovane-gallery: no window named %s\n", argv[1]);
    return 2;
}
