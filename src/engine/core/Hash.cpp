/*
 * Hashes text with 32-bit FNV-1a and converts between UTF-8 and UTF-16. One decoder turns UTF-8
 * bytes into UTF-16 units and hands each to a callback, so Fnv1a32Utf8 hashes without building a
 * string and still matches Fnv1a32 over the output of Utf8ToUtf16. StableHash skips decoding and
 * mixes the raw bytes instead, so the two kinds of hash are not interchangeable for text beyond
 * ASCII.
 */
#include "engine/core/Hash.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Calls emit(unit) for every UTF-16 code unit of the decoded text.
template <class Emit>
void DecodeUtf8(std::string_view s, Emit&& emit) {
  auto put = [&emit](char32_t cp) {
    // The 20 bits left after subtracting 0x10000 split into two tens: U+1F600 leaves 0xF600, which
    // gives D83D and DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      emit(static_cast<char16_t>(0xD800 + (cp >> 10)));
      emit(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      emit(static_cast<char16_t>(cp));
    }
  };
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
      put(b0);
      ++i;
      continue;
    }
    // Length, payload bits of the lead byte, and the allowed range of the second byte
    // (narrower after E0, ED, F0 and F4: that is what rules out overlongs, surrogates
    // and values above U+10FFFF).
    int length = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 could only start overlong forms, so they reach the error branch along with stray
    // continuation bytes and F5 to FF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2, cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3, cp = b0 & 0x0F;
      if (b0 == 0xE0) lo = 0xA0;
      if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4, cp = b0 & 0x07;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;
    } else {
      put(kReplacement);
      ++i;
      continue;
    }
    int k = 1;
    for (; k < length; ++k) {
      if (i + static_cast<std::size_t>(k) >= n) break;
      auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if (b < lo || b > hi) break;
      cp = (cp << 6) | (b & 0x3F);
      // The narrowed range binds the second byte alone.
      lo = 0x80, hi = 0xBF;
    }
    if (k < length) {
      put(kReplacement);  // the bytes read so far are one ill-formed subsequence
      // The byte that failed is not skipped but decoded afresh: E2 82 41 gives U+FFFD and then the
      // letter A.
      i += static_cast<std::size_t>(k);
      continue;
    }
    put(cp);
    i += static_cast<std::size_t>(length);
  }
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::uint32_t Fnv1a32(std::u16string_view text, std::uint32_t basis) {
  std::uint32_t h = basis;
  for (char16_t unit : text) {
    h ^= unit;
    h *= kFnv1aPrime;
  }
  return h;
}

std::uint32_t Fnv1a32Utf8(std::string_view utf8, std::uint32_t basis) {
  std::uint32_t h = basis;
  DecodeUtf8(utf8, [&h](char16_t unit) {
    h ^= unit;
    h *= kFnv1aPrime;
  });
  return h;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Enough for any input, since no byte sequence yields more units than it has bytes.
  out.reserve(utf8.size());
  DecodeUtf8(utf8, [&out](char16_t unit) { out += unit; });
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t u = utf16[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      // Undoes the surrogate split: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
      char32_t cp = 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      AppendUtf8(out, cp);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

std::int32_t StableHash(std::string_view name) {
  std::uint32_t h = kFnv1aOffsetBasis;
  for (char c : name) {
    // A negative char would sign-extend and disturb the upper 24 bits of the hash, hence the cast.
    h ^= static_cast<unsigned char>(c);
    h *= kFnv1aPrime;
  }
  return static_cast<std::int32_t>(h);
}

}  // namespace engine
