#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "backend/png/PngCodec.h"

namespace {

using backend::png::decode;
using backend::png::encode;

std::vector<uint8_t> gradient(int32_t width, int32_t height) {
  std::vector<uint8_t> pixels;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      for (uint8_t c : {uint8_t(x * 37), uint8_t(y * 91), uint8_t(x ^ y), uint8_t((x * 13 + y * 7) & 0xFF)})
        pixels.push_back(c);
  return pixels;
}

// Writes pixels in another PNG layout with libpng's own writer.
std::vector<uint8_t> writeAs(png_uint_32 format, int32_t width, int32_t height, const void* pixels,
                             const void* colormap = nullptr, png_uint_32 colormapEntries = 0) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = format;
  image.colormap_entries = colormapEntries;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, pixels, 0, colormap));
  std::vector<uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, colormap));
  out.resize(size);
  return out;
}

// The length field of the chunk at `at`.
uint32_t chunkLength(const std::vector<uint8_t>& png, size_t at) {
  return (uint32_t(png[at]) << 24) | (uint32_t(png[at + 1]) << 16) | (uint32_t(png[at + 2]) << 8) | png[at + 3];
}

// Offset of the first chunk of a type, at its length field.
size_t findChunk(const std::vector<uint8_t>& png, const char* type) {
  for (size_t at = 8; at + 8 <= png.size();) {
    const uint32_t length = chunkLength(png, at);
    if (std::memcmp(&png[at + 4], type, 4) == 0) return at;
    at += 12 + length;
  }
  ADD_FAILURE() << "no " << type << " chunk";
  return 0;
}

TEST(PngCodec, RoundTripKeepsStraightAlphaExactly) {
  const auto pixels = gradient(13, 7);
  const auto png = encode(13, 7, pixels);
  ASSERT_TRUE(png);
  const auto image = decode(*png);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 13);
  EXPECT_EQ(image->height, 7);
  EXPECT_EQ(image->pixels, pixels);  // colour under low alpha is not premultiplied away
}

TEST(PngCodec, OtherLayoutsExpandToRgba) {
  const uint8_t grey[4] = {0, 85, 170, 255};
  auto image = decode(writeAs(PNG_FORMAT_GRAY, 2, 2, grey));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels, (std::vector<uint8_t>{0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255}));

  const uint8_t palette[2 * 4] = {255, 0, 0, 255, 0, 0, 255, 0};  // the second entry is fully transparent
  const uint8_t indices[3] = {0, 1, 0};
  image = decode(writeAs(PNG_FORMAT_RGBA_COLORMAP, 3, 1, indices, palette, 2));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels[3], 255);
  EXPECT_EQ(image->pixels[7], 0);  // palette transparency becomes alpha
  EXPECT_EQ(image->pixels[8], 255);

  const uint16_t deep[4] = {65535, 0, 0, 65535};  // 16-bit RGBA, opaque red
  image = decode(writeAs(PNG_FORMAT_LINEAR_RGB_ALPHA, 1, 1, deep));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels, (std::vector<uint8_t>{255, 0, 0, 255}));
}

TEST(PngCodec, OversizedImagesAreRefusedByTheirHeader) {
  const std::vector<uint8_t> wide(9000 * 4, 0x80);
  auto png = encode(9000, 1, wide);
  ASSERT_TRUE(png);
  std::string reason;
  EXPECT_FALSE(decode(*png, &reason));
  EXPECT_NE(reason.find("8192"), std::string::npos) << reason;

  const std::vector<uint8_t> edge(8192 * 4, 0x80);
  EXPECT_TRUE(decode(*encode(8192, 1, edge)));
}

TEST(PngCodec, AHeaderClaimingMorePixelsThanTheDataHoldsIsRefused) {
  auto png = *encode(1, 1, std::vector<uint8_t>{1, 2, 3, 4});
  const size_t ihdr = findChunk(png, "IHDR");
  for (size_t side : {ihdr + 8, ihdr + 12})
    for (int i = 0; i < 4; ++i) png[side + i] = uint8_t((8192u >> (24 - 8 * i)) & 0xFF);
  const uLong crc = crc32(0, &png[ihdr + 4], 17);  // type and data
  for (int i = 0; i < 4; ++i) png[ihdr + 21 + i] = uint8_t((crc >> (24 - 8 * i)) & 0xFF);
  std::string reason;
  EXPECT_FALSE(decode(png, &reason));
  EXPECT_EQ(reason.find("PNG size 8192 x 8192 needs 268435456 bytes of pixel data"), 0u) << reason;

  // The most compressible picture, one colour, still decodes near the bound.
  const std::vector<uint8_t> flat(2048 * 2048 * 4, 0);
  const auto dense = encode(2048, 2048, flat);
  ASSERT_TRUE(dense);
  const auto image = decode(*dense, &reason);
  ASSERT_TRUE(image) << reason << " (" << dense->size() << " bytes)";
  EXPECT_EQ(image->pixels, flat);
}

