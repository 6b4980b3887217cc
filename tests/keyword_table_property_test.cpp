// The keyword table is what the readers read: over made-up scenarios and
// the fuzzers' inputs, every line the readers read is read by exactly the
// entries RecognisedKeywords gives for its keyword field, in that order,
// and no line of the train service that the table recognises goes unread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "compiler/compile_run.h"
#include "compiler/fields/keyword_table.h"
#include "compiler/fields/reading_observer.h"
#include "model/file_names.h"
#include "platform/files/memory_file_system.h"
#include "tests/support/fuzz_checks.h"
#include "tests/support/scenario_generator.h"
#include "tests/support/temp_dir.h"

namespace scenario {
namespace {

// Every keyword field of a source, with the entries whose values were read
// for it.
struct KeywordFieldRead {
  std::string field;
  FieldPosition at;
  std::vector<const KeywordSpec*> read_as;
};

class ReadingLog : public ReadingObserver {
 public:
  void Warn(const ReadingWarning&) override {}
  void KeywordField(const std::string& file, const std::string& field, FieldPosition at) override {
    fields[file].push_back({field, at, {}});
  }
  void LineValues(const std::string& file, const KeywordSpec& spec, FieldPosition keyword) override {
    std::vector<KeywordFieldRead>& read = fields[file];
    auto it = std::find_if(read.rbegin(), read.rend(), [&](const KeywordFieldRead& f) { return f.at == keyword; });
    ASSERT_NE(it, read.rend()) << "values of '" << spec.keyword << "' read for no keyword field told";
    it->read_as.push_back(&spec);
  }
  std::map<std::string, std::vector<KeywordFieldRead>> fields;
};

void ExpectTableIsWhatIsRead(const std::string& line_text, const std::string& train_text, bool with_plan) {
  MemoryFileSystem files;
  const Workspace workspace{files, "/run/"};
  const std::string line_name = LineSourceName("Prova");
  const std::string train_name = TrainSourceName("Prova", "1");
  files.files[workspace.PathOf(line_name)] = line_text;
  files.files[workspace.PathOf(train_name)] = train_text;
  ScenarioModel model;
  model.nome_linea = "Prova";
  model.numero_treno = "1";
  SilentWindow window;
  ReadingLog log;
  try {
    memorizza_percorso(model, with_plan ? 1 : 0, workspace, window, nullptr, &log);
  } catch (...) {
    // A run that ends through the message box has read what it read.
  }
  for (const auto& [file, read] : log.fields) {
    const bool train = file == train_name;
    bool general_found = false;
    for (size_t i = 0; i < read.size(); ++i) {
      const KeywordFieldRead& f = read[i];
      SCOPED_TRACE(file + ":" + std::to_string(f.at.line) + ":" + std::to_string(f.at.column) + " '" + f.field + "'");
      const bool last = i + 1 == read.size();
      if (!f.read_as.empty()) {
        const ReadingPart part = f.read_as.front()->part;
        const RecognisedKeywords expected(part, f.field);
        ASSERT_LE(f.read_as.size(), expected.size());
        for (size_t k = 0; k < f.read_as.size(); ++k) EXPECT_EQ(f.read_as[k], *(expected.begin() + k));
        // Only the line the reading stopped at is read by fewer.
        if (!last) {
          EXPECT_EQ(f.read_as.size(), expected.size());
        }
      }
      // The train service reads every field after its [generale] but the
      // comments and the field that ends the file.
      if (train && general_found && !last && f.field.find('-') == std::string::npos &&
          !RecognisedKeywords(ReadingPart::TrainService, f.field).empty()) {
        EXPECT_FALSE(f.read_as.empty()) << "recognised but not read";
      }
      std::string lower = f.field;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (lower.find("[generale]") != std::string::npos) general_found = true;
    }
  }
}

TEST(KeywordTableProperty, MadeUpScenariosAreReadByTheTable) {
  for (uint64_t seed = 1; seed <= 120; ++seed) {
    for (bool crowded : {false, true}) {
      const auto s = crowded ? testing_support::GenerateCrowdedScenario(seed) : testing_support::GenerateScenario(seed);
      SCOPED_TRACE(s.kind + ", seed " + std::to_string(seed));
      ExpectTableIsWhatIsRead(s.line_description, s.train_service, s.with_plan);
    }
  }
}

TEST(KeywordTableProperty, FuzzInputsAreReadByTheTable) {
  const std::filesystem::path fuzz = std::filesystem::path(SCENARIO_SOURCE_DIR) / "fuzz";
  size_t inputs = 0;
  for (const char* kind : {"corpus", "regressions"}) {
    for (const char* target : {"line_description", "train_service"}) {
      const std::filesystem::path directory = fuzz / kind / target;
      if (!std::filesystem::is_directory(directory)) continue;
      for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        SCOPED_TRACE(entry.path().string());
        const std::string text = testing_support::ReadWholeFile(entry.path());
        const bool line = std::string(target) == "line_description";
        for (bool with_plan : {true, false})
          ExpectTableIsWhatIsRead(line ? text : testing_support::BuiltInLineSource(),
                                  line ? testing_support::BuiltInTrainSource() : text, with_plan);
        ++inputs;
      }
    }
  }
  EXPECT_GT(inputs, 10u);
}

}  // namespace
}  // namespace scenario
