// The script runner's parser: how a line splits into words, quoted ones included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScriptRunner.h"

namespace {
using graft::app::ParseScript;
using graft::app::ScriptLine;
using Words = std::vector<std::string>;

// Runs one-line scripts through ParseScript and compares the words it yields. Blanks and tabs
// outside quotes part the words and are dropped, while blanks inside quotes stay. Within a quoted
// word a backslash escapes a quote or another backslash, so C:\\x is read as C:\x.
TEST(ScriptParseTest, SplitsLinesIntoWords) {
  struct Case {
    const char* line;
    Words words;
  };
  const Case cases[] = {
      {"tap GameGUI/Bottom/Button", {"tap", "GameGUI/Bottom/Button"}},
      {"  wait-until\tA/B   active 30 ", {"wait-until", "A/B", "active", "30"}},
      {"tap \"A/Scroll View/Viewport/Content/Card_cuba\"", {"tap", "A/Scroll View/Viewport/Content/Card_cuba"}},
      {"expect \"A/Scroll View/Row\" \"text~^Two words$\"", {"expect", "A/Scroll View/Row", "text~^Two words$"}},
      {R"(expect "A/say \"hi\"/C:\\x" active)", {"expect", R"(A/say "hi"/C:\x)", "active"}},
      // Unquoted words keep their quotes and backslashes, as regexes need.
      {R"(expect A/B text~^\d+"x"$)", {"expect", "A/B", R"(text~^\d+"x"$)"}},
      {R"(expect A/B text~a\"b)", {"expect", "A/B", R"(text~a\"b)"}},
      // The option of select is the rest of the line, or one quoted word.
      {"select Menu/Dropdown  Very Hard  mode", {"select", "Menu/Dropdown", "Very Hard  mode"}},
      {"select \"Menu/Drop down\" \"  padded \"", {"select", "Menu/Drop down", "  padded "}},
      {"select Menu/Dropdown it's \"odd", {"select", "Menu/Dropdown", "it's \"odd"}},
      {"screenshot \"\"", {"screenshot", ""}},
  };
  for (const Case& c : cases) {
    std::vector<ScriptLine> lines;
    std::string error;
    // Stops the test on a failed parse, because lines[0] is read below and would not exist.
    ASSERT_TRUE(ParseScript(c.line, lines, error)) << c.line << ": " << error;
    ASSERT_EQ(lines.size(), 1u) << c.line;
    EXPECT_EQ(lines[0].words, c.words) << c.line;
    // The text field keeps the line exactly as written, with its outer blanks, quotes and escapes,
    // even where the words have lost them.
    EXPECT_EQ(lines[0].text, c.line);
  }
}

// A refused line makes ParseScript return false, and the error gives the line's number, its text
// and the reason.
TEST(ScriptParseTest, RefusesBadLinesNamingThem) {
  struct Case {
    const char* line;
    const char* reason;
  };
  const Case cases[] = {
      {"tap \"A/Scroll View", "a quote is not closed"},
      {"tap \"A/B\"C", "text follows a closing quote"},
      {"expect \"A/B\" \"text~x", "a quote is not closed"},
      {"select A/Dropdown \"one\" two", "text follows the quoted option"},
      {"tap A/Scroll View", "wrong number of arguments"},
      {"select A/Dropdown", "wrong number of arguments"},
      {"zoom", "wrong number of arguments"},
      {"\"tap A\"", "unknown command"},
      {"jump A", "unknown command"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptLine> lines;
    std::string error;
    // The good command and the blank line in front put the bad line third, which shows that blank
    // lines count in the numbering.
    EXPECT_FALSE(ParseScript(std::string("wait 1\n\n") + c.line, lines, error)) << c.line;
    EXPECT_EQ(error, std::string("line 3: ") + c.line + ": " + c.reason);
  }
}

TEST(ScriptParseTest, SkipsCommentsAndBlankLinesKeepingNumbers) {
  std::vector<ScriptLine> lines;
  std::string error;
  ASSERT_TRUE(ParseScript("# a \"comment\n\n   # indented\r\nwait 2\r\n\t\ntap \"X/Y Z\"\n", lines, error)) << error;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].number, 4);
  // The carriage return before the newline must not cling to the last word, or this would be
  // "2\r".
  EXPECT_EQ(lines[0].words, (Words{"wait", "2"}));
  EXPECT_EQ(lines[1].number, 6);
  EXPECT_EQ(lines[1].words, (Words{"tap", "X/Y Z"}));
}
}  // namespace
