// Comma lists: quoted fields, empty fields, the outer blanks, the limits, numeric reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogic/dialog_item.h"

namespace velmora {
namespace {

// Checks how a comma list is split into fields and read back by number, and how fixed-length text
// pads, cuts and trims. Blanks are dropped at the ends of the whole list but kept around inner
// commas, and quotes protect a comma.
TEST(SplitFields, Cases) {
  struct Case {
    const char* list;
    std::vector<std::string> fields;
  } cases[] = {
      {"2,3,3,3", {"2", "3", "3", "3"}},
      {"  a, b ,c  ", {"a", " b ", "c"}},
      {"a,,c", {"a", "", "c"}},
      {"\"x,y\",z", {"x,y", "z"}},
      {"\"quoted\"", {"quoted"}},
      {"a,\"b\",\"\",d", {"a", "b", "", "d"}},
      {"", {}},
      {"   ", {}},
      {"one", {"one"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitFields(c.list), c.fields) << c.list;
}

TEST(SplitFields, LimitsAndNumbers) {
  std::string many;
  // Of 35 numbers the first 30 are kept; asking for field 31 gives 0, and field 0 gives empty
  // text.
  for (int i = 1; i <= 35; ++i) many += std::to_string(i) + ",";
  std::vector<std::string> fields = SplitFields(many);
  EXPECT_EQ(fields.size(), 30u);
  EXPECT_EQ(FieldNumber(fields, 30), 30);
  EXPECT_EQ(FieldNumber(fields, 31), 0);
  EXPECT_EQ(FieldText(fields, 0), "");

  // A field is cut at 128 characters.
  EXPECT_EQ(SplitFields(std::string(200, 'x'))[0].size(), 128u);
  std::vector<std::string> numbers = SplitFields(" 12,x,-3,4abc");
  EXPECT_EQ(FieldNumber(numbers, 1), 12);
  // Text without a leading number reads as 0, while "4abc" reads as 4.
  EXPECT_EQ(FieldNumber(numbers, 2), 0);
  EXPECT_EQ(FieldNumber(numbers, 3), -3);
  EXPECT_EQ(FieldNumber(numbers, 4), 4);
}

TEST(FixedText, PadsCutsAndTrims) {
  FixedText<5> text;
  EXPECT_TRUE(text.Blank());
  text = "ab";
  EXPECT_EQ(text.str(), "ab   ");
  EXPECT_EQ(text.Trimmed(), "ab");
  // Too long a text loses its end; Trimmed() removes trailing blanks only.
  text = "abcdefg";
  EXPECT_EQ(text.str(), "abcde");
  text = " a ";
  EXPECT_EQ(text.Trimmed(), " a");
  EXPECT_FALSE(text.Blank());
}

}  // namespace
}  // namespace velmora