std::vector<uint8_t> bigEndianBytes(uint32_t value) {
  return {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
}

// A chunk with its length and CRC.
std::vector<uint8_t> chunk(const char* type, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> typed(type, type + 4);  // what the CRC covers
  typed.insert(typed.end(), body.begin(), body.end());
  std::vector<uint8_t> out = bigEndianBytes(uint32_t(body.size()));
  out.insert(out.end(), typed.begin(), typed.end());
  for (uint8_t byte : bigEndianBytes(uint32_t(crc32(0, typed.data(), uInt(typed.size()))))) out.push_back(byte);
  return out;
}

// The file up to `cut`, closed again by an IEND chunk: the last chunk still claims all its length.
std::vector<uint8_t> cutAndClosed(const std::vector<uint8_t>& png, size_t cut) {
  std::vector<uint8_t> out(png.begin(), png.begin() + std::ptrdiff_t(cut));
  const auto end = chunk("IEND", {});
  out.insert(out.end(), end.begin(), end.end());
  return out;
}

// 8192 x 8192 RGBA in 61 bytes: a header, then an IDAT chunk that claims 64 MiB and holds an
// empty zlib stream before the file's IEND.
std::vector<uint8_t> claimingPastItsEnd() {
  std::vector<uint8_t> header = bigEndianBytes(8192);  // width, height, 8 bits, RGBA
  for (uint8_t byte : bigEndianBytes(8192)) header.push_back(byte);
  header.insert(header.end(), {8, 6, 0, 0, 0});
  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto append = [&png](const std::vector<uint8_t>& part) { png.insert(png.end(), part.begin(), part.end()); };
  append(chunk("IHDR", header));
  append(bigEndianBytes(64u << 20));
  append({'I', 'D', 'A', 'T', 0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});  // an empty zlib stream
  append(chunk("IEND", {}));
  return png;
}

// The file with an unknown ancillary chunk of 13 zeros, as long as a header, in front of its own.
std::vector<uint8_t> behindAChunkOfZeros(const std::vector<uint8_t>& png) {
  std::vector<uint8_t> out(png.begin(), png.begin() + 8);
  const auto zeros = chunk("bIHD", std::vector<uint8_t>(13, 0));
  out.insert(out.end(), zeros.begin(), zeros.end());
  out.insert(out.end(), png.begin() + 8, png.end());
  return out;
}

// What a chunk claims counts only as far as the file holds it: a file whose image data cannot
// hold its pixels is refused before any pixel memory is taken, however long its chunks claim to be.
TEST(PngCodec, ImageDataIsCountedOnlyAsFarAsTheFileHoldsIt) {
  const auto flat = *encode(2048, 2048, std::vector<uint8_t>(2048 * 2048 * 4, 0));
  const auto noisy = *encode(16, 16, gradient(16, 16));
  ASSERT_EQ(claimingPastItsEnd().size(), 61u);
  struct Case {
    const char* what;
    std::vector<uint8_t> png;
    bool refusedForItsSize;
    size_t bytesTaken;
  };
  const Case cases[] = {
      {"8192 x 8192 claimed with one 64 MiB chunk in 61 bytes", claimingPastItsEnd(), true, 0},
      // libpng takes an unknown ancillary chunk before the header; its zeros are no bit depth.
      {"the same behind a chunk of zeros before its header", behindAChunkOfZeros(claimingPastItsEnd()), true, 0},
      {"a flat 2048 x 2048 cut halfway through its image data", cutAndClosed(flat, flat.size() / 2), true, 0},
      // What is left could still hold its pixels: libpng refuses it, having taken only its own size.
      {"a noisy 16 x 16 cut 40 bytes into its image data", cutAndClosed(noisy, findChunk(noisy, "IDAT") + 8 + 40),
       false, 16 * 16 * 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string reason;
    EXPECT_FALSE(decode(c.png, &reason));
    EXPECT_EQ(reason.rfind("PNG size ", 0) == 0, c.refusedForItsSize) << reason;
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(backend::png::_pixelBytesTaken(), c.bytesTaken) << reason;
  }
}

// A PNG of any layout through libpng's full writer, one row at a time: `row(y)` gives the row's
// packed samples. Nothing on an error.
struct Layout {
  png_uint_32 width;
  png_uint_32 height;
  int depth;
  int colourType;
  bool interlaced;
  std::vector<png_color> palette;
};

void appendTo(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// No C++ object lives across the setjmp in here.
bool writeRows(const Layout& layout, const uint8_t* (*row)(png_uint_32 y), std::vector<uint8_t>* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, appendTo, nullptr);
  png_set_filter(png, 0, PNG_FILTER_NONE);  // rows that repeat compress best unfiltered
  png_set_IHDR(png, info, layout.width, layout.height, layout.depth, layout.colourType,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!layout.palette.empty())
    png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
  png_write_info(png, info);
  if (layout.depth == 16) png_set_swap(png);  // the rows hold native 16-bit samples
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < layout.height; ++y) png_write_row(png, row(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Three kinds of row, by y % 3 (which no interlace pass lines up with), each varying along x
// with a period of 251 pixels: a pixel put in the wrong row or column shows.
constexpr int32_t bigSide = 8192;

uint8_t greyAt(png_uint_32 x, png_uint_32 kind) { return uint8_t((x * (kind + 1) + 17 * kind) % 251); }

const uint8_t* greyRow(png_uint_32 y) {
  static const std::vector<std::vector<uint8_t>> rows = [] {
    std::vector<std::vector<uint8_t>> made(3, std::vector<uint8_t>(bigSide));
    for (png_uint_32 kind = 0; kind < 3; ++kind)
      for (png_uint_32 x = 0; x < bigSide; ++x) made[kind][x] = greyAt(x, kind);
    return made;
  }();
  return rows[y % 3].data();
}

// One bit a pixel: all of palette entry 0, all of entry 1, or the two in turns.
const uint8_t* bitRow(png_uint_32 y) {
  static const std::vector<std::vector<uint8_t>> rows = {std::vector<uint8_t>(bigSide / 8, 0x00),
                                                        std::vector<uint8_t>(bigSide / 8, 0xFF),
                                                        std::vector<uint8_t>(bigSide / 8, 0xAA)};
  return rows[y % 3].data();
}

// Opaque red and opaque blue in turns, in 16 bits a sample.
const uint8_t* deepRow(png_uint_32) {
  static const std::vector<uint16_t> row = [] {
    std::vector<uint16_t> made;
    for (int32_t x = 0; x < 2048; ++x) {
      const uint16_t red = x % 2 ? 0 : 65535;
      made.insert(made.end(), {red, 0, uint16_t(65535 - red), 65535});
    }
    return made;
  }();
  return reinterpret_cast<const uint8_t*>(row.data());
}

// The same file with its image data in chunks of one byte each.
std::vector<uint8_t> inOneByteChunks(const std::vector<uint8_t>& png) {
  std::vector<uint8_t> data, out(png.begin(), png.begin() + std::ptrdiff_t(findChunk(png, "IDAT")));
  for (size_t at = 8; at + 8 <= png.size();) {
    const uint32_t length = chunkLength(png, at);
    if (std::memcmp(&png[at + 4], "IDAT", 4) == 0) data.insert(data.end(), &png[at + 8], &png[at + 8] + length);
    at += 12 + length;
  }
  for (uint8_t byte : data) {
    const auto one = chunk("IDAT", {byte});
    out.insert(out.end(), one.begin(), one.end());
  }
  const auto end = chunk("IEND", {});
  out.insert(out.end(), end.begin(), end.end());
  return out;
}

// Whether every row of an image is the RGBA row `expected(y)` gives.
template <class Expected>
bool rowsAre(const backend::png::RgbaImage& image, Expected expected) {
  for (int32_t y = 0; y < image.height; ++y) {
    const std::vector<uint8_t>& want = expected(y);
    if (want.size() != size_t(image.width) * 4 ||
        std::memcmp(image.pixels.data() + size_t(y) * want.size(), want.data(), want.size()) != 0) {
      ADD_FAILURE() << "row " << y << " differs";
      return false;
    }
  }
  return true;
}

// Files that are valid however hard they press on the guard: largest, most compressed, deepest,
// in the most chunks. Each decodes to the pixels it was written with.
TEST(PngCodec, ValidFilesNearTheGuardsBoundsDecode) {
  // A row of RGBA bytes from the 0xAARRGGBB colour of each x.
  const auto rowOf = [](int32_t width, auto colourAt) {
    std::vector<uint8_t> row;
    for (int32_t x = 0; x < width; ++x)
      for (int shift : {16, 8, 0, 24}) row.push_back(uint8_t(colourAt(x) >> shift));
    return row;
  };
  constexpr uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu;
  std::vector<std::vector<uint8_t>> grey, bits;
  for (png_uint_32 kind = 0; kind < 3; ++kind) {
    grey.push_back(rowOf(bigSide, [kind](int32_t x) {
      const uint32_t v = greyAt(png_uint_32(x), kind);
      return 0xFF000000u | v << 16 | v << 8 | v;
    }));
    // The most significant bit is the leftmost pixel: 0xAA starts with entry 1.
    bits.push_back(rowOf(bigSide, [kind](int32_t x) { return kind == 1 || (kind == 2 && x % 2 == 0) ? blue : red; }));
  }
  const auto deep = rowOf(2048, [](int32_t x) { return x % 2 ? blue : red; });
  const std::vector<uint8_t> flat(2048 * 4, 0);
  std::vector<uint8_t> interlaced, palette, sixteen;
  ASSERT_TRUE(writeRows({bigSide, bigSide, 8, PNG_COLOR_TYPE_GRAY, true, {}}, greyRow, &interlaced));
  ASSERT_TRUE(writeRows({bigSide, bigSide, 1, PNG_COLOR_TYPE_PALETTE, false, {{255, 0, 0}, {0, 0, 255}}}, bitRow, &palette));
  ASSERT_TRUE(writeRows({2048, 2048, 16, PNG_COLOR_TYPE_RGBA, false, {}}, deepRow, &sixteen));
  struct Case {
    const char* what;
    std::vector<uint8_t> png;
    std::function<const std::vector<uint8_t>&(int32_t y)> row;
  };
  const Case cases[] = {
      {"interlaced grey, 8192 x 8192", interlaced, [&](int32_t y) -> const std::vector<uint8_t>& { return grey[size_t(y % 3)]; }},
      {"a 1-bit palette, 8192 x 8192", palette, [&](int32_t y) -> const std::vector<uint8_t>& { return bits[size_t(y % 3)]; }},
      {"16-bit RGBA, 2048 x 2048", sixteen, [&](int32_t) -> const std::vector<uint8_t>& { return deep; }},
      {"flat 2048 x 2048 with its image data in 1-byte chunks", inOneByteChunks(*encode(2048, 2048, std::vector<uint8_t>(2048 * 2048 * 4, 0))),
       [&](int32_t) -> const std::vector<uint8_t>& { return flat; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string reason;
    const auto image = decode(c.png, &reason);
    ASSERT_TRUE(image) << reason << " (" << c.png.size() << " bytes)";
    EXPECT_TRUE(rowsAre(*image, c.row));
  }
}

TEST(PngCodec, BrokenFilesGiveNothingAndAReason) {
  const auto png = *encode(16, 16, gradient(16, 16));
  std::string reason;
  EXPECT_FALSE(decode({}, &reason));
  EXPECT_EQ(reason, "not a PNG file");
  const std::string text = "GIF89a and more text";
  EXPECT_FALSE(decode({reinterpret_cast<const uint8_t*>(text.data()), text.size()}));

  for (size_t cut = 1; cut < png.size(); ++cut) {
    reason.clear();
    EXPECT_FALSE(decode({png.data(), cut}, &reason)) << "cut at " << cut;
    EXPECT_FALSE(reason.empty());
  }

  // Any changed byte of a critical chunk, its data or its CRC, is caught.
  for (const char* chunk : {"IHDR", "IDAT"}) {
    const size_t at = findChunk(png, chunk);
    const size_t length = (size_t(png[at + 2]) << 8) | png[at + 3];
    for (size_t offset = 8; offset < 12 + length; ++offset) {
      auto broken = png;
      broken[at + offset] ^= 0x10;
      reason.clear();
      EXPECT_FALSE(decode(broken, &reason)) << chunk << " byte " << offset;
      EXPECT_FALSE(reason.empty()) << chunk;
    }
  }
}

TEST(PngCodec, EncodeRefusesSizesThatDoNotMatchThePixels) {
  const std::vector<uint8_t> four(4 * 4);
  EXPECT_FALSE(encode(0, 4, four));
  EXPECT_FALSE(encode(2, -2, four));
  EXPECT_FALSE(encode(3, 1, four));
  EXPECT_TRUE(encode(2, 2, four));
}

} // namespace
