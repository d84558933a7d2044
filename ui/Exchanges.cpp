/*
 * Converts between the settings record and each dialog's exchange: a Fill function runs before the
 * dialog is shown and a CopyBack function after it closes. The record keeps integer switches,
 * which become bools by testing for nonzero and go back as 0 or 1. The two picture slots share one
 * mapping of record fields, and the designer and password functions also adjust the record or
 * check stored forms.
 */
#include "ui/Exchanges.h"

#include "platform/DriveTable.h"

#include <tuple>

namespace ui {

using settings::TScrnSavSettings;

TransitionsExchange FillTransitionsExchange(const TScrnSavSettings& settings, const std::string& topText,
                                            const std::string& bottomText)
{
    TransitionsExchange exchange;
    // Any nonzero stored value becomes true; copied back it is written as 1, so a stored 2 returns
    // as 1.
    exchange.TransitionsOn = settings.TransOnOff != 0;
    exchange.SizeBitmaps = settings.SizeBitmap != 0;
    exchange.Delay = settings.TransDelay;
    exchange.TopTextRandom = settings.TopTextRandom != 0;
    exchange.BottomTextRandom = settings.BottomTextRandom != 0;
    exchange.RandomBackgrounds = settings.RandomiseBackgrounds != 0;
    exchange.SoundUninterrupted = settings.SoundInterrupt != 0;
    exchange.FillStyle = settings.TransFillColors;
    exchange.SoundOn = settings.SoundOnOff != 0;
    exchange.SoundRandomOrder = settings.SoundRandomOrder != 0;
    exchange.Speed = settings.TransSpeed;
    exchange.SoundDirectory = settings.SoundDirectory;
    exchange.TopText = topText;
    exchange.BottomText = bottomText;
    exchange.DesignerOn = settings.ScreenDesignerOnOff != 0;
    return exchange;
}

void CopyBackTransitionsExchange(const TransitionsExchange& exchange, TScrnSavSettings& settings)
{
    // The bools are written back as 0 or 1.
    settings.TopTextRandom = exchange.TopTextRandom;
    settings.BottomTextRandom = exchange.BottomTextRandom;
    settings.TransOnOff = exchange.TransitionsOn;
    settings.TransSpeed = exchange.Speed;
    settings.TransFillColors = exchange.FillStyle;
    settings.TransDelay = exchange.Delay;
    settings.SizeBitmap = exchange.SizeBitmaps;
    settings.SoundDirectory = exchange.SoundDirectory;
    settings.SoundOnOff = exchange.SoundOn;
    settings.SoundRandomOrder = exchange.SoundRandomOrder;
    settings.SoundInterrupt = exchange.SoundUninterrupted;
    settings.RandomiseBackgrounds = exchange.RandomBackgrounds;
}

namespace {

// Path, other path, kind, source mode and order of one picture slot in the settings, so that
// both slots share one fill and one copy-back.
template <typename Settings> auto SlotSettings(Settings& settings, ImageSlot slot)
{
    const bool main = slot == ImageSlot::Main;
    // std::tie yields references to the record's fields, const ones when the record is const. The
    // Background slot maps path to BackgroundName, other path to MainImageName, kind to
    // BackgroundFileType, source mode to BKSingleFileOrDirectory and order to BKDirRandomOrSort.
    return std::tie(main ? settings.MainImageName : settings.BackgroundName,
                    main ? settings.BackgroundName : settings.MainImageName,
                    main ? settings.FileType : settings.BackgroundFileType,
                    main ? settings.MainSingleFileOrDirectory : settings.BKSingleFileOrDirectory,
                    main ? settings.MainDirRandomOrSort : settings.BKDirRandomOrSort);
}

} // namespace

ImageSelectorExchange FillImageSelectorExchange(const TScrnSavSettings& settings, ImageSlot slot)
{
    // The bindings read through references into the record.
    const auto [path, otherPath, kind, sourceMode, order] = SlotSettings(settings, slot);
    ImageSelectorExchange exchange;
    exchange.Path = path;
    exchange.OtherPath = otherPath;
    exchange.Kind = kind;
    exchange.SourceMode = sourceMode;
    exchange.Order = order;
    // Exactly one of the two flags is set, depending on the slot.
    exchange.MainImageTarget = slot == ImageSlot::Main;
    exchange.TilingPreview = slot == ImageSlot::Background;
    return exchange;
}

void CopyBackImageSelectorExchange(const ImageSelectorExchange& exchange, ImageSlot slot,
                                   TScrnSavSettings& settings)
{
    // The bindings refer into `settings`, so the assignments below write the record; the other
    // slot's path is not written.
    auto [path, otherPath, kind, sourceMode, order] = SlotSettings(settings, slot);
    path = exchange.Path;
    kind = exchange.Kind;
    sourceMode = exchange.SourceMode;
    order = exchange.Order;
}

SoundSelectorExchange FillSoundSelectorExchange(const TScrnSavSettings& settings)
{
    SoundSelectorExchange exchange;
    exchange.SoundDirectory = settings.SoundDirectory;
    // The switch goes in on whatever SoundOnOff held.
    exchange.SoundOn = true;
    return exchange;
}

void CopyBackSoundSelectorExchange(const SoundSelectorExchange& exchange, TScrnSavSettings& settings)
{
    settings.SoundDirectory = exchange.SoundDirectory;
    // The switch takes the exchange's SoundOn, whichever button closed the dialog.
    settings.SoundOnOff = exchange.SoundOn;
}

PasswordExchange FillPasswordSetup()
{
    // An empty stored form means no new password has been accepted yet.
    return {true, ""};
}

PasswordExchange FillPasswordVerify(const TScrnSavSettings& settings)
{
    return {false, settings.Password};
}

void AcceptNewPassword(PasswordExchange& exchange, const std::string& typed)
{
    // Only the hashed form reaches the exchange; `typed` is not kept.
    exchange.StoredPassword = TScrnSavSettings::HashPassword(typed);
}

bool IsStoredPassword(const PasswordExchange& exchange, const std::string& typed)
{
    return TScrnSavSettings::PasswordMatches(exchange.StoredPassword, typed);
}

bool CopyBackPasswordSetup(const PasswordExchange& exchange, TScrnSavSettings& settings)
{
    // An empty stored form, as left by Cancel in set-up, stores NoPassword and returns false.
    const bool returned = !exchange.StoredPassword.empty();
    settings.Password = returned ? exchange.StoredPassword : settings::NoPassword;
    return returned;
}

DesignerExchange FillDesignerExchange(TScrnSavSettings& settings)
{
    DesignerExchange exchange;
    exchange.DesignerActive = settings.ScreenDesignerOnOff != 0;
    exchange.LastDesignPath = settings.ScreenDesignerFilePath;
    exchange.DesignRandom = settings.ScreenDesignRandom;
    exchange.DesignSounds = settings.SoundSDOnOff != 0;
    exchange.CustomColors = settings.CustomColors;
    // The earlier switch is kept in DesignerActive, and CopyBackDesignerExchange restores it from
    // there.
    settings.ScreenDesignerOnOff = 1;
    return exchange;
}

bool CopyBackDesignerExchange(const DesignerExchange& exchange, TScrnSavSettings& settings)
{
    settings.ScreenDesignerOnOff = exchange.DesignerActive;
    settings.ScreenDesignerFilePath = exchange.LastDesignPath;
    settings.ScreenDesignRandom = exchange.DesignRandom;
    settings.SoundSDOnOff = exchange.DesignSounds;
    settings.CustomColors = exchange.CustomColors;
    // The result also depends on the design file existing, so a design that was switched on can
    // come back off.
    return ConfirmDesignerMode(settings);
}

bool ConfirmDesignerMode(TScrnSavSettings& settings)
{
    if (settings.ScreenDesignerOnOff == 0)
        return false;
    // Designer mode holds only when ExistingHostPath accepts the stored path; otherwise the switch
    // and the path are both cleared.
    if (platform::ExistingHostPath(settings.ScreenDesignerFilePath))
        return true;
    settings.ScreenDesignerOnOff = 0;
    settings.ScreenDesignerFilePath.clear();
    return false;
}

} // namespace ui
