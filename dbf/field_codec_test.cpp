/*
 * Checks the field codec on plain byte buffers, without a table. It covers encoding each type at
 * its width, decoding blank and malformed bytes to neutral values, and refusing values of the
 * wrong type without touching the bytes. Fields are built at offset zero because the codec works
 * from a pointer to the field's own bytes.
 */
#include "dbf/field_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace dbf {
namespace {

Field MakeField(char type, uint16_t length, uint8_t decimals = 0) {
  return Field{"F", type, /*offset=*/0, length, decimals};
}

std::string Encoded(const Field& field, const rt::Value& value) {
  // Prefilled with '?', so any byte the encoder fails to write shows up in the comparison.
  std::string bytes(field.length, '?');
  // Expects success, so a refused encode fails the test instead of quietly returning the filler.
  EXPECT_TRUE(EncodeField(field, value, reinterpret_cast<uint8_t*>(bytes.data())));
  return bytes;
}

rt::Value Decoded(const Field& field, const std::string& bytes) {
  return DecodeField(field, reinterpret_cast<const uint8_t*>(bytes.data()));
}

TEST(FieldCodecTest, EncodesEachTypeAtItsWidth) {
  struct Case {
    Field field;
    rt::Value value;
    std::string bytes;
  } cases[] = {
      {MakeField('C', 5), "ab", "ab   "},
      {MakeField('C', 3), "abcdef", "abc"},
      {MakeField('N', 6, 2), 3.5, "  3.50"},
      {MakeField('N', 4), -12, " -12"},
      {MakeField('N', 3), 12345, "***"},
      {MakeField('N', 5, 1), 2.04, "  2.0"},
      {MakeField('D', 8), rt::Date::FromYmd(2026, 1, 9), "20260109"},
      {MakeField('D', 8), rt::Date(), "        "},
      {MakeField('L', 1), true, "T"},
      {MakeField('L', 1), false, "F"},
  };
  // 2.04 with one decimal rounds to "2.0" and pads to "  2.0"; 12345 needs five characters for a
  // width of three, so it becomes all stars.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(Encoded(c.field, c.value), c.bytes);
  }
}

TEST(FieldCodecTest, DecodesBlanksAndOddBytesToNeutralValues) {
  EXPECT_EQ(Decoded(MakeField('C', 4), "a   ").text(), "a   ");
  EXPECT_EQ(Decoded(MakeField('N', 6, 2), "  3.50").number(), 3.5);
  EXPECT_EQ(Decoded(MakeField('N', 4), " -12").number(), -12);
  EXPECT_EQ(Decoded(MakeField('N', 4), "    ").number(), 0);
  // Stars from an overflowed write read back as 0, not as an error.
  EXPECT_EQ(Decoded(MakeField('N', 4), "****").number(), 0);
  EXPECT_EQ(Decoded(MakeField('D', 8), "20260109").date(), rt::Date::FromYmd(2026, 1, 9));
  EXPECT_TRUE(Decoded(MakeField('D', 8), "        ").date().empty());
  EXPECT_TRUE(Decoded(MakeField('D', 8), "2026x109").date().empty());
  EXPECT_TRUE(Decoded(MakeField('L', 1), "y").logical());
  EXPECT_FALSE(Decoded(MakeField('L', 1), "?").logical());
  // An unknown type such as 'M' decodes as text, blanks and all.
  EXPECT_EQ(Decoded(MakeField('M', 10), "        12").text(), "        12");
}

TEST(FieldCodecTest, RefusesAValueOfAnotherType) {
  std::string bytes = "keep";
  auto* data = reinterpret_cast<uint8_t*>(bytes.data());
  EXPECT_FALSE(EncodeField(MakeField('C', 4), 1, data));
  EXPECT_FALSE(EncodeField(MakeField('C', 4), rt::Value(), data));
  EXPECT_FALSE(EncodeField(MakeField('N', 4), "1", data));
  EXPECT_FALSE(EncodeField(MakeField('D', 4), "20260101", data));
  EXPECT_FALSE(EncodeField(MakeField('L', 4), 1, data));
  // Each refusal left "keep" as it was.
  EXPECT_EQ(bytes, "keep");
}

}  // namespace
}  // namespace dbf
