/*
 * Recognizes picture files by their first bytes and reads them whole. It decodes uncompressed
 * 24-bit BMP into top-down rows with red first, and passes PNG bytes to g2dDecodePNG. The readers
 * and the decoder that take a locator run inside NamingFile, so a g2dPictureFailure leaves them
 * carrying the file, and the pak holding it if there is one. g2dPictureFileName turns that back
 * into one name, and g2dRowsToTexels packs decoded rows into a destination of 16, 24 or 32 bits
 * per texel with its own pitch.
 */
#include "Engine/Graphics/G2d/g2dImageFile.h"

#include "Engine/App/Gf/gfFile.h"
#include "Engine/App/Gf/gfFileName.h"
#include "Engine/App/Gf/gfPakSearcher.h"
#include "Engine/Core/Env/envLittleEndian.h"
#include "Engine/Graphics/G2d/g2dExceptions.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr u8 kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr size_t kBmpFileHeader = 14;
constexpr size_t kBmpInfoHeader = 40;

// No integer type is three bytes wide, so three-byte texels are written byte by byte, low byte
// first; two- and four-byte texels are copied whole.
void StoreTexel(u8* at, u32 texel, u32 bytes) {
    // Texels are stored in the machine's order, as the device reads them.
    if (bytes == 2) {
        const u16 value = static_cast<u16>(texel);
        std::memcpy(at, &value, 2);
    } else if (bytes == 3) {
        at[0] = static_cast<u8>(texel);
        at[1] = static_cast<u8>(texel >> 8);
        at[2] = static_cast<u8>(texel >> 16);
    } else {
        std::memcpy(at, &texel, 4);
    }
}

// A file too short to hold a signature is cut short; any other that has none is not a picture.
g2dUnknownImageFileTypeX UnknownType(size_t size) {
    // A 3-byte file gives CutShort; a 100-byte file of plain text gives Malformed.
    return g2dUnknownImageFileTypeX(size < sizeof kPngSignature ? gfDamage::CutShort : gfDamage::Malformed);
}

// Runs a read of the file: a picture failure names it, inside the pak that held it.
template <class Read> auto NamingFile(const fsLocator& file, Read read) {
    try {
        return read();
    } catch (g2dPictureFailure& failure) {
        fsLocator pathInPak;
        const gfPakFile* pak = gfPakSearcher::FindPak(file, pathInPak);
        failure.SetFile(pak ? pathInPak : file, pak ? pak->GetLocator() : fsLocator());
        throw;
    }
}

} // namespace

i32 g2dImageFileTypeOf(std::span<const u8> start) {
    if (start.size() >= 2 && start[0] == 'B' && start[1] == 'M')
        return g2dImageFileBMP;
    // BMP needs only 2 bytes and PNG all 8; anything else gives -1.
    if (start.size() >= sizeof kPngSignature && std::equal(kPngSignature, kPngSignature + 8, start.begin()))
        return g2dImageFilePNG;
    return -1;
}

i32 g2dGetImageFileType(const fsLocator& file) {
    return NamingFile(file, [&file] {
        gfFile stream(file, gfFileRead);
        u8 start[sizeof kPngSignature] = {};
        const u32 read = stream.Read(sizeof start, start);
        const i32 type = g2dImageFileTypeOf({start, read});
        if (type < 0)
            throw UnknownType(read);
        return type;
    });
}

std::vector<u8> g2dReadImageFile(const fsLocator& file) {
    gfFile stream(file, gfFileRead);
    std::vector<u8> bytes(stream.GetSize());
    // If Read returns fewer bytes than GetSize reported, the vector shrinks to that count.
    bytes.resize(stream.Read(static_cast<u32>(bytes.size()), bytes.data()));
    return bytes;
}

std::string g2dPictureFileName(const g2dPictureFailure& failure) {
    // A pak locator with no components means the file was read from outside any pak.
    const bool inPak = failure.GetPak().GetComponentCount() > 0;
    return gfFileName(inPak ? gfPakEntryLocator(failure.GetPak(), failure.GetFile()) : failure.GetFile());
}

