#include "engine/platform/Png.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>

// The one place the PNG writer's implementation is compiled; static, so another copy
// elsewhere in the program cannot clash with it.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine::platform {
namespace {

// The image library's encoder filters the whole image into a second copy of it and then
// compresses that at once: with its match table and output, some 8 MiB more at a 1280x720
// screenshot, on top of the frame itself. This encoder writes the very same file, byte for
// byte, from one filtered row at a time and the last 32 KiB of the filtered stream: each row
// takes the filter whose residues sum smallest (the first of equals), and the stream is
// compressed by the same greedy search with the same one-step look-ahead and table limits,
// in one block of the fixed codes. The row filters, the hash, the match length and the bit
// order are the library's own functions, so those agree by construction.
constexpr int kWindow = 32768, kLongest = 258;

// Rows of RGBA pixels, each with its filter byte in front, handed on in order.
class FilteredRows {
 public:
  FilteredRows(const std::uint8_t* pixels, int width, int height)
      : pixels_(pixels), width_(width), height_(height), line_(std::size_t(width) * 4), best_(line_.size()) {}
  // The next row, filter byte first, appended to `out`; false after the last.
  bool Next(std::vector<std::uint8_t>& out) {
    if (row_ >= height_) return false;
    int bestFilter = 0;
    long bestSum = 0x7fffffff;
    for (int filter = 0; filter < 5; ++filter) {
      // The library reads the pixels only; the first row has no row above, which it handles.
      stbiw__encode_png_line(const_cast<unsigned char*>(pixels_), int(line_.size()), width_, height_, row_, 4, filter,
                             reinterpret_cast<signed char*>(line_.data()));
      long sum = 0;
      for (std::uint8_t b : line_) sum += std::abs(int(static_cast<signed char>(b)));
      if (sum < bestSum) {
        bestSum = sum;
        bestFilter = filter;
        best_.swap(line_);
      }
    }
    out.push_back(std::uint8_t(bestFilter));
    out.insert(out.end(), best_.begin(), best_.end());
    ++row_;
    return true;
  }

 private:
  const std::uint8_t* pixels_;
  int width_, height_, row_ = 0;
  std::vector<std::uint8_t> line_, best_;
};

// Bits into bytes, the bytes handed to `sink` a block at a time (and all at Flush).
class BitWriter {
 public:
  explicit BitWriter(std::function<void(const std::uint8_t*, std::size_t)> sink) : sink_(std::move(sink)) {}
  std::size_t written() const { return written_ + block_.size(); }
  void Byte(std::uint8_t b) {
    block_.push_back(b);
    if (block_.size() == kBlock) Flush();
  }
  void Add(std::uint32_t code, int bits) {
    buffer_ |= code << count_;
    count_ += bits;
    while (count_ >= 8) {
      Byte(std::uint8_t(buffer_));
      buffer_ >>= 8;
      count_ -= 8;
    }
  }
  void Flush() {
    if (!block_.empty()) sink_(block_.data(), block_.size());
    written_ += block_.size();
    block_.clear();
  }
  static std::uint32_t Reversed(int code, int bits) { return std::uint32_t(stbiw__zlib_bitrev(code, bits)); }
  // A symbol of the fixed literal/length code.
  void Symbol(int n) {
    if (n <= 143) Add(Reversed(0x30 + n, 8), 8);
    else if (n <= 255) Add(Reversed(0x190 + n - 144, 9), 9);
    else if (n <= 279) Add(Reversed(n - 256, 7), 7);
    else Add(Reversed(0xc0 + n - 280, 8), 8);
  }
  void Pad() {
    while (count_) Add(0, 1);
  }

