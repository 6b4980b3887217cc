#include "compiler/fields/keyword_table.h"

#include <vector>

#include "compiler/fields/error_numbers.h"
#include "compiler/fields/keyword_match.h"
#include "model/scenario_model.h"

namespace scenario {

namespace {

constexpr ValueKind kL = ValueKind::Long;
constexpr ValueKind kI = ValueKind::Integer;
constexpr ValueKind kB = ValueKind::Byte;
constexpr ValueKind kT = ValueKind::Text;

// The texts below say the run-out and the error numbers in words, as
// literals; these hold them to the constants.
static_assert(kLunghezzaAggiunta == 7000, "the texts of the route length and the curve say 7000 m");
static_assert(error_number::kCabSignallingStartOffCell == 3 && error_number::kCabSignallingEndOffCell == 4 &&
                  error_number::kStationOffCell == 8 && error_number::kStationLength == 9,
              "the texts of the cab signalling and the station name these error numbers");

// Each value: its name in messages, its size, then for authors its
// placeholder, unit, range and where the compile stores it.
constexpr ValueSpec kRouteLength[] = {{"the route length", kL, "length", "m", "0 to 1000000",
                                       "record 84 fine_zona; sizes the route: cells up to (length + 7000) / 50"}};
constexpr ValueSpec kProgressive[] = {
    {"the route position of the zone", kL, "position", "m", "Long; a multiple of 50",
     "inizio_zona of records 81 to 83"},
    {"the chainage", kL, "chainage", "m", "Long; a multiple of 50",
     "fine_zona of records 81 to 83 (plus 100 when the direction is 1)"},
    {"the direction code", kL, "direction", "", "Long; 1 when the chainage falls along the route",
     "progressiva of records 81 to 83"}};
constexpr ValueSpec kBackgroundOne[] = {{"the background setting", kL, "setting", "", "Long", "record 85 inizio_zona"}};
constexpr ValueSpec kBackgroundTwo[] = {{"the background setting", kL, "setting", "", "Long", "record 85 progressiva"}};
constexpr ValueSpec kBackgroundThree[] = {{"the background setting", kL, "setting", "", "Long", "record 85 fine_zona"}};
constexpr ValueSpec kCabSignalling[] = {
    {"the start of the stretch", kL, "start", "m", "Long; a multiple of 50 (else error 3)", "record 86 inizio_zona"},
    {"the end of the stretch", kL, "end", "m", "Long; a multiple of 50 (else error 4); 0 for no stretch",
     "record 86 fine_zona"}};
constexpr ValueSpec kGradient[] = {
    {"the position from which the gradient holds", kL, "position", "m", "Long", "first cell round(position / 50)"},
    {"the gradient", kL, "gradient", "per mille", "-100 to 155 stored faithfully",
     "pendenza of each cell = gradient + 100, low 8 bits"}};
constexpr ValueSpec kCurve[] = {
    {"the start of the curve", kL, "start", "m", "Long", "the plan of the track, one point per metre"},
    {"the length of the curve", kL, "length", "m", "Long; the curve ends within the line's length + 7000 m",
     "the plan of the track"}};
constexpr ValueSpec kMountain[] = {{"the start", kL, "start", "m", "Long", "first cell round(start / 50)"},
                                   {"the end", kL, "end", "m", "Long", "last cell round(end / 50 - 1)"},
                                   {"the type", kL, "type", "", "Long; 0 to 255 (above 10: markers, stored 10 lower)",
                                    "montagna of every cell of the section"}};
constexpr ValueSpec kIndicator[] = {
    {"posizione", kL, "posizione", "m", "Long", "the cell round(posizione / 50 + 1), kind 6"},
    {"vas", kL, "vas", "km/h", "Long; a multiple of 5", "valore_1 = vas × 20 + vad / 5"},
    {"vbs", kL, "vbs", "km/h", "Long; a multiple of 5", "valore_2 = vbs × 20 + vbd / 5"},
    {"vcs", kL, "vcs", "km/h", "Long; a multiple of 5", "valore_3 = vcs × 20 + vcd / 5"},
    {"strisces", kL, "strisces", "", "0 to 9", "valore_4 = strisces × 10 + strisced"},
    {"vad", kL, "vad", "km/h", "Long; a multiple of 5", "valore_1, see vas"},
    {"vbd", kL, "vbd", "km/h", "Long; a multiple of 5", "valore_2, see vbs"},
    {"vcd", kL, "vcd", "km/h", "Long; a multiple of 5", "valore_3, see vcs"},
    {"strisced", kL, "strisced", "", "0 to 9", "valore_4, see strisces"}};
constexpr ValueSpec kBoard[] = {
    {"the position", kL, "position", "m", "Long", "the cell round(position / 50 + 1), kind 14"},
    {"the caption", kT, "caption", "text", "up to 65535 bytes; no comma unless in double quotes",
     "nome of a station-table record, 80 for the first board, then downward"}};

constexpr ValueSpec kBrakedMass[] = {
    {"the braked-mass percentage", kL, "percent", "%", "Long", "record 84 inizio_zona"}};
constexpr ValueSpec kCoaches[] = {{"the number of coaches", kL, "coaches", "", "Long", "record 84 progressiva"}};
constexpr ValueSpec kSpeedStep[] = {
    {"the position from which the limit holds", kL, "position", "m", "Long", "first cell round(position / 50)"},
    {"the speed limit", kL, "speed", "km/h", "0 to 1275; a multiple of 5",
     "velocita_limite of each cell = speed / 5, rounded"}};
constexpr ValueSpec kAdhesionStep[] = {
    {"the position from which the value holds", kL, "position", "m", "Long", "first cell round(position / 50)"},
    {"the adhesion", kL, "adhesion", "", "0 to 255 stored faithfully", "aderenza of each cell, low 8 bits"}};
constexpr ValueSpec kClock[] = {{"the hours", kI, "hours", "h", "Integer", "record 86 par_7"},
                                {"the minutes", kI, "minutes", "min", "Integer", "record 86 par_8"},
                                {"the seconds", kI, "seconds", "s", "Integer", "record 86 par_9"}};
constexpr ValueSpec kSand[] = {{"the sand", kI, "sand", "", "Integer", "record 86 par_4"}};
constexpr ValueSpec kSignal[] = {
    {"posizione", kL, "posizione", "m", "Long; 350 or more", "the cell round(posizione / 50 + 1), kind 1"},
    {"sx", kL, "sx", "", "Long",
     "valore_4 = rapp × 10 + sx × 3 + dx; 2 keeps tempo, any other value drops it; with dx, the code of the "
     "approach marks, avviso (sx × 3 + dx) × 10 + 1 to 4 in the cells 100 to 400 m before"},
    {"s1", kL, "s1", "", "Long", "valore_1 = s1 × 10 + d1; stored only"},
    {"s2", kL, "s2", "", "Long", "valore_2 = s2 × 10 + d2; stored only"},
    {"s3", kL, "s3", "", "Long", "valore_3 = s3 × 10 + d3; stored only"},
    {"rapp", kL, "rapp", "", "Long", "the tens of valore_4, see sx; stored only"},
    {"dx", kL, "dx", "", "Long", "part of valore_4, see sx; with sx, the code of the approach marks"},
    {"d1", kL, "d1", "", "Long", "the units of valore_1, see s1; stored only"},
    {"d2", kL, "d2", "", "Long", "the units of valore_2, see s2; stored only"},
    {"d3", kL, "d3", "", "Long", "the units of valore_3, see s3; stored only"},
    {"tempo", kL, "tempo", "", "Long", "tempo_segnale when sx is 2 (1 to 100 raised to 101), low 8 bits"}};
constexpr ValueSpec kSlowdown[] = {
    {"x, the start", kL, "x", "m", "Long", "start cell round(x / 50 + 1), kind 3; warning board 1200 m before"},
    {"v, the speed", kL, "v", "km/h", "Long", "valore_1 of the start, end and warning cells"},
    {"l, the length", kL, "l", "m", "Long", "end cell round((x + l) / 50 + 1), kind 2"},
    {"f_tt", kL, "f_tt", "", "Long", "valore_3 of the start and end cells, low 16 bits; stored only"},
    {"f_ta", kL, "f_ta", "", "Long", "0: no marker cells before the warning board"},
    {"d_v", kL, "d_v", "", "Long",
     "0 or not 0: when not 0, valore_2 of the start, end and warning cells (low 16 bits) and 1 to 4 in the "
     "marker cells; otherwise stored only"}};
constexpr ValueSpec kCodeChange[] = {
    {"the position", kL, "position", "m", "Long",
     "the cell round(position / 50), which begins 50 m before the position"},
    {"the code", kL, "code", "", "Long", "above 0: kind 12 with valore_1 = the code; 0 or less: kind 13"}};
constexpr ValueSpec kStation[] = {
    {"the position", kL, "position", "m", "Long; a multiple of 50 (else error 8)",
     "progressiva; the centre of the zone"},
    {"the station kind", kB, "kind", "", "Byte",
     "tipo_stazione; decides the zone, the stop cell and the approach marks"},
    {"the length of the station", kL, "length", "m", "Long; a multiple of 100 (else error 9)",
     "the size of the zone (not stored)"},
    {"par_1", kB, "par_1", "", "Byte", "par_1, a flag; stored only"},
    {"par_2", kB, "par_2", "", "Byte", "par_2, a flag (stored as 0 below 600 m and at the first station); stored only"},
    {"par_3", kB, "par_3", "", "Byte", "par_3; not 0: a centred zone reaches 50 m further"},
    {"par_4", kI, "par_4", "", "Integer", "par_4; stored only"},
    {"par_5", kI, "par_5", "", "Integer", "par_5; stored only"},
    {"par_6", kB, "par_6", "", "Byte", "par_6; stored only"},
    {"par_7", kI, "par_7", "", "Integer", "par_7; stored only"},
    {"par_8", kI, "par_8", "", "Integer", "par_8; stored only"},
    {"par_9", kI, "par_9", "", "Integer", "par_9; stored only"},
    {"the stop time sosta", kB, "sosta", "", "Byte",
     "sosta, the stop time; stored only: the stop cell, the zone and the marks come from the kind"},
    {"the timetable hours", kL, "hours", "h", "Long", "orario = (hours × 60 + minutes) × 60 + seconds"},
    {"the timetable minutes", kL, "minutes", "min", "Long", "orario, see the hours"},
    {"the timetable seconds", kL, "seconds", "s", "Long", "orario, see the hours"},
    {"the name", kT, "name", "text", "up to 65535 bytes; no comma unless in double quotes", "nome"}};

constexpr SourceFile kLine = SourceFile::LineDescription;
constexpr SourceFile kTrain = SourceFile::TrainService;
constexpr ReadingPart kGeneral = ReadingPart::LineGeneral;
constexpr ReadingPart kItems = ReadingPart::LineItems;
constexpr ReadingPart kService = ReadingPart::TrainService;
constexpr FirstValue kPlace = FirstValue::Place;
constexpr FirstValue kSetting = FirstValue::Setting;

// The readers' tests, one an entry.
bool IsRouteLength(std::string_view f) {
  return ContainsIgnoringCase(f, "percorso") && ContainsIgnoringCase(f, "lunghezza");
}
bool IsProgressivaTre(std::string_view f) { return Contains(f, "tre") && Contains(f, "progressiva"); }
bool IsProgressivaDue(std::string_view f) { return Contains(f, "due") && Contains(f, "progressiva"); }
bool IsProgressivaUno(std::string_view f) { return Contains(f, "uno") && Contains(f, "progressiva"); }
bool IsSfondoUno(std::string_view f) { return Contains(f, "sfondo") && Contains(f, "uno"); }
bool IsSfondoDue(std::string_view f) { return Contains(f, "sfondo") && Contains(f, "due"); }
bool IsSfondoTre(std::string_view f) { return Contains(f, "sfondo") && Contains(f, "tre"); }
bool IsCabSignalling(std::string_view f) { return Contains(f, "segnali") && Contains(f, "ripetizione"); }
bool IsGradient(std::string_view f) { return ContainsIgnoringCase(f, "pendenza"); }
bool IsCurve(std::string_view f) { return ContainsIgnoringCase(f, "curva"); }
bool IsMountain(std::string_view f) { return ContainsIgnoringCase(f, "montagna"); }
bool IsIndicator(std::string_view f) { return ContainsIgnoringCase(f, "indicatori_v"); }
bool IsBoard(std::string_view f) { return ContainsIgnoringCase(f, "indicat") && ContainsIgnoringCase(f, "cartello"); }
bool IsBrakedMass(std::string_view f) { return ContainsIgnoringCase(f, "frenata") && ContainsIgnoringCase(f, "massa"); }
bool IsCoaches(std::string_view f) { return ContainsIgnoringCase(f, "vetture"); }
bool IsSpeed(std::string_view f) { return ContainsIgnoringCase(f, "velocit"); }
bool IsAdhesion(std::string_view f) { return ContainsIgnoringCase(f, "aderenza"); }
bool IsClock(std::string_view f) { return ContainsIgnoringCase(f, "orologio"); }
bool IsSand(std::string_view f) { return ContainsIgnoringCase(f, "sabbia"); }
bool IsSignal(std::string_view f) { return ContainsIgnoringCase(f, "segnale"); }
bool IsSlowdown(std::string_view f) { return ContainsIgnoringCase(f, "rallentamento"); }
bool IsCodeChange(std::string_view f) { return ContainsIgnoringCase(f, "abbattimento"); }
bool IsStation(std::string_view f) { return ContainsIgnoringCase(f, "stazione"); }

// The spellings of the entries.
constexpr const char* kCurveSpellings[] = {"curvas1", "curvas2", "curvas3", "curvas4", "curvas5", "curvas6",
                                           "curvad1", "curvad2", "curvad3", "curvad4", "curvad5", "curvad6"};
constexpr const char* kCabSpellings[] = {"ripetizione segnali 4 codici", "ripetizione segnali 9 codici"};
#define SPELLING(name, text) constexpr const char* name[] = {text}
SPELLING(kRouteLengthSpelling, "lunghezza percorso");
SPELLING(kTreSpelling, "progressiva chilometrica tre");
SPELLING(kDueSpelling, "progressiva chilometrica due");
SPELLING(kUnoSpelling, "progressiva chilometrica uno");
SPELLING(kSfondoUnoSpelling, "sfondo uno");
SPELLING(kSfondoDueSpelling, "sfondo due");
SPELLING(kSfondoTreSpelling, "sfondo tre");
SPELLING(kGradientSpelling, "pendenza");
SPELLING(kMountainSpelling, "montagna");
SPELLING(kIndicatorSpelling, "indicatori_vmax");
SPELLING(kBoardSpelling, "cartello_indicatore");
SPELLING(kBrakedMassSpelling, "percentuale massa frenata");
SPELLING(kCoachesSpelling, "numero vetture");
SPELLING(kSpeedSpelling, "velocita");
SPELLING(kAdhesionSpelling, "aderenza");
SPELLING(kClockSpelling, "orologio");
SPELLING(kSandSpelling, "sabbia");
SPELLING(kSignalSpelling, "segnale");
SPELLING(kSlowdownSpelling, "rallentamento");
SPELLING(kCodeChangeSpelling, "abbattimento");
SPELLING(kStationSpelling, "stazione");
#undef SPELLING

constexpr const char* kLineHeaders[] = {"generale", "curve", "pendenze", "montagne", "cartelli", "indicazioni", "fine"};
constexpr const char* kTrainHeaders[] = {"generale",      "aderenze", "vel_limite", "stazioni",
                                         "rallentamenti", "segnali",  "codici",     "fine"};

constexpr const char* kProgressiveSummary =
    "A kilometric progressive zone: where the line's chainage is given. Lower case exactly.";
constexpr const char* kBackgroundSummary = "A background setting for the simulator. Lower case exactly.";

}  // namespace

namespace keyword {
const KeywordSpec kLunghezzaPercorso{
    kLine,
    kGeneral,
    "lunghezza percorso",
    "lunghezza percorso",
    kRouteLengthSpelling,
    IsRouteLength,
    kRouteLength,
    kSetting,
    "generale",
    "The length of the line: sizes the route (one cell per 50 m, plus a run-out of 7000 m) and the plan of the track."};
const KeywordSpec kProgressivaTre{kLine,
                                  kGeneral,
                                  "progressiva chilometrica tre",
                                  "progressiva chilometrica tre",
                                  kTreSpelling,
                                  IsProgressivaTre,
                                  kProgressive,
                                  kSetting,
                                  "generale",
                                  kProgressiveSummary};
const KeywordSpec kProgressivaDue{kLine,
                                  kGeneral,
                                  "progressiva chilometrica due",
                                  "progressiva chilometrica due",
                                  kDueSpelling,
                                  IsProgressivaDue,
                                  kProgressive,
                                  kSetting,
                                  "generale",
                                  kProgressiveSummary};
const KeywordSpec kProgressivaUno{kLine,
                                  kGeneral,
                                  "progressiva chilometrica uno",
                                  "progressiva chilometrica uno",
                                  kUnoSpelling,
                                  IsProgressivaUno,
                                  kProgressive,
                                  kSetting,
                                  "generale",
                                  kProgressiveSummary};
const KeywordSpec kSfondoUno{kLine,       kGeneral,       "sfondo uno", "sfondo uno", kSfondoUnoSpelling,
                             IsSfondoUno, kBackgroundOne, kSetting,     "generale",   kBackgroundSummary};
const KeywordSpec kSfondoDue{kLine,       kGeneral,       "sfondo due", "sfondo due", kSfondoDueSpelling,
                             IsSfondoDue, kBackgroundTwo, kSetting,     "generale",   kBackgroundSummary};
const KeywordSpec kSfondoTre{kLine,       kGeneral,         "sfondo tre", "sfondo tre", kSfondoTreSpelling,
                             IsSfondoTre, kBackgroundThree, kSetting,     "generale",   kBackgroundSummary};
const KeywordSpec kRipetizioneSegnali{
    kLine,
    kGeneral,
    "ripetizione segnali 4 codici",
    "ripetizione segnali",
    kCabSpellings,
    IsCabSignalling,
    kCabSignalling,
    kSetting,
    "generale",
    "The stretch equipped for cab signalling; the digit in the keyword (4 or 9) is its number of codes."};
const KeywordSpec kPendenza{kLine,
                            kItems,
                            "pendenza",
                            "pendenza",
                            kGradientSpelling,
                            IsGradient,
                            kGradient,
                            kPlace,
                            "pendenze",
                            "A gradient step: the gradient holds from its position up to the next `pendenza` line."};
const KeywordSpec kCurva{
    kLine,
    kItems,
    "curvas3",
    "curva",
    kCurveSpellings,
    IsCurve,
    kCurve,
    kPlace,
    "curve",
    "A curve: `curvas` turns left, `curvad` right; the digit 1 to 6 is its class (1: radius about 10000 m, 6: about "
    "333 m)."};
const KeywordSpec kMontagna{kLine,      kItems,    "montagna", "montagna", kMountainSpelling,
                            IsMountain, kMountain, kPlace,     "montagne", "A mountain section."};
const KeywordSpec kIndicatoriVmax{kLine,
                                  kItems,
                                  "indicatori_vmax",
                                  "indicatori_vmax",
                                  kIndicatorSpelling,
                                  IsIndicator,
                                  kIndicator,
                                  kPlace,
                                  "cartelli",
                                  "A maximum-speed indicator: two sets of three speeds, each with a stripe count."};
const KeywordSpec kCartelloIndicatore{kLine,
                                      kItems,
                                      "cartello_indicatore",
                                      "cartello_indicatore",
                                      kBoardSpelling,
                                      IsBoard,
                                      kBoard,
                                      kPlace,
                                      "indicazioni",
                                      "An indication board beside the track, with its caption."};
const KeywordSpec kMassaFrenata{kTrain,
                                kService,
                                "percentuale massa frenata",
                                "percentuale massa frenata",
                                kBrakedMassSpelling,
                                IsBrakedMass,
                                kBrakedMass,
                                kSetting,
                                "generale",
                                "The braked-mass percentage of the train."};
const KeywordSpec kNumeroVetture{kTrain,    kService, "numero vetture", "numero vetture", kCoachesSpelling,
                                 IsCoaches, kCoaches, kSetting,         "generale",       "The number of coaches."};
const KeywordSpec kVelocita{
    kTrain,         kService,
    "velocita",     "velocita",
    kSpeedSpelling, IsSpeed,
    kSpeedStep,     kPlace,
    "vel_limite",   "A speed-limit step: the limit holds from its position up to the next `velocita` line."};
const KeywordSpec kAderenza{kTrain,
                            kService,
                            "aderenza",
                            "aderenza",
                            kAdhesionSpelling,
                            IsAdhesion,
                            kAdhesionStep,
                            kPlace,
                            "aderenze",
                            "An adhesion step: the value holds from its position up to the next `aderenza` line."};
const KeywordSpec kOrologio{
    kTrain,         kService,
    "orologio",     "orologio",
    kClockSpelling, IsClock,
    kClock,         kSetting,
    "generale",     "The clock at the start of the run; the values may be separated by blanks alone."};
const KeywordSpec kSabbia{kTrain, kService, "sabbia", "sabbia",   kSandSpelling,
                          IsSand, kSand,    kSetting, "generale", "The sand of the train."};
const KeywordSpec kSegnale{
    kTrain,
    kService,
    "segnale",
    "segnale",
    kSignalSpelling,
    IsSignal,
    kSignal,
    kPlace,
    "segnali",
    "A signal: its eleven values are stored, combined, in its cell; approach marks go 100 to 400 m before it."};
const KeywordSpec kRallentamento{kTrain,
                                 kService,
                                 "rallentamento",
                                 "rallentamento",
                                 kSlowdownSpelling,
                                 IsSlowdown,
                                 kSlowdown,
                                 kPlace,
                                 "rallentamenti",
                                 "A temporary slowdown, with its warning board 1200 m before its start."};
const KeywordSpec kAbbattimento{kTrain,
                                kService,
                                "abbattimento",
                                "abbattimento",
                                kCodeChangeSpelling,
                                IsCodeChange,
                                kCodeChange,
                                kPlace,
                                "codici",
                                "A code-change point of the cab signalling, with the code that applies from there."};
const KeywordSpec kStazione{
    kTrain,           kService,
    "stazione",       "stazione",
    kStationSpelling, IsStation,
    kStation,         kPlace,
    "stazioni",       "A station (or a transit point) with its timetable; stations go in order of position."};
}  // namespace keyword

std::span<const KeywordSpec* const> AllKeywords() {
  static const KeywordSpec* const all[] = {&keyword::kLunghezzaPercorso,
                                           &keyword::kProgressivaTre,
                                           &keyword::kProgressivaDue,
                                           &keyword::kProgressivaUno,
                                           &keyword::kSfondoUno,
                                           &keyword::kSfondoDue,
                                           &keyword::kSfondoTre,
                                           &keyword::kRipetizioneSegnali,
                                           &keyword::kPendenza,
                                           &keyword::kCurva,
                                           &keyword::kMontagna,
                                           &keyword::kIndicatoriVmax,
                                           &keyword::kCartelloIndicatore,
                                           &keyword::kMassaFrenata,
                                           &keyword::kNumeroVetture,
                                           &keyword::kVelocita,
                                           &keyword::kAderenza,
                                           &keyword::kOrologio,
                                           &keyword::kSabbia,
                                           &keyword::kSegnale,
                                           &keyword::kRallentamento,
                                           &keyword::kAbbattimento,
                                           &keyword::kStazione};
  static_assert(std::size(all) == kKeywordCount);
  return all;
}

RecognisedKeywords::RecognisedKeywords(ReadingPart part, std::string_view field) {
  for (const KeywordSpec* spec : AllKeywords())
    if (spec->part == part && spec->recognises(field)) specs_[count_++] = spec;
}

const KeywordSpec* RecogniseKeyword(SourceFile file, std::string_view field) {
  if (file == SourceFile::LineDescription) {
    if (const KeywordSpec* general = RecognisedKeywords(ReadingPart::LineGeneral, field).front()) return general;
    return RecognisedKeywords(ReadingPart::LineItems, field).front();
  }
  return RecognisedKeywords(ReadingPart::TrainService, field).front();
}

size_t KeywordIndex(const KeywordSpec& spec) {
  const std::span<const KeywordSpec* const> all = AllKeywords();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == &spec) return i;
  return all.size();
}

