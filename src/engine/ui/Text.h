#pragma once
// Text graphics: Text (rich text, alignment, wrapping, best fit) and MeshText, whose
// characters can be recoloured one by one after each rebuild.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

struct TextData {
  enum class HorizontalWrapMode { Wrap, Overflow };
  enum class VerticalWrapMode { Truncate, Overflow };
  std::string text;
  std::shared_ptr<Font> font;  // null: Font::Default()
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1;
  bool supportRichText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool alignByGeometry = false;  // kept for the game's theming; glyphs align by metrics
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10, resizeTextMaxSize = 40;
};

class Text : public Graphic, public ILayoutElement, protected TextData {
 public:
  using HorizontalWrapMode = TextData::HorizontalWrapMode;
  using VerticalWrapMode = TextData::VerticalWrapMode;

  Text();
  const std::string& text() const { return TextData::text; }
  void SetText(std::string t);
  const std::shared_ptr<Font>& font() const;
  void SetFont(std::shared_ptr<Font> f);
  int fontSize() const { return TextData::fontSize; }
  void SetFontSize(int size);
  FontStyle fontStyle() const { return TextData::fontStyle; }
  void SetFontStyle(FontStyle s);
  bool bold() const { return IsBold(TextData::fontStyle); }
  void SetBold(bool on);
  bool italic() const { return IsItalic(TextData::fontStyle); }
  void SetItalic(bool on);
  float lineSpacing() const { return TextData::lineSpacing; }
  void SetLineSpacing(float s);
  bool supportRichText() const { return TextData::supportRichText; }
  void SetSupportRichText(bool on);
  TextAnchor alignment() const { return TextData::alignment; }
  void SetAlignment(TextAnchor a);
  bool alignByGeometry() const { return TextData::alignByGeometry; }
  void SetAlignByGeometry(bool on) { TextData::alignByGeometry = on; }
  HorizontalWrapMode horizontalOverflow() const { return TextData::horizontalOverflow; }
  void SetHorizontalOverflow(HorizontalWrapMode m);
  VerticalWrapMode verticalOverflow() const { return TextData::verticalOverflow; }
  void SetVerticalOverflow(VerticalWrapMode m);
  bool resizeTextForBestFit() const { return TextData::resizeTextForBestFit; }
  void SetResizeTextForBestFit(bool on);
  int resizeTextMinSize() const { return TextData::resizeTextMinSize; }
  void SetResizeTextMinSize(int s);
  int resizeTextMaxSize() const { return TextData::resizeTextMaxSize; }
  void SetResizeTextMaxSize(int s);
  // All best-fit settings at once.
  void SetBestFit(bool on, int minSize, int maxSize);

  // The markup parsed into styled runs (cached).
  const std::vector<TextRun>& Runs() const;
  // The layout in the current rect (cached until the text, its settings or the rect
  // size change).
  const TextLayoutResult& Layout() const;
  // The size best fit settled on in the current rect (the font size without best fit).
  float fontSizeUsedForBestFit() const { return Layout().fontSize; }

  // Width of the longest line without wrapping; height when wrapped at the current width.
  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }

  Component* CloneInto(GameObject* target) const override;

 protected:
  void OnPopulateMesh(UiMesh& mesh, const Rect& rect, float pixelScale) override;
  void Changed();
  void CopyText(const Text& from) {
    CopyGraphic(from);
    static_cast<TextData&>(*this) = static_cast<const TextData&>(from);
  }
  TextLayoutSettings Settings() const;
  // Index of the first quad of each character in the last mesh (-1: no quad).
  std::vector<int> charQuads_;

 private:
  mutable std::shared_ptr<Font> resolvedFont_;
  mutable std::vector<TextRun> runs_;
  mutable bool runsValid_ = false;
  mutable TextLayoutResult layout_, unwrapped_, wrapped_;
  mutable glm::vec2 layoutSize_{-1, -1};
  mutable float wrappedWidth_ = -1;
  mutable bool layoutValid_ = false, unwrappedValid_ = false, wrappedValid_ = false;
};

// Text whose characters can be recoloured: after ForceMeshUpdate, SetCharacterColor
// overrides one character's colour until the next rebuild.
class MeshText final : public Text {
 public:
  struct CharacterInfo {
    char32_t codepoint = 0;
    bool isVisible = false;
  };
  // Rebuilds the geometry now and forgets earlier colour overrides.
  void ForceMeshUpdate();
  int characterCount() const;
  CharacterInfo characterInfo(int index) const;
  void SetCharacterColor(int index, const Color& c);
  // The colour a character will be drawn in (before tint and group alpha).
  Color CharacterColor(int index) const;

  Component* CloneInto(GameObject* target) const override;

 protected:
  void OnPopulateMesh(UiMesh& mesh, const Rect& rect, float pixelScale) override;

 private:
  std::vector<std::optional<Color>> overrides_;
};

}  // namespace engine::ui
