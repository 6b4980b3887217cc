// The editors' grammars colour what the keyword table recognises: every
// spelling of every keyword and every section header, and no neighbour the
// readers would not read.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "compiler/fields/keyword_table.h"
#include "tests/support/temp_dir.h"

namespace scenario {
namespace {

const std::filesystem::path kEditors = std::filesystem::path(SCENARIO_SOURCE_DIR) / "editors";

// The words of a Notepad++ keyword list: quoted ones whole.
std::set<std::string> UdlWords(const std::string& udl, const std::string& list) {
  const std::string open = "<Keywords name=\"" + list + "\">";
  const size_t start = udl.find(open);
  EXPECT_NE(start, std::string::npos) << list;
  if (start == std::string::npos) return {};
  const size_t from = start + open.size();
  std::string text = udl.substr(from, udl.find("</Keywords>", from) - from);
  std::set<std::string> words;
  size_t at = 0;
  const std::string quote = "&quot;";
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
    } else if (text.compare(at, quote.size(), quote) == 0) {
      const size_t end = text.find(quote, at + quote.size());
      words.insert(text.substr(at + quote.size(), end - at - quote.size()));
      at = end + quote.size();
    } else {
      const size_t end = std::min(text.find(' ', at), text.size());
      words.insert(text.substr(at, end - at));
      at = end;
    }
  }
  return words;
}

std::set<std::string> Spellings(SourceFile file) {
  std::set<std::string> words;
  for (const char* word : KeywordSpellings(file)) words.insert(word);
  return words;
}

TEST(EditorGrammars, NotepadPlusPlusListsTheTablesKeywordsAndHeaders) {
  const std::string udl = testing_support::ReadWholeFile(kEditors / "notepad++" / "scenario-sources.udl.xml");
  EXPECT_EQ(UdlWords(udl, "Keywords1"), Spellings(SourceFile::LineDescription));
  EXPECT_EQ(UdlWords(udl, "Keywords2"), Spellings(SourceFile::TrainService));
  std::set<std::string> headers;
  for (SourceFile file : {SourceFile::LineDescription, SourceFile::TrainService})
    for (const char* header : SectionHeaders(file)) headers.insert("[" + std::string(header) + "]");
  EXPECT_EQ(UdlWords(udl, "Keywords3"), headers);
}

TEST(EditorGrammars, VsCodeColoursEveryKeywordOfTheTableAndNoOther) {
  const std::string grammar =
      testing_support::ReadWholeFile(kEditors / "vscode" / "syntaxes" / "scenario.tmLanguage.json");
  const size_t rule = grammar.find("\"keyword\": {");
  ASSERT_NE(rule, std::string::npos);
  const std::string match_key = "\"match\": \"";
  const size_t from = grammar.find(match_key, rule) + match_key.size();
  std::string pattern = grammar.substr(from, grammar.find("\",", from) - from);
  // JSON's escapes, then the case rule the regex library takes as a flag.
  std::string unescaped;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '\\' && i + 1 < pattern.size()) ++i;
    unescaped += pattern[i];
  }
  ASSERT_EQ(unescaped.rfind("(?i)", 0), 0u) << unescaped;
  const std::regex keyword(unescaped.substr(4), std::regex::icase);
  for (SourceFile file : {SourceFile::LineDescription, SourceFile::TrainService})
    for (const char* word : KeywordSpellings(file)) {
      EXPECT_TRUE(std::regex_search(std::string(word) + ",  100", keyword)) << word;
      // What the table does not recognise is not coloured as a keyword.
      EXPECT_TRUE(RecogniseKeyword(file, word) != nullptr) << word;
    }
  for (const char* other : {"curvas7", "curva", "sfondo quattro", "ripetizione segnali 5 codici", "segnali"}) {
    EXPECT_FALSE(std::regex_search(std::string(other) + ",  100", keyword)) << other;
  }
}

}  // namespace
}  // namespace scenario
