// What a line of a source says, for the editor's help: what the compile read
// there, from its account of the line, or, for a line the reading never came
// to (or one edited since the check), what the keyword table reads in its
// text. Every feature reads a line through here, and none reads a line's
// text its own way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/fields/keyword_table.h"
#include "tools/authoring/line_account.h"
#include "tools/lsp/source_code.h"
#include "tools/lsp/source_document.h"
#include "tools/lsp/source_lines.h"

namespace scenario::lsp {

// A value of a line.
struct LineValue {
  size_t index = 0;  // 0 for the first value after the keyword
  // The value as it is shown (UTF-8): the text or the number the compile
  // read; for a line it did not read, the field as written.
  std::string text;
  // The number the compile read; for a line it did not read, the whole
  // number the field holds. None for a text the compile read, or a field
  // that holds no whole number.
  std::optional<int64_t> number;
  bool is_text = false;  // the compile read a text
};

// A keyword the line's keyword field is read as, and its values.
struct KeywordReading {
  const KeywordSpec* spec = nullptr;
  // What the field says beyond the keyword's name: "a right curve of
  // class 4"; empty when nothing.
  std::string meaning;
  std::vector<LineValue> values;
  // The value at `index` (the last given, should there be several); null
  // when the line gives none there.
  const LineValue* ValueAt(size_t index) const;
};

struct LineReading {
  // The compile's account the reading comes from; null when it comes from
  // the keyword table's reading of the text.
  const tool::LineAccount* account = nullptr;
  // The keywords the field is read as: every one the compile read, in
  // turn; for a line it did not read, the one the table recognises. None
  // for a comment, a header, or a word that is no keyword.
  std::vector<KeywordReading> keywords;
  // Where the item stands or from which it holds, in metres: only for an
  // item that stands at a place, and only once its first value is read
  // (for a line not read: written as a whole number).
  std::optional<int64_t> metres;

  bool compiled() const { return account != nullptr; }
  const KeywordSpec* spec() const { return keywords.empty() ? nullptr : keywords.front().spec; }
};

// The account of line `line` (0-based) among `accounts`, when it is the
// account of the line as it stands: null when the reading never came to it,
// or when the line's keyword field, `keyword_text` (UTF-8), was edited
// since the check.
const tool::LineAccount* CurrentAccount(const std::vector<tool::LineAccount>& accounts, int line,
                                        std::string_view keyword_text);

// The keyword table's reading of a line's fields: the keyword the readers'
// first test takes the field for, what the field says, and the values as
// written. The one reading of a line that the compile has not read.
LineReading TableReading(const LineFields& fields);

// What the compile read of a line, from its account.
LineReading CompiledReading(const tool::LineAccount& account);

// The compile's reading where `account` is given, else the table's.
LineReading ReadingOf(const LineFields& fields, const tool::LineAccount* account);

// A line of a document, read: its fields where they stand, and what it says.
struct DocumentLine {
  std::string_view text;  // the line's bytes in the document (UTF-8)
  LineFields fields;
  LineReading reading;
};

// Line `line` (0-based) of `document`, read by the compile's account among
// `accounts` where that is the account of the line as it stands, else by
// the keyword table; `accounts` may be null (no check yet).
DocumentLine ReadDocumentLine(const SourceDocument& document, int line, const std::vector<tool::LineAccount>* accounts);

// The line under the editor's cursor: its fields, the cursor's byte within
// the line, and which value it is at (ValueAt: -1 for the keyword field).
struct LineAtCursor {
  std::string_view text;
  LineFields fields;
  size_t offset = 0;
  int value = -1;
};
std::optional<LineAtCursor> LineAt(const SourceDocument& document, TextPosition position);

// The editor's range of a field of line `line`, and of the whole line.
TextRange FieldRange(const SourceDocument& document, int line, FieldSpan span);
TextRange WholeLineRange(const SourceDocument& document, int line);

}  // namespace scenario::lsp