 private:
  static constexpr std::size_t kBlock = 1 << 16;
  std::function<void(const std::uint8_t*, std::size_t)> sink_;
  std::vector<std::uint8_t> block_;
  std::size_t written_ = 0;
  std::uint32_t buffer_ = 0;
  int count_ = 0;
};

// The zlib stream of the filtered rows, handed to `out`'s sink; false when stored blocks
// would have been smaller (the caller then writes the image the one-shot way, which stores
// it).
bool Compress(FilteredRows& rows, std::size_t length, BitWriter& out) {
  static constexpr std::uint16_t kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258, 259};
  static constexpr std::uint8_t kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  static constexpr std::uint16_t kDistanceBase[] = {1,    2,    3,    4,    5,    7,     9,     13,    17,    25,   33,
                                                    49,   65,   97,   129,  193,  257,   385,   513,   769,   1025, 1537,
                                                    2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32768};
  static constexpr std::uint8_t kDistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3,  4,  4,  5,  5,  6,
                                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
  const long total = long(length);
  // The filtered stream from `base` on; rows are added as the search nears their end, and
  // what lies a window behind is let go.
  std::vector<std::uint8_t> stream;
  long base = 0;
  std::uint32_t s1 = 1, s2 = 0;  // the stream's Adler-32, as it is read
  auto fill = [&](long upTo) {
    upTo = std::min(upTo, total);
    while (base + long(stream.size()) < upTo) {
      const std::size_t from = stream.size();
      if (!rows.Next(stream)) break;
      for (std::size_t k = from; k < stream.size(); ++k) {
        s1 = (s1 + stream[k]) % 65521;
        s2 = (s2 + s1) % 65521;
      }
    }
  };
  auto at = [&](long p) { return stream[std::size_t(p - base)]; };
  auto hash = [&](long p) { return stbiw__zhash(&stream[std::size_t(p - base)]) & (stbiw__ZHASH - 1); };
  // At most kLongest, as the library's own count stops there.
  auto matching = [&](long a, long b, long limit) {
    return long(stbiw__zlib_countm(&stream[std::size_t(a - base)], &stream[std::size_t(b - base)], int(limit)));
  };
  // Each hash's latest positions, at most twice the library's quality (as it raises it to 5
  // at least): a full list keeps its newer half.
  const int quality = std::max(stbi_write_png_compression_level, 5);
  const std::size_t kept = 2 * std::size_t(quality);
  std::vector<std::int32_t> table(std::size_t(stbiw__ZHASH) * kept);
  std::vector<std::uint16_t> listed(stbiw__ZHASH, 0);
  auto list = [&](std::uint32_t h) { return std::span<const std::int32_t>(&table[h * kept], listed[h]); };
  out.Byte(0x78);
  out.Byte(0x5e);
  out.Add(1, 1);  // the last block
  out.Add(1, 2);  // of the fixed codes
  long i = 0;
  while (i < total - 3) {
    fill(i + kLongest + 4);
    if (i - base > 2 * kWindow) {
      const long drop = (i - kWindow) - base;
      stream.erase(stream.begin(), stream.begin() + drop);
      base += drop;
    }
    std::uint32_t h = hash(i);
    long best = 3, bestAt = -1;
    for (std::int32_t p : list(h))
      if (p > i - kWindow) {
        const long d = matching(p, i, total - i);
        if (d >= best) {
          best = d;
          bestAt = p;
        }
      }
    std::int32_t* entries = &table[h * kept];
    if (listed[h] == kept) {
      std::copy(entries + quality, entries + kept, entries);
      listed[h] = std::uint16_t(quality);
    }
    entries[listed[h]++] = std::int32_t(i);
    if (bestAt >= 0) {
      // A longer match from the next byte on: this one goes as a literal.
      for (std::int32_t p : list(hash(i + 1)))
        if (p > i - (kWindow - 1) && matching(p, i + 1, total - i - 1) > best) {
          bestAt = -1;
          break;
        }
    }
    if (bestAt >= 0) {
      const long distance = i - bestAt;
      int j = 0;
      while (best > kLengthBase[j + 1] - 1) ++j;
      out.Symbol(j + 257);
      if (kLengthExtra[j]) out.Add(std::uint32_t(best - kLengthBase[j]), kLengthExtra[j]);
      j = 0;
      while (distance > kDistanceBase[j + 1] - 1) ++j;
      out.Add(BitWriter::Reversed(j, 5), 5);
      if (kDistanceExtra[j]) out.Add(std::uint32_t(distance - kDistanceBase[j]), kDistanceExtra[j]);
      i += best;
    } else {
      out.Symbol(at(i));
      ++i;
    }
  }
  fill(total);
  for (; i < total; ++i) out.Symbol(at(i));
  out.Symbol(256);
  out.Pad();
  if (out.written() > length + 2 + ((length + 32766) / 32767) * 5) return false;
  for (int shift : {8, 0}) out.Byte(std::uint8_t(s2 >> shift));
  for (int shift : {8, 0}) out.Byte(std::uint8_t(s1 >> shift));
  out.Flush();
  return true;
}

