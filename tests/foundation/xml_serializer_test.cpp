/*
 * Checks XML serialization at two levels. The XmlForm tests turn records into text and back in
 * memory and pin down the exact format, the defaults and the error messages. The XmlStore tests
 * send the same records through the encrypted save store, once for each storage location, and look
 * at statuses, log entries and the bytes kept after a failure. The record types at the top
 * describe themselves through Fields() and EnumNames(), which the serializer uses to find element
 * names and members.
 */
#include "foundation/xml_serializer.h"

#include "engine/testing/env_override.h"
#include "engine/testing/temp_folder.h"
#include "engine/testing/world.h"
#include "foundation/guarded_entry.h"
#include "foundation/object_copier.h"
#include "foundation/serializable_dictionary.h"
#include "platform/save_store.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using engine::LogLevel;
using engine::testing::EnvOverride;
using engine::testing::World;
using namespace std::string_literals;

enum class CurrencyType { Coin = 0, PCoin = 1, Item = 2, Gold = 3 };
// The unnamed parameter carries no value that is used; its type picks the right table among the
// overloads. The names in the table are the texts that appear in the document.
constexpr auto EnumNames(CurrencyType) {
  return std::array{std::pair{CurrencyType::Coin, std::string_view("Coin")},
                    std::pair{CurrencyType::PCoin, std::string_view("PCoin")},
                    std::pair{CurrencyType::Item, std::string_view("Item")},
                    std::pair{CurrencyType::Gold, std::string_view("Gold")}};
}

// The jump from 1 to 5 means that Slider's value differs from its position in the name table, so
// mixing up the two would fail the round trip.
enum class Pitch { Fastball = 0, Curve = 1, Slider = 5 };
constexpr auto EnumNames(Pitch) {
  return std::array{std::pair{Pitch::Fastball, std::string_view("Fastball")},
                    std::pair{Pitch::Curve, std::string_view("Curve")},
                    std::pair{Pitch::Slider, std::string_view("Slider")}};
}

struct Zone {
  std::string tag;
  float radius = 0.5f;
  // Pairs each element name with its member, in the order in which the elements are written. A new
  // member needs an entry here to be stored, while the defaulted comparison below includes it by
  // itself.
  static constexpr auto Fields() {
    return std::make_tuple(xml::Field("tag", &Zone::tag), xml::Field("radius", &Zone::radius));
  }
  friend bool operator==(const Zone&, const Zone&) = default;
};

// Holds one field of every kind that the tests cover: numbers, a boolean, text, an enumeration, a
// date, lists, a nested record and a dictionary. Several defaults are not zero, so a field that
// was left alone can be told from one that was cleared.
struct Sample {
  int count = 7;
  float ratio = 0.25f;
  double precise = 0.5;
  bool flag = false;
  std::string name = "default";
  Pitch pitch = Pitch::Curve;
  DateTime when;
  std::vector<std::string> tags;
  // Starts with two items so that reading has to replace the list. Appending to it would leave 1
  // and 2 in front of the stored numbers.
  std::vector<int> numbers{1, 2};
  std::vector<Pitch> pitches;
  Zone zone;
  std::vector<Zone> zones;
  SerializableDictionary<std::string, int> counts;

  static constexpr auto Fields() {
    return std::make_tuple(
        xml::Field("count", &Sample::count), xml::Field("ratio", &Sample::ratio),
        xml::Field("precise", &Sample::precise), xml::Field("flag", &Sample::flag), xml::Field("name", &Sample::name),
        xml::Field("pitch", &Sample::pitch), xml::Field("when", &Sample::when), xml::Field("tags", &Sample::tags),
        xml::Field("numbers", &Sample::numbers), xml::Field("pitches", &Sample::pitches),
        xml::Field("zone", &Sample::zone), xml::Field("zones", &Sample::zones), xml::Field("counts", &Sample::counts));
  }
  friend bool operator==(const Sample&, const Sample&) = default;
};

// A small record for the store and error tests. Its note contains < and &, so even the default
// value needs escaping.
struct Simple {
  int coins = 57;
  std::vector<std::string> bats{"b0", "b3"};
  bool dirty = true;
  std::string note = "a<b&c";
  static constexpr auto Fields() {
    return std::make_tuple(xml::Field("coins", &Simple::coins), xml::Field("bats", &Simple::bats),
                           xml::Field("dirty", &Simple::dirty), xml::Field("note", &Simple::note));
  }
  friend bool operator==(const Simple&, const Simple&) = default;
};

