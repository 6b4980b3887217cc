#include "tools/lsp/line_reading.h"

#include "encoding/text_encoding.h"

namespace scenario::lsp {

const LineValue* KeywordReading::ValueAt(size_t index) const {
  const LineValue* found = nullptr;
  for (const LineValue& value : values)
    if (value.index == index) found = &value;
  return found;
}

const tool::LineAccount* CurrentAccount(const std::vector<tool::LineAccount>& accounts, int line,
                                        std::string_view keyword_text) {
  for (const tool::LineAccount& account : accounts)
    if (account.line == line + 1) return Windows1252ToUtf8(account.keyword) == keyword_text ? &account : nullptr;
  return nullptr;
}

LineReading TableReading(const LineFields& fields) {
  LineReading reading;
  if (!fields.spec) return reading;
  KeywordReading read{fields.spec, KeywordMeaning(*fields.spec, fields.keyword_text), {}};
  for (size_t k = 0; k < fields.value_texts.size(); ++k) {
    LineValue value{k, fields.value_texts[k], std::nullopt, false};
    long long number = 0;
    if (WholeNumber(fields.value_texts[k], &number)) value.number = number;
    read.values.push_back(std::move(value));
  }
  if (fields.spec->first == FirstValue::Place && !read.values.empty()) reading.metres = read.values.front().number;
  reading.keywords.push_back(std::move(read));
  return reading;
}

LineReading CompiledReading(const tool::LineAccount& account) {
  LineReading reading;
  reading.account = &account;
  for (const tool::AccountKeyword& keyword : account.keywords) {
    KeywordReading read{keyword.spec, keyword.meaning, {}};
    for (const tool::AccountValue& value : keyword.values) {
      if (value.text)
        read.values.push_back({value.index, Windows1252ToUtf8(*value.text), std::nullopt, true});
      else
        read.values.push_back({value.index, std::to_string(value.number), value.number, false});
    }
    reading.keywords.push_back(std::move(read));
  }
  reading.metres = account.metres;
  return reading;
}

LineReading ReadingOf(const LineFields& fields, const tool::LineAccount* account) {
  return account != nullptr ? CompiledReading(*account) : TableReading(fields);
}

DocumentLine ReadDocumentLine(const SourceDocument& document, int line,
                              const std::vector<tool::LineAccount>* accounts) {
  DocumentLine read;
  read.text = document.lines.Line(document.text, line);
  read.fields = ReadLineFields(read.text, document.file);
  const tool::LineAccount* account = accounts ? CurrentAccount(*accounts, line, read.fields.keyword_text) : nullptr;
  read.reading = ReadingOf(read.fields, account);
  return read;
}

std::optional<LineAtCursor> LineAt(const SourceDocument& document, TextPosition position) {
  const std::optional<size_t> offset = OffsetOf(document.text, document.lines, position);
  if (!offset) return std::nullopt;
  LineAtCursor at;
  at.text = document.lines.Line(document.text, position.line);
  at.offset = *offset - document.lines.LineStart(position.line);
  at.fields = ReadLineFields(at.text, document.file);
  at.value = ValueAt(at.fields, at.text, at.offset);
  return at;
}

TextRange FieldRange(const SourceDocument& document, int line, FieldSpan span) {
  return {PositionOfLineByte(document.text, document.lines, line, span.start),
          PositionOfLineByte(document.text, document.lines, line, span.end)};
}

TextRange WholeLineRange(const SourceDocument& document, int line) {
  return {{line, 0},
          PositionOfLineByte(document.text, document.lines, line, document.lines.Line(document.text, line).size())};
}

}  // namespace scenario::lsp
