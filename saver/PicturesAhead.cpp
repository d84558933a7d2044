#include "saver/PicturesAhead.h"

namespace saver {

TPicturesAhead::~TPicturesAhead()
{
    Finish();
}

void TPicturesAhead::Start(std::string mainPath, std::string backgroundPath)
{
    Finish();
    main_ = {};
    background_ = {};
    if (mainPath.empty() && backgroundPath.empty())
        return;
    worker_ = std::thread([this, mainPath = std::move(mainPath), backgroundPath = std::move(backgroundPath)] {
        if (!mainPath.empty())
            main_ = imaging::DecodeFileAhead(mainPath);
        if (!backgroundPath.empty())
            background_ = imaging::DecodeFileAhead(backgroundPath);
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
