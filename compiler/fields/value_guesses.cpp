// The warnings of values that fit their fields but look like a slip: a
// place in kilometres, a place and a value the wrong way round, a zone
// beyond the route, a value outside the range that means something, one
// kept as its low 16 bits.
#include "compiler/fields/message_words.h"
#include "compiler/fields/source_warnings.h"
#include "model/scenario_model.h"

namespace scenario {

void SourceWarnings::NumberRead(size_t index, FieldPosition at, int64_t number) {
  const KeywordSpec* spec = line_spec_;
  if (spec == nullptr) return;
  if (line_numbers_.size() == index) {
    line_numbers_.push_back(number);
    line_places_.push_back(at);
  }
  if (spec == &keyword::kLunghezzaPercorso && index == 0) facts_.line_length = number;
  const std::string keyword = "'" + std::string(spec->keyword) + "'";
  // A place in kilometres: an item from 1 to 999 m after one of its kind
  // beyond 1000 m, which in kilometres would stand after it and within the
  // route (the line and its 7000 m run-out). Steps and stations are told
  // out of order by their own warnings and errors.
  const bool ordered_elsewhere = spec == &keyword::kVelocita || spec == &keyword::kAderenza ||
                                 spec == &keyword::kPendenza || spec == &keyword::kStazione;
  if (index == 0 && spec->first == FirstValue::Place && !ordered_elsewhere) {
    const auto before = last_place_.find(spec);
    if (before != last_place_.end() && before->second.first >= 1000 && number > 0 && number < 1000 &&
        number * 1000 >= before->second.first && number * 1000 <= facts_.line_length + kLunghezzaAggiunta)
      Warn(at, WarningKind::ValueRange,
           "the " + keyword + " line at " + std::to_string(number) + " m comes after the one at " +
               std::to_string(before->second.first) + " m (line " + std::to_string(before->second.second) +
               "): places are in metres, and " + std::to_string(number) + " reads like kilometres; write " +
               std::to_string(number * 1000) + " if that is the place meant");
    // Else, whatever stands before it: a place under
    // 100 m that is no multiple of 25, where items seldom stand and a few
    // kilometres are a usual place, and which in kilometres lies within
    // the route. A curve may well begin right at the route's start.
    else if (spec != &keyword::kCurva && number > 0 && number < 100 && number % 25 != 0 &&
             number * 1000 <= facts_.line_length + kLunghezzaAggiunta)
      Warn(at, WarningKind::ValueRange,
           "the " + keyword + " line at " + std::to_string(number) + " m: places are in metres, and " +
               std::to_string(number) +
               " m, within the route's first 100 m and no multiple of 25, reads like "
               "kilometres; write " +
               std::to_string(number * 1000) + " if that is the place meant");
    last_place_[spec] = {number, at.line};
  }
  // A curve a few metres long: kilometres, where a curve a few
  // kilometres long is usual and one under 10 m turns in one route cell.
  if (spec == &keyword::kCurva && index == 1 && number > 0 && number < 10)
    Warn(at, WarningKind::ValueRange,
         "the curve is " + std::to_string(number) +
             " m long, less than a route cell (50 m): lengths are in metres, "
             "and " +
             std::to_string(number) + " reads like kilometres; write " + std::to_string(number * 1000) +
             " if that is the length meant");
  // A place and a value the wrong way round: a speed above 300 km/h that
  // is a round place (a multiple of 50 m, a route cell), or a code of 1000
  // or more, at a place of up to 300 or under 1000 m; a gradient at a place
  // below 0 (only a gradient can be negative) whose value would be a place.
  if (index == 1 && line_numbers_.size() == 2) {
    const int64_t place = line_numbers_[0];
    const bool speed = spec == &keyword::kVelocita && number > 300 && number % 50 == 0 && place >= 0 && place <= 300;
    const bool code = spec == &keyword::kAbbattimento && number >= 1000 && place >= 0 && place < 1000;
    const bool gradient = spec == &keyword::kPendenza && place < 0 && number >= 0;
    const char* value = speed ? "speed" : code ? "code" : "gradient";
    if (speed || code || gradient)
      Warn(at, WarningKind::ValueRange,
           std::string("the ") + value + " " + std::to_string(number) + (speed ? " km/h" : "") + " at " +
               std::to_string(place) + " m" + (gradient ? ", before the route's start" : "") + ": " + keyword +
               " reads the place first, then the " + value + ", and these two look the wrong way round; write '" +
               spec->keyword + ", " + std::to_string(number) + ", " + std::to_string(place) + "' if " +
               std::to_string(number) + " m is the place meant");
  }
  // A kilometric progressive whose zone starts beyond the route's end (the
  // line and its 7000 m run-out) never applies; when its chainage lies
  // within the route, the two look the wrong way round.
  const bool progressive =
      spec == &keyword::kProgressivaUno || spec == &keyword::kProgressivaDue || spec == &keyword::kProgressivaTre;
  if (progressive && index == 2 && line_numbers_.size() == 3 && facts_.line_length > 0) {
    const int64_t start = line_numbers_[0];
    const int64_t chainage = line_numbers_[1];
    const int64_t route_end = facts_.line_length + kLunghezzaAggiunta;
    if (start > route_end) {
      std::string message = "the zone of " + keyword + " starts at " + std::to_string(start) +
                            " m, beyond the end of the route at " + std::to_string(route_end) +
                            " m (the line's length plus the " + Metres(kLunghezzaAggiunta) +
                            " run-out): it never applies";
      if (chainage >= 0 && chainage <= route_end)
        message += "; " + keyword +
                   " reads the route position first, then the chainage, and these two look the "
                   "wrong way round: write '" +
                   spec->keyword + ", " + std::to_string(chainage) + ", " + std::to_string(start) + ", " +
                   std::to_string(number) + "' if " + std::to_string(chainage) + " m is the place meant";
      Warn(line_places_[0], WarningKind::RunOut, message);
    }
  }
}

void SourceWarnings::OutsideRange(FieldPosition at, const std::string& what, int64_t value, int64_t low, int64_t high,
                                  const std::string& meaning) {
  if (value >= low && value <= high) return;
  Warn(at, WarningKind::ValueRange,
       what + " " + std::to_string(value) + " lies outside " + std::to_string(low) + " to " + std::to_string(high) +
           ", the range of " + meaning + ": it is compiled as it stands; write a value from " + std::to_string(low) +
           " to " + std::to_string(high));
}

void SourceWarnings::SixteenBits(FieldPosition at, const std::string& what, int64_t value) {
  if (value >= -32768 && value <= 32767) return;
  if (value < INT32_MIN || value > INT32_MAX) return;
  const int stored = static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
  Warn(at, WarningKind::LowBits,
       what + " " + std::to_string(value) +
           " does not fit the cell's 16 bits (-32768 to 32767): only its low 16 bits "
           "are kept, and the compiled cell holds " +
           std::to_string(stored) + "; write a smaller value");
}

}  // namespace scenario
