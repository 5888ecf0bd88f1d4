/*
 * Turns font files into metrics and glyph bitmaps, and packs the bitmaps into one alpha texture. A
 * Font picks a face for a character and style, the face gives glyph index and advance, and
 * Rasterize returns the glyph from the atlas or draws it and has it placed there. Measuring needs
 * only the faces and leaves the atlas alone. When room runs out the atlas doubles, and at its
 * largest size it is emptied and its generation raised, which tells holders of old positions to
 * rebuild. Lookups fill caches even through const methods and take no lock, so use them from one
 * thread.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "engine/core/Log.h"
#include "engine/data/FileBytes.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace engine::ui {

// One font file.
class FontFace {
 public:
  static std::shared_ptr<FontFace> Load(const std::string& path) {
    // Mapped, not read: a face reads only the tables and outlines of the glyphs it draws.
    auto file = MappedFile::Open(path);
    // A missing, empty or unreadable file gives null, which LoadFamily takes as a cue to use
    // another face.
    if (!file || file->size() == 0) return nullptr;
    // stb keeps the data pointer it is given, so the face takes ownership of the mapping before
    // InitFont and holds it as long as info_ is in use.
    auto face = std::shared_ptr<FontFace>(new FontFace(std::move(*file)));
    int offset = stbtt_GetFontOffsetForIndex(face->file_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info_, face->file_.data(), offset)) return nullptr;
    static int nextId = 1;
    // Ids are never reused. A family read again from another folder gets new ones, so its atlas
    // keys do not match glyphs of the old faces.
    face->id_ = nextId++;
    // Converts font units to fractions of an em. In a font of 2048 units per em, an advance of
    // 1024 becomes 0.5, and a caller multiplies that by the font size.
    face->emScale_ = stbtt_ScaleForMappingEmToPixels(&face->info_, 1.0f);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&face->info_, &ascent, &descent, &gap);
    face->ascent_ = float(ascent) * face->emScale_;
    face->descent_ = float(descent) * face->emScale_;
    face->lineGap_ = float(gap) * face->emScale_;
    face->path_ = path;
    return face;
  }

  struct Glyph {
    int index = 0;
    float advance = 0;  // per em
  };
  // The first 256 code points sit in a plain array, the rest in a map, and both are filled on
  // first use. References stay valid for the life of the face, since growing an unordered_map does
  // not move its elements.
  const Glyph& Lookup(char32_t cp) const {
    if (cp < 256) {
      if (!asciiFilled_[cp]) {
        ascii_[cp] = Make(cp);
        asciiFilled_[cp] = true;
      }
      return ascii_[cp];
    }
    auto it = others_.find(cp);
    if (it == others_.end()) it = others_.emplace(cp, Make(cp)).first;
    return it->second;
  }
  // Index 0 is the font's placeholder for characters it lacks. That answer is cached too, so a
  // missing character is searched for once.
  bool Has(char32_t cp) const { return Lookup(cp).index != 0; }

  int id() const { return id_; }
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineGap() const { return lineGap_; }
  const stbtt_fontinfo* info() const { return &info_; }

 private:
  explicit FontFace(MappedFile file) : file_(std::move(file)) {}
  Glyph Make(char32_t cp) const {
    Glyph g;
    g.index = stbtt_FindGlyphIndex(&info_, int(cp));
    int advance, bearing;
    stbtt_GetGlyphHMetrics(&info_, g.index, &advance, &bearing);
    g.advance = float(advance) * emScale_;
    return g;
  }
  MappedFile file_;
  stbtt_fontinfo info_{};
  int id_ = 0;
  float emScale_ = 1, ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;
  std::string path_;
  mutable Glyph ascii_[256];
  mutable bool asciiFilled_[256] = {};
  mutable std::unordered_map<char32_t, Glyph> others_;
};

namespace {
// Fonts are read once per process: the files do not change, and tests reset statics often.
struct FontCache {
  std::string overrideDir;
  std::shared_ptr<Font> defaultFont;
  bool defaultTried = false;
};
FontCache& Cache() {
  // Allocated and never freed, so the fonts it holds outlive the destruction of other statics at
  // exit.
  static FontCache& c = *new FontCache;
  return c;
}
}  // namespace

std::string Font::FontDirectory() {
  auto& c = Cache();
  if (!c.overrideDir.empty()) return c.overrideDir;
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("GRAFT_FONT_DIR"); env && *env) return env;
  return "/usr/share/fonts/truetype/dejavu";
}

void Font::SetFontDirectory(std::string dir) {
  auto& c = Cache();
  c.overrideDir = std::move(dir);
  // Only the cache lets go here: fonts already handed out live on with their owners, and the next
  // Default() loads from the new folder.
  c.defaultFont.reset();
  c.defaultTried = false;
}

std::shared_ptr<Font> Font::Default() {
  auto& c = Cache();
  if (!c.defaultTried) {
    // Set before loading, so a failure is remembered as well: later calls return null without
    // touching the disk or logging again, until SetFontDirectory resets it.
    c.defaultTried = true;
    c.defaultFont = LoadFamily(FontDirectory());
    if (!c.defaultFont)
      Log::Error("UI: no font DejaVuSans.ttf in '" + FontDirectory() + "'; texts will be empty");
  }
  return c.defaultFont;
}

std::shared_ptr<Font> Font::LoadFamily(const std::string& dir, const std::string& base) {
  std::string prefix = dir.empty() ? base : dir + "/" + base;
  auto regular = FontFace::Load(prefix + ".ttf");
  if (!regular) return nullptr;
  auto bold = FontFace::Load(prefix + "-Bold.ttf");
  auto italic = FontFace::Load(prefix + "-Oblique.ttf");
  auto boldItalic = FontFace::Load(prefix + "-BoldOblique.ttf");
  auto font = std::shared_ptr<Font>(new Font);
  font->name_ = base;
  font->slots_[0] = {regular, false};
  // After these four lines no slot has a null face, which the metric methods rely on. A missing
  // bold falls back to regular as it is; a missing italic uses the upright face with shear; a
  // missing bold italic shears whatever bold resolved to.
  font->slots_[1] = {bold ? bold : regular, false};
  font->slots_[2] = italic ? Slot{italic, false} : Slot{regular, true};
  font->slots_[3] = boldItalic ? Slot{boldItalic, false} : Slot{font->slots_[1].face, true};
  return font;
}

Font::~Font() = default;

const FontFace& Font::FaceFor(char32_t cp, FontStyle s, bool& shear) const {
  // The mask keeps the index within 0 to 3 for any style value.
  const Slot& slot = slots_[static_cast<int>(s) & 3];
  // The second test ends the search: when the slot already holds the regular face there is nothing
  // left to fall back on, and the glyph comes out as index 0.
  if (slot.face->Has(cp) || slot.face == slots_[0].face) {
    shear = slot.shear;
    return *slot.face;
  }
  // A glyph the styled face lacks comes from the regular face, sheared for italics.
  shear = IsItalic(s);
  return *slots_[0].face;
}

float Font::Ascent(FontStyle s) const { return slots_[static_cast<int>(s) & 3].face->ascent(); }
float Font::Descent(FontStyle s) const { return slots_[static_cast<int>(s) & 3].face->descent(); }
float Font::LineHeight(FontStyle s) const {
  const auto& f = *slots_[static_cast<int>(s) & 3].face;
  // Descent is negative, so subtracting it adds: 0.8 - (-0.2) + 0 gives 1.0 per em.
  return f.ascent() - f.descent() + f.lineGap();
}

float Font::Advance(char32_t cp, FontStyle s) const {
  bool shear;
  return FaceFor(cp, s, shear).Lookup(cp).advance;
}

bool Font::HasGlyph(char32_t cp, FontStyle s) const {
  bool shear;
  return FaceFor(cp, s, shear).Has(cp);
}

// Describes the style as a whole. A single character may be sheared even when this is false, if
// FaceFor had to take it from the regular face.
bool Font::SynthesizesItalic(FontStyle s) const { return slots_[static_cast<int>(s) & 3].shear; }

AtlasGlyph Font::Rasterize(char32_t cp, FontStyle s, int pixelSize) const {
  bool shear;
  const FontFace& face = FaceFor(cp, s, shear);
  int glyph = face.Lookup(cp).index;
  // Keeps the size inside its 16 bits of the key, between the face id above and the 32 bit glyph
  // index below.
  pixelSize = std::clamp(pixelSize, 1, 0xffff);
  GlyphAtlas& atlas = GlyphAtlas::Get();
  std::uint64_t key = (std::uint64_t(face.id()) << 48) | (std::uint64_t(pixelSize) << 32) | std::uint32_t(glyph);
  auto& glyphs = atlas.glyphs();
  if (auto it = glyphs.find(key); it != glyphs.end()) {
    AtlasGlyph found = it->second;
    // Shear is not part of the key: upright text and sheared italics share one bitmap, and each
    // caller gets a copy with its own flag.
    found.shear = shear;
    return found;
  }
  float scale = stbtt_ScaleForMappingEmToPixels(face.info(), float(pixelSize));
  int x0, y0, x1, y1;
  // The box is relative to the pen on the baseline with y down, so y0 is negative for what rises
  // above it and becomes `top`.
  stbtt_GetGlyphBitmapBox(face.info(), glyph, scale, scale, &x0, &y0, &x1, &y1);
  AtlasGlyph g;
  int w = x1 - x0, h = y1 - y0;
  if (w > 0 && h > 0 && !stbtt_IsGlyphEmpty(face.info(), glyph)) {
    std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * h);
    stbtt_MakeGlyphBitmap(face.info(), bitmap.data(), w, h, w, scale, scale, glyph);
    int x, y;
    // A first failure means the atlas has just been emptied, so the second try starts with free
    // space. It fails only for a bitmap too big for the largest atlas, and the glyph then comes
    // back empty and is not recorded.
    if (!atlas.Place(w, h, bitmap.data(), x, y) && !atlas.Place(w, h, bitmap.data(), x, y)) return g;
    g = {x, y, w, h, float(x0), float(y0)};
  }
  // Recorded after placing, because Place may clear this very map. Blank glyphs are stored too, so
  // a space is not measured again.
  atlas.glyphs().emplace(key, g);
  g.shear = shear;
  return g;
}

// ---- atlas ---------------------------------------------------------------------------------

namespace {
constexpr int kInitialAtlas = 512;
constexpr int kMaxAtlas = 4096;
constexpr int kWhiteBlock = 4;

// Coverage of a rounded rectangle (a disc when the radius is half the size), 4 x 4 samples.
void DrawShape(std::vector<std::uint8_t>& px, int stride, int ox, int size, float radius) {
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int inside = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          float fx = float(x) + (float(sx) + 0.5f) / 4, fy = float(y) + (float(sy) + 0.5f) / 4;
          // Each sample is moved to the nearest point of the rectangle inset by the radius and
          // counts when that point is within the radius. For size 32 and radius 8, the sample at
          // 0.125, 0.125 moves to 8, 8, about 11.1 away, and is outside. With radius 16 the inner
          // rectangle shrinks to the centre, which gives the disc.
          float cx = std::clamp(fx, radius, float(size) - radius), cy = std::clamp(fy, radius, float(size) - radius);
          float dx = fx - cx, dy = fy - cy;
          if (dx * dx + dy * dy <= radius * radius) ++inside;
        }
      // 16 samples inside give 255, 8 give 127.
      px[static_cast<std::size_t>(y) * stride + ox + x] = static_cast<std::uint8_t>(inside * 255 / 16);
    }
}
}  // namespace

GlyphAtlas& GlyphAtlas::Get() {
  static GlyphAtlas& atlas = *new GlyphAtlas;
  return atlas;
}

// Alpha only: glyphs and shapes are coverage over white, a quarter of the memory of colour.
GlyphAtlas::GlyphAtlas() : texture_(Texture::CreateAlpha(kInitialAtlas, kInitialAtlas, "ui_atlas")) { Clear(); }

// Keeps the texture's size but drops the glyphs, then redraws the white block and both shapes at
// their fixed places, so solid fills and the built-in sprites survive. Glyph positions handed out
// earlier are void from here on, which the new generation signals.
void GlyphAtlas::Clear() {
  auto& px = texture_->MutablePixels();
  std::fill(px.begin(), px.end(), std::uint8_t(0));
  for (int y = 0; y < kWhiteBlock; ++y)
    for (int x = 0; x < kWhiteBlock; ++x) px[static_cast<std::size_t>(y) * texture_->width() + x] = 255;
  DrawShape(px, texture_->width(), kRoundedX, kShapeSize, 8);
  DrawShape(px, texture_->width(), kDiscX, kShapeSize, kShapeSize / 2.0f);
  shelves_.clear();
  // Shelves start at row 34, below the shapes and a gap of 2.
  nextShelfY_ = kShapeSize + 2;
  glyphs_.clear();
  ++generation_;
}

void GlyphAtlas::Grow() {
  int w = texture_->width(), h = texture_->height();
  // A square doubles its width, a wide atlas its height: 512 x 512, 1024 x 512, 1024 x 1024, and
  // so on. Glyphs keep their pixel positions, so only the size generation changes.
  int nw = h < w ? w : w * 2, nh = h < w ? h * 2 : h;
  // Taken, not copied: the old and the new size are in memory together only once.
  std::vector<std::uint8_t> old = std::move(texture_->MutablePixels());
  texture_->Resize(nw, nh);
  auto& px = texture_->MutablePixels();
  for (int y = 0; y < h; ++y)
    std::memcpy(&px[static_cast<std::size_t>(y) * nw], &old[static_cast<std::size_t>(y) * w], static_cast<std::size_t>(w));
  ++sizeGeneration_;
}

bool GlyphAtlas::Place(int w, int h, const std::uint8_t* coverage, int& outX, int& outY) {
  const int pad = 1;
  for (;;) {
    int W = texture_->width(), H = texture_->height();
    Shelf* chosen = nullptr;
    for (auto& s : shelves_)
      if (h <= s.height && s.height <= h + h / 4 + 2 && s.x + w + pad <= W) {
        chosen = &s;
        break;
      }
    // No shelf suits, so a new one of exactly this height is opened if rows remain.
    if (!chosen && nextShelfY_ + h + pad <= H && w + pad <= W) {
      shelves_.push_back({nextShelfY_, h, 0});
      nextShelfY_ += h + pad;
      chosen = &shelves_.back();
    }
    if (chosen) {
      outX = chosen->x;
      outY = chosen->y;
      chosen->x += w + pad;
      auto& px = texture_->MutablePixels();
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(outY + y) * W + outX + x] = coverage[y * w + x];
      return true;
    }
    if (W >= kMaxAtlas && H >= kMaxAtlas) {
      Clear();
      return false;
    }
    // The loop then tries again with the new size; extra width also reopens shelves that were
    // full.
    Grow();
  }
}

}  // namespace engine::ui
