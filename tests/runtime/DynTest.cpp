/*
 * Pins down how Dyn values convert, compare, print and describe themselves, and how the arrays
 * read, grow and shrink. Many cases store a value in a record or array and read it back, because
 * storing can change a number's type while constructing a Dyn does not. Misuse is covered too:
 * calling a non-function and writing at a negative index throw.
 */
#include "runtime/Dyn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Exception.h"

namespace {

using runtime::Dyn;

TEST(Dyn, RecordsKeepInsertionOrderAndReadNullWhenAbsent) {
  Dyn record = Dyn::record();
  record.setField("volume", 0.5);
  record.setField("mute", false);
  // Setting a name again replaces the value in place, so volume stays first and the record still
  // has two fields.
  record.setField("volume", 0.25);
  const auto& fields = record.asRecord()->fields();
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0].first, "volume");
  EXPECT_EQ(fields[1].first, "mute");
  EXPECT_TRUE(record.field("nosuch").isNull());
  EXPECT_EQ(record.toString(), "{ volume : 0.25, mute : false }");
}

TEST(Dyn, WholeFloatsFromMinusOneTo255BecomeIntsInUntypedSlots) {
  const struct {
    double value;
    Dyn::Type stored;
  } cases[] = {
      {1.0, Dyn::Type::Int},    {-1.0, Dyn::Type::Int},    {255.0, Dyn::Type::Int},   {-0.0, Dyn::Type::Int},
      {256.0, Dyn::Type::Float}, {-2.0, Dyn::Type::Float}, {0.5, Dyn::Type::Float},
  };
  for (const auto& c : cases) {
    Dyn record = Dyn::record();
    record.setField("v", c.value);
    EXPECT_EQ(record.field("v").type(), c.stored) << c.value;
    Dyn array = Dyn::array();
    array.asArray()->set(3, c.value);
    EXPECT_EQ(array.asArray()->get(3).type(), c.stored) << c.value;
  }
  // An Int has no negative zero, so the sign is lost on storing and the text is "0", not "-0".
  Dyn record = Dyn::record();
  record.setField("v", -0.0);
  EXPECT_EQ(record.field("v").toString(), "0");
  EXPECT_EQ(Dyn(1.0).type(), Dyn::Type::Float);  // only stored values change
}

TEST(Dyn, TextsAndConversions) {
  EXPECT_EQ(Dyn().toString(), "null");
  EXPECT_EQ(Dyn(0.7).toString(), "0.7");
  EXPECT_EQ(Dyn(int32_t{-3}).toString(), "-3");
  EXPECT_EQ(Dyn(true).toString(), "true");
  // Conversion cuts toward zero; rounding down would give -3.
  EXPECT_EQ(Dyn(-2.9).asInt(), -2);
  EXPECT_EQ(Dyn().asNumber(), 0);
  // Int and Float compare by numeric value, whatever their types.
  EXPECT_EQ(Dyn(int32_t{2}), Dyn(2.0));
  EXPECT_FALSE(Dyn::record() == Dyn::record());  // records compare by identity
}

TEST(Dyn, DescribeGivesTheValueAndItsTypeAndQuotesTexts) {
  Dyn record = Dyn::record();
  record.setField("a", 1);
  Dyn array = Dyn::array();
  array.asArray()->push(true);
  array.asArray()->push("x");
  const struct {
    Dyn value;
    const char* described;
  } cases[] = {
      {Dyn(), "null"},
      {Dyn(true), "true (a Boolean)"},
      {Dyn(int32_t{3}), "3 (a number)"},
      {Dyn(0.25), "0.25 (a number)"},
      {Dyn(INFINITY), "inf (a number)"},
      {Dyn(NAN), "nan (a number)"},
      {Dyn("true"), "\"true\" (a string)"},
      {Dyn(""), "\"\" (a string)"},
      {Dyn("say \"hi\" \\ bye"), "\"say \\\"hi\\\" \\\\ bye\" (a string)"},
      {record, "{ a : 1 } (a record)"},
      {array, "[true,x] (an array)"},
      {Dyn(runtime::DynFunction([](const std::vector<Dyn>&) { return Dyn(); })), "<function> (a function)"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.describe(), c.described);
}

TEST(Dyn, DescribeCutsALongTextBetweenCharactersAndGivesItsLength) {
  // Exactly 64 bytes is still shown whole, without dots or a length.
  EXPECT_EQ(Dyn(std::string(64, 'a')).describe(), "\"" + std::string(64, 'a') + "\" (a string)");
  EXPECT_EQ(Dyn(std::string(70000, 'a')).describe(), "\"" + std::string(64, 'a') + "...\" (a string of 70000 bytes)");
  // The text has 63 + 2 + 2 = 67 bytes. Cutting at 64 would keep only the first byte of an é, so
  // the cut moves back to 63.
  const std::string accents = std::string(63, 'a') + "\xC3\xA9\xC3\xA9";  // é straddles byte 64
  EXPECT_EQ(Dyn(accents).describe(), "\"" + std::string(63, 'a') + "...\" (a string of 67 bytes)");
  // The three-byte sequence starts at offset 62, so the cut moves back to there; the length is 62
  // + 3 + 1 = 66. The literal is split before b because b is a hex digit and would otherwise join
  // the \xBD escape.
  const std::string half = std::string(62, 'a') + "\xED\xA0\xBD" "b";  // half a pair straddles byte 64
  EXPECT_EQ(Dyn(half).describe(), "\"" + std::string(62, 'a') + "...\" (a string of 66 bytes)");
}

TEST(Dyn, CallingANonFunctionThrows) {
  EXPECT_THROW(Dyn(5).call(), runtime::Exception);
  Dyn twice(runtime::DynFunction([](const std::vector<Dyn>& args) { return Dyn(args[0].asNumber() * 2); }));
  EXPECT_EQ(twice.call({Dyn(21)}).asNumber(), 42);
}

TEST(Array, ReadsDefaultsOutsideAndGrowsOnWrite) {
  runtime::Array<int32_t> numbers;
  EXPECT_EQ(numbers.get(-1), 0);
  EXPECT_EQ(numbers.get(5), 0);
  // Writing at index 3 of an empty array makes its length 4 and fills indexes 0 to 2 with the
  // default.
  numbers.set(3, 7);
  EXPECT_EQ(numbers.length(), 4);
  EXPECT_EQ(numbers.get(0), 0);
  EXPECT_EQ(numbers.get(3), 7);
  EXPECT_THROW(numbers.set(-1, 1), runtime::Exception);
  runtime::Array<std::shared_ptr<int>> pointers;
  EXPECT_EQ(pointers.get(2), nullptr);
  runtime::Array<int32_t> letters{1, 2, 3, 4, 5};
  auto removed = letters.splice(1, 2);
  EXPECT_EQ(removed.vector(), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(letters.vector(), (std::vector<int32_t>{1, 4, 5}));
  // The array is now {1, 4, 5}. Position -1 counts from the end, so removal starts at the 5, and
  // the count of 5 is limited to the one element left.
  EXPECT_EQ(letters.splice(-1, 5).vector(), (std::vector<int32_t>{5}));
}

} // namespace

namespace {

TEST(DynArray, PopTakesTheLastElementAndGivesNullWhenEmpty) {
  runtime::DynArray array;
  array.push(1);
  array.push("two");
  EXPECT_EQ(array.pop().toString(), "two");
  EXPECT_EQ(array.pop().asInt(), 1);
  EXPECT_TRUE(array.pop().isNull());
  EXPECT_EQ(array.length(), 0);
}

} // namespace
