// compile_corpus: compiles every scenario of a corpus as the compactor does,
// in memory, and writes one line of results per scenario. The regression
// net builds this one file twice, in this tree and in the tree of the
// reference commit, so it may use only what both have: the compile run, the
// in-memory file system and the silent window. Keep it to them.
//
//   compile_corpus CORPUS RESULTS [--dump DIR ID...]
//
// The corpus (written by regression_corpus) is a run of scenarios, each:
//   "scenario ID\n" "plan 0|1\n"
//   "name LEN\n" LEN bytes "\n"      the line's name (nome_linea)
//   "train LEN\n" LEN bytes "\n"     the train's number (numero_treno)
//   "line LEN\n" LEN bytes "\n"      the line description; LEN -1: no file
//   "service LEN\n" LEN bytes "\n"   the train service; LEN -1: no file
//
// A result line holds, separated by tabs: the ID; the error number and the
// error position; the number shown when the run ended through the message
// box, or "-"; what escaped the run when something did, or "-"; where the
// reading ended (source, keyword's line:column, field's line:column); then,
// for every file left in the run's directory, by name, "NAME SIZE HASH"
// (the name with tab, newline and backslash escaped, the 64-bit FNV-1a of
// the bytes in hex). With --dump, the files of the scenarios named are also
// written whole, as DIR/ID/0, DIR/ID/1, ... in the order of the result line.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "compiler/compile_run.h"
#include "compiler/error_reporting.h"
#include "model/file_names.h"
#include "platform/files/memory_file_system.h"
#include "platform/files/workspace.h"
#include "platform/window/window.h"

namespace {

using scenario::MemoryFileSystem;
using scenario::ScenarioModel;
using scenario::Workspace;

struct CorpusScenario {
  std::string id;
  bool with_plan = true;
  std::string nome_linea;
  std::string numero_treno;
  std::optional<std::string> line_description;
  std::optional<std::string> train_service;
};

class CorpusReader {
 public:
  explicit CorpusReader(std::istream& in) : in_(in) {}

  // False at the end of the corpus; throws on a corpus cut short.
  bool Next(CorpusScenario* s) {
    std::string word;
    if (!(in_ >> word)) return false;
    Expect(word, "scenario");
    in_ >> s->id;
    in_ >> word;
    Expect(word, "plan");
    int plan = 1;
    in_ >> plan;
    s->with_plan = plan != 0;
    s->nome_linea = Bytes("name").value_or("");
    s->numero_treno = Bytes("train").value_or("");
    s->line_description = Bytes("line");
    s->train_service = Bytes("service");
    return true;
  }

 private:
  void Expect(const std::string& word, const char* expected) {
    if (!in_ || word != expected)
      throw std::runtime_error(std::string("corpus: '") + expected + "' expected, '" + word + "' found");
  }
  std::optional<std::string> Bytes(const char* label) {
    std::string word;
    long long length = 0;
    in_ >> word;
    Expect(word, label);
    in_ >> length;
    if (!in_ || in_.get() != '\n') throw std::runtime_error(std::string("corpus: bad length of ") + label);
    if (length < 0) return std::nullopt;
    std::string bytes(static_cast<size_t>(length), '\0');
    in_.read(bytes.data(), length);
    if (in_.gcount() != length || in_.get() != '\n')
      throw std::runtime_error(std::string("corpus: ") + label + " cut short");
    return bytes;
  }
  std::istream& in_;
};

uint64_t Fnv1a(const std::string& bytes) {
  uint64_t hash = 14695981039346656037ULL;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  return hash;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\\')
      out += "\\\\";
    else
      out += c;
  }
  return out;
}

struct Outcome {
  std::string line;                          // the result line, without its end
  std::map<std::string, std::string> files;  // what the run left, by name
};

Outcome Compile(const CorpusScenario& s) {
  MemoryFileSystem files;
  const std::string directory = "/corpus/";
  const Workspace workspace{files, directory};
  if (s.line_description) files.files[workspace.PathOf(scenario::LineSourceName(s.nome_linea))] = *s.line_description;
  if (s.train_service)
    files.files[workspace.PathOf(scenario::TrainSourceName(s.nome_linea, s.numero_treno))] = *s.train_service;
  ScenarioModel model;
  model.nome_linea = s.nome_linea;
  model.numero_treno = s.numero_treno;
  scenario::SilentWindow window;
  scenario::ReadingPlace place;
  std::string shown = "-";
  std::string escaped = "-";
  try {
    scenario::memorizza_percorso(model, s.with_plan ? 1 : 0, workspace, window, &place);
  } catch (const scenario::ErroreShown& e) {
    shown = e.numero;
  } catch (const std::exception& e) {
    escaped = Escaped(e.what());
  } catch (...) {
    escaped = "an exception of no standard type";
  }
  std::ostringstream line;
  line << s.id << '\t' << model.codice_errore << '\t' << model.posizione_errore << '\t' << shown << '\t' << escaped
       << '\t' << Escaped(place.file) << ' ' << place.keyword.line << ':' << place.keyword.column << ' '
       << place.field.line << ':' << place.field.column;
  Outcome outcome;
  for (const auto& [path, bytes] : files.files) {
    const std::string name = path.rfind(directory, 0) == 0 ? path.substr(directory.size()) : path;
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(bytes)));
    line << '\t' << Escaped(name) << ' ' << bytes.size() << ' ' << hash;
    outcome.files[name] = bytes;
  }
  outcome.line = line.str();
  return outcome;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (argc > 3 && (std::string(argv[3]) != "--dump" || argc < 5))) {
    std::cerr << "usage: compile_corpus CORPUS RESULTS [--dump DIR ID...]\n";
    return 64;
  }
  std::ifstream corpus(argv[1], std::ios::binary);
  if (!corpus) {
    std::cerr << "compile_corpus: cannot open " << argv[1] << "\n";
    return 1;
  }
  std::ofstream results(argv[2], std::ios::binary);
  std::set<std::string> dumped;
  std::filesystem::path dump_directory;
  if (argc > 3) {
    dump_directory = argv[4];
    for (int i = 5; i < argc; ++i) dumped.insert(argv[i]);
  }
  try {
    CorpusReader reader(corpus);
    CorpusScenario s;
    while (reader.Next(&s)) {
      if (!dumped.empty() && !dumped.count(s.id)) continue;
      const Outcome outcome = Compile(s);
      results << outcome.line << '\n';
      if (dumped.empty()) continue;
      const std::filesystem::path dir = dump_directory / s.id;
      std::filesystem::create_directories(dir);
      size_t index = 0;
      for (const auto& [name, bytes] : outcome.files) {
        std::ofstream out(dir / std::to_string(index++), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "compile_corpus: " << e.what() << "\n";
    return 1;
  }
  results.flush();
  if (!results) {
    std::cerr << "compile_corpus: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
