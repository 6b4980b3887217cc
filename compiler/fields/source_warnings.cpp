#include "compiler/fields/source_warnings.h"

#include <algorithm>
#include <vector>

#include "compiler/fields/error_numbers.h"
#include "compiler/fields/message_words.h"
#include "compiler/fields/reading_rules.h"
#include "encoding/text_encoding.h"

namespace scenario {

void SourceWarnings::Warn(FieldPosition at, WarningKind kind, std::string message, std::optional<SourceEdit> fix) {
  if (at.line > 0) last_warned_line_ = at.line;
  observer_.Warn(ReadingWarning{file_, at, kind, std::move(message), std::move(fix)});
}

void SourceWarnings::WarnValuesCause(FieldPosition at, FieldPosition edit_at, WarningKind kind, std::string message,
                                     std::optional<SourceEdit> fix) {
  values_cause_line_ = at.line;
  values_cause_ = ValuesCause{edit_at, message, fix};
  Warn(at, kind, std::move(message), std::move(fix));
}

void SourceWarnings::WarnQuote(const TextShape& shape) {
  if (!shape.quoted) return;
  if (!shape.closed) {
    // A file that ends with a line end has its last line before it.
    const int last_line =
        shape.closed_at.column == 1 && shape.line_ends > 0 ? shape.closed_at.line - 1 : shape.closed_at.line;
    std::string swallowed = "nothing after it is read";
    if (last_line == shape.at.line + 1)
      swallowed = "line " + std::to_string(last_line) + " is read as part of the text, not as a line of its own";
    else if (last_line > shape.at.line + 1)
      swallowed = "lines " + std::to_string(shape.at.line + 1) + " to " + std::to_string(last_line) +
                  " are read as part of the text, not as lines of their own";
    Warn(shape.at, WarningKind::OpenQuote,
         "the double quote at " + LineColumn(shape.at.line, shape.at.column) +
             " is never closed: the text runs on to the end of the file, and " + swallowed +
             ": close the quote on line " + std::to_string(shape.at.line));
  } else if (shape.line_ends > 0) {
    Warn(shape.at, WarningKind::OpenQuote,
         "the double quote at " + LineColumn(shape.at.line, shape.at.column) + " opens a text that runs over " +
             std::to_string(shape.line_ends) + (shape.line_ends == 1 ? " line end" : " line ends") +
             " to its closing quote at " + LineColumn(shape.closed_at.line, shape.closed_at.column) +
             ": the lines between are read as part of the text, not as lines of their own; close the quote on "
             "line " +
             std::to_string(shape.at.line));
  }
}

void SourceWarnings::CommentTaken(std::string_view field, FieldPosition at, int passed) {
  if (WarnedOnLine(at.line)) return;
  Warn(at, WarningKind::CommentRead,
       Quoted(Trimmed(field)) + " holds a hyphen, as a comment does, but " + std::to_string(passed) +
           " comment fields in a row stand before it, and only so many are passed over here: it is read as a "
           "keyword field, and any keyword inside it is read with its values; put fewer comment lines in a row, "
           "or join them into one");
}

void SourceWarnings::KeywordRead(std::string_view field, const FieldStream& stream) {
  WarnQuote(stream.last_text());
  if (WarnTextCut(field, stream)) return;
  if (WarnLeftOver(field, stream)) return;
  WarnHeaderRead(field, stream);
  // A field that ends the file is told as such (it is never read).
  if (!stream.AtEnd()) WarnSeparators(field, stream);
}

bool SourceWarnings::WarnTextCut(std::string_view field, const FieldStream& stream) {
  const FieldPosition at = stream.last_text().at;
  if (text_line_ == 0) return false;
  const int line = text_line_;
  text_line_ = 0;
  if (at.line != line) return false;
  // The fix: the text and the rest of its line, in double quotes, when no
  // quote stands in them already.
  std::optional<SourceEdit> fix;
  std::string_view cut = stream.LineFrom(text_at_);
  while (!cut.empty() && (cut.back() == ' ' || cut.back() == '\t')) cut.remove_suffix(1);
  if (!cut.empty() && cut.find('"') == std::string_view::npos)
    fix = SourceEdit{"Put the text in double quotes", text_at_, EditReach::LineEnd, "\"" + std::string(cut) + "\""};
  Warn(text_at_, WarningKind::TextCut,
       "the " + text_what_ + " " + Quoted(text_) + " ends at a comma; the rest of the line, from " +
           Quoted(Trimmed(field)) + ", is read as further fields and skipped: write the " + text_what_ +
           " in double quotes to keep its comma",
       std::move(fix));
  return true;
}

bool SourceWarnings::WarnLeftOver(std::string_view field, const FieldStream& stream) {
  const FieldPosition at = stream.last_field();
  const KeywordSpec* spec = stream.values_spec();
  const size_t read = stream.values_read();
  if (spec == nullptr || read == 0 || at.line == quiet_line_ || at.line == left_over_line_) return false;
  const FieldPosition last = stream.value_position(read - 1);
  // Only a number that stands on the line of the values, after the last of
  // them: words are told as unknown keywords, comments are the author's.
  if (last.line != at.line || last.column >= at.column) return false;
  const std::string_view word = Trimmed(field);
  if (!IsNumber(word)) return false;
  left_over_line_ = at.line;
  const std::string_view line = stream.LineFrom(FieldPosition{at.line, 1});
  const std::string keyword = "'" + std::string(spec->keyword) + "'";
  // A decimal comma: a number whose digits run into a comma and straight on
  // into the digits of the next field, on a line whose other commas have a
  // blank after them.
  const bool spaced = line.find(", ") != std::string_view::npos || line.find(",\t") != std::string_view::npos;
  for (size_t i = 0; spaced && i < read; ++i) {
    const FieldPosition value = stream.value_position(i);
    if (value.line != at.line || value.column < 1) continue;
    size_t end = static_cast<size_t>(value.column - 1);
    if (end < line.size() && (line[end] == '-' || line[end] == '+')) ++end;
    const size_t digits = end;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
    if (end == digits || end + 1 >= line.size() || line[end] != ',' || line[end + 1] < '0' || line[end + 1] > '9')
      continue;
    const FieldPosition next = i + 1 < read ? stream.value_position(i + 1) : at;
    if (next.line != at.line || next.column != static_cast<int>(end) + 2) continue;
    size_t decimals_end = end + 1;
    while (decimals_end < line.size() && line[decimals_end] >= '0' && line[decimals_end] <= '9') ++decimals_end;
    const std::string whole(
        line.substr(static_cast<size_t>(value.column - 1), end - static_cast<size_t>(value.column - 1)));
    const std::string decimals(line.substr(end + 1, decimals_end - end - 1));
    const std::string written = whole + "," + decimals;
    if (i + 1 == read) {
      // The decimals are the field left over: the value itself was read
      // whole. Dropping them is sure when nothing follows on the line.
      std::optional<SourceEdit> fix;
      if (Trimmed(line.substr(decimals_end)).empty())
        fix = SourceEdit{"Write " + whole, FieldPosition{at.line, static_cast<int>(end) + 1}, EditReach::LineEnd, ""};
      Warn(value, WarningKind::ValueLeftOver,
           "values are whole numbers: " + Quoted(written) + " was read as " + whole + ", and " + decimals +
               " was skipped: write a whole number, without the comma",
           std::move(fix));
    } else {
      Warn(value, WarningKind::ValueLeftOver,
           "values are whole numbers: " + Quoted(written) + " was read as " + whole + ", and " + decimals + " as " +
               spec->values[i + 1].name + ", the next value of " + keyword +
               "; each value after it moved one place on, and " + Quoted(word) +
               " is left over and skipped: write a whole number, without the comma");
    }
    return true;
  }
  std::string names;
  for (size_t i = 0; i < spec->values.size(); ++i) names += std::string(i == 0 ? "" : ", ") + spec->values[i].name;
  Warn(at, WarningKind::ValueLeftOver,
       "line " + std::to_string(at.line) + " holds more values than " + keyword + " reads (" +
           std::to_string(spec->values.size()) + ": " + names + "): " + Quoted(word) +
           " is left over, and it is skipped with any field after it; remove the value too many, or join a number "
           "that a comma split in two");
  return true;
}

bool SourceWarnings::GeneralMisspelt(std::string_view field, FieldPosition at) {
  const std::string header = HeaderName(field);
  if (header.empty() || header == "generale") return false;
  constexpr const char* kGeneral[] = {"generale"};
  if (ClosestKeyword(header, kGeneral).empty()) return false;
  Warn(at, WarningKind::UnknownKeyword,
       "unknown section header " + Quoted(Trimmed(field)) + "; did you mean '[generale]'? " + "T" +
           std::string(vocabulary_.file_title).substr(1) +
           " is read from its [generale] line on, and every line before it "
           "is skipped",
       SourceEdit{"Write '[generale]'", at, EditReach::Field, "[generale]"});
  return true;
}

void SourceWarnings::WarnHeaderRead(std::string_view field, const FieldStream& stream) {
  const std::string header = HeaderName(field);
  const FieldPosition at = stream.last_field();
  if (header.empty() || IsOneOf(vocabulary_.headers, header) || WarnedOnLine(at.line) || at.line == quiet_line_) return;
  const SourceFile file = &vocabulary_ == &LineVocabulary() ? SourceFile::LineDescription : SourceFile::TrainService;
  const KeywordSpec* spec = RecogniseKeyword(file, field);
  if (spec == nullptr) return;
  std::string message = Quoted(Trimmed(field)) + " is no section header of " + vocabulary_.file_title;
  const std::string closest = ClosestKeyword(header, vocabulary_.headers);
  std::optional<SourceEdit> fix;
  if (!closest.empty()) {
    message += " (did you mean '[" + closest + "]'?)";
    fix = SourceEdit{"Write '[" + closest + "]'", at, EditReach::Field, "[" + closest + "]"};
  }
  message += ", and it holds the keyword '" + std::string(spec->keyword) + "': it is read as a '" + spec->keyword +
             "' line, and the fields after it, on the next lines, are taken as its values";
  WarnValuesCause(at, at, WarningKind::UnknownKeyword, message, std::move(fix));
  section_ = header;
  section_known_ = false;
}

void SourceWarnings::WarnSeparators(std::string_view field, const FieldStream& stream) {
  const FieldPosition at = stream.last_field();
  const std::string_view written = Trimmed(field);
  if (written.empty() || written[0] == '"' || written[0] == '[' || WarnedOnLine(at.line) || at.line == quiet_line_)
    return;
  const std::string lower = LowerCase(written);
  const size_t separator = lower.find_first_of(";\t");
  if (separator != std::string::npos) {
    // Values separated by semicolons or tabs make one long keyword field.
    const std::string first = LowerCase(Trimmed(written.substr(0, separator)));
    if (!IsOneOf(vocabulary_.keywords, first)) return;
    const bool semicolons = written[separator] == ';';
    std::string mended;
    for (size_t i = 0; i < written.size(); ++i) {
      if (written[i] != ';' && written[i] != '\t') {
        mended += written[i];
        continue;
      }
      mended += ',';
      if (i + 1 < written.size() && written[i + 1] != ' ' && written[i + 1] != '\t' && written[i + 1] != ';')
        mended += ' ';
    }
    WarnValuesCause(at, at, WarningKind::Separator,
                    "the values of '" + first + "' are separated by " + (semicolons ? "semicolons" : "tabs") +
                        ", and only commas separate values: the whole line is read as one keyword field" +
                        (IsComment(written) ? ", which holds a hyphen and is skipped as a comment" : "") +
                        "; write a comma after the keyword and between the values",
                    SourceEdit{"Separate the values with commas", at, EditReach::Field, mended});
    return;
  }
  // A keyword, blanks, then a number: the comma after the keyword is missing.
  for (const char* keyword : vocabulary_.keywords) {
    const std::string_view name(keyword);
    if (lower.size() <= name.size() || lower.compare(0, name.size(), name) != 0) continue;
    const char after = lower[name.size()];
    if (after != ' ' && after != '\t') continue;
    const std::string_view rest = Trimmed(std::string_view(written).substr(name.size()));
    const size_t number = rest.find_first_not_of("+-") == std::string_view::npos ? 0 : rest.find_first_not_of("+-");
    if (rest.empty() || number > 1 || rest[number] < '0' || rest[number] > '9') continue;
    const std::string keyword_written(written.substr(0, name.size()));
    const std::string value(rest.substr(0, rest.find_first_of(" \t")));
    // The comma goes right after the keyword.
    const FieldPosition comma_at{at.line, at.column + static_cast<int>(written.data() - field.data() + name.size())};
    WarnValuesCause(at, comma_at, WarningKind::Separator,
                    "no comma after the keyword '" + std::string(name) + "': " + Quoted(value) +
                        " is read as part of the keyword field" +
                        (IsComment(written) ? ", which holds a hyphen and is skipped as a comment" : "") +
                        ", and the values are sought in the fields after it; write a comma after '" + keyword_written +
                        "'",
                    SourceEdit{"Write a comma after '" + keyword_written + "'", at, EditReach::Field,
                               keyword_written + "," + std::string(written.substr(name.size()))});
    return;
  }
}

void SourceWarnings::TextRead(std::string_view what, std::string_view text, const TextShape& shape) {
  const FieldPosition at = shape.at;
  WarnQuote(shape);
  if (!shape.cut_line.empty()) {
    // The rest of the line the text was taken from is read as keyword
    // fields: the line is lost, and that is all there is to say about it.
    Warn(shape.cut_at, WarningKind::ShortLine,
         shape.cut_line + "; its " + std::string(what) + " is taken from line " + std::to_string(at.line) + ", " +
             Quoted(text) + ", and line " + std::to_string(at.line) + " is lost: write the " + std::string(what) +
             " at the end of line " + std::to_string(shape.cut_at.line));
    quiet_line_ = at.line;
    text_line_ = 0;
    return;
  }
  text_line_ = at.line;
  text_what_ = what;
  text_ = text;
  text_at_ = at;
  if (LooksLikeUtf8(text))
    Warn(at, WarningKind::Utf8Text,
         "the " + std::string(what) + " " + Quoted(text) +
             " looks like UTF-8: the sources are read as Windows-1252, one byte per letter, so its "
             "accented letters will show as two odd letters each; save the file as Windows-1252");
}

void SourceWarnings::Unrecognised(std::string_view field, FieldPosition at) {
  const std::string_view word = Trimmed(field);
  if (word.empty() || at.line == quiet_line_ || WarnedOnLine(at.line)) return;
  const std::string header = HeaderName(word);
  if (!header.empty()) {
    section_ = header;
    section_known_ = IsOneOf(vocabulary_.headers, header);
    if (section_known_) return;
    std::string message = "unknown section header " + Quoted(word);
    const std::string closest = ClosestKeyword(header, vocabulary_.headers);
    std::optional<SourceEdit> fix;
    if (!closest.empty()) {
      message += "; did you mean '[" + closest + "]'?";
      fix = SourceEdit{"Write '[" + closest + "]'", at, EditReach::Field, "[" + closest + "]"};
    }
    Warn(at, WarningKind::UnknownKeyword, message, std::move(fix));
    return;
  }
  if (IsNumber(word)) {
    Warn(at, WarningKind::UnknownKeyword,
         "the value " + Quoted(word) +
             " stands where a keyword is expected and is skipped: the line holds more values than its "
             "keyword reads, or its keyword is misspelt");
    return;
  }
  const std::string lower = LowerCase(word);
  if (IsOneOf(vocabulary_.keywords, lower)) {
    Warn(at, WarningKind::UnknownKeyword,
         Quoted(word) + " is not recognised with its capital letters, and it is skipped with its values: write '" +
             lower + "'",
         SourceEdit{"Write '" + lower + "'", at, EditReach::Field, lower});
    return;
  }
  // A line of the other source.
  const bool line_file = &vocabulary_ == &LineVocabulary();
  const SourceFile other = line_file ? SourceFile::TrainService : SourceFile::LineDescription;
  if (const KeywordSpec* spec = RecogniseKeyword(other, word)) {
    const SourceVocabulary& there = line_file ? TrainVocabulary() : LineVocabulary();
    Warn(at, WarningKind::UnknownKeyword,
         Quoted(word) + " is a keyword of " + there.file_title + ", not of " + vocabulary_.file_title +
             ": here it is skipped with its values; it belongs in " + there.file_title + ", under [" + spec->section +
             "]");
    return;
  }
  std::string message =
      Quoted(word) + " is no keyword of " + vocabulary_.file_title + "; it is skipped, and so are the values after it";
  const std::string closest = ClosestKeyword(word, vocabulary_.keywords);
  std::optional<SourceEdit> fix;
  if (!closest.empty()) {
    message += " (did you mean '" + closest + "'?)";
    fix = SourceEdit{"Write '" + closest + "'", at, EditReach::Field, closest};
  }
  Warn(at, WarningKind::UnknownKeyword, message, std::move(fix));
}

void SourceWarnings::SeveralKeywords(std::string_view field, FieldPosition at,
                                     const std::vector<std::string>& keywords) {
  if (keywords.size() < 2) return;
  std::string names;
  for (size_t i = 0; i < keywords.size(); ++i) {
    if (i > 0) names += i + 1 == keywords.size() ? " and " : ", ";
    names += "'" + keywords[i] + "'";
  }
  Warn(at, WarningKind::SeveralKeywords,
       Quoted(Trimmed(field)) + " holds the keywords " + names + ": each is read in turn, '" + keywords[0] +
           "' first with the values of this line, and the others take the fields after them as their own values; "
           "keep one keyword on the line");
}

void SourceWarnings::Recognised(std::string_view keyword, std::string_view section, FieldPosition at) {
  if (!section_known_ || section_ == section || WarnedOnLine(at.line)) return;
  Warn(at, WarningKind::WrongSection,
       "'" + std::string(keyword) + "' stands under [" + section_ + "]; it is read all the same, but belongs under [" +
           std::string(section) + "]");
}

std::string SourceWarnings::HolderOf(int64_t cell) const {
  const auto found = facts_.held_cells.find(cell);
  if (found == facts_.held_cells.end()) return {};
  const CellHolder& holder = found->second;
  std::string text = holder.item + " (line " + std::to_string(holder.line);
  if (holder.file != file_) text += " of " + holder.file;
  return text + ")";
}

}  // namespace scenario
