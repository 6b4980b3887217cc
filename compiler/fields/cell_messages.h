// What the warnings and failure causes say of a route cell an item wants:
// what the cell holds, why it is taken, and the values an item leaves in
// the first cell, where the compiled file keeps its marker and check code.
#pragma once

#include <cstdint>
#include <string>

#include "compiler/fields/field_stream.h"
#include "model/scenario_model.h"

namespace scenario {

class SourceWarnings;

// The item a taken cell holds, told from its kind: "a signal".
std::string CellKindText(uint8_t tipo_cella);

// Why an item found its cell taken: `item` at `position` wanted route cell
// `cell`, which holds `holder` (told from the cell's kind when empty).
// `own_cell_offset` is 1 when the cell is round(position / 50 + 1), 0 when
// round(position / 50).
std::string CellTaken(const std::string& item, int32_t position, int64_t cell, int own_cell_offset,
                      const std::string& holder, const ScenarioModel& model);

// Route cell 1's first two values, watched across the placing of one item:
// the compiled cell file keeps its marker and its check code there, and a
// value an item leaves in them stops the compile.
class MarkerWatch {
 public:
  explicit MarkerWatch(const ScenarioModel& model);
  // Warns at `at` when the item `item` at `position` has just written one
  // of these values.
  void After(SourceWarnings& warn, const ScenarioModel& model, FieldPosition at, const std::string& item,
             int32_t position) const;

 private:
  bool has_cell_ = false;
  int16_t valore_1_ = 0;
  int16_t valore_2_ = 0;
};

}  // namespace scenario
