#include "tests/regress/corpus_mutations.h"

#include <cstdio>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "tests/support/builtin_line_fixture.h"
#include "tests/support/mistake_generator.h"
#include "tests/support/scenario_generator.h"

namespace scenario::testing_support {

namespace {

class Random {
 public:
  explicit Random(uint64_t seed) : engine_(seed * 0xD1B54A32D192ED03ULL + 5) {}
  size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(engine_() % n); }
  bool Chance(int in) { return Below(static_cast<size_t>(in)) == 0; }
  template <typename T>
  const T& Pick(std::span<const T> from) {
    return from[Below(from.size())];
  }

 private:
  std::mt19937_64 engine_;
};

std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

bool IsHeader(const std::string& line) {
  const size_t first = line.find_first_not_of(" \t");
  return first != std::string::npos && line[first] == '[';
}

// The fields of a line: split at the commas outside quotes.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      fields.emplace_back();
      continue;
    }
    fields.back() += c;
  }
  return fields;
}

std::string Joined(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + fields[i];
  return line;
}

// Values that break a limit somewhere: off a cell, beyond a route, too
// large for a Byte, an Integer or a Long, unreadable, empty.
constexpr const char* kBreakingValues[] = {
    "0",      "-1",  "25",  "-50", "1000001", "2147483648", "99999999999", "x",     "",     "32768",
    "-32769", "256", "1,5", "4x",  "999975",  "12.5",       "-2147483649", "65536", " 7 7", "\"9\""};

// The lines of a source that carry values: a keyword and a comma, neither
// a header nor a comment.
std::vector<size_t> ValueLines(const std::vector<std::string>& lines) {
  std::vector<size_t> found;
  for (size_t i = 0; i < lines.size(); ++i)
    if (!IsHeader(lines[i]) && lines[i].find(',') != std::string::npos && lines[i].find('-') != 0) found.push_back(i);
  return found;
}

// One value of the line replaced by a breaking one, or by the value moved
// off its cell or scaled.
std::string BreakValue(Random& random, const std::string& line) {
  std::vector<std::string> fields = Fields(line);
  if (fields.size() < 2) return line + ", x";
  const size_t at = 1 + random.Below(fields.size() - 1);
  std::string value = fields[at];
  long long number = 0;
  const bool numeric = std::sscanf(value.c_str(), "%lld", &number) == 1;
  switch (random.Below(4)) {
    case 0:
      if (numeric) {
        value = " " + std::to_string(number + (random.Chance(2) ? 25 : -25));
        break;
      }
      [[fallthrough]];
    case 1:
      if (numeric) {
        value = " " + std::to_string(number * 1000);
        break;
      }
      [[fallthrough]];
    default:
      value = std::string(" ") + random.Pick(std::span<const char* const>(kBreakingValues));
  }
  fields[at] = value;
  return Joined(fields);
}

// A line given again after the good one, in its section, with a value
// that fails: a cab-signalling keyword also losing or changing its count.
void RepeatLine(Random& random, std::vector<std::string>& lines, std::string* kind) {
  std::vector<size_t> candidates = ValueLines(lines);
  if (candidates.empty()) return;
  // Repeated general lines are where a failure that undoes a good line
  // hides: a general line is chosen half the time, the cab line most.
  if (random.Chance(2)) {
    std::vector<size_t> general;
    for (size_t i : candidates) {
      const std::string keyword = Fields(lines[i])[0];
      if (keyword.find("ripetizione") != std::string::npos)
        general.insert(general.end(), 3, i);
      else if (i < 12)
        general.push_back(i);
    }
    if (!general.empty()) candidates = general;
  }
  const size_t at = candidates[random.Below(candidates.size())];
  std::string again = lines[at];
  if (again.find("ripetizione") != std::string::npos && random.Chance(2)) {
    std::vector<std::string> fields = Fields(again);
    static constexpr const char* kKeywords[] = {"ripetizione segnali codici", "ripetizione segnali 9 codici",
                                                "ripetizione segnali 4 codici", "ripetizione segnali 94 codici"};
    fields[0] = random.Pick(std::span<const char* const>(kKeywords));
    if (random.Chance(2))
      again = BreakValue(random, Joined(fields));
    else
      again = Joined(fields);
  } else {
    again = BreakValue(random, again);
  }
  // Somewhere after the good line, before the next header.
  size_t end = at + 1;
  while (end < lines.size() && !IsHeader(lines[end])) ++end;
  const size_t place = at + 1 + random.Below(end - at);
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place), again);
  *kind += ", line " + std::to_string(at + 1) + " given again at " + std::to_string(place + 1) + ": " + again;
}

