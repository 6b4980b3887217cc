// regress_compare: holds the results of compile_corpus built from the
// reference commit against those of this tree, scenario by scenario.
//
//   regress_compare REF NOW KINDS ADOPTED [--differing FILE] [--explain REF_DUMP NOW_DUMP]
//
// REF and NOW are result files of the same corpus; KINDS says what each
// scenario is (regression_corpus); ADOPTED lists the scenarios a change of
// behaviour moves on purpose, one a line: its number, then the reason
// ("#" starts a comment). Prints the error numbers the corpus exercised and
// a table of the differences; --differing writes the numbers of the
// scenarios that differ, and --explain, given the files compile_corpus
// --dump wrote for them on both sides, names each file's first differing
// byte and the field it falls in. Ends with 1 when a scenario differs that
// ADOPTED does not list, or a result is missing on one side.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/regress/compiled_byte_field.h"

namespace {

using scenario::testing_support::CompiledByteField;
using scenario::testing_support::FirstDifference;

struct LeftFile {
  std::string name;
  std::string size;
  std::string hash;
  size_t index = 0;  // its place on the result line, as dumped
};

struct Result {
  std::vector<std::string> outcome;  // error number, position, shown, escaped, reading's end
  std::vector<LeftFile> files;
};

constexpr const char* kOutcomeNames[] = {"error number", "error position", "number shown", "escaped",
                                         "reading ended at"};
constexpr size_t kOutcomeFields = 5;

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, '\t')) fields.push_back(field);
  return fields;
}

template <typename Results>
bool ReadResults(const std::string& path, Results* results) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "regress_compare: cannot read " << path << "\n";
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    const std::vector<std::string> fields = SplitTabs(line);
    if (fields.size() < 1 + kOutcomeFields) {
      std::cerr << "regress_compare: " << path << ": a result line cut short: " << line << "\n";
      return false;
    }
    Result& result = (*results)[fields[0]];
    result.outcome.assign(fields.begin() + 1, fields.begin() + 1 + kOutcomeFields);
    for (size_t i = 1 + kOutcomeFields; i < fields.size(); ++i) {
      // NAME SIZE HASH; the name may hold blanks.
      const std::string& f = fields[i];
      const size_t hash_at = f.rfind(' ');
      const size_t size_at = hash_at == std::string::npos ? std::string::npos : f.rfind(' ', hash_at - 1);
      if (size_at == std::string::npos) {
        std::cerr << "regress_compare: " << path << ": a file without size or hash: " << f << "\n";
        return false;
      }
      result.files.push_back({f.substr(0, size_at), f.substr(size_at + 1, hash_at - size_at - 1), f.substr(hash_at + 1),
                              i - 1 - kOutcomeFields});
    }
  }
  return true;
}

std::map<std::string, std::string> ReadKeyed(const std::string& path, char separator) {
  std::map<std::string, std::string> keyed;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t at = line.find(separator);
    keyed[line.substr(0, at)] = at == std::string::npos ? "" : line.substr(at + 1);
  }
  return keyed;
}

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// One row of the table: what differs in one scenario.
struct Difference {
  std::string what;   // the outcome's field or the file
  std::string where;  // first byte and field, where known
  std::string was;
  std::string now;
};

std::vector<Difference> Compare(const Result& ref, const Result& now) {
  std::vector<Difference> rows;
  for (size_t i = 0; i < kOutcomeFields; ++i)
    if (ref.outcome[i] != now.outcome[i]) rows.push_back({kOutcomeNames[i], "", ref.outcome[i], now.outcome[i]});
  std::map<std::string, const LeftFile*> ref_files;
  for (const LeftFile& f : ref.files) ref_files[f.name] = &f;
  for (const LeftFile& f : now.files) {
    auto found = ref_files.find(f.name);
    if (found == ref_files.end()) {
      rows.push_back({f.name, "", "no file", f.size + " bytes"});
      continue;
    }
    if (found->second->hash != f.hash || found->second->size != f.size)
      rows.push_back({f.name, "", found->second->size + " bytes", f.size + " bytes"});
    ref_files.erase(found);
  }
  for (const auto& [name, f] : ref_files) rows.push_back({name, "", f->size + " bytes", "no file"});
  return rows;
}

// Up to four bytes from `at`, in hex.
std::string BytesAt(const std::string& bytes, size_t at) {
  std::string hex;
  for (size_t i = at; i < bytes.size() && i < at + 4; ++i) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02x ", static_cast<unsigned char>(bytes[i]));
    hex += pair;
  }
  return hex.empty() ? "its end" : hex.substr(0, hex.size() - 1);
}

// Scenario numbers in their order: 953 before 1630.
struct ByNumber {
  bool operator()(const std::string& a, const std::string& b) const {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  }
};

