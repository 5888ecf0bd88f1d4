/*
 * Turns a string and its font settings into glyph quads, caching the steps on the way. Parsed runs
 * feed three layouts: one for the current rectangle, an unwrapped one for the preferred width and
 * one for the preferred height. Setters that go through Changed drop these layouts, and the const
 * getters recompute them on demand. OnPopulateMesh builds quads from the first layout and records
 * in charQuads_ which quad belongs to which character, which lets MeshText recolour characters by
 * index.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

Text::Text() { GraphicData::color = {50.0f / 255, 50.0f / 255, 50.0f / 255, 1}; }

// Leaves runsValid_ alone because fonts, sizes and alignment do not affect the parsed markup;
// setters that do affect it clear the flag themselves before calling this.
void Text::Changed() {
  layoutValid_ = unwrappedValid_ = wrappedValid_ = false;
  SetMeshDirty();
  SetLayoutDirty();
}

#define GRAFT_TEXT_SETTER(Name, Field, Type) \
  void Text::Name(Type v) {                   \
    if (TextData::Field == v) return;         \
    TextData::Field = v;                      \
    Changed();                                \
  }
GRAFT_TEXT_SETTER(SetFontSize, fontSize, int)
GRAFT_TEXT_SETTER(SetFontStyle, fontStyle, FontStyle)
GRAFT_TEXT_SETTER(SetLineSpacing, lineSpacing, float)
GRAFT_TEXT_SETTER(SetAlignment, alignment, TextAnchor)
GRAFT_TEXT_SETTER(SetHorizontalOverflow, horizontalOverflow, HorizontalWrapMode)
GRAFT_TEXT_SETTER(SetVerticalOverflow, verticalOverflow, VerticalWrapMode)
GRAFT_TEXT_SETTER(SetResizeTextForBestFit, resizeTextForBestFit, bool)
GRAFT_TEXT_SETTER(SetResizeTextMinSize, resizeTextMinSize, int)
GRAFT_TEXT_SETTER(SetResizeTextMaxSize, resizeTextMaxSize, int)
#undef GRAFT_TEXT_SETTER

void Text::SetText(std::string t) {
  if (TextData::text == t) return;
  TextData::text = std::move(t);
  runsValid_ = false;
  Changed();
}

void Text::SetSupportRichText(bool on) {
  if (TextData::supportRichText == on) return;
  TextData::supportRichText = on;
  runsValid_ = false;
  Changed();
}

void Text::SetFont(std::shared_ptr<Font> f) {
  if (TextData::font == f) return;
  TextData::font = std::move(f);
  // A later return to a null font then looks up the default again.
  resolvedFont_.reset();
  Changed();
}

const std::shared_ptr<Font>& Text::font() const {
  if (TextData::font) return TextData::font;
  if (!resolvedFont_) resolvedFont_ = Font::Default();
  return resolvedFont_;
}

void Text::SetBold(bool on) { SetFontStyle(MakeStyle(on, italic())); }
void Text::SetItalic(bool on) { SetFontStyle(MakeStyle(bold(), on)); }

void Text::SetBestFit(bool on, int minSize, int maxSize) {
  SetResizeTextForBestFit(on);
  SetResizeTextMinSize(minSize);
  SetResizeTextMaxSize(maxSize);
}

const std::vector<TextRun>& Text::Runs() const {
  if (!runsValid_) {
    runs_ = ParseRichText(TextData::text, TextData::supportRichText);
    runsValid_ = true;
  }
  return runs_;
}

TextLayoutSettings Text::Settings() const {
  TextLayoutSettings s;
  s.font = font().get();
  s.fontSize = float(TextData::fontSize);
  s.style = TextData::fontStyle;
  s.alignment = TextData::alignment;
  s.wrap = TextData::horizontalOverflow == HorizontalWrapMode::Wrap;
  s.truncate = TextData::verticalOverflow == VerticalWrapMode::Truncate;
  s.lineSpacing = TextData::lineSpacing;
  s.bestFit = TextData::resizeTextForBestFit;
  s.minSize = TextData::resizeTextMinSize;
  s.maxSize = TextData::resizeTextMaxSize;
  return s;
}

const TextLayoutResult& Text::Layout() const {
  glm::vec2 size = rectTransform() ? rectTransform()->rect().size() : glm::vec2(0);
  // The size is part of the key, so a resized rectangle gets a new layout even when no setter was
  // called. Without a rect transform the size is zero.
  if (!layoutValid_ || layoutSize_ != size) {
    layout_ = LayoutText(Runs(), Settings(), size);
    layoutSize_ = size;
    layoutValid_ = true;
  }
  return layout_;
}

float Text::preferredWidth() const {
  if (!unwrappedValid_) {
    // The huge box removes the limit on width, so lines end just at line breaks in the text; with
    // best fit off, the configured font size is what gets measured.
    TextLayoutSettings s = Settings();
    s.wrap = false;
    s.truncate = false;
    s.bestFit = false;
    unwrapped_ = LayoutText(Runs(), s, {1e30f, 1e30f});
    unwrappedValid_ = true;
  }
  return unwrapped_.width;
}

float Text::preferredHeight() const {
  float width = rectTransform() ? rectTransform()->rect().width : 0;
  if (!wrappedValid_ || wrappedWidth_ != width) {
    // The wrap setting is kept, so with horizontal overflow the height counts just the explicit
    // lines.
    TextLayoutSettings s = Settings();
    s.truncate = false;
    s.bestFit = false;
    wrapped_ = LayoutText(Runs(), s, {width, 1e30f});
    wrappedWidth_ = width;
    wrappedValid_ = true;
  }
  return wrapped_.height;
}

void Text::OnPopulateMesh(UiMesh& mesh, const Rect& rect, float pixelScale) {
  mesh.atlasUv = true;
  charQuads_.clear();
  const Font* f = font().get();
  if (!f) return;
  if (!layoutValid_ || layoutSize_ != rect.size()) {
    layout_ = LayoutText(Runs(), Settings(), rect.size());
    layoutSize_ = rect.size();
    layoutValid_ = true;
  }
  const TextLayoutResult& layout = layout_;
  charQuads_.assign(layout.glyphs.size(), -1);
  for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
    const LaidOutGlyph& g = layout.glyphs[i];
    if (!g.visible) continue;
    // The glyph is rasterized at a whole pixel size and k scales it back to canvas units: size 14
    // at a scale of 1.5 gives 21 pixels and k = 0.667. The minimum of 1 prevents a division by
    // zero.
    int px = std::max(1, int(std::lround(g.size * pixelScale)));
    AtlasGlyph ag = f->Rasterize(g.codepoint, g.style, px);
    if (ag.width <= 0 || ag.height <= 0) continue;
    float k = g.size / float(px);
    float baseline = rect.yMax() + g.pen.y;
    float left = rect.xMin() + g.pen.x + ag.left * k;
    float right = left + float(ag.width) * k;
    float top = baseline - ag.top * k;
    float bottom = top - float(ag.height) * k;
    UiQuad q;
    q.pos[0] = {left, top};
    q.pos[1] = {right, top};
    q.pos[2] = {right, bottom};
    q.pos[3] = {left, bottom};
    // Slants about the baseline: points on it stay put, and points below it move the other way
    // from those above.
    if (ag.shear)
      for (auto& p : q.pos) p.x += (p.y - baseline) * Font::kSyntheticShear;
    float u0 = float(ag.x), v0 = float(ag.y), u1 = float(ag.x + ag.width), v1 = float(ag.y + ag.height);
    q.uv[0] = {u0, v0};
    q.uv[1] = {u1, v0};
    q.uv[2] = {u1, v1};
    q.uv[3] = {u0, v1};
    if (g.color) {
      q.color = *g.color;
      q.useGraphicColor = false;
    }
    q.snap = true;
    // Taken before the push, so it is the index the new quad is about to get; blanks and empty
    // bitmaps keep -1.
    charQuads_[i] = int(mesh.quads.size());
    mesh.quads.push_back(q);
  }
}

Component* Text::CloneInto(GameObject* target) const {
  // The caches are not copied; they start out invalid in the new component and are rebuilt from
  // the copied data.
  auto* c = target->AddComponent<Text>();
  c->CopyText(*this);
  return c;
}

// ---- MeshText --------------------------------------------------------------------------------

void MeshText::ForceMeshUpdate() {
  // Overrides are keyed by character index and survive mesh rebuilds and text changes; this is
  // where they are dropped. The layout is refreshed at once, the quads when OnPopulateMesh next
  // runs.
  overrides_.clear();
  SetMeshDirty();
  if (rectTransform()) Layout();
}

int MeshText::characterCount() const { return int(Layout().glyphs.size()); }

MeshText::CharacterInfo MeshText::characterInfo(int index) const {
  const auto& glyphs = Layout().glyphs;
  if (index < 0 || index >= int(glyphs.size())) return {};
  return {glyphs[index].codepoint, glyphs[index].visible};
}

void MeshText::SetCharacterColor(int index, const Color& c) {
  if (index < 0 || index >= characterCount()) return;
  if (int(overrides_.size()) <= index) overrides_.resize(index + 1);
  overrides_[index] = c;
  SetMeshDirty();
}

// Same precedence as the mesh: override, then markup colour, then the graphic's colour.
Color MeshText::CharacterColor(int index) const {
  if (index >= 0 && index < int(overrides_.size()) && overrides_[index]) return *overrides_[index];
  const auto& glyphs = Layout().glyphs;
  if (index >= 0 && index < int(glyphs.size()) && glyphs[index].color) return *glyphs[index].color;
  return color();
}

void MeshText::OnPopulateMesh(UiMesh& mesh, const Rect& rect, float pixelScale) {
  Text::OnPopulateMesh(mesh, rect, pixelScale);
  // Both bounds are needed: the list reaches just to the highest character set, and it may be
  // longer than a text that has since shrunk.
  for (std::size_t i = 0; i < overrides_.size() && i < charQuads_.size(); ++i)
    if (overrides_[i] && charQuads_[i] >= 0) {
      UiQuad& q = mesh.quads[charQuads_[i]];
      q.color = *overrides_[i];
      q.useGraphicColor = false;
    }
}

Component* MeshText::CloneInto(GameObject* target) const {
  auto* c = target->AddComponent<MeshText>();
  c->CopyText(*this);
  return c;
}

}  // namespace engine::ui