void ChangeValues(Random& random, std::vector<std::string>& lines, std::string* kind) {
  const std::vector<size_t> candidates = ValueLines(lines);
  if (candidates.empty()) return;
  for (size_t n = 1 + random.Below(3); n > 0; --n) {
    const size_t at = candidates[random.Below(candidates.size())];
    lines[at] = BreakValue(random, lines[at]);
    *kind += ", line " + std::to_string(at + 1) + " now " + lines[at];
  }
}

void ChangeStructure(Random& random, std::vector<std::string>& lines, std::string* kind) {
  if (lines.empty()) return;
  const size_t a = random.Below(lines.size());
  const size_t b = random.Below(lines.size());
  switch (random.Below(3)) {
    case 0:
      *kind += ", line " + std::to_string(a + 1) + " left out";
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(a));
      break;
    case 1:
      *kind += ", line " + std::to_string(a + 1) + " doubled";
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(a), lines[a]);
      break;
    default:
      *kind += ", lines " + std::to_string(a + 1) + " and " + std::to_string(b + 1) + " swapped";
      std::swap(lines[a], lines[b]);
  }
}

// The index of a line of `lines` whose keyword field holds `word`, chosen
// at random; nothing when there is none.
std::optional<size_t> LineWith(Random& random, const std::vector<std::string>& lines, const char* word) {
  std::vector<size_t> found;
  for (size_t i : ValueLines(lines))
    if (Fields(lines[i])[0].find(word) != std::string::npos) found.push_back(i);
  if (found.empty()) return std::nullopt;
  return found[random.Below(found.size())];
}

// A change aimed at a failure the other changes seldom reach: a keyword
// whose digit names no curve class or code count, boards filling the
// records the stations need, a signal at the route's start where the
// markers and check codes go, an item put onto another's cell, a first
// station whose zone ends within the first 100 m.
void AimAtFailure(Random& random, std::vector<std::string>& line, std::vector<std::string>& train, std::string* kind) {
  switch (random.Below(6)) {
    case 0: {
      const bool curve = random.Chance(2);
      const std::optional<size_t> at = LineWith(random, line, curve ? "curva" : "ripetizione");
      if (!at) return;
      std::vector<std::string> fields = Fields(line[*at]);
      static constexpr const char* kDigits[] = {"", "0", "7", "8", "9", "4", "5"};
      std::string keyword;
      for (char c : fields[0]) {
        if (c >= '0' && c <= '9')
          keyword += random.Pick(std::span<const char* const>(kDigits));
        else
          keyword += c;
      }
      fields[0] = keyword;
      line[*at] = Joined(fields);
      *kind += ", keyword now " + keyword;
      return;
    }
    case 1: {
      const size_t boards = 76 + random.Below(7);
      for (size_t i = 0; i < boards; ++i)
        line.push_back("cartello_indicatore,    " + std::to_string(1000 + 50 * i) + ",    (B" + std::to_string(i) +
                       ")");
      *kind += ", " + std::to_string(boards) + " boards";
      return;
    }
    case 2: {
      const std::optional<size_t> at = LineWith(random, train, "segnale");
      if (!at) return;
      std::vector<std::string> fields = Fields(train[*at]);
      if (fields.size() < 9) return;
      fields[1] = " 0";
      if (random.Chance(2)) fields[3] = fields[8] = " 0";
      train[*at] = Joined(fields);
      *kind += ", signal now " + train[*at];
      return;
    }
    case 3: {
      const std::vector<size_t> candidates = ValueLines(train);
      if (candidates.size() < 2) return;
      const size_t from = candidates[random.Below(candidates.size())];
      const size_t to = candidates[random.Below(candidates.size())];
      std::vector<std::string> a = Fields(train[from]);
      std::vector<std::string> b = Fields(train[to]);
      if (a.size() < 2 || b.size() < 2) return;
      b[1] = a[1];
      train[to] = Joined(b);
      *kind += ", line " + std::to_string(to + 1) + " put at line " + std::to_string(from + 1) + "'s place";
      return;
    }
    case 4: {
      // A slowdown, read after a signal, that starts or ends on its cell.
      const std::optional<size_t> signal = LineWith(random, train, "segnale");
      const std::optional<size_t> slowdown = LineWith(random, train, "rallentamento");
      if (!signal || !slowdown) return;
      const std::vector<std::string> signal_fields = Fields(train[*signal]);
      std::vector<std::string> fields = Fields(train[*slowdown]);
      long long at = 0, length = 0;
      if (fields.size() < 4 || std::sscanf(signal_fields[1].c_str(), "%lld", &at) != 1 ||
          std::sscanf(fields[3].c_str(), "%lld", &length) != 1)
        return;
      fields[1] = " " + std::to_string(random.Chance(2) ? at : at - length);
      const std::string moved = Joined(fields);
      train.insert(train.begin() + static_cast<std::ptrdiff_t>(*signal) + 1, moved);
      *kind += ", slowdown onto line " + std::to_string(*signal + 1) + "'s signal: " + moved;
      return;
    }
    default: {
      const std::optional<size_t> at = LineWith(random, train, "stazione");
      if (!at) return;
      std::vector<std::string> fields = Fields(train[*at]);
      if (fields.size() < 4) return;
      fields[1] = random.Chance(2) ? " 0" : " 50";
      fields[3] = " 100";
      train[*at] = Joined(fields);
      *kind += ", station now " + train[*at];
    }
  }
}

