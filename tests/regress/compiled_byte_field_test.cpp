#include "tests/regress/compiled_byte_field.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "compiler/compiled_files.h"

namespace scenario::testing_support {
namespace {

TEST(CompiledByteField, NamesTheFieldOfEachFile) {
  std::array<rec_stazione, kNumeroStazioni> stazioni{};
  stazioni[0].nome = "ABC";
  const std::string station_file = EncodeStazioni(stazioni);
  std::vector<rec_cella> cells(3);
  const std::string cell_file = EncodePercorso(cells);
  Tracciato plan;
  plan.Alloca(4);
  plan.seme(0) = {TaggedValue::Integer(0), TaggedValue::Integer(0)};
  plan.seme(1) = {TaggedValue::Integer(0), TaggedValue::Integer(1)};
  const std::string line_file = EncodeTracciato(plan);

  struct Case {
    const char* file;
    const std::string& bytes;
    size_t offset;
    const char* field;
  };
  // Record 0 is 37 bytes: its name of 3 bytes stands at 16 to 18.
  const Case cases[] = {
      {"L_1.sim", station_file, 0, "record 0, tipo_stazione"},
      {"L_1.sim", station_file, 8, "record 0, fine_zona"},
      {"L_1.sim", station_file, 14, "record 0, length of nome"},
      {"L_1.sim", station_file, 18, "record 0, nome"},
      {"L_1.sim", station_file, 19, "record 0, par_4"},
      {"L_1.sim", station_file, 33, "record 0, orario"},
      {"L_1.sim", station_file, 37, "record 1, tipo_stazione"},
      {"L_1.sim", station_file, 37 + 34 * 85 + 12, "record 86, progressiva"},
      {"L_1.dat", cell_file, 15 + 3, "cell 1, valore_2"},
      {"L_1.dat", cell_file, 44, "cell 2, aderenza"},
      // Two seeded Integers and two Empty points a column: 4, 4, 2, 2 bytes.
      {"L_linea.dat", line_file, 0, "point 0, column 0, its type"},
      {"L_linea.dat", line_file, 7, "point 1, column 0"},
      {"L_linea.dat", line_file, 10, "point 3, column 0, its type"},
      {"L_linea.dat", line_file, 12 + 6, "point 1, column 1"},
      {"L_linea.dat", line_file, line_file.size(), "beyond its end at byte 24"},
      {"L_linea.txt", line_file, 5, "byte 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.offset));
    EXPECT_EQ(CompiledByteField(c.file, c.bytes, c.offset), c.field);
  }
}

TEST(CompiledByteField, FirstDifference) {
  EXPECT_EQ(FirstDifference("abc", "abc"), std::nullopt);
  EXPECT_EQ(FirstDifference("abc", "abd"), 2u);
  EXPECT_EQ(FirstDifference("ab", "abc"), 2u);
  EXPECT_EQ(FirstDifference("", "a"), 0u);
}

}  // namespace
}  // namespace scenario::testing_support
