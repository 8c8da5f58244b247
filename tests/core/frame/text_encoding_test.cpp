/*
 * Tests conversion between the single-byte Windows-1252 code page and UTF-8. Every byte value must
 * round-trip, while characters the code page lacks and malformed input are refused. The UTF-8
 * helpers count and cut by characters, not bytes.
 */
#include <gtest/gtest.h>

#include "core/frame/text_encoding.h"

namespace zm {
namespace {

TEST(TextEncoding, RoundTripsEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  auto back = Utf8ToCp1252(Cp1252ToUtf8(all));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, all);
}

TEST(TextEncoding, MapsHighPunctuationAndRefusesOthers) {
  EXPECT_EQ(Utf8ToCp1252("\u20AC caf\u00E9"), std::string("\x80 caf\xE9"));
  EXPECT_EQ(Cp1252ToUtf8("\x93q\x94"), "\u201Cq\u201D");
  EXPECT_FALSE(Utf8ToCp1252("\u4E2D").has_value());
  EXPECT_FALSE(Utf8ToCp1252("\xC3").has_value());  // truncated sequence
}

TEST(TextEncoding, LeftCountsCharacters) {
  EXPECT_EQ(Utf8Left("h\u00E9llo", 2), "h\u00E9");
  EXPECT_EQ(Utf8Length("h\u00E9llo"), 5u);
  EXPECT_EQ(Utf8Left("abc", 10), "abc");
}

}  // namespace
}  // namespace zm
