#include "tools/lsp/go_to.h"

#include <cmath>
#include <optional>

#include "tools/lsp/line_reading.h"

namespace scenario::lsp {

namespace {

// A line of a source that places something at a position.
struct PlacedLine {
  int line = 0;
  const KeywordSpec* spec = nullptr;
  int64_t position = 0;
  std::optional<int64_t> second;  // a curve's length, a mountain's end
};

// The lines of a source that place something.
std::vector<PlacedLine> PlacedLines(const PairSource& source) {
  std::vector<PlacedLine> placed;
  for (int line = 0; line < source.document.lines.line_count(); ++line) {
    const LineReading reading = ReadDocumentLine(source.document, line, &source.accounts).reading;
    if (reading.spec() == nullptr || !reading.metres) continue;
    PlacedLine entry{line, reading.spec(), *reading.metres, std::nullopt};
    for (const LineValue& value : reading.keywords.front().values)
      if (value.index == 1 && value.number) entry.second = *value.number;
    placed.push_back(entry);
  }
  return placed;
}

bool IsTrainItem(const KeywordSpec* spec) {
  return spec == &keyword::kSegnale || spec == &keyword::kRallentamento || spec == &keyword::kStazione ||
         spec == &keyword::kAbbattimento || spec == &keyword::kVelocita || spec == &keyword::kAderenza;
}

int64_t ItemCell(int64_t position) { return static_cast<int64_t>(std::nearbyint(position / 50.0 + 1.0)); }

// Whether the line description's `line` reaches the metre `p`; `next_step`
// is the position of the next gradient step after it.
bool Reaches(const PlacedLine& line, std::optional<int64_t> next_step, int64_t p) {
  const KeywordSpec* spec = line.spec;
  if (spec == &keyword::kPendenza) return line.position <= p && (!next_step || p < *next_step);
  if (spec == &keyword::kCurva) return line.second && line.position <= p && p < line.position + *line.second;
  if (spec == &keyword::kMontagna) return line.second && line.position <= p && p <= *line.second;
  if (spec == &keyword::kCartelloIndicatore || spec == &keyword::kIndicatoriVmax)
    return ItemCell(line.position) == ItemCell(p);
  return false;
}

// The gradient step after each line's, in the order of the file.
std::vector<std::optional<int64_t>> NextSteps(const std::vector<PlacedLine>& lines) {
  std::vector<std::optional<int64_t>> next(lines.size());
  std::optional<int64_t> after;
  for (size_t k = lines.size(); k-- > 0;) {
    if (lines[k].spec != &keyword::kPendenza) continue;
    next[k] = after;
    after = lines[k].position;
  }
  return next;
}

GoToPlace PlaceOf(const PairSource& source, int line) {
  return {source.path, line, WholeLineRange(source.document, line)};
}

}  // namespace

std::vector<GoToPlace> GoToPlaces(const PairSource& line_description, const PairSource& train_service, SourceFile from,
                                  int line) {
  std::vector<GoToPlace> places;
  const std::vector<PlacedLine> line_items = PlacedLines(line_description);
  const std::vector<PlacedLine> train_items = PlacedLines(train_service);
  const std::vector<std::optional<int64_t>> next_steps = NextSteps(line_items);
  if (from == SourceFile::TrainService) {
    for (const PlacedLine& item : train_items) {
      if (item.line != line || !IsTrainItem(item.spec)) continue;
      for (size_t k = 0; k < line_items.size(); ++k)
        if (Reaches(line_items[k], next_steps[k], item.position))
          places.push_back(PlaceOf(line_description, line_items[k].line));
    }
    return places;
  }
  for (size_t k = 0; k < line_items.size(); ++k) {
    if (line_items[k].line != line) continue;
    for (const PlacedLine& item : train_items)
      if (IsTrainItem(item.spec) && Reaches(line_items[k], next_steps[k], item.position))
        places.push_back(PlaceOf(train_service, item.line));
  }
  return places;
}

}  // namespace scenario::lsp