using Amounts = SerializableDictionary<CurrencyType, float>;

// The flag selects where saves go: files when it is on, preferences when it is off.
World::Options DevMode(bool on) {
  World::Options options;
  options.devMode = on;
  return options;
}

// Fills the fields with awkward values: the integer limits, a third that needs full double
// precision, empty and blank list items, an empty dictionary key and a negative zero. Whatever the
// format rounds, trims or drops shows up as a difference after reading back.
Sample Filled() {
  Sample s;
  s.count = INT_MIN;
  s.ratio = 0.1f;
  s.precise = 1.0 / 3.0;
  s.flag = true;
  // Mixes outer spaces, markup, quotes, characters of two, three and four bytes, and a CR LF pair.
  // XML parsers turn a raw CR LF into a single LF, so the CR survives only if it is written as an
  // escape.
  s.name = "  h\xc3\xa9llo <w\xc3\xb6rld> & \"\xe2\x9a\xbe\" \xf0\x9f\x8e\x89\r\n\tend  ";
  s.pitch = Pitch::Slider;
  // A tick is 100 nanoseconds, so the last seven digits, 8901234, are the fraction of the second.
  // The 60 minutes are the offset from UTC.
  s.when = *DateTime::FromTicks(638'712'345'678'901'234, std::chrono::minutes(60));
  s.tags = {"b0", "", "   ", "b8"};
  s.numbers = {INT_MAX, 0, -1};
  s.pitches = {Pitch::Slider, Pitch::Fastball, Pitch::Slider};
  s.zone = {"Perfect", 0.15f};
  s.zones = {{"Good", 1.5f}, {"Bad", -0.0f}};
  s.counts.Add("runs", 3);
  s.counts.Add("", -4);
  return s;
}

// Answers none both for a failed read and for an empty document. Tests that must tell these two
// apart call xml::FromDocument themselves.
template <typename T>
std::optional<T> FromText(const std::string& text, std::string* errorOut = nullptr) {
  T value{};
  std::string error;
  const bool ok = xml::FromDocument(text, value, error) == xml::ReadOutcome::Ok;
  if (errorOut != nullptr) *errorOut = error;
  if (!ok) return std::nullopt;
  return value;
}

// A failed write marks the test as failed but returns an empty text, so the caller's own
// comparison still runs without touching an empty optional.
template <typename T>
std::string ToText(const T& value) {
  std::string error;
  std::optional<std::string> text = xml::ToDocument(value, error);
  EXPECT_TRUE(text) << error;
  return text.value_or("");
}

TEST(XmlForm, RecordsListTheirFieldsInOrderWithoutNamespaces) {
  EXPECT_EQ(ToText(Simple{}),
            "<?xml version=\"1.0\"?>\n"
            "<Simple>\n"
            "  <coins>57</coins>\n"
            "  <bats>\n"
            "    <string>b0</string>\n"
            "    <string>b3</string>\n"
            "  </bats>\n"
            "  <dirty>true</dirty>\n"
            "  <note>a&lt;b&amp;c</note>\n"
            "</Simple>\n");
  // An empty list and an empty note must still be written as elements. If they were left out,
  // reading would keep the defaults, and b0, b3 and the old note would come back.
  Simple empty;
  empty.bats.clear();
  empty.note.clear();
  EXPECT_EQ(FromText<Simple>(ToText(empty)), empty);
  EXPECT_TRUE(Brightfen::IsSerializable<Simple>);
  EXPECT_TRUE(Brightfen::IsSerializable<DateTime>);
  EXPECT_TRUE((Brightfen::IsSerializable<Amounts>));
}

TEST(XmlForm, EveryKindOfFieldRoundTripsExactly) {
  const Sample filled = Filled();
  const std::string text = ToText(filled);
  std::string error;
  std::optional<Sample> back = FromText<Sample>(text, &error);
  ASSERT_TRUE(back) << error << "\n" << text;
  EXPECT_EQ(*back, filled);
  EXPECT_EQ(back->name, filled.name) << "spaces, markup, non-ASCII and line ends survive";
  // Compared on its own in ticks, so that a loss below the second is reported by itself and does
  // not depend on how DateTime defines equality.
  EXPECT_EQ(back->when.Ticks(), filled.when.Ticks());
  EXPECT_NE(text.find("<pitch>Slider</pitch>"), std::string::npos) << "enumerations by name";
  // The ticks count local time: 09:36:07 is what they give directly, and +01:00 is added behind
  // without shifting the clock.
  EXPECT_NE(text.find("<when>2024-12-31T09:36:07.8901234+01:00</when>"), std::string::npos)
      << "to the tick, with the offset";
  EXPECT_NE(text.find("<pitches>\n    <Pitch>Slider</Pitch>"), std::string::npos) << "items named after their type";
  EXPECT_NE(text.find("<numbers>\n    <int>2147483647</int>"), std::string::npos);
  EXPECT_NE(text.find("<zones>\n    <Zone>\n      <tag>Good</tag>"), std::string::npos);
  // The defaults make the round trip as well, which covers empty lists, an empty dictionary and a
  // date that was never set.
  EXPECT_EQ(FromText<Sample>(ToText(Sample{})), Sample{});
}

TEST(XmlForm, RealsUseTheShortestTextThatReadsBack) {
  struct Case {
    float value;
    const char* text;
  };
  // The text is the shortest that still reads back to the same float. The smallest positive float
  // is about 1.4e-45, yet "1e-45" is enough because no other float lies closer.
  const std::vector<Case> cases = {
      {0.1f, "0.1"},
      {250.0f, "250"},
      {-0.0f, "-0"},
      {1e-45f, "1e-45"},
      {FLT_MAX, "3.4028235e+38"},
      {0.15f, "0.15"},
      {1.5e10f, "1.5e+10"},
      {std::numeric_limits<float>::infinity(), "INF"},
      {-std::numeric_limits<float>::infinity(), "-INF"},
  };
  for (const Case& c : cases) {
    Zone zone{"z", c.value};
    const std::string text = ToText(zone);
    EXPECT_NE(text.find("<radius>"s + c.text + "</radius>"), std::string::npos) << text;
    std::optional<Zone> back = FromText<Zone>(text);
    ASSERT_TRUE(back) << c.text;
    // Compares the bits, since -0.0f == 0.0f is true and would hide a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back->radius), std::bit_cast<std::uint32_t>(c.value)) << c.text;
  }
  // NaN is not equal to itself, so it cannot go through the table and is checked with isnan.
  std::optional<Zone> nan = FromText<Zone>(ToText(Zone{"z", std::numeric_limits<float>::quiet_NaN()}));
  ASSERT_TRUE(nan);
  EXPECT_TRUE(std::isnan(nan->radius));
  // Other ways a reader may meet a real.
  for (const char* spelled : {"+2.5", " 2.5 ", "2.5E0", "25e-1"}) {
    // These are spellings that the writer does not produce but that a reader has to accept, with a
    // sign, spaces around the number or an exponent: 25e-1 is 2.5.
    std::optional<Zone> read = FromText<Zone>("<Zone><radius>"s + spelled + "</radius></Zone>");
    ASSERT_TRUE(read) << spelled;
    EXPECT_EQ(read->radius, 2.5f) << spelled;
  }
}

TEST(XmlForm, MissingElementsKeepDefaultsAndUnknownOnesAreIgnored) {
  // Three rules at once: "1" reads as true, the unknown <added> is skipped, and so is an <other>
  // among the list items. The fields that are not mentioned, such as numbers with its 1 and 2,
  // keep their defaults.
  std::optional<Sample> read = FromText<Sample>(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Sample>\n  <!-- a comment -->\n  <flag>1</flag>\n"
      "  <added>later field</added>\n  <tags><string>x</string><other>y</other></tags>\n</Sample>");
  ASSERT_TRUE(read);
  Sample expected;
  expected.flag = true;
  expected.tags = {"x"};
  EXPECT_EQ(*read, expected);
}

TEST(XmlForm, UnreadableDocumentsSayWhy) {
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  };
  // The messages start with the path to the bad element, such as "pitches: Pitch 0:" for the first
  // item of a list. 2147483648 is one more than the largest int and has to be refused, not wrapped
  // around.
  const std::vector<Case> cases = {
      {"not XML", "coins=5", "it is not well-formed XML"},
      {"cut short", "<Simple><coins>5</coins>", "it is not well-formed XML"},
      {"text after the root", "<Simple><coins>5</coins></Simple>tail", "it is not well-formed XML"},
      {"two roots", "<Simple/><Simple/>", "it is not well-formed XML (a second root element"},
      {"another root", "<GameData><coins>5</coins></GameData>", "the document holds <GameData>, not <Simple>"},
      {"bad integer", "<Simple><coins>five</coins></Simple>", "coins: 'five' is not a int"},
      {"integer too large", "<Simple><coins>2147483648</coins></Simple>", "coins: '2147483648' is not a int"},
      {"bad boolean", "<Simple><dirty>yes</dirty></Simple>", "dirty: 'yes' is not a boolean"},
      {"elements in a value", "<Simple><coins><int>5</int></coins></Simple>",
       "coins: <coins> holds elements, not a value"},
      {"bad item", "<Sample><pitches><Pitch>Knuckle</Pitch></pitches></Sample>",
       "pitches: Pitch 0: 'Knuckle' is not a Pitch"},
      {"bad date", "<Sample><when>yesterday</when></Sample>", "when: 'yesterday' is not a dateTime"},
      {"not UTF-8", "<Simple><note>\xff</note></Simple>", "note: the text is not UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    Simple simple;
    Sample sample;
    // The cases use two record types, so the text itself decides which one to read it as.
    const bool isSample = c.text.find("<Sample>") != std::string::npos;
    const xml::ReadOutcome outcome =
        isSample ? xml::FromDocument(c.text, sample, error) : xml::FromDocument(c.text, simple, error);
    EXPECT_EQ(outcome, xml::ReadOutcome::Failed);
    // Only the start has to match, because some messages go on with further detail.
    EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
    EXPECT_EQ(simple, Simple{}) << "nothing is half read";
  }
  Simple simple;
  std::string error;
  // A declaration without a root element is reported as Empty, which callers can tell from a
  // document that failed to read.
  EXPECT_EQ(xml::FromDocument("<?xml version=\"1.0\"?>", simple, error), xml::ReadOutcome::Empty);
}

TEST(XmlForm, TextsXmlCannotCarryAreRefusedWhenWriting) {
  // The s suffix keeps the length, so the NUL stays inside the string instead of ending it. The
  // others are a control character, a lead byte without its continuation, an encoded surrogate and
  // U+FFFE, none of which XML 1.0 text may hold.
  const std::vector<std::string> texts = {"bell\x07"s, "nul\0"s, "\xc3"s, "\xed\xa0\x80"s, "\xef\xbf\xbe"s};
  for (const std::string& bad : texts) {
    Simple simple;
    simple.note = bad;
    std::string error;
    EXPECT_EQ(xml::ToDocument(simple, error), std::nullopt);
    EXPECT_EQ(error.rfind("note: the text ", 0), 0u) << error;
  }
}

TEST(XmlForm, DictionariesWriteOneItemPerEntryInOrder) {
  Amounts amounts;
  amounts.Add(CurrencyType::Coin, 250.0f);
  amounts.Add(CurrencyType::Gold, 0.0f);
  const std::string text = ToText(amounts);
  // The root name is built from the key and value types, where float appears as Single, although
  // the value element itself is named float. Key and value each get a wrapper element around the
  // typed one.
  EXPECT_EQ(text,
            "<?xml version=\"1.0\"?>\n"
            "<SerializableDictionaryOfCurrencyTypeSingle>\n"
            "  <item>\n    <key>\n      <CurrencyType>Coin</CurrencyType>\n    </key>\n"
            "    <value>\n      <float>250</float>\n    </value>\n  </item>\n"
            "  <item>\n    <key>\n      <CurrencyType>Gold</CurrencyType>\n    </key>\n"
            "    <value>\n      <float>0</float>\n    </value>\n  </item>\n"
            "</SerializableDictionaryOfCurrencyTypeSingle>\n");
  std::optional<Amounts> back = FromText<Amounts>(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, amounts);
  ASSERT_EQ(back->Count(), 2u);
  EXPECT_EQ(back->begin()->first, CurrencyType::Coin);
  EXPECT_EQ(back->GetSchema(), nullptr);

  std::optional<Amounts> empty = FromText<Amounts>(ToText(Amounts{}));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->Empty());
  // A root without any items is a valid empty dictionary, not an unreadable document.
  EXPECT_EQ(
      FromText<Amounts>("<SerializableDictionaryOfCurrencyTypeSingle></SerializableDictionaryOfCurrencyTypeSingle>"),
      Amounts{});

  const std::string item = "<item><key><CurrencyType>Coin</CurrencyType></key><value><float>1</float></value></item>";
  const std::string root = "SerializableDictionaryOfCurrencyTypeSingle";
  struct Case {
    const char* name;
    std::string body;
    const char* reason;
  };
  // Items are counted from 0, so the repeated key is reported at item 1, the second one. Anything
  // but an <item>, loose text included, makes the whole read fail instead of being skipped as it
  // is for records.
  const std::vector<Case> cases = {
      {"repeated key", item + item, "item 1: the key is repeated"},
      {"no value", "<item><key><CurrencyType>Coin</CurrencyType></key></item>", "item 0: <value> is missing"},
      {"wrong key type", "<item><key><int>0</int></key><value><float>1</float></value></item>",
       "item 0: <key> holds no <CurrencyType>"},
      {"other element", "<entry/>", "only <item> elements may be in a dictionary"},
      {"text", "loose text", "only <item> elements may be in a dictionary"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(FromText<Amounts>("<" + root + ">" + c.body + "</" + root + ">", &error), std::nullopt);
    EXPECT_EQ(error, c.reason);
  }
}

// ---- Through the save store -----------------------------------------------------------------------

class XmlStore : public ::testing::TestWithParam<bool> {
 protected:
  // The test parameter becomes the World's developer mode, so each test of this suite runs once
  // against files and once against preferences.
  World world_{DevMode(GetParam())};
};

TEST_P(XmlStore, SavedRecordsLoadEqual) {
  EXPECT_EQ(XMLSerializer::SaveConfig().location,
            GetParam() ? platform::SaveLocation::Files : platform::SaveLocation::Prefs);
  EXPECT_TRUE(XMLSerializer::SaveConfig().encrypt);
  ASSERT_TRUE(XMLSerializer::Serialize("sample.xml", Filled()));
  EXPECT_EQ(XMLSerializer::Deserialize<Sample>("sample.xml"), Filled());
  EXPECT_TRUE(world_.Logged("XS - Deserialize sample.xml"));
  EXPECT_TRUE(world_.Logged("XS - Load: sample.xml"));

  Amounts amounts;
  amounts.Add(CurrencyType::Coin, 250.0f);
  ASSERT_TRUE(XMLSerializer::Serialize("currencySetting.xml", amounts));
  EXPECT_EQ(XMLSerializer::Deserialize<Amounts>("currencySetting.xml"), amounts);
  EXPECT_EQ(world_.Logs().CountLevel(LogLevel::Error), 0u);
  EXPECT_EQ(world_.Logs().CountLevel(LogLevel::Warning), 0u);

  // The stored bytes hold no plain text of the record.
  std::optional<std::string> stored = platform::SaveStore::StoredBytes("sample.xml", XMLSerializer::SaveConfig());
  ASSERT_TRUE(stored);
  // The root element of the plain document is <Sample>, so the word would be found here if the
  // text were stored unencrypted.
  EXPECT_EQ(stored->find("Sample"), std::string::npos);
}

TEST_P(XmlStore, AMissingEntryWarnsAndAnswersNone) {
  EXPECT_EQ(XMLSerializer::Deserialize<Sample>("never.xml"), std::nullopt);
  EXPECT_EQ(world_.LogCount("XS - Deserialize never.xml"), 1u);
  EXPECT_EQ(world_.Logs().Count(LogLevel::Warning, "Deserialize - Do not have the file: never.xml"), 1u);
  // TryDeserialize reports the missing entry through its status. It is called after the counts
  // above, so nothing it logs can add to them.
  EXPECT_EQ(XMLSerializer::TryDeserialize<Sample>("never.xml").status, platform::SaveStatus::Missing);
  EXPECT_EQ(world_.Logs().CountLevel(LogLevel::Error), 0u);
}

TEST_P(XmlStore, UnreadableEntriesAreErrorsAndCanBeSetAside) {
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"another root", "<GameData/>", "XS - Cannot read x.xml: the document holds <GameData>, not <Simple>"},
      {"not XML", "{\"coins\": 5}", "XS - Cannot read x.xml: it is not well-formed XML"},
      {"empty document", "", "XS - Cannot Deserialize"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world_.ClearLogs();
    // The text is stored through SaveStore with the normal settings. It therefore decrypts
    // correctly, and it is the content that makes the read fail.
    ASSERT_TRUE(platform::SaveStore::SaveText("x.xml", c.text, XMLSerializer::SaveConfig()));
    platform::SaveRead<Simple> read = XMLSerializer::TryDeserialize<Simple>("x.xml");
    EXPECT_EQ(read.status, platform::SaveStatus::Unreadable);
    EXPECT_EQ(XMLSerializer::Deserialize<Simple>("x.xml"), std::nullopt);
    // Two matches for two reads, one through TryDeserialize and one through Deserialize. The total
    // number of errors is also 2, so neither call reports anything else as an error.
    EXPECT_EQ(world_.Logs().CountContaining(c.error), 2u);
    EXPECT_EQ(world_.Logs().CountLevel(LogLevel::Error), 2u);
  }

  // The entry still holds the text of the last case. Its stored bytes are taken before the move,
  // so they can be compared under the new name.
  const std::string before = *platform::SaveStore::StoredBytes("x.xml", XMLSerializer::SaveConfig());
  std::optional<std::string> aside = XMLSerializer::SetAside("x.xml");
  ASSERT_TRUE(aside);
  EXPECT_EQ(aside->rfind("x.xml.corrupt-", 0), 0u);
  EXPECT_TRUE(world_.Logged("XS - The entry x.xml could not be read; kept its bytes as " + *aside));
  EXPECT_FALSE(XMLSerializer::Exists("x.xml"));
  EXPECT_EQ(platform::SaveStore::StoredBytes(*aside, XMLSerializer::SaveConfig()), before);
}

