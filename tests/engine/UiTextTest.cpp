/*
 * Checks how marked-up text turns into styled runs, how those runs are laid out into lines and
 * glyphs, and how the text components report and draw the result. Expected widths and heights are
 * worked out from the font's own advances and line heights, so the numbers hold for whichever face
 * is loaded. Most layout checks go through one helper that parses the markup and lays it out in a
 * given box. Later tests put text on a canvas and read sizes or vertex colours back, and one swaps
 * the font folder to see how missing italic faces are handled.
 */
#include <cstdlib>
#include <filesystem>

#include "UiTestSupport.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

using namespace engine;
using namespace engine::ui;
using graft::test::UiTest;

namespace {

// One expected run. With absolute false, size is a factor on the surrounding font size, so 1 means
// unchanged; with absolute true it is the size itself.
struct RunSpec {
  const char* text;
  bool bold, italic;
  const char* color;  // "" for none
  float size;
  bool absolute;
};

// Maps a missing colour to an empty string, so that a plain string comparison covers both the
// coloured and the uncoloured runs.
std::string Hex(const std::optional<Color>& c) { return c ? ToHexRgb(*c) : std::string(); }

// Sums the unit-size advances and scales them by the size. Comparing this with a layout width
// means the layout may add nothing between glyphs, such as kerning.
float Width(const Font& f, const std::u32string& s, FontStyle st, float size) {
  float w = 0;
  for (char32_t c : s) w += f.Advance(c, st) * size;
  return w;
}

// Keeps one font for the whole test and offers the parse-and-lay-out helper. The rich text test
// above the fixture's first use needs no font and so is a plain TEST.
class UiTextTest : public UiTest {
 protected:
  // Set while the fixture is constructed, which is before SetUp resets the statics. The shared
  // pointer keeps this font alive for the test whatever the reset drops.
  std::shared_ptr<Font> font = Font::Default();
  void SetUp() override {
    UiTest::SetUp();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can dereference
    // font without checking it.
    ASSERT_TRUE(font) << "the DejaVu fonts are part of the build's dependencies";
  }
  // The settings come by value, so setting the font does not touch the caller's copy and one
  // settings object can serve several layouts. The layout gets a raw pointer; the fixture stays
  // the owner.
  TextLayoutResult Lay(const std::string& text, glm::vec2 box, TextLayoutSettings s = {}) {
    s.font = font.get();
    return LayoutText(ParseRichText(text), s, box);
  }
};

}  // namespace

