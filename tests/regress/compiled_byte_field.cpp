#include "tests/regress/compiled_byte_field.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "compiler/compiled_files.h"
#include "model/scenario_model.h"

namespace scenario::testing_support {

namespace {

struct Span {
  const char* name;
  size_t bytes;
};

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The field among `fields`, laid one after another, that byte `within`
// falls in; fields of 0 bytes are passed over.
template <size_t N>
const char* FieldAt(const std::array<Span, N>& fields, size_t within) {
  for (const Span& field : fields) {
    if (within < field.bytes) return field.name;
    within -= field.bytes;
  }
  return "beyond the record";
}

std::string StationField(std::string_view bytes, size_t offset) {
  size_t at = 0;
  for (size_t record = 0; record < kNumeroStazioni && at + kStationFixedBytes <= bytes.size(); ++record) {
    const size_t name = static_cast<uint8_t>(bytes[at + 14]) | static_cast<size_t>(static_cast<uint8_t>(bytes[at + 15]))
                                                                   << 8;
    const size_t size = kStationFixedBytes + name;
    if (offset < at + size) {
      const std::array<Span, 16> fields{{{"tipo_stazione", 1},
                                         {"inizio_zona", 4},
                                         {"fine_zona", 4},
                                         {"progressiva", 4},
                                         {"par_1", 1},
                                         {"length of nome", 2},
                                         {"nome", name},
                                         {"par_4", 2},
                                         {"par_5", 2},
                                         {"par_7", 2},
                                         {"par_8", 2},
                                         {"par_9", 2},
                                         {"par_6", 1},
                                         {"sosta", 1},
                                         {"par_3", 1},
                                         {"par_2", 1}}};
      const size_t within = offset - at;
      const char* field = within >= size - 4 ? "orario" : FieldAt(fields, within);
      return "record " + std::to_string(record) + ", " + field;
    }
    at += size;
  }
  return "byte " + std::to_string(offset);
}

std::string CellField(size_t offset) {
  static constexpr std::array<Span, 11> kFields{{{"tipo_cella", 1},
                                                 {"valore_1", 2},
                                                 {"valore_2", 2},
                                                 {"valore_3", 2},
                                                 {"valore_4", 2},
                                                 {"tempo_segnale", 1},
                                                 {"avviso", 1},
                                                 {"montagna", 1},
                                                 {"velocita_limite", 1},
                                                 {"pendenza", 1},
                                                 {"aderenza", 1}}};
  return "cell " + std::to_string(offset / kCellBytes) + ", " + FieldAt(kFields, offset % kCellBytes);
}

// Each element a 2-byte type and its value; column 0 of every point, then
// column 1.
std::string PlanField(std::string_view bytes, size_t offset) {
  std::vector<size_t> starts;
  for (size_t at = 0; at + 2 <= bytes.size();) {
    starts.push_back(at);
    const uint16_t type =
        static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
    if (type == static_cast<uint16_t>(ValueType::Empty))
      at += 2;
    else if (type == static_cast<uint16_t>(ValueType::Integer))
      at += 4;
    else if (type == static_cast<uint16_t>(ValueType::Double))
      at += 10;
    else
      return "byte " + std::to_string(offset) + " (no value type at byte " + std::to_string(at) + ")";
  }
  const size_t points = starts.size() / 2;
  for (size_t i = 0; i < starts.size(); ++i) {
    const size_t end = i + 1 < starts.size() ? starts[i + 1] : bytes.size();
    if (offset >= starts[i] && offset < end) {
      const size_t column = points == 0 ? 0 : i / points;
      const size_t point = points == 0 ? i : i % points;
      return "point " + std::to_string(point) + ", column " + std::to_string(column) +
             (offset - starts[i] < 2 ? ", its type" : "");
    }
  }
  return "byte " + std::to_string(offset);
}

}  // namespace

std::string CompiledByteField(std::string_view file_name, std::string_view bytes, size_t offset) {
  if (offset >= bytes.size()) return "beyond its end at byte " + std::to_string(bytes.size());
  if (EndsWith(file_name, ".sim")) return StationField(bytes, offset);
  if (EndsWith(file_name, "_linea.dat")) return PlanField(bytes, offset);
  if (EndsWith(file_name, ".dat")) return CellField(offset);
  return "byte " + std::to_string(offset);
}

std::optional<size_t> FirstDifference(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i)
    if (a[i] != b[i]) return i;
  if (a.size() != b.size()) return common;
  return std::nullopt;
}

}  // namespace scenario::testing_support
