#include "compiler/fields/reading_observer.h"

namespace scenario {

const char* WarningKindName(WarningKind kind) {
  switch (kind) {
    case WarningKind::UnknownKeyword:
      return "unknown-keyword";
    case WarningKind::GeneralSection:
      return "general-section";
    case WarningKind::TextCut:
      return "text-cut";
    case WarningKind::WrongSection:
      return "wrong-section";
    case WarningKind::PositionBack:
      return "position-back";
    case WarningKind::CurveOverlap:
      return "curve-overlap";
    case WarningKind::CaptionRecordZero:
      return "caption-record-zero";
    case WarningKind::CellReplaced:
      return "cell-replaced";
    case WarningKind::NegativeLength:
      return "negative-length";
    case WarningKind::LowBits:
      return "low-bits";
    case WarningKind::EmptyService:
      return "empty-service";
    case WarningKind::RunOut:
      return "run-out";
    case WarningKind::TimetableBack:
      return "timetable-back";
    case WarningKind::Utf8Text:
      return "utf8-text";
    case WarningKind::ValueReplaced:
      return "value-replaced";
    case WarningKind::Utf8Name:
      return "utf8-name";
    case WarningKind::OpenQuote:
      return "open-quote";
    case WarningKind::ShortLine:
      return "short-line";
    case WarningKind::CommentRead:
      return "comment-read";
    case WarningKind::MarkerCell:
      return "marker-cell";
    case WarningKind::ValueRange:
      return "value-range";
    case WarningKind::KeywordRead:
      return "keyword-read";
    case WarningKind::ZonesCleared:
      return "zones-cleared";
    case WarningKind::LastLine:
      return "last-line";
    case WarningKind::MountainType:
      return "mountain-type";
    case WarningKind::FirstStep:
      return "first-step";
    case WarningKind::NoWarningBoard:
      return "no-warning-board";
    case WarningKind::MarksReplaced:
      return "marks-replaced";
    case WarningKind::CellRules:
      return "cell-rules";
    case WarningKind::SeveralKeywords:
      return "several-keywords";
    case WarningKind::UnknownCode:
      return "unknown-code";
    case WarningKind::ValueDropped:
      return "value-dropped";
    case WarningKind::ValueLeftOver:
      return "value-left-over";
    case WarningKind::Separator:
      return "separator";
  }
  return "unknown";
}

}  // namespace scenario
