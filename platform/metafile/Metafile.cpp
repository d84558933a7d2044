/*
 * Holds a parsed metafile behind a unique pointer, null when empty: loading replaces it with
 * ReadMetafile's result, Play hands it to PlayMetafile, and the size getters read it, answering 0
 * while empty.
 */
#include "platform/metafile/Metafile.h"

#include "platform/FileBytes.h"
#include "platform/metafile/MetafileData.h"

#include <QPainter>

namespace platform {

TMetafile::TMetafile() = default;
TMetafile::~TMetafile() = default;
TMetafile::TMetafile(TMetafile&&) noexcept = default;
TMetafile& TMetafile::operator=(TMetafile&&) noexcept = default;

bool TMetafile::Empty() const
{
    return !data_;
}

void TMetafile::Clear()
{
    data_.reset();
}

void TMetafile::LoadFromBytes(std::string_view bytes)
{
    // Cleared first, so a throw from ReadMetafile leaves the metafile empty rather than holding
    // the previous picture.
    data_.reset();
    data_ = std::make_unique<MetafileData>(ReadMetafile(bytes));
}

void TMetafile::LoadFromFile(const std::string& hostPath)
{
    // Also cleared before reading, so an unreadable file leaves it empty too.
    data_.reset();
    const auto bytes = ReadFileBytes(hostPath);
    if (!bytes)
        throw EMetafileError("Cannot read " + hostPath);
    LoadFromBytes(*bytes);
}

int TMetafile::Width() const
{
    return data_ ? data_->width : 0;
}

int TMetafile::Height() const
{
    return data_ ? data_->height : 0;
}

void TMetafile::Play(QPainter& painter, const QRectF& target) const
{
    if (data_)
        PlayMetafile(*data_, painter, target);
}

} // namespace platform