std::span<const char* const> KeywordSpellings(SourceFile file) {
  static const std::vector<const char*> line = [] {
    std::vector<const char*> words;
    for (const KeywordSpec* spec : AllKeywords())
      if (spec->file == SourceFile::LineDescription)
        words.insert(words.end(), spec->spellings.begin(), spec->spellings.end());
    return words;
  }();
  static const std::vector<const char*> train = [] {
    std::vector<const char*> words;
    for (const KeywordSpec* spec : AllKeywords())
      if (spec->file == SourceFile::TrainService)
        words.insert(words.end(), spec->spellings.begin(), spec->spellings.end());
    return words;
  }();
  return file == SourceFile::LineDescription ? std::span<const char* const>(line) : std::span<const char* const>(train);
}

std::span<const char* const> SectionHeaders(SourceFile file) {
  if (file == SourceFile::LineDescription) return kLineHeaders;
  return kTrainHeaders;
}

std::string SizeText(ValueKind kind) {
  switch (kind) {
    case ValueKind::Long:
      return "a Long, -2147483648 to 2147483647";
    case ValueKind::Integer:
      return "an Integer, -32768 to 32767";
    case ValueKind::Byte:
      return "a Byte, 0 to 255";
    case ValueKind::Text:
      return "a text";
  }
  return "";
}

