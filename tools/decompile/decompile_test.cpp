// scenario-tool decompile: the sources it recovers compile to the very bytes
// of the files they come from, items whose values the compile rounds or
// reshapes included, and it refuses, writing nothing, whatever it cannot
// recover.
#include "tools/decompile/decompile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "compiler/compiled_files.h"
#include "sources/line_description.h"
#include "sources/text_file_writer.h"
#include "sources/train_service.h"
#include "tests/support/built_in_compiled.h"
#include "tests/support/scenario_generator.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_run.h"
#include "tools/common/refusal.h"

namespace scenario::tool {
namespace {

namespace fs = std::filesystem;
using scenario::testing_support::ReadWholeFile;
using scenario::testing_support::TempDir;
using scenario::testing_support::WriteWholeFile;
using testing_support::CompiledBuiltIn;
using testing_support::CompiledFiles;
using testing_support::CompileInMemory;
using testing_support::RunTool;

const std::string kLine = "Prova";
const std::string kTrain = "7";

std::string Text(const std::vector<std::string>& lines) { return TextLinesBytes(lines); }

// A 20 km line with the given items; progressives go into the general
// section, everything else after it.
std::string LineWith(const std::vector<std::string>& items) {
  std::vector<std::string> lines = {"[generale]", "lunghezza percorso,    20000",
                                    "progressiva chilometrica uno,    0,    20000,    1",
                                    "ripetizione segnali 4 codici,    1000,    19000"};
  for (const std::string& item : items)
    if (item.rfind("progressiva", 0) == 0) lines.push_back(item);
  lines.push_back("[curve]");
  for (const std::string& item : items)
    if (item.rfind("progressiva", 0) != 0) lines.push_back(item);
  lines.push_back("[fine]");
  return Text(lines);
}

std::string TrainWith(const std::vector<std::string>& items) {
  std::vector<std::string> lines = {"[generale]",
                                    "numero vetture,    4",
                                    "sabbia,    300",
                                    "orologio,    8  12  45 ",
                                    "velocita,   0,    100",
                                    "aderenza,   0,    100"};
  lines.insert(lines.end(), items.begin(), items.end());
  lines.push_back("[fine]");
  return Text(lines);
}

CompiledInput InputOf(const CompiledFiles& files) {
  return DecodeCompiledInput("station", files.station_file, "cell", files.cell_file, "line", files.line_file);
}

struct RoundTripCase {
  const char* name;
  std::vector<std::string> line_items;
  std::vector<std::string> train_items;
  // A line the recovered sources must hold, when it shows a value chosen
  // for the compile's sake.
  std::string expected_line;
  bool with_plan = true;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class DecompileRoundTripCase : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(DecompileRoundTripCase, RecoversSourcesThatCompileToTheSameBytes) {
  const RoundTripCase& c = GetParam();
  const std::string line = LineWith(c.line_items), train = TrainWith(c.train_items);
  const CompiledFiles original = CompileInMemory(kLine, kTrain, line, train, c.with_plan);
  ASSERT_FALSE(original.stopped_with);
  ASSERT_EQ(original.codice_errore, 0) << "the fixture itself must compile cleanly, at " << original.posizione_errore
                                       << " m";

  const RecoveredScenario recovered = Decompile(InputOf(original));
  ASSERT_TRUE(recovered.exact) << (recovered.differences.empty() ? "" : recovered.differences.front());
  EXPECT_EQ(recovered.nome_linea, kLine);
  EXPECT_EQ(recovered.numero_treno, kTrain);
  const CompiledFiles again =
      CompileInMemory(kLine, kTrain, recovered.line_description, recovered.train_service, c.with_plan);
  EXPECT_EQ(again.codice_errore, 0);
  EXPECT_EQ(again.station_file, original.station_file);
  EXPECT_EQ(again.cell_file, original.cell_file);
  EXPECT_EQ(again.line_file, original.line_file);
  if (!c.expected_line.empty()) {
    const std::string both = recovered.line_description + recovered.train_service;
    EXPECT_NE(both.find(c.expected_line + "\r\n"), std::string::npos) << "no line \"" << c.expected_line << "\" in\n"
                                                                      << both;
  }
}

const std::vector<std::string> kStations = {
    "stazione,       0,  8,  700,  1, 1, 0,  4,1,0,  2,1,1,    1,   8,13, 0, ORIGINE",
    "stazione,   19000,  4,  500,  1, 0, 0,  1,1,0,  2,1,1,    1,   9,38, 0, TERMINE"};

std::vector<std::string> Plus(std::vector<std::string> items, const std::vector<std::string>& more) {
  items.insert(items.end(), more.begin(), more.end());
  return items;
}

INSTANTIATE_TEST_SUITE_P(
    Items, DecompileRoundTripCase,
    ::testing::Values(
        RoundTripCase{"SignalTimeRaisedTo101",
                      {},
                      {"segnale,    5000,   2, 4, 1,  0, 0,    0,  0,0,0, 30"},
                      "segnale,    5000,   2, 4, 1,  0, 0,    0,  0,0,0,101"},
        RoundTripCase{"SignalTimeKeptInEightBits",
                      {},
                      {"segnale,    5000,   2, 4, 1,  0, 0,    0,  0,0,0, 300"},
                      "segnale,    5000,   2, 4, 1,  0, 0,    0,  0,0,0,300"},
        RoundTripCase{"SignalWithEveryValue",
                      {},
                      {"segnale,    6000,   1, 3, 1,  2, 3,    2,  5,0,7, 0"},
                      "segnale,    6000,   1, 3, 1,  2, 3,    2,  5,0,7, 0"},
        RoundTripCase{"SignalsWhoseApproachMarksOverlap",
                      {},
                      {"segnale,    5000,   2, 4, 1,  0, 0,    0,  0,0,0, 0",
                       "segnale,    5100,   1, 3, 1,  0, 0,    0,  0,0,0, 0"},
                      "segnale,    5000,   2, 4, 1,  0, 0,    0,  0,0,0, 0"},
        // The cases below were found by the round trip on crowded
        // scenarios: items listed out of order, whose marks and cells the
        // usual order would not give back.
        RoundTripCase{"SignalsListedOutOfOrderWhoseMarksCross",
                      {},
                      {"segnale,  10550,  2,  4,  1,  1,  1,  2,  2,  0,  0,  30",
                       "segnale,  1550,  1,  4,  1,  0,  0,  0,  0,  0,  0,  300",
                       "segnale,  10400,  2,  4,  1,  1,  1,  1,  0,  0,  0,  300",
                       "segnale,  10200,  2,  3,  1,  0,  0,  2,  0,  0,  0,  0",
                       "rallentamento,  12300,  60,  2377,  1,  1,  0", "rallentamento,  3700,  30,  300,  1,  1,  0"},
                      ""},
        RoundTripCase{"StationReadAfterTheSignalsWhoseMarksItCovers",
                      {},
                      {"segnale,  12850,  2,  3,  1,  1,  2,  2,  4,  0,  5,  300",
                       "segnale,  12950,  2,  3,  1,  3,  2,  0,  4,  0,  4,  30",
                       "segnale,  13275,  1,  4,  1,  0,  0,  0,  0,  0,  0,  0",
                       "stazione,12850,22,100,0,1,0,3,1,0,1,1,1,0,0,0,0, COLLE"},
                      ""},
        RoundTripCase{
            "CodeChangePointTwoCellsFromWhereTheRulesWouldPlaceTheirs",
            {},
            {"segnale,  15350,  2,  4,  1,  3,  0,  2,  6,  0,  3,  300",
             "rallentamento,  14940,  31,  756,  1,  0,  0", "segnale,  15000,  2,  3,  1,  0,  0,  0,  0,  0,  0,  0",
             "segnale,  15100,  2,  4,  1,  0,  3,  2,  9,  0,  5,  0", "abbattimento,  15360,  180"},
            ""},
        RoundTripCase{"SlowdownsOneCellApartDoNotShareTheirMarkers",
                      {},
                      {"rallentamento,  11009,  135,  571,  0,  1,  3", "rallentamento,  11031,  115,  86,  0,  0,  0"},
                      ""},
        RoundTripCase{"SlowdownJustPast1500MetresKeepsItsWarning",
                      {},
                      {"rallentamento,    1520,    60,  300, 1,  1,  0"},
                      "rallentamento,    1510,    60,  290, 1,  1,  0"},
        RoundTripCase{"SlowdownHalfwayBetweenCellsHasItsMarkersOneCellBack",
                      {},
                      {"rallentamento,   10025,    30,  400, 1,  1,  0"},
                      "rallentamento,   10025,    30,  425, 1,  1,  0"},
        RoundTripCase{"SlowdownWithSpeedStepAndNoLength",
                      {},
                      {"rallentamento,    8000,    50,   10, 0,  1,  7"},
                      "rallentamento,    8000,    50,    0, 0,  1,  7"},
        RoundTripCase{"StationsOfEveryZoneRule",
                      {},
                      {"stazione,    1000, 12,  400,  0, 1, 1,  1,1,0,  4,1,1,   60,   8,22, 0, PRIMA",
                       "stazione,    3000,  5,  300,  0, 0, 1,  1,1,0,  4,1,1,   60,   8,30, 5, SECONDA",
                       "stazione,    6000,  7,  600,  0, 1, 0,  1,1,0,  4,1,1,    0,   0, 0, 0, TERZA",
                       "stazione,    9000, 12,  800,  0, 1, 1,  1,1,0,  4,1,1,   60,  23,59,59, QUARTA",
                       "stazione,   12000, 30,  200,  0, 0, 0,  0,0,0,  4,1,1,    0,   0, 0, 0, QUINTA",
                       "stazione,   15000, 22,  300,  0, 0, 0,  0,0,0,  4,1,1,    0,   0, 0, 0, S. SESTA - SETTE"},
                      // The first station's value 6 is not kept in its
                      // record, only in its longer zone.
                      "stazione,    1000, 12,  400,  0, 0, 1,  1,1,0,  4,1,1,   60,   8,22, 0, PRIMA"},
        RoundTripCase{
            "NamesAndCaptionsThatNeedQuotes",
            {"cartello_indicatore,  4000,   \"(BIVIO, NORD)\"", "cartello_indicatore,  6000,   \"  (P.L.)\"",
             "cartello_indicatore,  8000,   "},
            {kStations[0], "stazione,   10000, 12,  300,  0, 0, 0,  1,1,0,  4,1,1,   60,   9, 0, 0, \"PONTE, ALTO\"",
             kStations[1]},
            "cartello_indicatore,  4000,   \"(BIVIO, NORD)\""},
        RoundTripCase{"CodeChangePointsOfEveryKind",
                      {},
                      {"rallentamento,   10000,    30,  400, 1,  1,  0", "abbattimento,   9800,   150",
                       "abbattimento,   5000,     0", "abbattimento,   15000,   200", "abbattimento,   17000,   180"},
                      "abbattimento,   17000,   180"},
        RoundTripCase{"CodeChangePointWhereTheRulesWouldPlaceTheirs",
                      {},
                      {"rallentamento,   10000,    30,  800, 1,  1,  0", "abbattimento,   10400,   180"},
                      "abbattimento,   10400,   180"},
        RoundTripCase{"ProgressivesReadInAnotherOrder",
                      {"progressiva chilometrica due,    5000,    40000,    1",
                       "progressiva chilometrica tre,    9000,    300,    0"},
                      {},
                      ""},
        RoundTripCase{"MountainsOneAfterTheOtherWithMarkers",
                      {"montagna,   1000,  1400,  12", "montagna,   1450,  2000,  13", "montagna,   2020,  2600,  11",
                       "montagna,   3000,  3400,  1"},
                      {},
                      ""},
        RoundTripCase{"MountainEndingJustFarEnoughFromTheNext",
                      {"montagna,   1000,  1230,  2", "montagna,   1390,  2000,  4"},
                      {},
                      ""},
        RoundTripCase{"StepsThatDoNotAdvanceAtTheEndOfTheRoute",
                      {"pendenza,   26900,    5", "pendenza,   26900,    -7"},
                      {"velocita,   26900,    40", "velocita,   26900,    60", "velocita,   26900,    80",
                       "aderenza,   26900,    70"},
                      ""},
        RoundTripCase{"SpeedsKeptInFifths",
                      {},
                      {"velocita,   1234,    33", "velocita,   2000,    1"},
                      "velocita,    1250,    35"},
        RoundTripCase{"IndicatorSpeedsThatAreNotFives",
                      {"indicatori_vmax,  3000,  97,  100,  110,  2,  7,  ,  ,  3"},
                      {},
                      "indicatori_vmax,  3000,  95,  100,  110,  2,  205,  ,  ,  3"},
        RoundTripCase{"BoardUnderAStationsStopCell",
                      {"cartello_indicatore,  5100,   (P.L.)", "cartello_indicatore,  7000,   (BIVIO)"},
                      {"stazione,    5000, 12,  400,  0, 0, 0,  1,1,0,  4,1,1,   60,   8,22, 0, FERMATA"},
                      ""},
        RoundTripCase{"CurvesOfEveryClassAndSide",
                      {"curvas1,  500,  300", "curvad2,  800,  300", "curvas3,  1200,  250", "curvad4,  1450,  100",
                       "curvas5,  2000,  60", "curvad6,  2060,  40", "curvad1,  26000,  990"},
                      {},
                      "curvad6,  2060,  40"},
        RoundTripCase{
            "NoPlan", {"curvas3,  500,  300"}, {"segnale,    5000,   2, 4, 1,  0, 0,    0,  0,0,0, 0"}, "", false}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

TEST(Decompile, TheBuiltInLineDescriptionComesBackAsItWasWritten) {
  const std::string line = Text(BuiltInLineDescription()), train = Text(BuiltInTrainService());
  const CompiledFiles original = CompileInMemory("Calvisio -Sambreta", "31613", line, train, true);
  const RecoveredScenario recovered = Decompile(InputOf(original));
  ASSERT_TRUE(recovered.exact);
  EXPECT_EQ(recovered.line_description, line);
  EXPECT_TRUE(recovered.notes.empty());
}

TEST(Decompile, FilesCompiledWithAnErrorGiveWhatWasReadBeforeIt) {
  // The second signal falls on the first one's cell: the reading stops
  // there, before the slowdown, and the speed steps are never closed.
  const std::string line = LineWith({});
  const std::string train = TrainWith({"velocita,   3000,    60", "segnale,    5000,   2, 4, 1,  0, 0,    0,  0,0,0, 0",
                                       "segnale,    5010,   1, 4, 1,  0, 0,    0,  0,0,0, 0",
                                       "rallentamento,   10000,    30,  400, 1,  1,  0"});
  const CompiledFiles original = CompileInMemory(kLine, kTrain, line, train, true);
  ASSERT_EQ(original.codice_errore, 16);
  const RecoveredScenario recovered = Decompile(InputOf(original));
  ASSERT_TRUE(recovered.exact);
  EXPECT_EQ(recovered.train_service.find("rallentamento,"), std::string::npos);
  const CompiledFiles again = CompileInMemory(kLine, kTrain, recovered.line_description, recovered.train_service, true);
  EXPECT_EQ(again.cell_file, original.cell_file);
  EXPECT_EQ(again.station_file, original.station_file);
}

TEST(Decompile, WithoutThePlanTheCurvesAreLeftOutAndSaidSo) {
  const CompiledFiles original = CompileInMemory(kLine, kTrain, LineWith({"curvas3,  500,  300"}), TrainWith({}), true);
  CompiledInput input = InputOf(original);
  input.tracciato.reset();
  input.line_bytes.reset();
  const RecoveredScenario recovered = Decompile(input);
  ASSERT_TRUE(recovered.exact);
  EXPECT_EQ(recovered.line_description.find("curva"), std::string::npos);
  ASSERT_EQ(recovered.notes.size(), 1u);
  EXPECT_NE(recovered.notes.front().find("curves are left out"), std::string::npos);
}

// Where approach marks cross, the recovered service lists the item read
// last where it was: the files of the signals at 10550, 10400 and 10200 m,
// listed so, keep in cells 201 and 203 the marks of the one at 10200 m,
// which the one at 10400 m marks too. The rest keeps the usual order.
TEST(Decompile, ListsItemsInTheOrderTheirApproachMarksNeed) {
  const CompiledFiles original =
      CompileInMemory(kLine, kTrain, LineWith({}),
                      TrainWith(Plus(kStations, {"segnale,  10550,  2,  4,  1,  1,  1,  2,  2,  0,  0,  30",
                                                 "segnale,  10400,  2,  4,  1,  1,  1,  1,  0,  0,  0,  300",
                                                 "segnale,  10200,  2,  3,  1,  0,  0,  2,  0,  0,  0,  0",
                                                 "segnale,  5000,  2,  4,  1,  0,  0,  0,  0,  0,  0,  0"})),
                      true);
  ASSERT_EQ(original.codice_errore, 0);
  const RecoveredScenario recovered = Decompile(InputOf(original));
  ASSERT_TRUE(recovered.exact) << (recovered.differences.empty() ? "" : recovered.differences.front());
  const std::string& train = recovered.train_service;
  const size_t at_5000 = train.find("segnale,    5000,"), at_10200 = train.find("segnale,   10200,"),
               at_10400 = train.find("segnale,   10400,"), at_10550 = train.find("segnale,   10550,");
  ASSERT_NE(at_10200, std::string::npos) << train;
  EXPECT_LT(at_5000, at_10400) << train;
  EXPECT_LT(at_10400, at_10200) << train;
  EXPECT_LT(at_10400, at_10550) << train;
  EXPECT_LT(train.find("stazione"), train.find("[rallentamenti]")) << train;
  EXPECT_LT(train.find("[rallentamenti]"), train.find("[segnali]")) << train;
}

// Marks that no order of reading leaves in the cells (a file changed by
// hand): decompile names the items whose marks fight over a cell.
TEST(Decompile, NamesTheItemsWhenNoOrderGivesTheirMarks) {
  const CompiledFiles original = CompileInMemory(kLine, kTrain, LineWith({}),
                                                 TrainWith({"segnale,    5000,   2, 4, 1,  0, 0,    0,  0,0,0, 0",
                                                            "segnale,    5100,   1, 3, 1,  0, 0,    0,  0,0,0, 0"}),
                                                 true);
  ASSERT_EQ(original.codice_errore, 0);
  // The signal at 5000 m stands in cell 101, the one at 5100 m in 103:
  // cell 97 holds the later one's mark (33), cell 99 is given the first
  // one's (61), so each must be read after the other.
  std::string cells = original.cell_file;
  ASSERT_EQ(cells[97 * kCellBytes + 10], 33);
  cells[99 * kCellBytes + 10] = 61;
  const RecoveredScenario recovered =
      Decompile(DecodeCompiledInput("station", original.station_file, "cell", cells, "line", original.line_file));
  EXPECT_FALSE(recovered.exact);
  bool named = false;
  for (const std::string& note : recovered.notes)
    named = named || note.find(
                         "no order of reading gives the approach marks of the signal at 5000 m, the signal at "
                         "5100 m") != std::string::npos;
  EXPECT_TRUE(named) << "notes: " << ::testing::PrintToString(recovered.notes);
}

// Files changed after their compile hold what no source gives: decompile
// says where, and calls nothing exact.
struct CompiledBytes {
  std::string stations, cells, line;
};

struct AlteredCase {
  const char* name;
  std::function<void(CompiledBytes*)> alter;
  std::string named;  // what the first difference names
};

void PrintTo(const AlteredCase& c, std::ostream* os) { *os << c.name; }

// Changes one station record of a station file.
void ChangeRecord(std::string* bytes, int record, const std::function<void(rec_stazione*)>& change) {
  std::vector<rec_stazione> decoded;
  std::string error;
  ASSERT_TRUE(DecodeStazioni(*bytes, &decoded, &error)) << error;
  std::array<rec_stazione, kNumeroStazioni> table;
  std::copy(decoded.begin(), decoded.end(), table.begin());
  change(&table[static_cast<size_t>(record)]);
  *bytes = EncodeStazioni(table);
}

class DecompileRefuses : public ::testing::TestWithParam<AlteredCase> {};

TEST_P(DecompileRefuses, WhatNoSourceGives) {
  const CompiledFiles original =
      CompileInMemory(kLine, kTrain, LineWith({"curvas3,  500,  300"}),
                      TrainWith(Plus(kStations, {"segnale,    5000,   2, 4, 1,  0, 0,    0,  0,0,0, 0"})), true);
  CompiledBytes bytes{original.station_file, original.cell_file, *original.line_file};
  GetParam().alter(&bytes);
  const RecoveredScenario recovered =
      Decompile(DecodeCompiledInput("station", bytes.stations, "cell", bytes.cells, "line", bytes.line));
  EXPECT_FALSE(recovered.exact);
  ASSERT_FALSE(recovered.differences.empty());
  EXPECT_NE(recovered.differences.front().find(GetParam().named), std::string::npos) << recovered.differences.front();
}

// Where column 0 of plan point x (2 or more) keeps its lowest byte.
size_t PlanByte(size_t x) { return 2 * 4 + (x - 2) * 10 + 2; }

INSTANTIATE_TEST_SUITE_P(
    Altered, DecompileRefuses,
    ::testing::Values(
        AlteredCase{"ApproachMarkOnAFreeCell", [](CompiledBytes* b) { b->cells[300 * kCellBytes + 10] = 77; },
                    "cell 300"},
        AlteredCase{"UnknownCellKind", [](CompiledBytes* b) { b->cells[200 * kCellBytes] = 9; }, "cell 200"},
        AlteredCase{
            "NameWithAQuoteAndAComma",
            [](CompiledBytes* b) { ChangeRecord(&b->stations, 1, [](rec_stazione* r) { r->nome = "A \"B\", C"; }); },
            "station record 1"},
        AlteredCase{"PlanPointOffItsCurve", [](CompiledBytes* b) { b->line[PlanByte(650)] ^= 1; }, "plan point 650"},
        AlteredCase{"CheckCodeThatIsNotTheNames",
                    [](CompiledBytes* b) {
                      ChangeRecord(&b->stations, kRecordScenario, [](rec_stazione* r) { r->orario += 1; });
                    },
                    "station record 85"}),
    [](const ::testing::TestParamInfo<AlteredCase>& info) { return std::string(info.param.name); });

// Files changed byte by byte at random: decompile recovers them exactly or
// says what differs, and reads nothing outside them whatever they hold.
TEST(Decompile, RandomlyChangedFilesAreRecoveredOrRefused) {
  const CompiledFiles original = CompileInMemory(
      kLine, kTrain,
      LineWith({"curvas3,  500,  300", "montagna,   1000,  1400,  12", "cartello_indicatore,  4000,   (P.L.)",
                "indicatori_vmax,  3000,  95,  100,  110,  2,  ,  ,  ,  3"}),
      TrainWith(Plus(kStations, {"segnale,    5000,   2, 4, 1,  0, 0,    0,  0,0,0, 0",
                                 "rallentamento,   10000,    30,  400, 1,  1,  0", "abbattimento,   9000,   150"})),
      true);
  std::mt19937_64 random(20261210);
  int exact = 0, refused = 0;
  for (int n = 0; n < 150; ++n) {
    std::string cells = original.cell_file, stations = original.station_file;
    const size_t cell_count = cells.size() / kCellBytes;
    for (int change = 0; change < 1 + n % 3; ++change) {
      size_t at = 0;
      if (random() % 2 == 0) {
        // A speed, gradient or adhesion along the route: a step gives it.
        at = static_cast<size_t>(random() % (cell_count - 3)) * kCellBytes + 12 + static_cast<size_t>(random() % 3);
      } else {
        // Any byte but cell 1's marker, which every cell file must carry.
        do at = static_cast<size_t>(random() % cells.size());
        while (at >= kCellBytes + 1 && at < kCellBytes + 3);
      }
      cells[at] = static_cast<char>(random() % 256);
    }
    if (n % 3 == 0) stations[static_cast<size_t>(random() % stations.size())] = static_cast<char>(random() % 256);
    CompiledInput input;
    try {
      input = DecodeCompiledInput("station", stations, "cell", cells, "line", original.line_file);
    } catch (const Refusal&) {
      ++refused;
      continue;
    }
    const RecoveredScenario recovered = Decompile(input);
    if (!recovered.exact) {
      EXPECT_FALSE(recovered.differences.empty());
      ++refused;
      continue;
    }
    ++exact;
    const CompiledFiles again = CompileInMemory(recovered.nome_linea, recovered.numero_treno,
                                                recovered.line_description, recovered.train_service, true);
    EXPECT_EQ(again.cell_file, cells) << "change " << n;
    EXPECT_EQ(again.station_file, stations) << "change " << n;
  }
  // Both outcomes occur: some changes are ones a source can give.
  EXPECT_GT(exact, 0);
  EXPECT_GT(refused, 0);
}

TEST(Decompile, TextValuesAreQuotedOnlyWhenTheyMustBe) {
  EXPECT_EQ(TextValue("S. ORSOLO - NORD"), "S. ORSOLO - NORD");
  EXPECT_EQ(TextValue(""), "");
  EXPECT_EQ(TextValue("A, B"), "\"A, B\"");
  EXPECT_EQ(TextValue(" A"), "\" A\"");
  EXPECT_EQ(TextValue("A\t"), "\"A\t\"");
  EXPECT_EQ(TextValue("\"A"), std::nullopt);
  EXPECT_EQ(TextValue("A \"B\""), "A \"B\"");
  EXPECT_EQ(TextValue("A, \"B\""), std::nullopt);
}

// --- the command ----------------------------------------------------------

TEST(DecompileCommand, BuiltInScenarioCompilesBackToTheSameBytes) {
  TempDir dir;
  const std::string sources = dir.PathOf("sources"), compiled = dir.PathOf("compiled");
  const testing_support::ToolRun run = RunTool({"decompile", CompiledBuiltIn().directory.string(), "-o", sources});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const fs::path line = fs::path(sources) / "Calvisio -Sambreta_linea.txt";
  const fs::path train = fs::path(sources) / "Calvisio -Sambreta_31613-.txt";
  EXPECT_NE(run.out.find("wrote " + line.string()), std::string::npos);
  EXPECT_EQ(ReadWholeFile(line), Text(BuiltInLineDescription()));

  const testing_support::ToolRun again = RunTool({"compile", line.string(), train.string(), "-o", compiled});
  ASSERT_EQ(again.status, 0) << again.err;
  for (const std::string& path :
       {CompiledBuiltIn().line_file, CompiledBuiltIn().station_file, CompiledBuiltIn().cell_file})
    EXPECT_EQ(ReadWholeFile(fs::path(compiled) / fs::path(path).filename()), ReadWholeFile(path)) << path;
}

TEST(DecompileCommand, KeepsSourcesAlreadyThereUnlessForced) {
  TempDir dir;
  const fs::path line = dir.path() / "Calvisio -Sambreta_linea.txt";
  WriteWholeFile(line, "mine\r\n");
  const std::vector<std::string> args = {"decompile", CompiledBuiltIn().directory.string(), "-o", dir.path().string()};
  const testing_support::ToolRun kept = RunTool(args);
  EXPECT_EQ(kept.status, 1);
  EXPECT_NE(kept.err.find("exist already"), std::string::npos) << kept.err;
  EXPECT_NE(kept.err.find(line.string()), std::string::npos) << kept.err;
  EXPECT_EQ(ReadWholeFile(line), "mine\r\n");
  EXPECT_FALSE(fs::exists(dir.path() / "Calvisio -Sambreta_31613-.txt"));

  std::vector<std::string> forced = args;
  forced.push_back("--force");
  ASSERT_EQ(RunTool(forced).status, 0);
  EXPECT_EQ(ReadWholeFile(line), Text(BuiltInLineDescription()));
}

TEST(DecompileCommand, NamesTheSourcesAsAsked) {
  TempDir dir;
  const testing_support::ToolRun run =
      RunTool({"decompile", CompiledBuiltIn().station_file, CompiledBuiltIn().cell_file, CompiledBuiltIn().line_file,
               "-o", dir.path().string(), "--line-name", "Valle", "--train-number", "42"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(dir.path() / "Valle_linea.txt"));
  EXPECT_TRUE(fs::exists(dir.path() / "Valle_42-.txt"));
}

TEST(DecompileCommand, WithoutTheLineFileSaysTheCurvesAreLeftOut) {
  TempDir dir;
  const testing_support::ToolRun run =
      RunTool({"decompile", CompiledBuiltIn().station_file, CompiledBuiltIn().cell_file, "-o", dir.path().string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("note: no compiled line file: the curves are left out"), std::string::npos) << run.err;
  EXPECT_EQ(ReadWholeFile(dir.path() / "Calvisio -Sambreta_linea.txt").find("curva"), std::string::npos);
}

TEST(DecompileCommand, RefusesFilesItCannotRecoverAndWritesNothing) {
  TempDir dir;
  const fs::path in = dir.path() / "in", out = dir.path() / "out";
  fs::create_directories(in);
  for (const std::string& path :
       {CompiledBuiltIn().station_file, CompiledBuiltIn().cell_file, CompiledBuiltIn().line_file})
    fs::copy_file(path, in / fs::path(path).filename());
  // An approach mark on cell 1500 that nothing gives.
  const fs::path cells = in / "Calvisio -Sambreta_31613.dat";
  std::string bytes = ReadWholeFile(cells);
  bytes[1500 * kCellBytes + 10] = 77;
  WriteWholeFile(cells, bytes);

  const testing_support::ToolRun run = RunTool({"decompile", in.string(), "-o", out.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("none is written"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("cell 1500 (74950 m, free): avviso 77 in the file, 0 recompiled"), std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(out) && !fs::is_empty(out));
}

TEST(DecompileCommand, NamesAnInputThatIsNotThere) {
  TempDir dir;
  const testing_support::ToolRun run = RunTool({"decompile", dir.PathOf("nowhere"), "-o", dir.PathOf("out")});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err.rfind("scenario-tool decompile: cannot read '" + dir.PathOf("nowhere") + "': ", 0), 0u) << run.err;
  EXPECT_FALSE(fs::exists(dir.PathOf("out")));
}

TEST(DecompileCommand, RefusesCutAndForeignFilesSayingWhatIsWrong) {
  TempDir dir;
  const fs::path station = dir.path() / "X_1.sim", cells = dir.path() / "X_1.dat";
  fs::copy_file(CompiledBuiltIn().cell_file, cells);
  const std::string whole = ReadWholeFile(CompiledBuiltIn().station_file);
  WriteWholeFile(station, whole.substr(0, whole.size() - 3));
  testing_support::ToolRun run = RunTool({"decompile", dir.path().string(), "-o", dir.PathOf("out")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(station.string() + ": not a good station file"), std::string::npos) << run.err;

  WriteWholeFile(station, whole);
  WriteWholeFile(cells, ReadWholeFile(CompiledBuiltIn().cell_file).substr(0, 15 * 100));
  run = RunTool({"decompile", dir.path().string(), "-o", dir.PathOf("out")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("different compiles"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir.path() / "out"));
}

}  // namespace
}  // namespace scenario::tool