TEST(UiRichTextTest, MarkupBecomesStyledRuns) {
  struct Case {
    const char* markup;
    std::vector<RunSpec> runs;
  };
  // A percentage multiplies the size around it: 50% inside size 20 gives 20 * 0.5 = 10 and stays
  // absolute, while 50% with no size around it gives the relative factor 0.5. Stray closing tags
  // vanish, but unknown tags and bad colours stay as literal text.
  const Case cases[] = {
      {"plain", {{"plain", false, false, "", 1, false}}},
      {"<b>bold</b> x", {{"bold", true, false, "", 1, false}, {" x", false, false, "", 1, false}}},
      // Kinds are independent: </b> ends bold inside the italic.
      {"<b>a<i>b</b>c</i>d",
       {{"a", true, false, "", 1, false},
        {"b", true, true, "", 1, false},
        {"c", false, true, "", 1, false},
        {"d", false, false, "", 1, false}}},
      {"<color=#FF0000>red <color=#00ff00>green</color> red</color>",
       {{"red ", false, false, "FF0000", 1, false},
        {"green", false, false, "00FF00", 1, false},
        {" red", false, false, "FF0000", 1, false}}},
      {"<color=#5e0000>unclosed <b>to the end", {{"unclosed ", false, false, "5E0000", 1, false},
                                                {"to the end", true, false, "5E0000", 1, false}}},
      {"<size=20>abs <size=50%>half</size></size><size=50%>rel</size>",
       {{"abs ", false, false, "", 20, true}, {"half", false, false, "", 10, true}, {"rel", false, false, "", 0.5f, false}}},
      {"a</b>b</color>c", {{"abc", false, false, "", 1, false}}},
      {"<unknown>x <color=nope>y", {{"<unknown>x <color=nope>y", false, false, "", 1, false}}},
      {"1 < 2 and 3 > 2", {{"1 < 2 and 3 > 2", false, false, "", 1, false}}},
      {"<B>caps</B> <color=\"#0000FF\">quoted</color>",
       {{"caps", true, false, "", 1, false}, {" ", false, false, "", 1, false}, {"quoted", false, false, "0000FF", 1, false}}},
      {"one\r\ntwo\rthree", {{"one\ntwo\nthree", false, false, "", 1, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    auto runs = ParseRichText(c.markup);
    // Fatal on purpose: the loop below indexes both lists with the same i, so unequal lengths
    // would read past the shorter one.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(EncodeUtf8(runs[i].text), c.runs[i].text);
      EXPECT_EQ(runs[i].bold, c.runs[i].bold);
      EXPECT_EQ(runs[i].italic, c.runs[i].italic);
      EXPECT_EQ(Hex(runs[i].color), c.runs[i].color);
      EXPECT_FLOAT_EQ(runs[i].size, c.runs[i].size);
      EXPECT_EQ(runs[i].absoluteSize, c.runs[i].absolute);
    }
  }
  EXPECT_EQ(StripRichText("<b>Title</b>\n<i>body</i>"), "Title\nbody");
  // With the second argument false the markup is not interpreted and the tags come through as
  // ordinary characters.
  EXPECT_EQ(ParseRichText("<b>x</b>", false)[0].text, U"<b>x</b>");
}

TEST_F(UiTextTest, TheFontHasTheGlyphsTheGameUses) {
  for (char32_t cp : {U'▶', U'•', U'↑', U'↓', U'—', U'A', U'é'})
    for (FontStyle s : {FontStyle::Normal, FontStyle::Bold}) {
      EXPECT_TRUE(font->HasGlyph(cp, s)) << std::hex << unsigned(cp);
      AtlasGlyph g = font->Rasterize(cp, s, 32);
      EXPECT_GT(g.width, 0);
      EXPECT_GT(g.height, 0);
    }
  // U+10FFFD is a private-use code point, so an ordinary text font has no glyph for it.
  EXPECT_FALSE(font->HasGlyph(0x10FFFD, FontStyle::Normal));
  // A space moves the pen but has no picture, so an empty bitmap is the right answer here and not
  // a failed load.
  EXPECT_EQ(font->Rasterize(U' ', FontStyle::Normal, 32).width, 0);
}

TEST_F(UiTextTest, MeasuresComeFromTheFontAndScaleWithSize) {
  // The box is far larger than the text, so wrapping cannot affect the measured sizes.
  auto plain = Lay("Hello", {1e6f, 1e6f}, {.fontSize = 20});
  auto twice = Lay("Hello", {1e6f, 1e6f}, {.fontSize = 40});
  auto bold = Lay("<b>Hello</b>", {1e6f, 1e6f}, {.fontSize = 20});
  EXPECT_NEAR(plain.width, Width(*font, U"Hello", FontStyle::Normal, 20), 1e-3f);
  EXPECT_NEAR(twice.width, plain.width * 2, 1e-3f);
  EXPECT_GT(bold.width, plain.width);
  EXPECT_NEAR(plain.height, font->LineHeight(FontStyle::Normal) * 20, 1e-3f);
  // A bigger run makes its line taller; a second line adds its own height.
  auto mixed = Lay("a <size=200%>B</size>\nc", {1e6f, 1e6f}, {.fontSize = 20});
  ASSERT_EQ(mixed.lines.size(), 2u);
  // 200% of 20 is 40, and the tallest run sets the height of the line. The second line is back at
  // 20, which is why the total below is the unit line height times 40 + 20 = 60.
  EXPECT_NEAR(mixed.lines[0].height, font->LineHeight(FontStyle::Normal) * 40, 1e-3f);
  EXPECT_NEAR(mixed.height, font->LineHeight(FontStyle::Normal) * 60, 1e-3f);
  EXPECT_EQ(mixed.glyphs.size(), 5u);  // a, space, B, line break, c
  EXPECT_FLOAT_EQ(mixed.glyphs[2].size, 40);
}

TEST_F(UiTextTest, WrapsAtSpacesBreaksLongWordsAndAligns) {
  // The box is made one unit wider than "one two", so the third word has to wrap. That single unit
  // of slack is also what right alignment puts before the first glyph, hence the pen at x = 1.
  float oneTwo = Width(*font, U"one two", FontStyle::Normal, 20);
  TextLayoutSettings s{.fontSize = 20, .alignment = TextAnchor::UpperRight};
  auto r = Lay("one two three", {oneTwo + 1, 1000}, s);
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_NEAR(r.lines[0].width, oneTwo, 1e-3f);  // the trailing space does not count
  EXPECT_NEAR(r.glyphs[0].pen.x, 1.0f, 1e-3f);    // right-aligned
  // "one two " takes the glyph indices 0 to 7, the space at the break included, so index 8 is the
  // "t" of "three".
  EXPECT_EQ(r.glyphs[8].line, 1);                 // "three" starts the second line
  // A word with no spaces cannot wrap at one, so it is split between letters to keep the lines
  // within 60.
  auto longWord = Lay("abcdefghijklmnop", {60, 1000}, s);
  EXPECT_GT(longWord.lines.size(), 2u);
  for (auto& l : longWord.lines) EXPECT_LE(l.width, 60.01f);
  auto breaks = Lay("a\n\nb\n", {1000, 1000}, s);
  // The four lines are "a", an empty one, "b", and another empty one after the final line break.
  EXPECT_EQ(breaks.lines.size(), 4u);
  s.wrap = false;
  auto overflow = Lay("one two three", {oneTwo + 1, 1000}, s);
  EXPECT_EQ(overflow.lines.size(), 1u);
  // Without wrapping the text stays on one line and is reported as too wide, not cut or broken.
  EXPECT_FALSE(overflow.fits);
}

TEST_F(UiTextTest, BestFitPicksTheLargestSizeThatFits) {
  // With best fit on, the size is searched between 10 and 60 and the fontSize of 14 does not
  // decide the result.
  TextLayoutSettings s{.fontSize = 14, .bestFit = true, .minSize = 10, .maxSize = 60};
  const std::string text = "Not enough population, wait 3 months";
  for (glm::vec2 box : {glm::vec2(200, 40), glm::vec2(400, 60), glm::vec2(120, 200)}) {
    SCOPED_TRACE(std::to_string(box.x) + "x" + std::to_string(box.y));
    auto r = Lay(text, box, s);
    ASSERT_TRUE(r.fits);
    int size = int(r.fontSize);
    EXPECT_GE(size, 10);
    // At 60 the search has reached its upper limit and a larger size proves nothing. Below that,
    // the same text one size up with best fit off must overflow, which shows that the chosen size
    // is the largest whole one.
    if (size < 60) {
      TextLayoutSettings bigger = s;
      bigger.bestFit = false;
      bigger.fontSize = float(size + 1);
      EXPECT_FALSE(Lay(text, box, bigger).fits) << "size " << size + 1 << " fits too";
    }
  }
  // Nothing fits: the minimum.
  EXPECT_FLOAT_EQ(Lay(text, {20, 5}, s).fontSize, 10);
}

TEST_F(UiTextTest, TextComponentReportsPreferredSizesAndBestFit) {
  Canvas* canvas = CreateCanvas("Screen");
  Text* t = CreateText(canvas->gameObject(), "Label", "<b>Title</b>\nbody text", 24);
  t->rectTransform()->SetSizeDelta({500, 200});
  // The preferred width is that of the widest line, here the second, and the tags add nothing to
  // it.
  EXPECT_NEAR(t->preferredWidth(), Width(*font, U"body text", FontStyle::Normal, 24), 1e-3f);
  // The lines use different faces, so the height is the sum of a bold and a normal line height.
  EXPECT_NEAR(t->preferredHeight(), font->LineHeight(FontStyle::Bold) * 24 + font->LineHeight(FontStyle::Normal) * 24,
              1e-3f);
  // The 500 by 200 box has room to spare, so the upper limit of 18 is used even though the text
  // was created at 24. The 60 by 30 box below is too small, so the lower limit of 16 applies.
  t->SetBestFit(true, 16, 18);
  EXPECT_FLOAT_EQ(t->fontSizeUsedForBestFit(), 18);
  t->rectTransform()->SetSizeDelta({60, 30});
  EXPECT_FLOAT_EQ(t->fontSizeUsedForBestFit(), 16);
}

// Builds a font folder holding just the two upright faces, so that italics have to be made by
// slanting them.
TEST_F(UiTextTest, ItalicsAreShearedWhenTheObliqueFacesAreMissing) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "graft_ui_fonts";
  fs::create_directories(dir);
  fs::path src = Font::FontDirectory();
  fs::copy_file(src / "DejaVuSans.ttf", dir / "DejaVuSans.ttf", fs::copy_options::overwrite_existing);
  fs::copy_file(src / "DejaVuSans-Bold.ttf", dir / "DejaVuSans-Bold.ttf", fs::copy_options::overwrite_existing);
  auto family = Font::LoadFamily(dir.string());
  ASSERT_TRUE(family);
  EXPECT_TRUE(family->SynthesizesItalic(FontStyle::Italic));
  EXPECT_TRUE(family->SynthesizesItalic(FontStyle::BoldAndItalic));
  EXPECT_FALSE(family->SynthesizesItalic(FontStyle::Bold));
  // Slanting leaves the advance alone, so synthesized italics take the same width in a layout as
  // the upright text.
  EXPECT_FLOAT_EQ(family->Advance('W', FontStyle::Italic), family->Advance('W', FontStyle::Normal));
  EXPECT_TRUE(family->Rasterize('W', FontStyle::Italic, 20).shear);

  // The folder setting wins over the environment and the system folder.
  Font::SetFontDirectory(dir.string());
  EXPECT_EQ(Font::FontDirectory(), dir.string());
  ASSERT_TRUE(Font::Default());
  EXPECT_TRUE(Font::Default()->SynthesizesItalic(FontStyle::Italic));
  Font::SetFontDirectory("");
  // The expectation is read from the source folder, because whether an oblique face is installed
  // differs between machines.
  EXPECT_EQ(Font::Default()->SynthesizesItalic(FontStyle::Italic), !fs::exists(src / "DejaVuSans-Oblique.ttf"));
  fs::remove_all(dir);
}

TEST_F(UiTextTest, MeshTextRecoloursSingleCharacters) {
  Canvas* canvas = CreateCanvas("Screen");
  GameObject* o = GameObject::Create("Word", canvas->gameObject());
  auto* t = o->AddComponent<MeshText>();
  t->rectTransform()->SetSizeDelta({400, 60});
  t->SetText("A B<color=#00FF00>C</color>");
  t->SetColor({1, 1, 1, 1});
  t->ForceMeshUpdate();
  // The space counts as a character although it is not visible, while the colour tags do not
  // count: A, space, B and C make 4.
  ASSERT_EQ(t->characterCount(), 4);
  EXPECT_FALSE(t->characterInfo(1).isVisible);
  EXPECT_EQ(ToHexRgb(t->CharacterColor(3)), "00FF00");
  // The index counts characters, so 0 is the A. The override colours that glyph alone and leaves
  // the tag's green on C.
  t->SetCharacterColor(0, {1, 0, 0, 1});
  const DrawList2D& list = Canvas::FrameDrawList();
  // Three visible glyphs: red A, white B, green C, in that order.
  ASSERT_EQ(list.vertices.size(), 12u);
  // A glyph adds four vertices, so 0, 4 and 8 are the first corners of A, B and C. The colour is
  // packed with red in the top byte and alpha in the lowest, so opaque red is 0xff0000ff.
  EXPECT_EQ(list.vertices[0].rgba, 0xff0000ffu);
  EXPECT_EQ(list.vertices[4].rgba, 0xffffffffu);
  EXPECT_EQ(list.vertices[8].rgba, 0x00ff00ffu);
  t->ForceMeshUpdate();  // forgets the override
  EXPECT_EQ(Canvas::FrameDrawList().vertices[0].rgba, 0xffffffffu);
}
