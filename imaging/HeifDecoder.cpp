/*
 * Decodes the primary picture of a HEIF file with libheif, which is looked up at run time instead
 * of being linked. Heif() opens the library once and fills a table of function pointers.
 * HeifReading takes that table and owns the context, handle and decoded image for one call,
 * freeing them when it is destroyed, whether DecodeHeif returns or throws. DecodeHeif reads the
 * bytes, sizes the target through AllocatePicture before decoding, decodes to interleaved RGBA and
 * copies it row by row into the picture.
 */
#include "imaging/HeifDecoder.h"

#include "imaging/PictureBuffer.h"
#include "platform/DynamicLibrary.h"

#include <libheif/heif.h>
#include <optional>
#include <string>
#include <type_traits>

namespace imaging {

namespace {

// libheif and the codecs it links take milliseconds to load at every start of the program, which
// mostly shows no HEIF picture at all: it is opened when the first one is decoded.
struct Libheif {
    // Each member has the type of the libheif function of the same name and is filled from the
    // loaded library.
    decltype(&::heif_context_alloc) heif_context_alloc;
    decltype(&::heif_context_free) heif_context_free;
    decltype(&::heif_context_read_from_memory_without_copy) heif_context_read_from_memory_without_copy;
    decltype(&::heif_context_get_primary_image_handle) heif_context_get_primary_image_handle;
    decltype(&::heif_image_handle_get_width) heif_image_handle_get_width;
    decltype(&::heif_image_handle_get_height) heif_image_handle_get_height;
    decltype(&::heif_image_handle_release) heif_image_handle_release;
    decltype(&::heif_decode_image) heif_decode_image;
    decltype(&::heif_image_get_plane_readonly) heif_image_get_plane_readonly;
    decltype(&::heif_image_get_width) heif_image_get_width;
    decltype(&::heif_image_get_height) heif_image_get_height;
    decltype(&::heif_image_release) heif_image_release;
};

std::optional<Libheif> OpenLibheif()
{
    const platform::LibraryHandle library = platform::LoadSystemLibrary("libheif.so.1");
    if (!library)
        return std::nullopt;
    Libheif functions{};
    bool complete = true;
    // Casts the looked-up address to the member's own pointer type; complete stays true only while
    // every lookup finds something.
    const auto resolve = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
            platform::GetProcAddress(library, name));
        complete = complete && function;
    };
#define MIROVANE_RESOLVE(name) resolve(functions.name, #name)
    MIROVANE_RESOLVE(heif_context_alloc);
    MIROVANE_RESOLVE(heif_context_free);
    MIROVANE_RESOLVE(heif_context_read_from_memory_without_copy);
    MIROVANE_RESOLVE(heif_context_get_primary_image_handle);
    MIROVANE_RESOLVE(heif_image_handle_get_width);
    MIROVANE_RESOLVE(heif_image_handle_get_height);
    MIROVANE_RESOLVE(heif_image_handle_release);
    MIROVANE_RESOLVE(heif_decode_image);
    MIROVANE_RESOLVE(heif_image_get_plane_readonly);
    MIROVANE_RESOLVE(heif_image_get_width);
    MIROVANE_RESOLVE(heif_image_get_height);
    MIROVANE_RESOLVE(heif_image_release);
#undef MIROVANE_RESOLVE
    if (complete)
        return functions;
    // One missing function releases the library and keeps nothing, so HEIF counts as unavailable.
    platform::FreeLibrary(library);
    return std::nullopt;
}

// Opened once for the program's life, by whichever thread decodes first.
const Libheif& Heif()
{
    // A function-local static is initialised once even when threads race; a failed open is kept
    // too, so later calls throw without trying again.
    static const std::optional<Libheif> library = OpenLibheif();
    if (!library)
        throw platform::EImageError("HEIF pictures need libheif (libheif.so.1), which cannot be loaded");
    return *library;
}

// libheif's objects, released on every path.
struct HeifReading {
    // Members start in declaration order, so the table is ready before the context is allocated;
    // if Heif() throws, nothing exists yet to release.
    const Libheif& heif = Heif();
    heif_context* context = heif.heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;

    HeifReading() = default;
    HeifReading(const HeifReading&) = delete;
    HeifReading& operator=(const HeifReading&) = delete;
    ~HeifReading()
    {
        heif.heif_image_release(image);
        heif.heif_image_handle_release(handle);
        heif.heif_context_free(context);
    }
};

void Check(const heif_error& error)
{
    if (error.code != heif_error_Ok)
        throw platform::EImageError(std::string("Invalid HEIF: ") + (error.message ? error.message : ""));
}

} // namespace

QImage DecodeHeif(std::string_view bytes, const DecodeOptions& options)
{
    HeifReading reading;
    const Libheif& heif = reading.heif;
    // A null context is reported before any other call uses it.
    if (!reading.context)
        throw platform::EImageError("Not enough memory for the HEIF reader");
    // Reads the bytes in place, so `bytes` must stay valid until the context is freed at the end
    // of this function.
    Check(heif.heif_context_read_from_memory_without_copy(reading.context, bytes.data(), bytes.size(),
                                                          nullptr));
    Check(heif.heif_context_get_primary_image_handle(reading.context, &reading.handle));
    // The sizes are those after the container's turns, as the decoded picture has them.
    QImage picture =
        AllocatePicture(heif.heif_image_handle_get_width(reading.handle),
                        heif.heif_image_handle_get_height(reading.handle), options, QImage::Format_ARGB32);
    Check(heif.heif_decode_image(reading.handle, &reading.image, heif_colorspace_RGB,
                                 heif_chroma_interleaved_RGBA, nullptr));
    int stride = 0;
    const uint8_t* plane =
        heif.heif_image_get_plane_readonly(reading.image, heif_channel_interleaved, &stride);
    // The decoded sizes must equal the allocated picture's, so the row copy below reads and writes
    // inside both.
    if (!plane || heif.heif_image_get_width(reading.image, heif_channel_interleaved) != picture.width() ||
        heif.heif_image_get_height(reading.image, heif_channel_interleaved) != picture.height())
        throw platform::EImageError("Invalid HEIF: the decoded picture differs from its header");
    for (int y = 0; y < picture.height(); ++y) {
        // Rows are `stride` bytes apart, which can exceed 4 x width; the product is taken in
        // ptrdiff_t so tall pictures cannot overflow int.
        const uint8_t* from = plane + static_cast<ptrdiff_t>(y) * stride;
        auto* to = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x, from += 4)
            to[x] = qRgba(from[0], from[1], from[2], from[3]);
    }
    return OverWhite(std::move(picture));
}

} // namespace imaging