TEST_P(XmlStore, AFailedSerializeKeepsThePreviousEntry) {
  Simple simple;
  ASSERT_TRUE(XMLSerializer::Serialize("simple.xml", simple));
  Simple bad = simple;
  // The new coins value makes a partial write visible: had any of the bad record reached the
  // store, the entry would not read back equal to the first one.
  bad.coins = 99;
  bad.note = "bell\x07";
  EXPECT_FALSE(XMLSerializer::Serialize("simple.xml", bad));
  EXPECT_EQ(
      world_.Logs().CountContaining("XS - Cannot Serialize simple.xml: note: the text holds the character U+0007"), 1u);
  EXPECT_EQ(XMLSerializer::Deserialize<Simple>("simple.xml"), simple);
}

TEST_P(XmlStore, AGuardedEntryWritesOnlyWhenNothingIsInTheWay) {
  Simple simple;
  simple.coins = 7;

  // Free: a save writes at once.
  GuardedEntry free;
  EXPECT_TRUE(free.Save("free.xml", simple));
  EXPECT_EQ(XMLSerializer::Deserialize<Simple>("free.xml"), simple);

  // Held: nothing is written, the stored entry stays as it was, until a new load resets it.
  ASSERT_TRUE(platform::SaveStore::SaveText("held.xml", "kept", XMLSerializer::SaveConfig()));
  const std::string kept = *platform::SaveStore::StoredBytes("held.xml", XMLSerializer::SaveConfig());
  GuardedEntry held;
  held.HoldWrites();
  EXPECT_FALSE(held.Save("held.xml", simple));
  EXPECT_EQ(platform::SaveStore::StoredBytes("held.xml", XMLSerializer::SaveConfig()), kept);
  // HoldWrites stays in force until Reset, after which the same save goes through and replaces the
  // kept text.
  held.Reset();
  EXPECT_TRUE(held.Save("held.xml", simple));
  EXPECT_EQ(XMLSerializer::Deserialize<Simple>("held.xml"), simple);

  // An unreadable entry is moved aside, its bytes kept, and the save then writes in its place.
  ASSERT_TRUE(platform::SaveStore::SaveText("bad.xml", "not xml", XMLSerializer::SaveConfig()));
  const std::string bad = *platform::SaveStore::StoredBytes("bad.xml", XMLSerializer::SaveConfig());
  world_.ClearLogs();
  GuardedEntry aside;
  // True means that the bad entry is out of the way, so the guard stays open and the Save below
  // may write under the old name.
  EXPECT_TRUE(aside.SetAsideOrPend("bad.xml"));
  EXPECT_EQ(
      world_.Logs().CountContaining("XS - The entry bad.xml could not be read; kept its bytes as bad.xml.corrupt-"),
      1u);
  EXPECT_FALSE(XMLSerializer::Exists("bad.xml"));
  EXPECT_TRUE(aside.Save("bad.xml", simple));
  EXPECT_EQ(XMLSerializer::Deserialize<Simple>("bad.xml"), simple);
}

