#include "saver/PicturesAhead.h"

#include "platform/FreeMemory.h"
#include "platform/Thread.h"

namespace saver {

TPicturesAhead::~TPicturesAhead()
{
    Finish();
}

void TPicturesAhead::Start(std::string mainPath, const imaging::DecodeOptions& mainOptions,
                           std::string backgroundPath, const imaging::DecodeOptions& backgroundOptions)
{
    Finish();
    main_ = {};
    background_ = {};
    if (mainPath.empty() && backgroundPath.empty())
        return;
    worker_ = std::thread([this, mainPath = std::move(mainPath), mainOptions,
                           backgroundPath = std::move(backgroundPath), backgroundOptions] {
        platform::TStopScope stop(stop_);
        if (!mainPath.empty())
            main_ = imaging::DecodeFileAhead(mainPath, mainOptions);
        if (!backgroundPath.empty())
            background_ = imaging::DecodeFileAhead(backgroundPath, backgroundOptions);
        // A large picture's decoding buffers, and the pictures the screen before freed, go back
        // to the system instead of staying with the process.
        platform::ReleaseFreeMemory();
    });
}

imaging::TDecodedFile* TPicturesAhead::Main()
{
    Finish();
    return &main_;
}

imaging::TDecodedFile* TPicturesAhead::Background()
{
    Finish();
    return &background_;
}

void TPicturesAhead::Finish()
{
    if (worker_.joinable())
        worker_.join();
}

} // namespace saver
