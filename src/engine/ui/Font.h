#pragma once
// Fonts for the UI: the DejaVu Sans family read with stb_truetype, and one glyph atlas.
//
// The family is looked for in, first to last: the folder given to SetFontDirectory, the
// folder in the environment variable GRAFT_FONT_DIR, /usr/share/fonts/truetype/dejavu.
// Regular and bold come with the base font package; when the oblique files are missing,
// italics are the upright faces sheared. Metrics come from the font files, so layout and
// text sizes are the same headless and on screen.
//
// Glyphs are rasterised on demand, at the pixel size they are drawn at, into one shared
// atlas texture that also holds a white block for solid fills (so most of the UI is one
// texture and few draw commands). The atlas grows when full; its generation changes when
// glyphs move, which makes canvases regenerate their text.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine::ui {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
inline FontStyle MakeStyle(bool bold, bool italic) {
  return static_cast<FontStyle>((bold ? 1 : 0) | (italic ? 2 : 0));
}
inline bool IsBold(FontStyle s) { return (static_cast<int>(s) & 1) != 0; }
inline bool IsItalic(FontStyle s) { return (static_cast<int>(s) & 2) != 0; }

// A glyph's place in the atlas and its box relative to the pen on the baseline, in pixels
// of the size it was rasterised at (y down, so `top` is negative above the baseline).
struct AtlasGlyph {
  int x = 0, y = 0, width = 0, height = 0;
  float left = 0, top = 0;
  bool shear = false;  // draw sheared: an italic made from an upright face
};

class FontFace;

class Font {
 public:
  // The default family; null only when no regular face could be read (logged once).
  static std::shared_ptr<Font> Default();
  // Overrides GRAFT_FONT_DIR and the system folder; an empty string undoes it. The next
  // Default() reads the family from there.
  static void SetFontDirectory(std::string dir);
  static std::string FontDirectory();
  // Reads "<base>.ttf", "<base>-Bold.ttf", "<base>-Oblique.ttf" and "<base>-BoldOblique.ttf"
  // from `dir`. Null when the regular face is missing.
  static std::shared_ptr<Font> LoadFamily(const std::string& dir, const std::string& base = "DejaVuSans");

  const std::string& name() const { return name_; }
  // Per unit of font size (multiply by the size in canvas units).
  float Ascent(FontStyle s) const;
  float Descent(FontStyle s) const;     // negative
  float LineHeight(FontStyle s) const;  // ascent - descent + line gap
  float Advance(char32_t cp, FontStyle s) const;
  bool HasGlyph(char32_t cp, FontStyle s) const;
  // True when the style has no face of its own and is drawn sheared (italic) from the
  // upright face.
  bool SynthesizesItalic(FontStyle s) const;
  // Horizontal shift per unit of height above the baseline for sheared italics.
  static constexpr float kSyntheticShear = 0.2f;

  // The glyph rasterised at `pixelSize` (pixels per em), added to the atlas when new.
  // Whitespace and missing glyphs give an empty box.
  AtlasGlyph Rasterize(char32_t cp, FontStyle s, int pixelSize) const;

  ~Font();

 private:
  struct Slot {
    std::shared_ptr<FontFace> face;
    bool shear = false;
  };
  Slot slots_[4];
  std::string name_;
  const FontFace& FaceFor(char32_t cp, FontStyle s, bool& shear) const;
};

class GlyphAtlas {
 public:
  static GlyphAtlas& Get();
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  int width() const { return texture_->width(); }
  int height() const { return texture_->height(); }
  // Changes whenever placed glyphs moved or were dropped (not when glyphs are added).
  std::uint64_t generation() const { return generation_; }
  // Changes whenever the texture's size changed (uv of every quad changes with it).
  std::uint64_t sizeGeneration() const { return sizeGeneration_; }
  // Centre of the white block, in atlas pixels.
  glm::vec2 WhitePixel() const { return {1.5f, 1.5f}; }
  // Built-in white shapes kept in the atlas (pixel rects), so that widgets drawn with
  // them batch with text: a rounded rectangle (borders of 10) and a disc, 32 x 32 each.
  static constexpr int kShapeSize = 32;
  static constexpr int kRoundedX = 8, kDiscX = 8 + kShapeSize + 2;

  // Reserves room for a w x h bitmap and copies it in (one byte of coverage per pixel).
  // Returns false only when the atlas is at its largest and full; then it is emptied
  // (generation changes) and the caller asks again.
  bool Place(int w, int h, const std::uint8_t* coverage, int& outX, int& outY);
  std::unordered_map<std::uint64_t, AtlasGlyph>& glyphs() { return glyphs_; }
  void Clear();

 private:
  GlyphAtlas();
  void Grow();
  struct Shelf {
    int y, height, x;
  };
  std::shared_ptr<Texture> texture_;
  std::vector<Shelf> shelves_;
  int nextShelfY_ = 0;
  std::uint64_t generation_ = 1, sizeGeneration_ = 1;
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
};

}  // namespace engine::ui
