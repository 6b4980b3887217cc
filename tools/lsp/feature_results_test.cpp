// What each feature gives before it is put into words: the one reading of a
// line, the hover's facts, the outline's kinds and go-to's places, each
// from a document, with and without what a check compiled.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/files/memory_file_system.h"
#include "tests/support/lsp_source_texts.h"
#include "tools/authoring/author_compile.h"
#include "tools/lsp/go_to.h"
#include "tools/lsp/hover.h"
#include "tools/lsp/line_reading.h"
#include "tools/lsp/outline.h"

namespace scenario::lsp {
namespace {

using testing_support::BuiltInLineText;
using testing_support::BuiltInTrainText;
using testing_support::LineStartingWith;
using testing_support::WithLine;

constexpr const char* kLinePath = "/s/Valle_linea.txt";
constexpr const char* kTrainPath = "/s/Valle_42-.txt";

// A pair checked as the server checks it: what the compile left, and each
// source's accounts (`lines` its own, `partner_lines` the other's).
struct CheckedPair {
  CompiledCells line;
  CompiledCells train;
};

CheckedPair Check(const std::string& line_text, const std::string& train_text) {
  MemoryFileSystem files;
  std::vector<UnencodableCharacter> unencodable;
  files.files[kLinePath] = ToWindows1252(line_text, &unencodable);
  files.files[kTrainPath] = ToWindows1252(train_text, &unencodable);
  tool::CompileRequest request;
  request.line_file = kLinePath;
  request.train_file = kTrainPath;
  request.trace_writes = true;
  ScenarioModel model;
  const tool::CompileReport report = tool::RunCheck(request, files, &model);
  CheckedPair checked;
  for (CompiledCells* cells : {&checked.line, &checked.train}) {
    cells->percorso = model.percorso;
    cells->stazioni = model.stazioni;
  }
  for (const tool::LineAccount& account : report.lines) {
    const bool of_line = account.file == kLinePath;
    (of_line ? checked.line.lines : checked.train.lines).push_back(account);
    (of_line ? checked.train.partner_lines : checked.line.partner_lines).push_back(account);
  }
  return checked;
}

TEST(LineReading, TheTableReadsALineTheCompileDidNotRead) {
  struct Value {
    std::string text;
    std::optional<int64_t> number;
  };
  struct Case {
    SourceFile file;
    std::string line;
    const KeywordSpec* spec;
    std::string meaning;
    std::optional<int64_t> metres;
    std::vector<Value> values;
  };
  const SourceFile L = SourceFile::LineDescription;
  const SourceFile T = SourceFile::TrainService;
  const std::vector<Case> cases = {
      {L, "curvad4,  1700,  850", &keyword::kCurva, "a right curve of class 4", 1700, {{"1700", 1700}, {"850", 850}}},
      {L,
       "ripetizione segnali 9 codici,  2700,  95900",
       &keyword::kRipetizioneSegnali,
       "cab signalling with 9 codes",
       std::nullopt,
       {{"2700", 2700}, {"95900", 95900}}},
      {L,
       "cartello_indicatore,  6050,  \"(P.L.)(Km. 90,950)\"",
       &keyword::kCartelloIndicatore,
       "",
       6050,
       {{"6050", 6050}, {"\"(P.L.)(Km. 90,950)\"", std::nullopt}}},
      {L, "pendenza", &keyword::kPendenza, "", std::nullopt, {}},
      {L, "Sfondo uno,  1", nullptr, "", std::nullopt, {}},  // the general keywords go letter for letter
      {L, "-- pendenza,  0,  0", nullptr, "", std::nullopt, {}},
      {L, "[curve]", nullptr, "", std::nullopt, {}},
      {T, "sabbia,  300", &keyword::kSabbia, "", std::nullopt, {{"300", 300}}},
      {T, "velocita,  +50,  200", &keyword::kVelocita, "", 50, {{"+50", 50}, {"200", 200}}},
      {T, "Segnale,  2350,  2", &keyword::kSegnale, "", 2350, {{"2350", 2350}, {"2", 2}}},
      {T, "stazione,  x,  12", &keyword::kStazione, "", std::nullopt, {{"x", std::nullopt}, {"12", 12}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const LineReading reading = TableReading(ReadLineFields(c.line, c.file));
    EXPECT_FALSE(reading.compiled());
    EXPECT_EQ(reading.spec(), c.spec);
    EXPECT_EQ(reading.metres, c.metres);
    if (c.spec == nullptr) {
      EXPECT_TRUE(reading.keywords.empty());
      continue;
    }
    ASSERT_EQ(reading.keywords.size(), 1u);
    EXPECT_EQ(reading.keywords[0].meaning, c.meaning);
    ASSERT_EQ(reading.keywords[0].values.size(), c.values.size());
    for (size_t k = 0; k < c.values.size(); ++k) {
      EXPECT_EQ(reading.keywords[0].values[k].index, k);
      EXPECT_EQ(reading.keywords[0].values[k].text, c.values[k].text);
      EXPECT_EQ(reading.keywords[0].values[k].number, c.values[k].number);
    }
  }
}

// A line the check read is read as the compile read it; once its keyword is
// edited, or where the reading never came, the table reads the text.
TEST(LineReading, TakesTheCompilesReadingWhileTheLineStandsAsChecked) {
  std::string line = BuiltInLineText();
  const int curve = LineStartingWith(line, "curvas3,  1700");
  // The curve's values on the next line: the compile reads them there.
  line = WithLine(line, curve, "curvas3,\r\n  1700,  850");
  const int zones = LineStartingWith(line, "progressiva chilometrica tre");
  line = WithLine(line, zones, "progressiva chilometrica tre due,    0,    0,    0,    0,    0,    0");
  const CheckedPair checked = Check(line, BuiltInTrainText());
  const SourceDocument document(SourceFile::LineDescription, line);

  const LineReading read = ReadDocumentLine(document, curve, &checked.line.lines).reading;
  ASSERT_TRUE(read.compiled());
  EXPECT_EQ(read.spec(), &keyword::kCurva);
  EXPECT_EQ(read.metres, 1700);
  ASSERT_NE(read.keywords[0].ValueAt(1), nullptr);
  EXPECT_EQ(read.keywords[0].ValueAt(1)->number, 850);
  // Before a check, the text of the line holds no values.
  const LineReading unchecked = ReadDocumentLine(document, curve, nullptr).reading;
  EXPECT_FALSE(unchecked.compiled());
  EXPECT_EQ(unchecked.spec(), &keyword::kCurva);
  EXPECT_EQ(unchecked.metres, std::nullopt);
  EXPECT_TRUE(unchecked.keywords[0].values.empty());

  // One field read as two keywords by the compile, each with values of its
  // own; the table takes the first.
  const LineReading both = ReadDocumentLine(document, zones, &checked.line.lines).reading;
  ASSERT_EQ(both.keywords.size(), 2u);
  EXPECT_EQ(both.keywords[0].spec, &keyword::kProgressivaTre);
  EXPECT_EQ(both.keywords[1].spec, &keyword::kProgressivaDue);
  EXPECT_EQ(ReadDocumentLine(document, zones, nullptr).reading.keywords.size(), 1u);

  // The keyword edited since the check: the account is no longer the line's.
  const SourceDocument edited(SourceFile::LineDescription, WithLine(line, curve, "curvad2,"));
  const LineReading after_edit = ReadDocumentLine(edited, curve, &checked.line.lines).reading;
  EXPECT_FALSE(after_edit.compiled());
  EXPECT_EQ(after_edit.keywords.at(0).meaning, "a right curve of class 2");
}

struct HoverCase {
  SourceFile file;
  std::string start;  // the line that begins so
  int character;
  bool compiled;
  std::optional<size_t> value;
  std::vector<const KeywordSpec*> keywords;
  std::optional<int64_t> value_read;
};

TEST(HoverInfo, TellsTheKeywordsTheValueAndWhetherTheCompileReadTheLine) {
  std::string line = BuiltInLineText();
  line = WithLine(line, LineStartingWith(line, "progressiva chilometrica tre"),
                  "progressiva chilometrica tre due,    0,    0,    0,    0,    0,    0");
  // A general keyword among the curves: the compile skips it, as no keyword.
  line = WithLine(line, LineStartingWith(line, "curvas3,  13950"), "lunghezza percorso,  13950,  400");
  std::string train = BuiltInTrainText();
  // The reading stops at the second station: it never comes to the signals.
  train = WithLine(train, LineStartingWith(train, "stazione,    7350"),
                   "stazione,    7350, xx,  400,  0, 0, 0,  1,1,0,  4,1,1,   60,   8,22, 0, PRAGELLO");
  const CheckedPair checked = Check(line, train);
  const SourceFile L = SourceFile::LineDescription;
  const SourceFile T = SourceFile::TrainService;
  const std::vector<HoverCase> cases = {
      {L,
       "progressiva chilometrica tre due",
       1,
       true,
       std::nullopt,
       {&keyword::kProgressivaTre, &keyword::kProgressivaDue},
       std::nullopt},
      {L, "lunghezza percorso,  13950", 1, false, std::nullopt, {&keyword::kLunghezzaPercorso}, std::nullopt},
      {L, "curvas1,  40200", 12, true, 0, {&keyword::kCurva}, 40200},
      {T, "velocita,      50", 22, true, 1, {&keyword::kVelocita}, 200},
      {T, "segnale,    2350", 13, false, 0, {&keyword::kSegnale}, std::nullopt},
  };
  for (const HoverCase& c : cases) {
    SCOPED_TRACE(c.start);
    const bool of_line = c.file == L;
    const std::string& text = of_line ? line : train;
    const int at = LineStartingWith(text, c.start);
    const std::optional<HoverInfo> hover =
        HoverInfoAt(SourceDocument(c.file, text), {at, c.character}, of_line ? &checked.line : &checked.train);
    ASSERT_TRUE(hover);
    EXPECT_EQ(hover->compiled, c.compiled);
    EXPECT_EQ(hover->value, c.value);
    EXPECT_EQ(hover->range.start.line, at);
    std::vector<const KeywordSpec*> specs;
    for (const KeywordReading& read : hover->keywords) specs.push_back(read.spec);
    EXPECT_EQ(specs, c.keywords);
    if (c.value_read) {
      ASSERT_NE(hover->keywords[0].ValueAt(*c.value), nullptr);
      EXPECT_EQ(hover->keywords[0].ValueAt(*c.value)->number, c.value_read);
    }
    if (!c.compiled) {
      EXPECT_TRUE(hover->writes.cells.empty());
      EXPECT_TRUE(hover->writes.records.empty());
    }
  }
}

// A speed step holds to the end of the route: the hover gives its first
// cells and counts the rest.
TEST(HoverInfo, GivesTheFirstCellsALineWroteAndCountsTheRest) {
  const std::string train = BuiltInTrainText();
  const CheckedPair checked = Check(BuiltInLineText(), train);
  const int step = LineStartingWith(train, "velocita,      50");
  const std::optional<HoverInfo> hover =
      HoverInfoAt(SourceDocument(SourceFile::TrainService, train), {step, 1}, &checked.train);
  ASSERT_TRUE(hover);
  ASSERT_TRUE(hover->compiled);
  const tool::LineAccount* account = CurrentAccount(checked.train.lines, step, "velocita");
  ASSERT_NE(account, nullptr);
  ASSERT_EQ(hover->writes.cells.size(), CompiledWrites::kMostShownCells);
  EXPECT_EQ(hover->writes.cells_more, account->cells.size() - CompiledWrites::kMostShownCells);
  for (size_t k = 0; k < hover->writes.cells.size(); ++k) {
    EXPECT_EQ(hover->writes.cells[k].cell, k + 1);
    EXPECT_EQ(hover->writes.cells[k].from_metres, 50 * static_cast<int64_t>(k));
    EXPECT_EQ(hover->writes.cells[k].speed_kmh, 200);
  }
}

TEST(Outline, SortsEachItemByWhatItStandsFor) {
  struct Case {
    SourceFile file;
    std::string keyword;
    SymbolKind kind;
  };
  const SourceFile L = SourceFile::LineDescription;
  const SourceFile T = SourceFile::TrainService;
  const Case cases[] = {
      {T, "stazione", SymbolKind::Station},
      {T, "Segnale", SymbolKind::Signal},
      {T, "rallentamento", SymbolKind::Slowdown},
      {L, "curvad4", SymbolKind::Curve},
      {L, "cartello_indicatore", SymbolKind::Board},
      {L, "indicatori_vmax", SymbolKind::Board},
      {L, "pendenza", SymbolKind::Item},
      {T, "sabbia", SymbolKind::Item},
      {L, "sfondo uno", SymbolKind::Item},
  };
  for (const Case& c : cases) {
    const std::vector<OutlineEntry> outline = OutlineOf(SourceDocument(c.file, "[x]\r\n" + c.keyword + ", 700, 2\r\n"));
    ASSERT_EQ(outline.size(), 1u) << c.keyword;
    EXPECT_EQ(outline[0].kind, SymbolKind::Section);
    ASSERT_EQ(outline[0].items.size(), 1u) << c.keyword;
    EXPECT_EQ(outline[0].items[0].kind, c.kind) << c.keyword;
    EXPECT_EQ(outline[0].items[0].written, c.keyword);
  }
}

// The places of a line are the same whether the check or the table read
// the pair: the text says what the compile reads.
TEST(GoTo, LeadsFromAnItemToTheLinesThatBuiltItsCellAndBack) {
  std::string line = BuiltInLineText();
  line = WithLine(line, LineStartingWith(line, "montagna"), "montagna,   69000,  70600,  2");
  std::string train = BuiltInTrainText();
  train = WithLine(train, LineStartingWith(train, "segnale,   70500"),
                   "segnale,   70550,   2, 3, 1,  0, 0,    0,  0,0,0, 0");
  struct Case {
    SourceFile from;
    std::string start;
    std::vector<std::string> places;  // the lines of the other source, by how they begin
  };
  const SourceFile L = SourceFile::LineDescription;
  const SourceFile T = SourceFile::TrainService;
  const std::vector<Case> cases = {
      {T, "segnale,    2350", {"curvas3,  1700", "pendenza,   0"}},
      {T, "velocita,      50", {"pendenza,   0"}},
      {T, "segnale,   70550", {"pendenza,   0", "montagna,   69000", "indicatori_vmax,  70550"}},
      {T, "sabbia", {}},
      {T, "[segnali]", {}},
      {L, "curvas3,  1700", {"segnale,    2350"}},
      {L, "curvas1,  40200", {"segnale,   45600"}},
      {L, "montagna,   69000", {"segnale,   69300", "segnale,   70550"}},
      {L, "indicatori_vmax,  70550", {"segnale,   70550"}},
      {L, "cartello_indicatore,  2600", {}},
  };
  const CheckedPair checked = Check(line, train);
  const SourceDocument line_document(SourceFile::LineDescription, line);
  const SourceDocument train_document(SourceFile::TrainService, train);
  const std::vector<tool::LineAccount> none;
  for (const bool after_check : {true, false}) {
    const PairSource line_source{kLinePath, line_document, after_check ? checked.line.lines : none};
    const PairSource train_source{kTrainPath, train_document, after_check ? checked.train.lines : none};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.start + (after_check ? ", checked" : ", before a check"));
      const std::string& from_text = c.from == L ? line : train;
      const std::string& to_text = c.from == L ? train : line;
      const std::vector<GoToPlace> places =
          GoToPlaces(line_source, train_source, c.from, LineStartingWith(from_text, c.start));
      ASSERT_EQ(places.size(), c.places.size());
      for (size_t k = 0; k < places.size(); ++k) {
        const int to = LineStartingWith(to_text, c.places[k]);
        EXPECT_EQ(places[k].path, c.from == L ? kTrainPath : kLinePath);
        EXPECT_EQ(places[k].line, to);
        EXPECT_EQ(places[k].range.start, (TextPosition{to, 0}));
        EXPECT_EQ(places[k].range.end.line, to);
      }
    }
  }
}

}  // namespace
}  // namespace scenario::lsp
