#include "compiler/fields/cell_messages.h"

#include "compiler/fields/error_numbers.h"
#include "compiler/fields/message_words.h"
#include "compiler/fields/source_warnings.h"

namespace scenario {

std::string CellKindText(uint8_t tipo_cella) {
  switch (tipo_cella) {
    case tipo::segnale:
      return "a signal";
    case tipo::fine_rallentamento:
      return "a slowdown's end";
    case tipo::inizio_rallentamento:
      return "a slowdown's start";
    case tipo::avviso_rallentamento:
      return "a slowdown's warning board";
    case tipo::prima_dell_avviso:
      return "one of the four cells before a slowdown's warning board";
    case tipo::indicatore_v_max:
      return "a maximum-speed indicator";
    case tipo::fermata_stazione:
      return "a station's stop cell";
    case tipo::cambio_codice:
    case tipo::cambio_codice_abbattimento:
      return "a code change";
    case tipo::cartello:
      return "an indication board";
    default:
      return "an item";
  }
}

std::string CellTaken(const std::string& item, int32_t position, int64_t cell, int own_cell_offset,
                      const std::string& holder, const ScenarioModel& model) {
  const int64_t centre = 50 * (cell - own_cell_offset);
  const uint8_t kind = cell >= 0 && static_cast<size_t>(cell) < model.percorso.size()
                           ? model.percorso[static_cast<size_t>(cell)].tipo_cella
                           : 0;
  return item + " at " + std::to_string(position) + " m falls in route cell " + std::to_string(cell) +
         " (the positions from " + std::to_string(centre - 25) + " to " + std::to_string(centre + 25) +
         " m), which already holds " + (holder.empty() ? CellKindText(kind) : holder) +
         ": move one of the two by 50 m or more";
}

MarkerWatch::MarkerWatch(const ScenarioModel& model) : has_cell_(model.percorso.size() > 1) {
  if (!has_cell_) return;
  valore_1_ = model.percorso[1].valore_1;
  valore_2_ = model.percorso[1].valore_2;
}

void MarkerWatch::After(SourceWarnings& warn, const ScenarioModel& model, FieldPosition at, const std::string& item,
                        int32_t position) const {
  if (!has_cell_ || model.percorso.size() < 2) return;
  const rec_cella& cell = model.percorso[1];
  const bool first = valore_1_ == 0 && cell.valore_1 != 0;
  const bool second = valore_2_ == 0 && cell.valore_2 != 0;
  if (!first && !second) return;
  const std::string value = std::to_string(first ? cell.valore_1 : cell.valore_2);
  warn.Warn(at, WarningKind::MarkerCell,
            item + " at " + std::to_string(position) + " m puts a value (" + value +
                ") into route cell 1, the first 50 m of the route, where the compiled cell file keeps its " +
                (first ? "marker" : "check code") + ": the compile will stop with \"" + kErroreShown +
                N(first ? error_number::kMarkerPlaceTaken : error_number::kCheckCodePlaceTaken) +
                "\" and write no file; move it out of the first 50 m (a code change to 75 m or later, any other "
                "item to 25 m or later)");
}

}  // namespace scenario
