#include "compiler/fields/source_warnings.h"

namespace scenario {

const SourceVocabulary& LineVocabulary() {
  static const SourceVocabulary vocabulary{"the line description", KeywordSpellings(SourceFile::LineDescription),
                                           SectionHeaders(SourceFile::LineDescription)};
  return vocabulary;
}

const SourceVocabulary& TrainVocabulary() {
  static const SourceVocabulary vocabulary{"the train service", KeywordSpellings(SourceFile::TrainService),
                                           SectionHeaders(SourceFile::TrainService)};
  return vocabulary;
}

}  // namespace scenario