// The lines ended otherwise: LF, CR, each line its own end, no end after
// the last line, blank lines, a byte-order mark, a cut at any byte.
std::string WithLineEnds(Random& random, const std::vector<std::string>& lines, std::string* kind) {
  static constexpr const char* kEnds[] = {"\r\n", "\n", "\r"};
  std::string text;
  const size_t how = random.Below(7);
  static constexpr const char* kNames[] = {
      "LF", "CR", "mixed line ends", "no end after the last line", "blank lines", "byte-order mark", "cut short"};
  *kind += std::string(", ") + kNames[how];
  if (how == 5) text = "\xEF\xBB\xBF";
  for (size_t i = 0; i < lines.size(); ++i) {
    const char* end = how == 0 ? "\n" : how == 1 ? "\r" : how == 2 ? kEnds[random.Below(3)] : "\r\n";
    text += lines[i];
    if (how == 4 && random.Chance(6)) text += random.Chance(2) ? "\r\n   \t" : "\r\n";
    if (how == 3 && i + 1 == lines.size()) break;
    text += end;
  }
  if (how == 6) text.resize(random.Below(text.size() + 1));
  return text;
}

// Each index takes one family of changes: 0 and 1 none (new and crowded
// scenarios), 2, 3 and 10 a slip, 4 and 5 a line given again, 6 and 7
// values, 8 the lines' order, 9 and 10 the line ends, 11 a source missing
// or several changes, 12 a change aimed at a failure.
constexpr uint64_t kFamilies = 13;

}  // namespace

CorpusEntry MakeCorpusEntry(uint64_t index) {
  Random random(index);
  const uint64_t family = index % kFamilies;
  GeneratedScenario made = family == 1 || random.Chance(6) ? GenerateCrowdedScenario(index) : GenerateScenario(index);
  CorpusEntry entry{made.kind,         made.with_plan,        made.nome_linea,
                    made.numero_treno, made.line_description, made.train_service};
  if (family == 0 || family == 1) return entry;

  if (family == 2 || family == 3 || family == 10) {
    const std::span<const SlipClass> classes = AllSlipClasses();
    const SlipClass slip_class = classes[(index / kFamilies + family) % classes.size()];
    if (const std::optional<Slip> slip = MakeSlip(made, slip_class, index)) {
      entry.kind += std::string(", slip: ") + SlipClassName(slip_class) + " at line " + std::to_string(slip->line);
      entry.line_description = slip->scenario.line_description;
      entry.train_service = slip->scenario.train_service;
    }
    if (family != 10) return entry;
  }

  if (family == 12) {
    std::vector<std::string> line = SplitCrLf(*entry.line_description);
    std::vector<std::string> train = SplitCrLf(*entry.train_service);
    AimAtFailure(random, line, train, &entry.kind);
    entry.line_description = JoinLines(line);
    entry.train_service = JoinLines(train);
    return entry;
  }
  const bool in_line = random.Chance(2);
  std::optional<std::string>& source = in_line ? entry.line_description : entry.train_service;
  entry.kind += in_line ? ", line source" : ", train source";
  std::vector<std::string> lines = SplitCrLf(*source);
  if (random.Chance(7)) entry.with_plan = !entry.with_plan;
  switch (family) {
    case 4:
    case 5:
      RepeatLine(random, lines, &entry.kind);
      break;
    case 6:
    case 7:
      ChangeValues(random, lines, &entry.kind);
      break;
    case 8:
      ChangeStructure(random, lines, &entry.kind);
      break;
    case 11:
      if (random.Chance(4)) {
        entry.kind += " missing";
        source.reset();
        return entry;
      }
      RepeatLine(random, lines, &entry.kind);
      ChangeValues(random, lines, &entry.kind);
      break;
    default:
      break;
  }
  source =
      family == 9 || family == 10 || random.Chance(8) ? WithLineEnds(random, lines, &entry.kind) : JoinLines(lines);
  return entry;
}

}  // namespace scenario::testing_support
