/*
 * Bakes a TrueType font into one texture and draws strings from it as textured quads. Load
 * rasterises the glyphs into a coverage bitmap, keeps their metrics in Impl and turns the bitmap
 * into atlas_. Draw decodes UTF-8, looks up those metrics and adds one rectangle per glyph it
 * knows, so it needs a successful Load first.
 */
#include "app/DemoText.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wshadow=local"
#endif
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace graft::app {

struct DemoFont::Impl {
  std::vector<unsigned char> ttf;
  // Holds code points 32 to 126, indexed by code point minus 32: 'A' (65) is entry 33.
  std::vector<stbtt_packedchar> ascii = std::vector<stbtt_packedchar>(95);
  std::vector<int> extraCodes = {0x25B6, 0x2022, 0x2191, 0x2193, 0x2014};
  // Runs parallel to extraCodes: entry k holds the metrics of extraCodes[k], so both must keep the
  // same length and order.
  std::vector<stbtt_packedchar> extra = std::vector<stbtt_packedchar>(5);
  int width = 512, height = 256;
};

// Constructor and destructor are defined here because unique_ptr needs the complete Impl to delete
// it, and the header only declares it.
DemoFont::DemoFont() : impl_(std::make_unique<Impl>()) {}
DemoFont::~DemoFont() = default;

std::string FindDemoFont() {
  for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
                        "/usr/share/fonts/dejavu/DejaVuSans.ttf"}) {
    if (std::FILE* f = std::fopen(p, "rb")) {
      std::fclose(f);
      return p;
    }
  }
  return {};
}

bool DemoFont::Load(const std::string& path, float pixelHeight) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  impl_->ttf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::vector<unsigned char> alpha(std::size_t(impl_->width) * impl_->height);
  stbtt_pack_context pc;
  if (!stbtt_PackBegin(&pc, alpha.data(), impl_->width, impl_->height, 0, 1, nullptr)) return false;
  // Must come before the ranges are packed, as it applies to glyphs packed afterwards.
  stbtt_PackSetOversampling(&pc, 2, 1);
  stbtt_pack_range ranges[2] = {};
  ranges[0].font_size = pixelHeight;
  ranges[0].first_unicode_codepoint_in_range = 32;
  ranges[0].num_chars = 95;
  ranges[0].chardata_for_range = impl_->ascii.data();
  ranges[1].font_size = pixelHeight;
  ranges[1].array_of_unicode_codepoints = impl_->extraCodes.data();
  ranges[1].num_chars = static_cast<int>(impl_->extraCodes.size());
  ranges[1].chardata_for_range = impl_->extra.data();
  int ok = stbtt_PackFontRanges(&pc, impl_->ttf.data(), 0, ranges, 2);
  // Ends the context before ok is tested, so its memory is released on failure too.
  stbtt_PackEnd(&pc);
  if (!ok) return false;
  atlas_ = engine::Texture::Create(impl_->width, impl_->height, "Demo font atlas");
  auto& px = atlas_->MutablePixels();
  for (std::size_t i = 0; i < alpha.size(); ++i) {
    // The texels are white with coverage in alpha, so the atlas carries only shape and the colour
    // is left to Draw's rgba.
    px[i * 4] = px[i * 4 + 1] = px[i * 4 + 2] = 255;
    px[i * 4 + 3] = alpha[i];
  }
  return true;
}

float DemoFont::Draw(engine::DrawList2D& list, float x, float y, std::string_view text, std::uint32_t rgba) const {
  if (!atlas_) return 0;
  float startX = x;
  for (std::size_t i = 0; i < text.size();) {
    // UTF-8 to a code point.
    unsigned char c = static_cast<unsigned char>(text[i]);
    int cp = c, extraBytes = 0;
    // The lead byte gives the length and top bits. E2 96 B6 starts as 2, becomes 150, then 9654,
    // which is 0x25B6.
    if (c >= 0xF0) { cp = c & 0x07; extraBytes = 3; }
    else if (c >= 0xE0) { cp = c & 0x0F; extraBytes = 2; }
    else if (c >= 0xC0) { cp = c & 0x1F; extraBytes = 1; }
    ++i;
    // The size check ends a sequence cut off by the end of the text.
    for (int k = 0; k < extraBytes && i < text.size(); ++k, ++i) cp = (cp << 6) | (text[i] & 0x3F);
    const stbtt_packedchar* chars = nullptr;
    int index = -1;
    if (cp >= 32 && cp < 127) {
      chars = impl_->ascii.data();
      index = cp - 32;
    } else {
      for (std::size_t k = 0; k < impl_->extraCodes.size(); ++k)
        if (impl_->extraCodes[k] == cp) {
          chars = impl_->extra.data();
          index = static_cast<int>(k);
        }
    }
    // A character in neither table, a newline included, draws nothing and does not move x.
    if (!chars) continue;
    stbtt_aligned_quad q;
    stbtt_GetPackedQuad(chars, impl_->width, impl_->height, index, &x, &y, &q, 0);
    list.AddRect(q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0, rgba, atlas_, {}, q.s0, q.t0, q.s1, q.t1);
  }
  return x - startX;
}

}  // namespace graft::app