// Where the two sides' dumped files of a scenario first differ.
void Explain(const std::string& id, const Result& ref, const Result& now, const std::string& ref_dump,
             const std::string& now_dump, std::vector<Difference>& rows) {
  for (Difference& row : rows) {
    const auto index_of = [&](const Result& r) -> std::optional<size_t> {
      for (const LeftFile& f : r.files)
        if (f.name == row.what) return f.index;
      return std::nullopt;
    };
    const std::optional<size_t> a = index_of(ref);
    const std::optional<size_t> b = index_of(now);
    if (!a || !b) continue;
    const std::filesystem::path ref_path = std::filesystem::path(ref_dump) / id / std::to_string(*a);
    const std::filesystem::path now_path = std::filesystem::path(now_dump) / id / std::to_string(*b);
    if (!std::filesystem::exists(ref_path) || !std::filesystem::exists(now_path)) continue;
    const std::string ref_bytes = ReadWhole(ref_path);
    const std::string now_bytes = ReadWhole(now_path);
    const std::optional<size_t> first = FirstDifference(ref_bytes, now_bytes);
    if (!first) continue;
    row.where = "byte " + std::to_string(*first) + ": " +
                CompiledByteField(row.what, ref_bytes.size() > *first ? ref_bytes : now_bytes, *first);
    row.was = BytesAt(ref_bytes, *first) + " (" + row.was + ")";
    row.now = BytesAt(now_bytes, *first) + " (" + row.now + ")";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: regress_compare REF NOW KINDS ADOPTED [--differing FILE] [--explain REF_DUMP NOW_DUMP]\n";
    return 64;
  }
  std::string differing_path, ref_dump, now_dump;
  for (int i = 5; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--differing" && i + 1 < argc) {
      differing_path = argv[++i];
    } else if (arg == "--explain" && i + 2 < argc) {
      ref_dump = argv[++i];
      now_dump = argv[++i];
    } else {
      std::cerr << "regress_compare: unknown argument " << arg << "\n";
      return 64;
    }
  }
  std::map<std::string, Result, ByNumber> ref, now;
  if (!ReadResults(argv[1], &ref) || !ReadResults(argv[2], &now)) return 1;
  const std::map<std::string, std::string> kinds = ReadKeyed(argv[3], '\t');
  const std::map<std::string, std::string> adopted = ReadKeyed(argv[4], ' ');

  // What the corpus exercised, on this tree's side.
  std::map<std::string, size_t> numbers;
  for (const auto& [id, result] : now) {
    ++numbers["error " + result.outcome[0]];
    if (result.outcome[2] != "-") ++numbers["shown " + result.outcome[2]];
    if (result.outcome[3] != "-") ++numbers["escaped"];
  }
  std::cout << now.size() << " scenarios; outcomes:";
  for (const auto& [number, count] : numbers) std::cout << "  " << number << ": " << count;
  std::cout << "\n";

  bool failed = false;
  size_t differ = 0, adopted_differ = 0;
  std::vector<std::string> differing;
  for (const auto& [id, now_result] : now) {
    auto found = ref.find(id);
    if (found == ref.end()) {
      std::cout << "scenario " << id << ": no result from the reference\n";
      failed = true;
      continue;
    }
    std::vector<Difference> rows = Compare(found->second, now_result);
    if (rows.empty()) continue;
    ++differ;
    const bool is_adopted = adopted.count(id) != 0;
    if (is_adopted)
      ++adopted_differ;
    else
      failed = true;
    differing.push_back(id);
    if (!ref_dump.empty()) Explain(id, found->second, now_result, ref_dump, now_dump, rows);
    auto kind = kinds.find(id);
    std::cout << "scenario " << id << (is_adopted ? " (adopted: " + adopted.at(id) + ")" : "") << ": "
              << (kind == kinds.end() ? "" : kind->second) << "\n";
    for (const Difference& row : rows)
      std::cout << "    " << row.what << (row.where.empty() ? "" : " at " + row.where) << ": " << row.was << " -> "
                << row.now << "\n";
  }
  for (const auto& [id, result] : ref)
    if (!now.count(id)) {
      std::cout << "scenario " << id << ": no result from this tree\n";
      failed = true;
    }
  for (const auto& [id, reason] : adopted)
    if (std::find(differing.begin(), differing.end(), id) == differing.end() && now.count(id))
      std::cout << "scenario " << id << " is listed as adopted (" << reason << ") but compiles as the reference does\n";
  if (!differing_path.empty()) {
    std::ofstream out(differing_path);
    for (const std::string& id : differing) out << id << "\n";
  }
  std::cout << now.size() << " scenarios compared: " << differ << " differ";
  if (adopted_differ) std::cout << ", " << adopted_differ << " of them listed as adopted";
  std::cout << "\n";
  return failed ? 1 : 0;
}
