// What the warnings of one source learn that the warnings of the other,
// and the compile run's own warnings after the reading, go on with: the
// items that took route cells, the line's length, the mountain markers.
// One object for a compile, owned by whoever reads both sources (the
// compile run, or the reading alone when it is called without one); each
// source's warnings hold it by reference.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace scenario {

// An item that took a route cell: what it is and where it was written.
struct CellHolder {
  std::string item;  // "the stop cell of the station 'PRAGELLO'"
  std::string file;
  int line = 0;
  int column = 0;
};

struct ReadingFacts {
  // The items that took route cells so far, by cell, across both sources:
  // a later item that finds its cell taken is told what took it.
  std::map<int64_t, CellHolder> held_cells;
  // The line's length as the line description gives it ('lunghezza
  // percorso'), once read: 0 before.
  int64_t line_length = 0;
  // The mountain markers the reading placed, by cell, with their mountain:
  // a marker counts as free, so a later item or a cell rule may take it.
  std::map<int64_t, CellHolder> mountain_markers;
};

}  // namespace scenario
