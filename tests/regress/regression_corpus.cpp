// regression_corpus: writes the scenarios of the regression net.
//
//   regression_corpus COUNT CORPUS KINDS
//
// CORPUS takes scenarios 0 to COUNT - 1 in the form compile_corpus reads
// (see tests/regress/compile_corpus.cpp); KINDS one line per scenario, its
// number, a tab and what was made.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "tests/regress/corpus_mutations.h"

namespace {

void PutBytes(std::ostream& out, const char* label, const std::optional<std::string>& bytes) {
  if (!bytes) {
    out << label << " -1\n";
    return;
  }
  out << label << ' ' << bytes->size() << '\n';
  out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
  out << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: regression_corpus COUNT CORPUS KINDS\n";
    return 64;
  }
  const uint64_t count = std::strtoull(argv[1], nullptr, 10);
  std::ofstream corpus(argv[2], std::ios::binary);
  std::ofstream kinds(argv[3], std::ios::binary);
  for (uint64_t i = 0; i < count; ++i) {
    const scenario::testing_support::CorpusEntry entry = scenario::testing_support::MakeCorpusEntry(i);
    corpus << "scenario " << i << "\nplan " << (entry.with_plan ? 1 : 0) << '\n';
    PutBytes(corpus, "name", entry.nome_linea);
    PutBytes(corpus, "train", entry.numero_treno);
    PutBytes(corpus, "line", entry.line_description);
    PutBytes(corpus, "service", entry.train_service);
    std::string kind = entry.kind;
    for (char& c : kind)
      if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    kinds << i << '\t' << kind << '\n';
  }
  corpus.flush();
  kinds.flush();
  if (!corpus || !kinds) {
    std::cerr << "regression_corpus: cannot write " << argv[2] << " or " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
