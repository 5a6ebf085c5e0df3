// The last text a name column showed for an item, kept for the sum lines of
// a report that prints sums only: the generator then asks no detail line,
// so the column remembers the text at its type request (asked for every
// printed record before the group steps that close a group). A sum line
// printed by a group break shows the text of the group's last record (the
// one before the record that broke it); the sum lines at the end of the data
// show the text of the last record.
#pragma once
#include <string>

#include "print/core/report_gen.h"

namespace orb::catalogues {

struct TRememberedText {
  std::string previous, current;
  bool previousShown = false, currentShown = false;

  void Clear() { *this = TRememberedText{}; }
  // At the type request of a record, with the column's value text.
  void Record(std::string text) {
    previous = std::move(current);
    previousShown = currentShown;
    current = std::move(text);
    currentShown = false;
  }
  // The text of the group's last record; once is true for a column that
  // shows it on one sum line only (then the fill over width).
  std::string ForSumLine(bool once, size_t width) {
    const bool end = print::EndOfData();
    std::string& text = end ? current : previous;
    bool& shown = end ? currentShown : previousShown;
    if (once && shown) return std::string(width, print::GetColumnFillChar());
    shown = true;
    return text;
  }
};

}  // namespace orb::catalogues
