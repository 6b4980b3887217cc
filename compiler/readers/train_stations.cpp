// The station lines of the train service: their seventeen values, the
// zone around each station, its approach marks and stop cell.
#include <string>

#include "compiler/fields/arithmetic.h"
#include "compiler/fields/error_numbers.h"
#include "compiler/fields/failure_causes.h"
#include "compiler/fields/keyword_table.h"
#include "compiler/fields/model_access.h"
#include "compiler/fields/reading_rules.h"
#include "compiler/fields/runtime_failure.h"
#include "compiler/fields/source_warnings.h"
#include "compiler/readers/train_reader_parts.h"

namespace scenario {

namespace train_reading {

namespace {

// A station's zone must begin this far after the previous station's zone ends.
constexpr int32_t kStationSpacing = 350;

}  // namespace

AfterLine TrainServiceReading::ReadStation() {
  // The records above the next caption slot hold the line's board
  // captions: a station never goes there.
  if (station_index_ > indice_cartello_) return StopKeepingPosition(error_number::kNoStationRecordLeft);
  const int32_t i = station_index_;
  rec_stazione& record = stazione(model_, i);

  int32_t length = 0;
  if (AfterLine next = ReadStationFields(record, &length); next != AfterLine::GoOn) return next;
  const int32_t p = record.progressiva;
  if (warn_) WarnStation(record, length);
  const AfterLine placed = NamingCause(
      [&] {
        const uint8_t par_2 = record.par_2;
        const uint8_t par_3 = record.par_3;
        SetStationZone(record, i, length);
        if (warn_) WarnFlagsDropped(record, i, length, par_2, par_3);
        if (AfterLine next = MarkStationCells(record, i); next != AfterLine::GoOn) return next;
        if (i > 1 && NamingCause([&] { return SubtractLong(record.inizio_zona, kStationSpacing); },
                                 [&](RuntimeFailure& failure) {
                                   failure.SetCause(ValueAt(0), causes::SpacingOverflow(record));
                                 }) < stazione(model_, i - 1).fine_zona) {
          // The station before stands further along than this one: when
          // it alone is out of order (the one before it and the one after
          // this one both stand nearer than it), the cause is there.
          const rec_stazione& previous = stazione(model_, i - 1);
          // A station at 0 m after the first one read is where the route
          // begins, and the first one is out of place.
          const std::vector<PlaceWritten> after = PlacesWritten(fields_.Unread(), fields_.UnreadLine(), "stazione");
          const std::optional<int32_t> next =
              after.empty() ? std::nullopt : std::optional<int32_t>(after.front().place);
          const bool previous_out = p <= previous.progressiva && previous_station_at_.line > 0 && next &&
                                    ((i == 2 && p == 0) || ((i == 2 || stazione(model_, i - 2).progressiva < p) &&
                                                            *next > p && *next < previous.progressiva));
          if (previous_out)
            source_.ExplainStop(previous_station_at_,
                                causes::StationOutOfOrder(previous, record, fields_.keyword_position().line, *next));
          else
            source_.ExplainStop(ValueAt(0), causes::StationsTooClose(record, previous, previous_station_line_));
          return Stop(error_number::kStationsTooClose, p);
        }
        return AfterLine::GoOn;
      },
      [&](RuntimeFailure& failure) {
        const causes::Cause cause = causes::StationZone(failure, record, length, model_);
        failure.SetCause(ValueAt(cause.value), cause.text);
      });
  if (placed != AfterLine::GoOn) return placed;

  ++station_index_;
  previous_station_line_ = fields_.keyword_position().line;
  previous_station_at_ = ValueAt(0);
  if (station_index_ >= indice_cartello_) return StopKeepingPosition(error_number::kNoStationRecordLeft);
  return AfterLine::GoOn;
}

// The seventeen values of a station line, with the tests made between
// them; the station's length goes to `length`.
AfterLine TrainServiceReading::ReadStationFields(rec_stazione& record, int32_t* length) {
  fields_.BeginValues(keyword::kStazione);
  const int32_t p = fields_.ReadLong();
  record.progressiva = p;
  if (!FitsRoute(model_, p, kStationMargin)) return OutOfRange(p, "the station", kStationMargin);
  if (p % kMetresPerCell != 0) return Stop(error_number::kStationOffCell, p);
  record.tipo_stazione = fields_.ReadByte();
  *length = fields_.ReadLong();
  if (*length % 100 != 0) return Stop(error_number::kStationLength, p);
  record.par_1 = fields_.ReadByte();
  record.par_2 = fields_.ReadByte();
  record.par_3 = fields_.ReadByte();
  record.par_4 = fields_.ReadInteger();
  record.par_5 = fields_.ReadInteger();
  record.par_6 = fields_.ReadByte();
  record.par_7 = fields_.ReadInteger();
  record.par_8 = fields_.ReadInteger();
  record.par_9 = fields_.ReadInteger();
  record.sosta = fields_.ReadByte();
  const int32_t hours = fields_.ReadLong();
  const int32_t minutes = fields_.ReadLong();
  const int32_t seconds = fields_.ReadLong();
  record.nome = fields_.ReadText();
  if (warn_) {
    const uint8_t flags[] = {record.par_1, record.par_2, record.par_3};
    for (size_t f = 0; f < 3; ++f) {
      if (flags[f] <= 1) continue;
      warn_->Warn(ValueAt(3 + f), WarningKind::UnknownCode,
                  "the station's par_" + std::to_string(f + 1) + " " + std::to_string(flags[f]) + " is a flag, 0 or 1" +
                      (f == 2 ? ": the zone reads it only as 0 or not 0, as 1, and it is stored as it stands"
                              : ": it is stored as it stands") +
                      "; write 0 or 1");
    }
    warn_->TextRead("station name", record.nome, fields_.last_text());
    if (hours != 0 || minutes != 0 || seconds != 0) WarnTimeOfDay("the timetable's", hours, minutes, seconds, 13);
  }
  record.orario =
      NamingCause([&] { return AddLong(MultiplyLong(AddLong(MultiplyLong(hours, 60), minutes), 60), seconds); },
                  [&](RuntimeFailure& failure) {
                    failure.SetCause(ValueAt(13), causes::TimetableOverflow(hours, minutes, seconds));
                  });
  return AfterLine::GoOn;
}

// The station's zone around its position, by its kind; and the flags that
// a short station or the first one does not keep.
void TrainServiceReading::SetStationZone(rec_stazione& record, int32_t i, int32_t length) {
  const int32_t p = record.progressiva;
  const uint8_t t = record.tipo_stazione;
  if (t == 5 || t == 6) {
    record.fine_zona = AddLong(p, 150);
    record.inizio_zona = SubtractLong(p, length);
    record.par_3 = 0;
  } else if (t == 7 || t == 8) {
    record.inizio_zona = SubtractLong(p, length);
    record.fine_zona = AddLong(p, length);
    record.par_3 = 0;
  } else {
    record.inizio_zona = RoundToLong(p - length / 2.0);
    record.fine_zona = record.par_3 != 0 ? RoundToLong(p + length / 2.0 + 50.0) : RoundToLong(p + length / 2.0);
  }
  if (length < 600) record.par_2 = 0;
  if (i == 1) {
    record.par_3 = 0;
    record.par_2 = 0;
  }
}

// The approach marks before the end of the zone and the stop cell of a
// station of kind below 25.
AfterLine TrainServiceReading::MarkStationCells(const rec_stazione& record, int32_t i) {
  const uint8_t t = record.tipo_stazione;
  const double last_zone_cell = InCells(record.fine_zona);
  if (t < 25 && t != 5 && t != 6) {
    std::vector<int64_t> mark_cells;
    for (int j = 1; j <= 4; ++j) {
      const double y = last_zone_cell - j - 1;
      if (y > 1) mark_cells.push_back(round_half_even(y));
    }
    const std::vector<int> marks_before = warn_ ? MarksOn(mark_cells) : std::vector<int>();
    for (int j = 1; j <= 4; ++j) {
      const double y = last_zone_cell - j - 1;
      if (y > 1) cella(model_, round_half_even(y)).avviso = static_cast<uint8_t>(80 + j);
    }
    if (warn_) WarnMarksReplaced("the station '" + record.nome + "'", mark_cells, marks_before);
  }
  if (t < 25) {
    const double y = last_zone_cell - 1;
    if (y <= 1) return StopKeepingPosition(error_number::kStationZoneAtRouteStart);
    rec_cella& stop_cell = cella(model_, round_half_even(y));
    if (warn_ && cella_occupata(stop_cell)) WarnStopCellTaken(record, stop_cell, round_half_even(y));
    if (warn_)
      warn_->Holds(round_half_even(y), "the stop cell of the station '" + record.nome + "'",
                   fields_.keyword_position());
    stop_cell.tipo_cella = tipo::fermata_stazione;
    stop_cell.valore_1 = Low16(i);
  }
  return AfterLine::GoOn;
}

}  // namespace train_reading

}  // namespace scenario