g2dPixelRows g2dDecodeBMP(std::span<const u8> file) {
    if (file.size() < kBmpFileHeader + kBmpInfoHeader)
        throw g2dUnknownImageFileTypeX(gfDamage::CutShort);
    if (envLe16(file.data()) != 0x4D42)
        throw g2dUnknownImageFileTypeX();
    const u64 dataOffset = envLe32(file.data() + 10);
    const u64 headerSize = envLe32(file.data() + 14);
    const i32 width = static_cast<i32>(envLe32(file.data() + 18));
    const i32 height = static_cast<i32>(envLe32(file.data() + 22));
    const u32 bitCount = envLe16(file.data() + 28);
    const u32 compression = envLe32(file.data() + 30);
    // The OS/2 header (12 bytes) and anything shorter than the info header are refused with the rest.
    if (headerSize < kBmpInfoHeader || bitCount != 24 || compression != 0)
        throw g2dUnknownImageFileTypeX();
    // The height is negated in unsigned arithmetic, so the lowest i32 height gives 2147483648
    // instead of overflowing, and the limits below then judge it.
    const u32 rowCount = height < 0 ? 0u - static_cast<u32>(height) : static_cast<u32>(height);
    // The pixel count is multiplied in 64 bits so that two large sides cannot wrap before the
    // comparison.
    if (width < 1 || static_cast<u32>(width) > g2dMaxImageSide || rowCount < 1 ||
        rowCount > g2dMaxImageSide || u64{static_cast<u32>(width)} * rowCount > g2dMaxImagePixels)
        throw g2dUnknownImageFileTypeX();

    g2dPixelRows rows;
    rows.width = static_cast<u32>(width);
    rows.height = rowCount;
    const size_t rowBytes = rows.RowBytes();
    // File rows are padded to a multiple of 4 bytes: a 30-byte row takes 32.
    const size_t stride = (rowBytes + 3) & ~size_t{3};
    // The last row may go without its padding.
    if (dataOffset < kBmpFileHeader + headerSize || dataOffset > file.size())
        throw g2dUnknownImageFileTypeX();
    // The data offset was just checked to lie within the file, so this subtraction cannot wrap.
    // With 2 rows of 30 bytes (stride 32), the file needs 62 bytes after the offset.
    if ((rowCount - 1) * u64{stride} + rowBytes > file.size() - dataOffset)
        throw g2dUnknownImageFileTypeX(gfDamage::CutShort);

    // Rows run bottom-up unless the height is negative.
    rows.bytes.resize(rowCount * rowBytes);
    for (u32 r = 0; r < rowCount; ++r) {
        const u8* source = file.data() + dataOffset + r * stride;
        // With a positive height, file row 0 is the bottom one: of 4 rows, it goes to row 3.
        u8* row = rows.bytes.data() + (height < 0 ? r : rowCount - 1 - r) * rowBytes;
        for (size_t x = 0; x < rowBytes; x += 3) {
            // The file stores each pixel blue first; the rows get red first.
            row[x] = source[x + 2];
            row[x + 1] = source[x + 1];
            row[x + 2] = source[x];
        }
    }
    return rows;
}

g2dPixelRows g2dReadBMP(const fsLocator& file) {
    return NamingFile(file, [&file] { return g2dDecodeBMP(g2dReadImageFile(file)); });
}

g2dPixelRows g2dDecodeImageFile(std::span<const u8> bytes, const fsLocator& file) {
    // The lambda captures the span, a view of bytes the caller keeps alive; the locator serves
    // only to name the file on failure.
    return NamingFile(file, [bytes] {
        switch (g2dImageFileTypeOf(bytes)) {
        case g2dImageFileBMP:
            return g2dDecodeBMP(bytes);
        case g2dImageFilePNG:
            return g2dDecodePNG(bytes);
        default:
            throw UnknownType(bytes.size());
        }
    });
}

g2dPixelRows g2dReadPNG(const fsLocator& file) {
    return NamingFile(file, [&file] { return g2dDecodePNG(g2dReadImageFile(file)); });
}

void g2dRowsToTexels(u8* destination, i32 pitch, const g2dPixelFormat& format, const g2dPixelRows& rows) {
    const u32 texelBytes = format.bitsPerPixel / 8;
    // Any other depth leaves the destination untouched.
    if (format.bitsPerPixel != 16 && format.bitsPerPixel != 24 && format.bitsPerPixel != 32)
        return;
    const u32 pixelBytes = rows.BytesPerPixel();
    for (u32 r = 0; r < rows.height; ++r) {
        const u8* pixel = rows.Row(r);
        // Each row starts pitch bytes after the previous one, which may be more than the width
        // times the texel size.
        u8* texel = destination + static_cast<std::ptrdiff_t>(r) * pitch;
        for (u32 x = 0; x < rows.width; ++x, pixel += pixelBytes, texel += texelBytes)
            StoreTexel(texel, rows.hasAlpha ? format.PackRGBA(pixel) : format.PackRGB(pixel), texelBytes);
    }
}
