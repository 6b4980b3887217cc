// Every slip an author makes that changes the compiled files is told, first,
// at the line it was made on. Over made-up scenarios of both generators, one
// slip of each class at a time (tests/support/mistake_generator.h) is
// compiled beside the scenario as it was, and sorted:
// - unchanged: the compiled files and the error slot are the same (the
//   slip may pass silently, or be told anywhere);
// - told at its line: the first message (the error's place, or else the
//   first warning the scenario as it was did not get) lies on the line;
// - told elsewhere first: the first such message lies on another line;
// - silent: the compiled files changed with no error and no new warning.
// The table per class is printed; the classes the readers have been taught
// to tell are held to it: none silent, and at least 99 % of the changing
// slips told at their line.
// SCENARIO_MISTAKE_SLIPS sets how many slips (312 when unset).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

#include "tests/support/mistake_generator.h"
#include "tests/support/tool_compile.h"
#include "tools/authoring/author_compile.h"

namespace scenario::tool {
namespace {

using testing_support::GeneratedScenario;
using testing_support::Slip;
using testing_support::SlipClass;

// The classes the readers tell at their line: none silent, at least 99 %
// told at the line.
const std::set<SlipClass> kTold = {SlipClass::DecimalComma,  SlipClass::MissingComma, SlipClass::Separator,
                                   SlipClass::ValueDropped,  SlipClass::ValueAdded,   SlipClass::KeywordMisspelt,
                                   SlipClass::UnquotedComma, SlipClass::OpenQuote,    SlipClass::HeaderMisspelt,
                                   SlipClass::OtherFile,     SlipClass::WrongSection};

// SCENARIO_MISTAKE_EXAMPLES sets how many examples of each class's silent
// and elsewhere slips are printed (3 when unset).
size_t ExampleCount() {
  const char* given = std::getenv("SCENARIO_MISTAKE_EXAMPLES");
  return given != nullptr ? static_cast<size_t>(std::atoi(given)) : 3;
}

int SlipCount() {
  const char* given = std::getenv("SCENARIO_MISTAKE_SLIPS");
  return given != nullptr ? std::atoi(given) : 312;
}

using Compiled = testing_support::ToolCompiled;

Compiled Compile(const GeneratedScenario& scenario) { return testing_support::CompileWithTool(scenario); }

enum class Outcome { Unchanged, AtLine, Elsewhere, Silent };
constexpr const char* kOutcomeNames[] = {"unchanged", "told at its line", "told elsewhere first",
                                         "silent, files changed"};

// A warning as the scenario as it was may have had it: the same file, kind,
// words and line.
using WarningKey = std::tuple<std::string, int, std::string, std::string>;

// A moved line moves the lines between, and the lines a message names
// ("the signal at 8100 m (line 27)") with them: those are left out too.
std::string WithoutLineNumbers(const std::string& message) {
  static const std::regex kLine("line [0-9]+");
  return std::regex_replace(message, kLine, "line #");
}

WarningKey KeyOf(const CompileWarning& warning, const Slip& slip) {
  if (slip.was.empty()) return {warning.place.file, 0, warning.kind, WithoutLineNumbers(warning.message)};
  return {warning.place.file, warning.place.line, warning.kind, warning.message};
}

struct Sorted {
  Outcome outcome;
  std::string first;  // the first message, for the examples
};

Sorted Sort(const Compiled& before, const Compiled& after, const Slip& slip) {
  const bool same = before.report.codice_errore == after.report.codice_errore &&
                    before.report.posizione_errore == after.report.posizione_errore && before.written == after.written;
  const std::string& slip_file = slip.file == SourceFile::LineDescription ? after.line_file : after.train_file;
  std::optional<SourcePlace> first;
  std::string message;
  if (after.report.codice_errore != 0 && after.report.place && after.report.place->line > 0) {
    first = after.report.place;
    message = "error " + std::to_string(after.report.codice_errore) + ": " + after.report.cause.value_or("");
  } else {
    std::set<WarningKey> had;
    for (const CompileWarning& warning : before.report.warnings) had.insert(KeyOf(warning, slip));
    for (const CompileWarning& warning : after.report.warnings)
      if (!had.count(KeyOf(warning, slip))) {
        first = warning.place;
        message = warning.kind + ": " + warning.message;
        break;
      }
    if (!first && after.report.codice_errore != 0) message = "error " + std::to_string(after.report.codice_errore);
  }
  if (first)
    message = first->file.substr(first->file.rfind('/') + 1) + ":" + std::to_string(first->line) + " " + message;
  // A slip that changes nothing may be told or not.
  if (same) return {Outcome::Unchanged, message};
  if (first)
    return {first->file == slip_file && first->line == slip.line ? Outcome::AtLine : Outcome::Elsewhere, message};
  return {after.report.codice_errore != 0 ? Outcome::Elsewhere : Outcome::Silent, message};
}

struct ClassCounts {
  int counts[4] = {};
  std::vector<std::string> silent_examples;
  std::vector<std::string> elsewhere_examples;
  int Changed() const { return counts[1] + counts[2] + counts[3]; }
};

std::string Percent(int part, int whole) {
  if (whole == 0) return "   -  ";
  char text[16];
  std::snprintf(text, sizeof text, "%5.1f%%", 100.0 * part / whole);
  return text;
}

std::string Shown(const Slip& slip) {
  std::string now = slip.now;
  std::replace(now.begin(), now.end(), '\t', '~');
  return std::string(slip.file == SourceFile::LineDescription ? "line description" : "train service") + ":" +
         std::to_string(slip.line) + " '" + now + "'" +
         (slip.was.empty() ? " (moved here)" : " was '" + slip.was + "'");
}

TEST(MistakeProperty, EverySlipThatChangesTheFilesIsToldAtItsLine) {
  const int slips = SlipCount();
  const auto classes = testing_support::AllSlipClasses();
  std::map<SlipClass, ClassCounts> table;
  Compiled original;
  GeneratedScenario scenario;
  uint64_t scenario_seed = 0;
  int made = 0;
  // The scenarios as made, and those told of a value that reads like
  // kilometres: a warning a valid scenario seldom gets.
  int originals = 0;
  int originals_told_kilometres = 0;
  std::vector<std::string> kilometre_examples;
  for (uint64_t i = 0; made < slips && i < static_cast<uint64_t>(slips) * 4; ++i) {
    const uint64_t seed = i / classes.size();
    if (i % classes.size() == 0) {
      scenario_seed = seed;
      scenario = seed % 2 == 0 ? testing_support::GenerateScenario(seed / 2)
                               : testing_support::GenerateCrowdedScenario(seed / 2);
      original = Compile(scenario);
      ++originals;
      for (const CompileWarning& warning : original.report.warnings)
        if (warning.message.find("reads like kilometres") != std::string::npos) {
          ++originals_told_kilometres;
          if (kilometre_examples.size() < ExampleCount())
            kilometre_examples.push_back(scenario.kind + " #" + std::to_string(scenario_seed) + ": " + warning.message);
          break;
        }
    }
    if (original.report.codice_errore != 0) continue;
    const SlipClass kind = classes[i % classes.size()];
    const std::optional<Slip> slip = testing_support::MakeSlip(scenario, kind, i);
    if (!slip) continue;
    ++made;
    const Compiled slipped = Compile(slip->scenario);
    const Sorted sorted = Sort(original, slipped, *slip);
    ClassCounts& counts = table[kind];
    ++counts.counts[static_cast<int>(sorted.outcome)];
    const std::string example = scenario.kind + " #" + std::to_string(scenario_seed) + ": " + Shown(*slip) +
                                (sorted.first.empty() ? "" : "\n        first: " + sorted.first);
    if (sorted.outcome == Outcome::Silent && counts.silent_examples.size() < ExampleCount())
      counts.silent_examples.push_back(example);
    if (sorted.outcome == Outcome::Elsewhere && counts.elsewhere_examples.size() < ExampleCount())
      counts.elsewhere_examples.push_back(example);
  }

  std::ostringstream out;
  out << made << " slips\n";
  char row[200];
  std::snprintf(row, sizeof row, "%-30s %6s %16s %16s %16s %16s\n", "class", "slips", kOutcomeNames[0],
                kOutcomeNames[1], "elsewhere first", "silent");
  out << row;
  for (SlipClass kind : classes) {
    const ClassCounts& counts = table[kind];
    const int total = counts.counts[0] + counts.Changed();
    std::snprintf(row, sizeof row, "%-30s %6d %7d %s %7d %s %7d %s %7d %s%s\n", testing_support::SlipClassName(kind),
                  total, counts.counts[0], Percent(counts.counts[0], total).c_str(), counts.counts[1],
                  Percent(counts.counts[1], counts.Changed()).c_str(), counts.counts[2],
                  Percent(counts.counts[2], counts.Changed()).c_str(), counts.counts[3],
                  Percent(counts.counts[3], counts.Changed()).c_str(), kTold.count(kind) ? "  (held)" : "");
    out << row;
  }
  out << "(told, elsewhere and silent in % of the slips that changed the compile)\n";
  for (SlipClass kind : classes) {
    const ClassCounts& counts = table[kind];
    for (const std::string& example : counts.silent_examples)
      out << "  silent, " << testing_support::SlipClassName(kind) << ": " << example << "\n";
    for (const std::string& example : counts.elsewhere_examples)
      out << "  elsewhere, " << testing_support::SlipClassName(kind) << ": " << example << "\n";
  }
  out << originals_told_kilometres << " of the " << originals
      << " scenarios as made are told of a value that reads like kilometres\n";
  for (const std::string& example : kilometre_examples) out << "  " << example << "\n";
  std::printf("%s", out.str().c_str());

  EXPECT_GT(made, slips / 2) << "the generator made too few slips";
  for (SlipClass kind : kTold) {
    const ClassCounts& counts = table[kind];
    EXPECT_EQ(counts.counts[static_cast<int>(Outcome::Silent)], 0) << testing_support::SlipClassName(kind);
    EXPECT_GE(100 * counts.counts[1], 99 * counts.Changed()) << testing_support::SlipClassName(kind);
  }
}

}  // namespace
}  // namespace scenario::tool
