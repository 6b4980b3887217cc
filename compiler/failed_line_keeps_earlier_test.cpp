// A line that fails after a good line of its kind: the reading stops (or,
// beyond the route, ends early), and what the good line stored is what the
// compiled files hold, but for the values the failing line had read before
// it failed. Compiled whole, as the compactor compiles, and read back from
// the files' bytes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "compiler/compiled_files.h"
#include "tests/support/builtin_line_fixture.h"
#include "tests/support/scenario_generator.h"

namespace scenario {
namespace {

using testing_support::CompileInMemory;
using testing_support::JoinLines;

// A route of 25915 m: 32915 m with the run-out, cells 0 to 658; a place
// passes the range test up to 32800.
constexpr size_t kCells = 659;
constexpr int kLastFilledCell = 655;  // the closing steps fill up to the third cell from the end

struct Compiled {
  int32_t codice_errore = 0;
  int32_t posizione_errore = 0;
  std::vector<rec_stazione> stazioni;
  std::vector<rec_cella> percorso;
};

Compiled Compile(const std::vector<std::string>& line_lines, const std::vector<std::string>& train_lines) {
  const auto files = CompileInMemory("Prova", "1", JoinLines(line_lines), JoinLines(train_lines), false);
  Compiled compiled{files.codice_errore, files.posizione_errore, {}, {}};
  std::string error;
  EXPECT_TRUE(DecodeStazioni(files.station_file, &compiled.stazioni, &error)) << error;
  EXPECT_TRUE(DecodePercorso(files.cell_file, &compiled.percorso, &error)) << error;
  return compiled;
}

std::vector<std::string> LineWithGeneral(const std::vector<std::string>& general,
                                         const std::vector<std::string>& rest = {}) {
  std::vector<std::string> lines = {"[generale]", "lunghezza percorso,    25915"};
  lines.insert(lines.end(), general.begin(), general.end());
  lines.push_back("[curve]");
  lines.insert(lines.end(), rest.begin(), rest.end());
  lines.push_back("[fine]");
  return lines;
}

std::vector<std::string> TrainWith(const std::vector<std::string>& lines) {
  std::vector<std::string> all = {"[generale]", "numero vetture,    4"};
  all.insert(all.end(), lines.begin(), lines.end());
  all.push_back("[fine]");
  return all;
}

struct Case {
  const char* name;
  std::vector<std::string> line;
  std::vector<std::string> train;
  int32_t codice_errore;
  std::function<void(const Compiled&)> holds;
};

void ExpectZone(const rec_stazione& record, int32_t inizio, int32_t fine, int32_t progressiva) {
  EXPECT_EQ(record.inizio_zona, inizio);
  EXPECT_EQ(record.fine_zona, fine);
  EXPECT_EQ(record.progressiva, progressiva);
}

// Cells [first, last] hold `value` in the field `field` gives.
void ExpectCells(const Compiled& c, size_t first, size_t last, int value, uint8_t rec_cella::*field) {
  ASSERT_EQ(c.percorso.size(), kCells);
  for (size_t k = first; k <= last; ++k) ASSERT_EQ(c.percorso[k].*field, value) << "cell " << k;
}

TEST(FailedLineKeepsEarlier, WhatTheGoodLineStoredIsInTheFiles) {
  const std::vector<std::string> train = TrainWith({});
  const std::string cab4 = "ripetizione segnali 4 codici,    8950,    24250";
  const Case cases[] = {
      // The cab-signalling stretch: start and end are read before the tests,
      // the count is set only once one is found.
      {"cab signalling without a count after 4 codes",
       LineWithGeneral({cab4, "ripetizione segnali codici, 1000, 2000"}), train, 5,
       [](const Compiled& c) { ExpectZone(c.stazioni[86], 1000, 2000, 4); }},
      {"cab signalling without a count after 9 codes",
       LineWithGeneral({"ripetizione segnali 9 codici, 8950, 24250", "ripetizione segnali codici, 1000, 2000"}), train,
       5, [](const Compiled& c) { ExpectZone(c.stazioni[86], 1000, 2000, 9); }},
      {"cab signalling starting off a cell", LineWithGeneral({cab4, "ripetizione segnali 9 codici, 1025, 2000"}), train,
       3, [](const Compiled& c) { ExpectZone(c.stazioni[86], 1025, 2000, 4); }},
      {"cab signalling ending off a cell", LineWithGeneral({cab4, "ripetizione segnali 9 codici, 1000, 2025"}), train,
       4, [](const Compiled& c) { ExpectZone(c.stazioni[86], 1000, 2025, 4); }},
      {"cab signalling with an unreadable end", LineWithGeneral({cab4, "ripetizione segnali 9 codici, 1000, 20x0"}),
       train, 25, [](const Compiled& c) { ExpectZone(c.stazioni[86], 1000, 24250, 4); }},
      // The route length is stored before its limit is tested; the route
      // keeps the size the good line gave it.
      {"route length over the limit", LineWithGeneral({"lunghezza percorso, 1000001"}), train, 1,
       [](const Compiled& c) {
         EXPECT_EQ(c.stazioni[84].fine_zona, 1000001);
         EXPECT_EQ(c.percorso.size(), kCells);
       }},
      {"route length too large to read", LineWithGeneral({"lunghezza percorso, 3000000000"}), train, 25,
       [](const Compiled& c) {
         EXPECT_EQ(c.stazioni[84].fine_zona, 25915);
         EXPECT_EQ(c.percorso.size(), kCells);
       }},
      // The progressives are left as read: the failure comes before they
      // are ordered.
      {"progressive with an unreadable end",
       LineWithGeneral({"progressiva tre, 1000, 5000, 1", "progressiva tre, 500, 50x0, 1"}), train, 25,
       [](const Compiled& c) { ExpectZone(c.stazioni[81], 500, 5000, 1); }},
      {"progressive with an unreadable kind",
       LineWithGeneral({"progressiva uno, 0, 9000, 1", "progressiva uno, 0, 8000, x"}), train, 25,
       [](const Compiled& c) { ExpectZone(c.stazioni[83], 0, 8000, 1); }},
      {"background unreadable", LineWithGeneral({"sfondo uno, 3", "sfondo due, 7", "sfondo due, 7x"}), train, 25,
       [](const Compiled& c) {
         EXPECT_EQ(c.stazioni[85].inizio_zona, 3);
         EXPECT_EQ(c.stazioni[85].progressiva, 7);
       }},
      // The train's general data.
      {"cars unreadable", LineWithGeneral({}), TrainWith({"numero vetture, 1x"}), 25,
       [](const Compiled& c) { EXPECT_EQ(c.stazioni[84].progressiva, 4); }},
      {"braking mass unreadable", LineWithGeneral({}), TrainWith({"massa frenata, 120", "massa frenata, 1x0"}), 25,
       [](const Compiled& c) { EXPECT_EQ(c.stazioni[84].inizio_zona, 120); }},
      {"sand unreadable", LineWithGeneral({}), TrainWith({"sabbia, 300", "sabbia, 3x"}), 25,
       [](const Compiled& c) { EXPECT_EQ(c.stazioni[86].par_4, 300); }},
      {"clock with unreadable minutes", LineWithGeneral({}), TrainWith({"orologio, 8, 12, 45", "orologio, 9, 1x, 0"}),
       25,
       [](const Compiled& c) {
         EXPECT_EQ(c.stazioni[86].par_7, 9);
         EXPECT_EQ(c.stazioni[86].par_8, 12);
         EXPECT_EQ(c.stazioni[86].par_9, 45);
       }},
      // Steps: a step beyond the route ends the reading early, and the
      // closing steps carry the value in force, the good step's, to the end;
      // an unreadable step stops it with that value never written.
      {"gradient beyond the route", LineWithGeneral({}, {"pendenza, 500, 3", "pendenza, 40000, 5"}), train, 15,
       [](const Compiled& c) {
         EXPECT_EQ(c.posizione_errore, 40000);
         ExpectCells(c, 0, 9, 100, &rec_cella::pendenza);
         ExpectCells(c, 10, kLastFilledCell, 103, &rec_cella::pendenza);
       }},
      {"gradient unreadable", LineWithGeneral({}, {"pendenza, 500, 3", "pendenza, 1000, x"}), train, 25,
       [](const Compiled& c) {
         ExpectCells(c, 0, 9, 100, &rec_cella::pendenza);
         ExpectCells(c, 10, kCells - 1, 0, &rec_cella::pendenza);
       }},
      {"speed beyond the route", LineWithGeneral({}),
       TrainWith({"velocita, 0, 60", "velocita, 500, 80", "velocita, 40000, 100"}), 15,
       [](const Compiled& c) {
         EXPECT_EQ(c.posizione_errore, 40000);
         ExpectCells(c, 0, 9, 12, &rec_cella::velocita_limite);
         ExpectCells(c, 10, kLastFilledCell, 16, &rec_cella::velocita_limite);
       }},
      {"speed unreadable", LineWithGeneral({}),
       TrainWith({"velocita, 0, 60", "velocita, 500, 80", "velocita, 900, 1x"}), 25,
       [](const Compiled& c) {
         ExpectCells(c, 0, 9, 12, &rec_cella::velocita_limite);
         ExpectCells(c, 10, kCells - 1, 0, &rec_cella::velocita_limite);
       }},
      {"adhesion beyond the route", LineWithGeneral({}),
       TrainWith({"aderenza, 0, 100", "aderenza, 500, 90", "aderenza, 40000, 80"}), 15,
       [](const Compiled& c) {
         ExpectCells(c, 0, 9, 100, &rec_cella::aderenza);
         ExpectCells(c, 10, kLastFilledCell, 90, &rec_cella::aderenza);
       }},
      {"adhesion unreadable", LineWithGeneral({}), TrainWith({"aderenza, 0, 100", "aderenza, 500, 90", "aderenza, x"}),
       25,
       [](const Compiled& c) {
         ExpectCells(c, 0, 9, 100, &rec_cella::aderenza);
         ExpectCells(c, 10, kCells - 1, 0, &rec_cella::aderenza);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Compiled compiled = Compile(c.line, c.train);
    EXPECT_EQ(compiled.codice_errore, c.codice_errore);
    c.holds(compiled);
  }
}

}  // namespace
}  // namespace scenario
