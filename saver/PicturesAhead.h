#pragma once

#include "imaging/ImageLoading.h"

#include <atomic>
#include <string>
#include <thread>

namespace saver {

// Decodes the next screen's picture files on a thread of its own while the current screen shows,
// so that the change of screen only has to compose. It decodes files only: which file comes next,
// every random draw and every error line stay with the screen source.
class TPicturesAhead {
public:
    // `stop` cuts a decode short when the saver ends.
    explicit TPicturesAhead(const std::atomic<bool>& stop) : stop_(stop) {}
    ~TPicturesAhead();
    TPicturesAhead(const TPicturesAhead&) = delete;
    TPicturesAhead& operator=(const TPicturesAhead&) = delete;

    // Starts decoding the two files (an empty path: nothing for that slot), each with the options
    // its slot loads with, once the decode still under way has ended.
    void Start(std::string mainPath, const imaging::DecodeOptions& mainOptions, std::string backgroundPath,
               const imaging::DecodeOptions& backgroundOptions);

    // The files decoded for each slot, once the decode under way has ended; their paths are empty
    // when nothing was decoded for the slot. A load takes the picture from here when it is the
    // same unchanged file.
    imaging::TDecodedFile* Main();
    imaging::TDecodedFile* Background();

private:
    void Finish();

    const std::atomic<bool>& stop_;
    std::thread worker_;
    imaging::TDecodedFile main_;
    imaging::TDecodedFile background_;
};

} // namespace saver