// Bool() yields false and true, and the lambda turns them into the suffixes Prefs and Files in the
// test names.
INSTANTIATE_TEST_SUITE_P(DeviceAndDev, XmlStore, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Files" : "Prefs"; });

TEST(XmlStoreSettings, WithoutAPasswordNothingIsWrittenInClear) {
  const char* name = "SLUGGER_ENCRYPTIONPW";
  {
    // Declared before the World, so the override is in place when the World starts and is lifted
    // only after the World has gone.
    EnvOverride none(name, "");
    World world;
    EXPECT_EQ(XMLSerializer::SaveConfig().password, "");
    EXPECT_FALSE(XMLSerializer::Serialize("simple.xml", Simple{}));
    EXPECT_FALSE(XMLSerializer::Exists("simple.xml"));
    EXPECT_EQ(XMLSerializer::TryDeserialize<Simple>("simple.xml").status, platform::SaveStatus::Missing);
    // SaveConfig, Serialize, Exists and TryDeserialize have all run by now, yet the missing
    // setting is reported once.
    EXPECT_EQ(world.Logs().CountContaining("XS - The setting EncryptionPW (SLUGGER_ENCRYPTIONPW) is missing"), 1u);
    EXPECT_EQ(
        world.Logs().CountContaining("SaveStore: could not save 'simple.xml': encryption is on but no password is set"),
        1u);
  }
  // Outlives both Worlds below, so the entry written in the first run is still there when the
  // second run starts with a different password.
  engine::testing::TempFolder dir;
  World::Options options;
  options.dataPath = dir.Path();
  {
    EnvOverride other(name, "another password");
    World world(options);
    EXPECT_EQ(XMLSerializer::SaveConfig().password, "another password") << "applied again for a new run";
    ASSERT_TRUE(XMLSerializer::Serialize("simple.xml", Simple{}));
    EXPECT_EQ(XMLSerializer::Deserialize<Simple>("simple.xml"), Simple{});
    // The password must not show up in any log entry, whatever its level.
    for (const auto& entry : world.Logs().Entries()) EXPECT_EQ(entry.text.find("another password"), std::string::npos);
  }
  // The override ended with the block above, so this run starts with the shipped password over the
  // same folder.
  World world(options);
  const std::string shipped = XMLSerializer::SaveConfig().password;
  EXPECT_EQ(shipped.size(), 17u) << "the shipped setting";
  // The status is Unreadable and not Missing: the entry exists, but it cannot be opened with this
  // run's password. Callers can then set it aside instead of treating the install as new.
  EXPECT_EQ(XMLSerializer::TryDeserialize<Simple>("simple.xml").status, platform::SaveStatus::Unreadable)
      << "written under another password";
  for (const auto& entry : world.Logs().Entries()) {
    EXPECT_EQ(entry.text.find(shipped), std::string::npos);
    EXPECT_EQ(entry.text.find("another password"), std::string::npos);
  }
}

TEST(XmlStoreSettings, Deserialize2ReadsShippedText) {
  World world;
  // Reads directly from the text it is given, without the save store or decryption.
  EXPECT_EQ(XMLSerializer::Deserialize2<Simple>(ToText(Simple{})), Simple{});
  EXPECT_EQ(XMLSerializer::Deserialize2<Simple>("<Other/>"), std::nullopt);
  EXPECT_TRUE(world.Logged("XS - Cannot read the given text: the document holds <Other>, not <Simple>"));
}

}  // namespace