std::optional<CurveKeyword> ReadCurveKeyword(std::string_view field) {
  for (char digit = '1'; digit <= '6'; ++digit)
    if (Contains(field, std::string_view(&digit, 1)))
      return CurveKeyword{digit - '0', ContainsIgnoringCase(field, "s")};
  return std::nullopt;
}

int CabSignallingCodes(std::string_view field) {
  if (Contains(field, "4")) return 4;
  if (Contains(field, "9")) return 9;
  return 0;
}

std::string KeywordMeaning(const KeywordSpec& spec, std::string_view field) {
  if (&spec == &keyword::kCurva) {
    const std::optional<CurveKeyword> curve = ReadCurveKeyword(field);
    if (!curve)
      return "a curve without a class: the keyword holds no digit 1 to 6, and the reading stops with error " +
             std::to_string(error_number::kCurve);
    return std::string("a ") + (curve->left ? "left" : "right") + " curve of class " + std::to_string(curve->classe);
  }
  if (&spec == &keyword::kRipetizioneSegnali) {
    const int codes = CabSignallingCodes(field);
    if (codes == 0)
      return "cab signalling without a number of codes: the keyword holds neither 4 nor 9, and the reading stops "
             "with error " +
             std::to_string(error_number::kCabSignallingCodes);
    return "cab signalling with " + std::to_string(codes) + " codes";
  }
  return "";
}

}  // namespace scenario
