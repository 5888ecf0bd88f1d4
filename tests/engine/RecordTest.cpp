/*
 * Checks how structs that list their keys and member pointers in a static Fields() are written as
 * JSON and read back. The first part declares sample enumerations, records and two class
 * hierarchies, whose subclasses are registered under type tags during static initialisation. The
 * tests then fix the written text, round-trip values of many kinds, and go through the reading
 * rules for defaults, nulls, maps and hooks. Failed reads must return a result with the key path
 * and a message. The last tests cover limits, float precision, registration conflicts, validating
 * hooks and per-record read policies.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Record.h"
#include "engine/data/RecordGlm.h"

namespace records_test {

using engine::Field;
using engine::Fields;

// Counted from 0, so CORRUPTED is 1 and NONE is 3; the tests below read this enumeration from both
// numbers and names.
GRAFT_ENUM(PoliticalState, DEMOCRATIC, CORRUPTED, LOST, NONE)
// Explicit values with a gap: 2..5 are not members, OTHER follows Misc.
GRAFT_ENUM(CostCategories, MURDERER, CORRUPT_COUNTRY, Misc = 6, OTHER)
GRAFT_ENUM(ContinentNames, EUROPE, ASIA, AFRICA = 0x10, OCEANIA, SOUTH_POLE = -1, )

enum Legacy { LegacyA = 3, LegacyB = 9 };

// The members default to 0, which shows in the reading tests whether an item was built afresh or
// kept its earlier values. The defaulted comparison lets the tests compare whole points.
struct Point {
  float x = 0, y = 0, z = 0;
  bool operator==(const Point&) const = default;
  // Inside the struct the name Fields means this method, so the library function must be called
  // with its namespace.
  static constexpr auto Fields() {
    return engine::Fields(Field("x", &Point::x), Field("y", &Point::y), Field("z", &Point::z));
  }
};

// A concrete base: its own objects carry no tag, the subclass's do.
struct Note {
  // Makes the class polymorphic, which typeid and dynamic_cast need in order to see an object's
  // real class.
  virtual ~Note() = default;
  int day = 0;
  std::string text;
  static constexpr auto Fields() { return engine::Fields(Field("day", &Note::day), Field("text", &Note::text)); }
};

struct BribeNote : Note {
  bool success = false;
  // The base's fields are passed first, so day and text are written before success.
  static constexpr auto Fields() { return engine::Fields(Note::Fields(), Field("success", &BribeNote::success)); }
};

// Left out of the registration below. One test tries to register it under a tag already taken, and
// another expects that writing it through a Note pointer throws.
struct UnregisteredNote : Note {
  static constexpr auto Fields() { return Note::Fields(); }
};

// An abstract base: every entry needs a tag.
struct Entry {
  virtual ~Entry() = default;
  // Being pure virtual, this prevents a plain Entry from being created, so a reader that finds no
  // tag has no class to fall back on.
  virtual int Kind() const = 0;
  int year = 0;
  static constexpr auto Fields() { return engine::Fields(Field("year", &Entry::year)); }
};

struct Assassination : Entry {
  std::string target;
  int Kind() const override { return 1; }
  static constexpr auto Fields() { return engine::Fields(Entry::Fields(), Field("target", &Assassination::target)); }
};

struct Corruption : Entry {
  std::string countryFormatName;
  int Kind() const override { return 2; }
  static constexpr auto Fields() {
    return engine::Fields(Entry::Fields(), Field("countryFormatName", &Corruption::countryFormatName));
  }
};

// Runs while the program's statics are initialised, before the tests. The chain stops at the first
// failure and leaves this false, so tests that read tagged entries assert it first. One tag
// carries a module part after a comma, to cover that form.
const bool kRegistered = engine::Polymorphic<Note>::Register<BribeNote>("BribeNote") &&
                         engine::Polymorphic<Entry>::Register<Assassination>("Assassination, graft") &&
                         engine::Polymorphic<Entry>::Register<Corruption>("Corruption");

// An enumeration declared inside a class; Angry counts on from Calm = 2 and is 3.
struct Holder {
  GRAFT_NESTED_ENUM(Mood, Calm = 2, Angry)
  Mood mood = Mood::Calm;
  static constexpr auto Fields() { return engine::Fields(Field("mood", &Holder::mood)); }
};

// Holds one member for each kind of field the round trip covers: numbers of several widths,
// enumerations, nested records, containers, nullables and polymorphic pointers. A new member must
// also be added to Fields(), or it is neither written nor read, and to MakeFull() if it is to be
// tested with more than its default.
struct AllKinds {
  bool flag = false;
  std::int8_t tiny = 0;
  std::uint16_t small = 0;
  int number = 0;
  std::uint32_t population = 0;
  std::int64_t ticks = 0;
  std::uint64_t big = 0;
  float rate = 0;
  double precise = 0;
  std::string name;
  PoliticalState state = PoliticalState::DEMOCRATIC;
  Legacy legacy = LegacyA;
  Holder holder;
  Point where;
  glm::vec3 position{0, 0, 0};
  std::vector<int> months;
  std::vector<bool> flags;
  std::vector<Point> points;
  std::vector<std::vector<std::string>> grid;
  std::vector<CostCategories> categories;
  std::array<int, 3> triple{};
  std::optional<Point> pending;
  std::optional<int> maybe;
  std::unique_ptr<Point> owned;
  std::shared_ptr<Point> shared;
  std::map<std::string, std::string> general;
  std::map<CostCategories, long long> pay;
  // The element class is concrete here and abstract in the next list, so both tagging rules are
  // exercised.
  std::vector<std::shared_ptr<Note>> notes;
  std::vector<std::unique_ptr<Entry>> log;
  std::shared_ptr<Entry> last;

  static constexpr auto Fields() {
    return engine::Fields(
        Field("flag", &AllKinds::flag), Field("tiny", &AllKinds::tiny), Field("small", &AllKinds::small),
        Field("number", &AllKinds::number), Field("population", &AllKinds::population),
        Field("ticks", &AllKinds::ticks), Field("big", &AllKinds::big), Field("rate", &AllKinds::rate),
        Field("precise", &AllKinds::precise), Field("name", &AllKinds::name), Field("state", &AllKinds::state),
        Field("legacy", &AllKinds::legacy), Field("holder", &AllKinds::holder), Field("where", &AllKinds::where),
        Field("position", &AllKinds::position), Field("months", &AllKinds::months),
        Field("flags", &AllKinds::flags), Field("points", &AllKinds::points), Field("grid", &AllKinds::grid),
        Field("categories", &AllKinds::categories), Field("triple", &AllKinds::triple),
        Field("pending", &AllKinds::pending), Field("maybe", &AllKinds::maybe), Field("owned", &AllKinds::owned),
        Field("shared", &AllKinds::shared), Field("general", &AllKinds::general), Field("pay", &AllKinds::pay),
        Field("notes", &AllKinds::notes), Field("log", &AllKinds::log), Field("last", &AllKinds::last));
  }
};

}  // namespace records_test

// A plain enum gets its name table by hand. The specialisation has to stand in a namespace that
// encloses engine, which is why records_test is closed before it and opened again after it.
template <>
struct engine::EnumInfo<records_test::Legacy> {
  static constexpr std::string_view typeName = "Legacy";
  // The array size is written out, so a new member needs both an entry and a higher count. A count
  // larger than the list would leave an empty entry with value 0.
  static constexpr std::array<engine::EnumEntry<records_test::Legacy>, 2> entries{
      {{records_test::LegacyA, "LegacyA"}, {records_test::LegacyB, "LegacyB"}}};
};

namespace records_test {
namespace {

TEST(RecordEnum, TablesFollowTheDeclaredValues) {
  EXPECT_EQ(static_cast<int>(CostCategories::OTHER), 7);
  EXPECT_EQ(engine::EnumName(CostCategories::Misc), "Misc");
  EXPECT_EQ(engine::EnumName(CostCategories::OTHER), "OTHER");
  // 5 falls in the gap between CORRUPT_COUNTRY = 1 and Misc = 6. It has no name and is not valid,
  // so validity cannot be a plain check between the lowest and highest values.
  EXPECT_EQ(engine::EnumName(static_cast<CostCategories>(5)), "");
  EXPECT_EQ(engine::EnumFromName<CostCategories>("Misc"), CostCategories::Misc);
  // Member names match by exact case.
  EXPECT_EQ(engine::EnumFromName<CostCategories>("misc"), std::nullopt);
  EXPECT_TRUE(engine::EnumIsValid<CostCategories>(6));
  EXPECT_FALSE(engine::EnumIsValid<CostCategories>(5));
  EXPECT_FALSE(engine::EnumIsValid<CostCategories>(8));

  // Hex, negative and a trailing comma; the members after a literal count on from it.
  EXPECT_EQ(engine::EnumFromName<ContinentNames>("OCEANIA"), ContinentNames::OCEANIA);
  // AFRICA is 0x10, which is 16, so the next member is 17.
  EXPECT_EQ(static_cast<int>(ContinentNames::OCEANIA), 17);
  EXPECT_EQ(engine::EnumName(static_cast<ContinentNames>(-1)), "SOUTH_POLE");
  // The trailing comma in the declaration must not add a sixth, nameless entry.
  EXPECT_EQ(engine::EnumInfo<ContinentNames>::entries.size(), 5u);
  EXPECT_EQ(engine::EnumTypeName<ContinentNames>(), "ContinentNames");

  EXPECT_EQ(engine::EnumName(Holder::Mood::Angry), "Angry");
  EXPECT_EQ(static_cast<int>(Holder::Mood::Angry), 3);
  EXPECT_EQ(engine::EnumName(LegacyB), "LegacyB");
  // The handwritten table has 3 and 9 with nothing between them.
  EXPECT_FALSE(engine::EnumIsValid<Legacy>(4));
}

struct Small {
  int money = 250000;
  PoliticalState state = PoliticalState::CORRUPTED;
  float rate = 0.1f;
  std::optional<Point> pending;
  // Listed with Misc first, but std::map orders by key value, so MURDERER (0) is written before
  // Misc (6).
  std::map<CostCategories, int> pay{{CostCategories::Misc, 3}, {CostCategories::MURDERER, 5}};
  std::vector<std::shared_ptr<Note>> notes;
  std::vector<int> empty;
  static constexpr auto Fields() {
    return engine::Fields(Field("money", &Small::money), Field("state", &Small::state), Field("rate", &Small::rate),
                          Field("pending", &Small::pending), Field("pay", &Small::pay), Field("notes", &Small::notes),
                          Field("empty", &Small::empty));
  }
};

TEST(Record, WritesTheFixedFormat) {
  Small small;
  // An object of the concrete base itself, expected without a tag, next to a subclass object whose
  // tag comes before its fields.
  auto plain = std::make_shared<Note>();
  plain->day = 1;
  plain->text = "plain";
  auto bribe = std::make_shared<BribeNote>();
  bribe->day = 2;
  bribe->text = "paid \"twice\"";
  bribe->success = true;
  small.notes = {plain, bribe};

  // Enumerations are written as numbers when they are values (state is 1) and as member names when
  // they are map keys. The float 0.1f appears as 0.1, not as its longer double expansion
  // 0.10000000149. An empty optional becomes null and an empty list stays on one line.
  EXPECT_EQ(engine::ToJsonText(small), R"({
  "money": 250000,
  "state": 1,
  "rate": 0.1,
  "pending": null,
  "pay": {
    "MURDERER": 5,
    "Misc": 3
  },
  "notes": [
    {
      "day": 1,
      "text": "plain"
    },
    {
      "$type": "BribeNote",
      "day": 2,
      "text": "paid \"twice\"",
      "success": true
    }
  ],
  "empty": []
})");
  // An indent of -1 puts the whole document on one line.
  EXPECT_EQ(engine::ToJsonText(small, -1).find('\n'), std::string::npos);
}

// Fills the record with values that are easy to lose: integer limits, fractions without an exact
// short decimal, escaped characters, empty and null members, and tagged objects. The record holds
// unique_ptr members and cannot be copied, so callers get it by move or built in place.
AllKinds MakeFull() {
  AllKinds all;
  all.flag = true;
  all.tiny = -128;
  all.small = 65535;
  // Written as a subtraction because the literal 2147483648 does not fit an int before the minus
  // sign is applied.
  all.number = -2147483647 - 1;
  all.population = 4294967295u;
  all.ticks = INT64_MIN;
  all.big = UINT64_MAX;
  all.rate = 1.0f / 3.0f;
  // The sum is 0.30000000000000004 in double arithmetic, so dropping digits on the way out would
  // change it.
  all.precise = 0.1 + 0.2;
  // The accented letter, the quotes and the line break each have to survive encoding and escaping.
  all.name = "Côte d'Ivoire \"x\" \n";
  all.state = PoliticalState::LOST;
  all.legacy = LegacyB;
  all.holder.mood = Holder::Mood::Angry;
  all.where = {1.5f, -2, 3};
  all.position = {4, 5, 6.25f};
  all.months = {1, 2, 3};
  all.flags = {true, false, true};
  all.points = {{1, 2, 3}, {4, 5, 6}};
  // The empty inner list must keep its place between the two filled ones.
  all.grid = {{"a", "b"}, {}, {"c"}};
  all.categories = {CostCategories::OTHER, CostCategories::Misc};
  all.triple = {7, 8, 9};
  all.pending = Point{0.25f, 0, -1};
  all.maybe = 42;
  all.owned = std::make_unique<Point>(Point{9, 9, 9});
  // One pointer stays null while its neighbour is filled, so both states are written.
  all.shared = nullptr;
  all.general = {{"gamespeed", "Fast"}, {"tutorial", "yes"}};
  // 5,000,000,000 is above the 32-bit range, so narrowing a map value on the way would show.
  all.pay = {{CostCategories::MURDERER, 10}, {CostCategories::OTHER, 5000000000LL}};
  all.notes = {std::make_shared<Note>(), std::make_shared<BribeNote>()};
  auto shot = std::make_unique<Assassination>();
  shot->year = 1961;
  shot->target = "Leader";
  all.log.push_back(std::move(shot));
  auto lost = std::make_unique<Corruption>();
  lost->countryFormatName = "CUBA";
  all.log.push_back(std::move(lost));
  all.last = std::make_shared<Corruption>();
  return all;
}

TEST(Record, EveryKindOfFieldRoundTrips) {
  ASSERT_TRUE(kRegistered);
  const AllKinds original = MakeFull();
  const std::string text = engine::ToJsonText(original);

  AllKinds read;
  const engine::ReadResult result = engine::FromJsonText(text, read);
  ASSERT_TRUE(result) << result.error;
  // Writing the copy again compares every listed field at once. The separate checks that follow
  // compare with the original values, since a field dropped in the same way by both writes would
  // leave the two texts equal.
  EXPECT_EQ(engine::ToJsonText(read), text);

  EXPECT_EQ(read.ticks, INT64_MIN);
  EXPECT_EQ(read.big, UINT64_MAX);
  EXPECT_EQ(read.rate, original.rate);
  EXPECT_EQ(read.precise, original.precise);
  EXPECT_EQ(read.name, original.name);
  EXPECT_EQ(read.position, original.position);
  EXPECT_EQ(read.flags, original.flags);
  EXPECT_EQ(read.pay, original.pay);
  ASSERT_TRUE(read.owned);
  EXPECT_EQ(*read.owned, (Point{9, 9, 9}));
  EXPECT_EQ(read.shared, nullptr);
  ASSERT_EQ(read.notes.size(), 2u);
  // typeid reports the dynamic class only when given the object; applied to the pointer it would
  // give the pointer's type.
  const Note& plain = *read.notes[0];
  const Note& bribe = *read.notes[1];
  EXPECT_EQ(typeid(plain), typeid(Note));
  EXPECT_EQ(typeid(bribe), typeid(BribeNote));
  ASSERT_EQ(read.log.size(), 2u);
  const auto* shot = dynamic_cast<const Assassination*>(read.log[0].get());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->year, 1961);
  EXPECT_EQ(shot->target, "Leader");
  EXPECT_NE(dynamic_cast<const Corruption*>(read.last.get()), nullptr);

  // The module part of a registered name is written but not needed to read it back.
  EXPECT_NE(text.find("\"$type\": \"Assassination, graft\""), std::string::npos);
  EXPECT_NE(text.find("\"pay\": {\n    \"MURDERER\": 10,\n    \"OTHER\": 5000000000\n  }"), std::string::npos);

  // The DOM round-trips too, without going through text.
  AllKinds fromDom;
  ASSERT_TRUE(engine::FromJson(engine::ToJson(original), fromDom));
  EXPECT_EQ(engine::ToJsonText(fromDom), text);
}

// Pre-filled defaults, as a record's constructor would leave them.
struct Defaults {
  int corruption = 7;
  std::string name = "none";
  PoliticalState state = PoliticalState::DEMOCRATIC;
  Point where{1, 1, 1};
  std::vector<int> list{1, 2};
  std::vector<Point> points{{1, 1, 1}};
  // Neither item equals a default Point, so leftovers from these values would be seen after a
  // read.
  std::array<Point, 2> pair{Point{5, 5, 5}, Point{6, 6, 6}};
  std::map<std::string, std::string> general{{"gamespeed", "Normal"}, {"tutorial", "no"}};
  std::map<CostCategories, Point> pay{{CostCategories::MURDERER, Point{1, 1, 1}}};
  std::optional<Point> pending = Point{2, 2, 2};
  std::unique_ptr<Point> owned = std::make_unique<Point>(Point{3, 3, 3});
  std::shared_ptr<Note> note;
  // Not listed in Fields(), so JSON cannot set it; it changes only when the hook below makes a
  // repair.
  int repairs = 0;

  // Repairs a value the game would not accept, once the fields are in.
  void OnAfterRead() {
    // This hook returns nothing and so corrects the value instead of refusing it: a read of 500
    // ends as 100 with one repair counted. The hook of Checked, further down, returns a result and
    // can fail the read.
    if (corruption > 100) {
      corruption = 100;
      ++repairs;
    }
  }

  static constexpr auto Fields() {
    return engine::Fields(Field("corruption", &Defaults::corruption), Field("name", &Defaults::name),
                          Field("state", &Defaults::state), Field("where", &Defaults::where),
                          Field("list", &Defaults::list), Field("points", &Defaults::points),
                          Field("pair", &Defaults::pair), Field("general", &Defaults::general),
                          Field("pay", &Defaults::pay), Field("pending", &Defaults::pending),
                          Field("owned", &Defaults::owned), Field("note", &Defaults::note));
  }
};

// Each case pairs a JSON text with a check of the record it produces. The expected values depend
// on the defaults in the struct above, so changing a default there means revisiting the checks
// here.
TEST(Record, ReadingRules) {
  struct Case {
    const char* rule;
    std::string text;
    std::function<void(const Defaults&)> check;
  };
  const std::vector<Case> cases = {
      {"absent keys keep the defaults", R"({})",
       [](const Defaults& d) {
         EXPECT_EQ(d.corruption, 7);
         EXPECT_EQ(d.list, (std::vector<int>{1, 2}));
         EXPECT_EQ(d.general.size(), 2u);
         // A key left out differs from a null: the optional keeps its value here, while an
         // explicit null empties it in a later case.
         EXPECT_EQ(d.pending, (Point{2, 2, 2}));
       }},
      {"present keys replace, unknown keys are ignored", R"({"corruption": 3, "nobody": [1, {"x": 2}], "name": "A"})",
       [](const Defaults& d) {
         EXPECT_EQ(d.corruption, 3);
         EXPECT_EQ(d.name, "A");
       }},
      {"a nested record keeps its absent keys", R"({"where": {"y": 9}})",
       [](const Defaults& d) { EXPECT_EQ(d.where, (Point{1, 9, 1})); }},
      {"lists are replaced, items start from their defaults", R"({"list": [3], "points": [{"x": 5}]})",
       [](const Defaults& d) {
         EXPECT_EQ(d.list, std::vector<int>{3});
         // The new item starts from Point's own zeros, not from the {1, 1, 1} that stood in the
         // list, so the missing y and z are 0. Compare the single nested record in the case
         // before, which keeps them.
         EXPECT_EQ(d.points, (std::vector<Point>{{5, 0, 0}}));
       }},
      {"an empty list empties", R"({"list": []})", [](const Defaults& d) { EXPECT_TRUE(d.list.empty()); }},
      {"arrays are replaced item by item from defaults", R"({"pair": [{"x": 1}, {}]})",
       [](const Defaults& d) { EXPECT_EQ(d.pair, (std::array<Point, 2>{Point{1, 0, 0}, Point{0, 0, 0}})); }},
      {"maps merge by key", R"({"general": {"tutorial": "yes", "scenario": "Cold"}})",
       [](const Defaults& d) {
         // The merge replaces tutorial, adds scenario and leaves gamespeed alone, because the text
         // does not name it.
         EXPECT_EQ(d.general, (std::map<std::string, std::string>{
                                  {"gamespeed", "Normal"}, {"scenario", "Cold"}, {"tutorial", "yes"}}));
       }},
      {"a map entry is replaced whole", R"({"pay": {"MURDERER": {"y": 4}, "OTHER": {}}})",
       [](const Defaults& d) {
         // Merging stops at the key: the entry was {1, 1, 1}, and a text that gives just y = 4
         // leaves x and z at 0.
         EXPECT_EQ(d.pay.at(CostCategories::MURDERER), (Point{0, 4, 0}));
         EXPECT_EQ(d.pay.at(CostCategories::OTHER), (Point{}));
       }},
      {"null empties nullables", R"({"pending": null, "owned": null, "note": null})",
       [](const Defaults& d) {
         EXPECT_FALSE(d.pending.has_value());
         EXPECT_EQ(d.owned, nullptr);
       }},
      {"an optional is read into its value, a pointer gets a new object",
       R"({"pending": {"x": 8}, "owned": {"x": 8}, "note": {"day": 4}})",
       [](const Defaults& d) {
         // The optional held {2, 2, 2} and gets a new x only. The pointer held {3, 3, 3}, but its
         // object is replaced, so y and z fall back to 0.
         EXPECT_EQ(d.pending, (Point{8, 2, 2}));
         EXPECT_EQ(*d.owned, (Point{8, 0, 0}));
         ASSERT_TRUE(d.note);
         const Note& note = *d.note;
         // Note is concrete, so an object without a tag is read as a plain Note.
         EXPECT_EQ(typeid(note), typeid(Note));
         EXPECT_EQ(d.note->day, 4);
       }},
      {"enumerations read numbers and names", R"({"state": "LOST"})",
       [](const Defaults& d) { EXPECT_EQ(d.state, PoliticalState::LOST); }},
      {"whole numbers written as floats are integers", R"({"corruption": 42.0, "state": 3})",
       [](const Defaults& d) {
         // The fraction of 42.0 is zero, so it is accepted for an int; the failure table below has
         // 3.5 refused.
         EXPECT_EQ(d.corruption, 42);
         EXPECT_EQ(d.state, PoliticalState::NONE);
       }},
      {"the record's hook runs after its fields", R"({"corruption": 500})",
       [](const Defaults& d) {
         EXPECT_EQ(d.corruption, 100);
         EXPECT_EQ(d.repairs, 1);
       }},
      {"brackets inside strings are not nesting", R"({"name": ")" + std::string(2000, '[') + R"("})",
       [](const Defaults& d) { EXPECT_EQ(d.name.size(), 2000u); }},
  };
  // Every case reads into a fresh record, so no case sees the values of another. The last one puts
  // 2000 brackets inside a string, well above the nesting limit of 512, and would fail if the
  // depth count ignored quotes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Defaults d;
    const engine::ReadResult result = engine::FromJsonText(c.text, d);
    ASSERT_TRUE(result) << result.error;
    c.check(d);
  }
}

// Gives the failure cases something to reach inside a list: an enumeration, an unsigned number, a
// map keyed by member names and a fixed-size array.
struct Country {
  std::string formatName;
  ContinentNames continent = ContinentNames::EUROPE;
  std::uint32_t population = 0;
  std::map<CostCategories, int> pay;
  std::array<int, 2> pair{};
  static constexpr auto Fields() {
    return engine::Fields(Field("formatName", &Country::formatName), Field("continent", &Country::continent),
                          Field("population", &Country::population), Field("pay", &Country::pay),
                          Field("pair", &Country::pair));
  }
};

struct Save {
  int money = 0;
  bool flag = false;
  float rate = 0;
  std::string name;
  std::vector<Country> countryDataList;
  // The element class is abstract, so a missing or unknown tag is an error that lists the
  // registered names.
  std::vector<std::shared_ptr<Entry>> log;
  std::map<std::string, int> general;
  static constexpr auto Fields() {
    return engine::Fields(Field("money", &Save::money), Field("flag", &Save::flag), Field("rate", &Save::rate),
                          Field("name", &Save::name), Field("countryDataList", &Save::countryDataList),
                          Field("log", &Save::log), Field("general", &Save::general));
  }
};

TEST(Record, ReadingFailuresNameTheKeyPath) {
  ASSERT_TRUE(kRegistered);
  // Leaves the array and the outer object open. A case appends a fourth item and the closing
  // brackets, which makes the index in the expected path 3.
  const std::string three = R"({"countryDataList": [{}, {}, {}, )";
  struct Case {
    std::string text;
    // Empty when no key can be blamed: the text does not parse, is nested too deeply, or has the
    // wrong type at the top level.
    std::string path;
    std::string message;  // a fragment of the error
  };
  // Several numbers sit just past a limit: 2147483648 is one above the largest int, and 1e39
  // exceeds the largest float, about 3.4e38. 1e300 fits a double, so it parses and fails at its
  // field with a path, while 1e400 overflows in the parser and has none. Continent 2 lies in the
  // gap between ASIA = 1 and AFRICA = 16. Map keys appear in the path quoted and escaped inside
  // brackets, unlike record fields, which follow a dot.
  const std::vector<Case> cases = {
      {R"({"money": "lots"})", "money", "expected an integer, got string"},
      {R"({"money": null})", "money", "expected an integer, got null"},
      {R"({"money": true})", "money", "expected an integer, got boolean"},
      {R"({"money": 1e300})", "money", "1e+300 is out of range for a signed 32-bit integer"},
      {R"({"money": 99999999999999999999999})", "money", "is out of range for a signed 32-bit integer"},
      {R"({"money": 2147483648})", "money", "2147483648 is out of range for a signed 32-bit integer"},
      {R"({"money": 3.5})", "money", "3.5 is not a whole number"},
      {R"({"flag": 1})", "flag", "expected a boolean, got number"},
      {R"({"rate": 1e39})", "rate", "1e+39 is out of range for a float"},
      {R"({"rate": "fast"})", "rate", "expected a number, got string"},
      {R"({"name": ["a"]})", "name", "expected a string, got array"},
      {three + R"({"population": -1}]})", "countryDataList[3].population",
       "-1 is out of range for an unsigned 32-bit integer"},
      {three + R"({"continent": 2}]})", "countryDataList[3].continent", "2 is not a member of ContinentNames"},
      {three + R"({"continent": 0.5}]})", "countryDataList[3].continent", "0.5 is not a member of ContinentNames"},
      {three + R"({"continent": "ATLANTIS"}]})", "countryDataList[3].continent",
       R"("ATLANTIS" is not a member of ContinentNames)"},
      {three + R"({"continent": {}}]})", "countryDataList[3].continent",
       "expected a number or a member name of ContinentNames, got object"},
      {R"({"countryDataList": [{"pay": {"OTHER": 1, "BRIBE": 1}}]})", R"(countryDataList[0].pay["BRIBE"])",
       "the key is not a member name of CostCategories"},
      {R"({"countryDataList": [{"pair": [1]}]})", "countryDataList[0].pair", "expected 2 items, got 1"},
      {R"({"countryDataList": [{"pair": [1, null]}]})", "countryDataList[0].pair[1]", "got null"},
      {R"({"countryDataList": {}})", "countryDataList", "expected an array, got object"},
      {R"({"countryDataList": [7]})", "countryDataList[0]", "expected an object, got number"},
      {R"({"general": {"a b\"c": "x"}})", R"(general["a b\"c"])", "expected an integer, got string"},
      {R"({"log": [{"$type": "Corruption"}, {"$type": "Bribery", "year": 1}]})", "log[1]",
       R"(unknown type tag "Bribery" (one of: Assassination, Corruption))"},
      {R"({"log": [{"year": 1}]})", "log[0]", "missing type tag (one of: Assassination, Corruption)"},
      {R"({"log": [{"$type": 5}]})", "log[0].$type", "expected a string, got number"},
      {R"({"log": [{"$type": "Assassination", "target": 5}]})", "log[0].target", "expected a string, got number"},
      {R"([1, 2])", "", "top level: expected an object, got array"},
      {R"({"money": 1)", "", "parse error"},
      {"", "", "parse error"},
      {R"({"money": 1e400})", "", "number overflow"},
      {R"({"name": "abc)", "", "parse error"},
      {R"({"name": "\ud800"})", "", "parse error"},
      {std::string(100000, '['), "", "JSON nested deeper than 512 levels"},
      {R"({"money": )" + std::string(100000, '{'), "", "JSON nested deeper than 512 levels"},
  };
  for (const Case& c : cases) {
    // Some texts are 100,000 characters long, so the trace shows just the beginning.
    SCOPED_TRACE(c.text.substr(0, 80));
    Save save;
    const engine::ReadResult result = engine::FromJsonText(c.text, save);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.path, c.path);
    EXPECT_THAT(result.error, testing::HasSubstr(c.message));
    if (!c.path.empty()) {
      // A search with rfind from position 0 can match only at the start, so this asks that the
      // message begins with the path, a colon and a space.
      EXPECT_EQ(result.error.rfind(c.path + ": ", 0), 0u) << result.error;
    }
  }
}

// A record that contains a list of itself, so its nesting is bounded by the data and not by the
// type.
struct Tree {
  std::vector<Tree> children;
  static constexpr auto Fields() { return engine::Fields(Field("children", &Tree::children)); }
};

TEST(Record, DepthLimitSitsAtTheStatedLevel) {
  nlohmann::json json;
  // Exactly the allowed number of open brackets must parse, and one more pair around them must
  // not.
  const std::string atLimit = std::string(engine::kMaxJsonDepth, '[') + std::string(engine::kMaxJsonDepth, ']');
  EXPECT_TRUE(engine::ParseJsonText(atLimit, json));
  EXPECT_FALSE(engine::ParseJsonText("[" + atLimit + "]", json));

  // A document built in memory skips the text check; self-containing records are
  // still stopped by the reader.
  nlohmann::json root = nlohmann::json::object();
  nlohmann::json* node = &root;
  for (int i = 0; i < engine::kMaxJsonDepth + 10; ++i) {
    (*node)["children"] = nlohmann::json::array({nlohmann::json::object()});
    // Steps into the object just added. Each round adds one array and one object to the JSON but
    // one record level for the reader, giving ten more levels than the limit.
    node = &(*node)["children"][0];
  }
  Tree tree;
  const engine::ReadResult result = engine::FromJson(root, tree);
  EXPECT_FALSE(result);
  // The message speaks of records, which tells this check in the reader apart from the one on the
  // text.
  EXPECT_THAT(result.error, testing::HasSubstr("records nested deeper than 512 levels"));
}

TEST(Record, HugeValuesAreValuesNotCrashes) {
  Save save;
  // 1 << 20 is 1,048,576 characters.
  const std::string huge(1 << 20, 'x');
  ASSERT_TRUE(engine::FromJsonText(R"({"name": ")" + huge + R"("})", save));
  EXPECT_EQ(save.name.size(), huge.size());

  // Messages quote values shortened.
  const engine::ReadResult longMember =
      engine::FromJsonText(R"({"countryDataList": [{"continent": ")" + huge + R"("}]})", save);
  EXPECT_FALSE(longMember);
  // The rejected name is about a megabyte long, so staying under 300 characters shows that the
  // message does not quote it in full.
  EXPECT_LT(longMember.error.size(), 300u);
  const engine::ReadResult longName = engine::FromJsonText(R"({"log": [{"$type": ")" + huge + R"("}]})", save);
  EXPECT_FALSE(longName);
  EXPECT_LT(longName.error.size(), 300u);

  // A 1 followed by 100,000 zeros is too large for any number type here and must come back as a
  // failed read.
  EXPECT_FALSE(engine::FromJsonText(R"({"money": 1)" + std::string(100000, '0') + "}", save));
}

struct Floats {
  std::vector<float> values;
  std::vector<double> doubles;
  static constexpr auto Fields() {
    return engine::Fields(Field("values", &Floats::values), Field("doubles", &Floats::doubles));
  }
};

TEST(Record, FloatsRoundTripExactlyInShortestForm) {
  Floats floats;
  // Covers both ends of the float range, the smallest subnormal, negative zero and 2^24, the point
  // above which floats can no longer hold every whole number.
  floats.values = {0.1f, 1.0f / 3.0f, FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, -0.0f, 16777216.0f, 1e-7f, 2.5f};
  floats.doubles = {0.1, DBL_MAX, DBL_TRUE_MIN, 1.0 / 3.0};
  std::mt19937 random(12345);
  while (floats.values.size() < 200000) {
    // Random bits taken as a float reach every exponent, where a uniform draw would hardly touch
    // the small ones. Infinities and NaNs are left out because they are written as null and could
    // not be read back.
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(value)) floats.values.push_back(value);
  }
  const std::string text = engine::ToJsonText(floats, -1);
  // Each number uses the fewest digits that still give back the same float: a third is 0.33333334
  // and the smallest subnormal is 1e-45. Negative zero keeps its sign.
  EXPECT_EQ(text.rfind(R"({"values":[0.1,0.33333334,3.4028235e+38,-3.4028235e+38,1.1754944e-38,1e-45,-0.0,)", 0), 0u)
      << text.substr(0, 120);

  Floats read;
  ASSERT_TRUE(engine::FromJsonText(text, read));
  ASSERT_EQ(read.values.size(), floats.values.size());
  for (std::size_t i = 0; i < floats.values.size(); ++i) {
    // Compares bit patterns because == treats 0.0 and -0.0 as equal and would miss a lost sign.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(read.values[i]), std::bit_cast<std::uint32_t>(floats.values[i]))
        << "item " << i << " written as " << floats.values[i];
  }
  EXPECT_EQ(read.doubles, floats.doubles);
}

TEST(Record, NonFiniteNumbersAreWrittenAsNullAndLogged) {
  // Must exist before the write to collect its warnings. Two non-finite values, one float and one
  // double, give two of them.
  engine::LogCapture capture;
  Floats floats;
  floats.values = {std::numeric_limits<float>::infinity()};
  floats.doubles = {std::nan("")};
  EXPECT_EQ(engine::ToJsonText(floats, -1), R"({"values":[null],"doubles":[null]})");
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "non-finite"), 2u);
}

TEST(Record, PolymorphicRegistrationIsCheckedAndUnregisteredClassesAreNotSaved) {
  ASSERT_TRUE(kRegistered);
  {
    engine::LogCapture capture;
    // Repeating an identical registration is accepted. The next two are conflicts: the tag
    // BribeNote already belongs to another class, even with a different module part, and the class
    // BribeNote already has another tag.
    EXPECT_TRUE(engine::Polymorphic<Note>::Register<BribeNote>("BribeNote"));
    EXPECT_FALSE(engine::Polymorphic<Note>::Register<UnregisteredNote>("BribeNote, other"));
    EXPECT_FALSE(engine::Polymorphic<Note>::Register<BribeNote>("Bribe"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "conflicts"), 2u);
  }

  Small small;
  small.notes.push_back(std::make_shared<UnregisteredNote>());
  // Without a tag this object would be read back as a plain Note, so the writer throws instead of
  // losing its class.
  EXPECT_THROW(engine::ToJsonText(small), std::logic_error);

  // Tags from elsewhere name a module after the comma; only the class part matters.
  Save save;
  // The spaces around the class name are dropped together with the module part.
  ASSERT_TRUE(engine::FromJsonText(R"({"log": [{"$type": " Corruption , Some.Module", "countryFormatName": "CUBA"}]})",
                                   save));
  ASSERT_EQ(save.log.size(), 1u);
  const auto* lost = dynamic_cast<const Corruption*>(save.log[0].get());
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(lost->countryFormatName, "CUBA");
}

struct Checked {
  int month = 1;
  // Runs after the fields are in, and a failed result fails the whole read. A month of 13 is a
  // valid integer, so it gets past the field and is refused here.
  engine::ReadResult OnAfterRead() {
    if (month < 1 || month > 12) return engine::ReadResult::Fail("month must be 1..12");
    return engine::ReadResult::Ok();
  }
  static constexpr auto Fields() { return engine::Fields(Field("month", &Checked::month)); }
};

struct CheckedHolder {
  std::vector<Checked> dates;
  static constexpr auto Fields() { return engine::Fields(Field("dates", &CheckedHolder::dates)); }
};

TEST(Record, ValidatingHookFailsTheReadAtTheRecordsPath) {
  CheckedHolder holder;
  EXPECT_TRUE(engine::FromJsonText(R"({"dates": [{"month": 12}]})", holder));
  // The hook gives just its own message; the reader puts the record's path before it, and index 1
  // is the second date.
  const engine::ReadResult result = engine::FromJsonText(R"({"dates": [{"month": 2}, {"month": 13}]})", holder);
  EXPECT_FALSE(result);
  EXPECT_EQ(result.error, "dates[1]: month must be 1..12");
}

// A form written by another writer: keys in any letter case, null for "none".
struct Lenient {
  std::string guid = "";
  int times = 1;
  PoliticalState state = PoliticalState::LOST;
  // Starts with a value so that the null case can show it being emptied: the policy's null rule
  // protects plain fields, not nullable ones.
  std::optional<std::string> title = "kept";
  // Belongs to this record type alone. Without it, keys must match by case and a null for a plain
  // field is an error.
  static constexpr engine::ReadPolicy kReadPolicy{.keysIgnoreCase = true, .nullKeepsDefault = true};
  static constexpr auto Fields() {
    return engine::Fields(Field("Guid", &Lenient::guid), Field("Times", &Lenient::times),
                          Field("State", &Lenient::state), Field("Title", &Lenient::title));
  }
};

// Has no policy of its own, so it shows that the policy of its items does not spread outward.
struct LenientHolder {
  std::vector<Lenient> items;
  static constexpr auto Fields() { return engine::Fields(Field("items", &LenientHolder::items)); }
};

TEST(Record, ReadPolicyMatchesKeysIgnoringCaseAndLetsNullKeepDefaults) {
  struct Case {
    const char* json;
    std::string guid;
    int times;
    PoliticalState state;
    std::optional<std::string> title;
  };
  const Case cases[] = {
      {R"({"guid": "a", "TIMES": 3, "state": 1, "title": "t"})", "a", 3, PoliticalState::CORRUPTED, "t"},
      // An exact key wins over a case variant, whichever comes first.
      {R"({"guid": "lower", "Guid": "exact"})", "exact", 1, PoliticalState::LOST, "kept"},
      // Null keeps a plain field's default but still empties a nullable one.
      {R"({"Guid": null, "Times": null, "State": null, "Title": null})", "", 1, PoliticalState::LOST, std::nullopt},
  };
  for (const auto& c : cases) {
    // Both document types are read because they order keys differently: nlohmann::json sorts them,
    // which puts Guid before guid, while ordered_json keeps the order of the text, where guid
    // comes first. The exact key has to win in both.
    for (bool ordered : {false, true}) {
      Lenient r;
      engine::ReadResult result = ordered ? engine::FromJson(nlohmann::ordered_json::parse(c.json), r)
                                          : engine::FromJsonText(c.json, r);
      ASSERT_TRUE(result) << c.json << ": " << result.error;
      EXPECT_EQ(r.guid, c.guid) << c.json;
      EXPECT_EQ(r.times, c.times) << c.json;
      EXPECT_EQ(r.state, c.state) << c.json;
      EXPECT_EQ(r.title, c.title) << c.json;
    }
  }
  // Values are still checked, and the policy is the record's own: the holder's keys stay exact.
  Lenient bad;
  // PoliticalState ends at 3, so 7 is still refused.
  EXPECT_FALSE(engine::FromJsonText(R"({"state": 7})", bad));
  LenientHolder holder;
  ASSERT_TRUE(engine::FromJsonText(R"({"ITEMS": [{"guid": "x"}]})", holder));
  // For the holder ITEMS is simply an unknown key: the read succeeds and the list stays empty.
  EXPECT_TRUE(holder.items.empty());
  ASSERT_TRUE(engine::FromJsonText(R"({"items": [{"GUID": "x"}]})", holder));
  ASSERT_EQ(holder.items.size(), 1u);
  EXPECT_EQ(holder.items[0].guid, "x");
  // A record without a policy is read exactly: null for a plain field fails.
  Point p;
  EXPECT_FALSE(engine::FromJsonText(R"({"x": null})", p));
}

}  // namespace
}  // namespace records_test