std::uint32_t Crc(std::uint32_t crc, const std::uint8_t* data, std::size_t n) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t k = 0; k < 256; ++k) {
      std::uint32_t c = k;
      for (int b = 0; b < 8; ++b) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[k] = c;
    }
    return t;
  }();
  for (std::size_t k = 0; k < n; ++k) crc = (crc >> 8) ^ table[(data[k] ^ crc) & 0xff];
  return crc;
}

std::array<std::uint8_t, 4> BigEndian(std::uint32_t v) {
  return {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
}

void Put(std::ofstream& file, const std::uint8_t* data, std::size_t n) {
  file.write(reinterpret_cast<const char*>(data), std::streamsize(n));
}

void Chunk(std::ofstream& file, const char* tag, const std::uint8_t* data, std::size_t n) {
  Put(file, BigEndian(std::uint32_t(n)).data(), 4);
  file.write(tag, 4);
  if (n) Put(file, data, n);
  Put(file, BigEndian(~Crc(Crc(~0u, reinterpret_cast<const std::uint8_t*>(tag), 4), data, n)).data(), 4);
}

bool Encode(const std::string& path, int width, int height, const std::uint8_t* rgba) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  static const std::uint8_t signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  Put(file, signature, 8);
  std::uint8_t header[13] = {0, 0, 0, 0, 0, 0, 0, 0, 8, 6, 0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    header[k] = BigEndian(std::uint32_t(width))[std::size_t(k)];
    header[4 + k] = BigEndian(std::uint32_t(height))[std::size_t(k)];
  }
  Chunk(file, "IHDR", header, sizeof header);
  // The compressed rows go straight into the file; the chunk's length is filled in after.
  const std::streampos lengthAt = file.tellp();
  Put(file, BigEndian(0).data(), 4);
  file.write("IDAT", 4);
  std::uint32_t crc = Crc(~0u, reinterpret_cast<const std::uint8_t*>("IDAT"), 4);
  BitWriter out([&](const std::uint8_t* data, std::size_t n) {
    crc = Crc(crc, data, n);
    Put(file, data, n);
  });
  FilteredRows rows(rgba, width, height);
  if (!Compress(rows, std::size_t(height) * (std::size_t(width) * 4 + 1), out)) {
    file.close();
    file.open(path, std::ios::binary | std::ios::trunc);
    const std::vector<std::uint8_t> whole = EncodePngAtOnce(width, height, rgba);
    Put(file, whole.data(), whole.size());
    file.close();
    return !whole.empty() && bool(file);
  }
  Put(file, BigEndian(~crc).data(), 4);
  Chunk(file, "IEND", nullptr, 0);
  file.seekp(lengthAt);
  Put(file, BigEndian(std::uint32_t(out.written())).data(), 4);
  file.close();
  return bool(file);
}

}  // namespace

std::vector<std::uint8_t> EncodePngAtOnce(int width, int height, const std::uint8_t* rgba) {
  int length = 0;
  unsigned char* png = stbi_write_png_to_mem(rgba, width * 4, width, height, 4, &length);
  std::vector<std::uint8_t> bytes(png, png + (png ? length : 0));
  STBIW_FREE(png);
  return bytes;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error) {
  if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4) {
    error = "no pixels to write";
    return false;
  }
  std::string tmp = path + ".tmp";
  if (!Encode(tmp, width, height, rgba.data())) {
    error = "cannot write " + tmp;
    std::remove(tmp.c_str());
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    error = "cannot rename " + tmp + " to " + path + ": " + ec.message();
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace engine::platform
