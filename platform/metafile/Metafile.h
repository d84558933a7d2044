#pragma once

#include <QRectF>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

class QPainter;

namespace platform {

class EMetafileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A metafile whose drawing would take more memory and time than a picture needs.
class EMetafileTooLarge : public EMetafileError {
public:
    using EMetafileError::EMetafileError;
};

struct MetafileData;

// A Windows metafile (placeable or plain WMF) or an enhanced metafile (EMF), kept as its parsed
// records and played on demand.
class TMetafile {
public:
    TMetafile();
    ~TMetafile();
    TMetafile(const TMetafile&) = delete;
    TMetafile& operator=(const TMetafile&) = delete;
    TMetafile(TMetafile&&) noexcept;
    TMetafile& operator=(TMetafile&&) noexcept;

    bool Empty() const;
    void Clear();

    // Parses WMF, placeable WMF or EMF bytes. Throws EMetafileError on malformed input,
    // EMetafileTooLarge beyond what a picture needs, and leaves the metafile cleared.
    void LoadFromBytes(std::string_view bytes);
    void LoadFromFile(const std::string& hostPath);

    // Natural size in pixels at 96 dots per inch; 0 when empty.
    int Width() const;
    int Height() const;

    // Plays the picture stretched into `target`. Never throws; records that cannot be played are
    // skipped.
    void Play(QPainter& painter, const QRectF& target) const;

private:
    std::unique_ptr<MetafileData> data_;
};

} // namespace platform
