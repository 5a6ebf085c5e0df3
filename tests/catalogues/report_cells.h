// The cells of generated report lines the catalogue tests expect: texts
// padded to a width, amounts of the picture "###########.##" with their
// blank, and amounts in sum lines, filled on the left; and the report runs
// of the asset catalogues in the period 04-24 (working date 20.4.2024).
#pragma once
#include <string>
#include <string_view>

#include "catalogues/catalogues_fixture.h"
#include "common/dates.h"
#include "records/shell/folders.h"

namespace orb::catalogues::testing {

inline std::string PadLeft(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}
inline std::string PadRight(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}
// An amount cell: the figure right-aligned in 14, one blank.
inline std::string Cell(std::string_view figure) { return PadLeft(std::string(figure), 14) + " "; }
// An amount in a sum line: the figure after one blank, filled on the left
// to the picture's width, one blank.
inline std::string SumCell(std::string_view figure, char fill, size_t width = 14) {
  return std::string(width - figure.size() - 1, fill) + " " + std::string(figure) + " ";
}

class TAprilReportTest : public TReportRunTest {
 protected:
  void SetUp() override {
    TReportRunTest::SetUp();
    savedDate = common::WorkingDate();
    common::SetWorkingDate(common::DMYToDate(20, 4, 2024));
    savedPeriod = shell::Naming().UcetniObdobi;
    shell::Naming().UcetniObdobi = "04-24";
  }
  void TearDown() override {
    shell::Naming().UcetniObdobi = savedPeriod;
    common::SetWorkingDate(savedDate);
    TReportRunTest::TearDown();
  }

 private:
  common::TDayNumber savedDate = 0;
  std::string savedPeriod;
};

}  // namespace orb::catalogues::testing
