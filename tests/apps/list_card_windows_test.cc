// The windows of lists whose card stands below them, in the real program,
// headless: the card's frame with its title below the list's rows, and F4,
// which grows the card upwards over rows the list gives up, leaves the list
// showing its heading and records in the rows it keeps.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "list_records.h"
#include "list_records_misc.h"
#include "platform/keys.h"
#include "program_fixture.h"
#include "shell/main/dispatcher.h"

namespace orb::testing {
namespace {

using platform::KeyF;
using platform::kKeyEsc;

struct TCardCase {
  const char* name;
  uint32_t command;
  std::function<void()> records;
  std::vector<uint16_t> keys;
  std::vector<const char*> shown;  // texts on the screen after the keys
  const char* title;               // a window title the list and its card both show
  std::vector<uint16_t> closeKeys = {};
};

void PrintTo(const TCardCase& c, std::ostream* os) { *os << c.name; }

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// clang-format off
const TCardCase kCardCases[] = {
    // The posting codes' card below the list, under its own title, the
    // list's rows not over it.
    {"BankPostingCodesCardBelow", 428, AddBankPostingCodes, {}, {"1 Alfa nájem", "2 Beta energie", "║ Kód "},
     "═ Účtování banky ═"},
    // F4: the card grows over the list, which keeps its heading and a row.
    {"BankPostingCodesEdit", 428, AddBankPostingCodes, {KeyF(4)}, {"ČÍSLO  NÁZEV", "1 Alfa nájem", "OJ2 :"},
     "═ Účtování banky ═", {kKeyEsc}},
    // The suppliers: the list's rows above the grown card.
    {"SuppliersEdit", 411, AddSuppliers, {KeyF(4)}, {"NÁZEV                ADRESA", "Beta s.r.o.", "Fax : ["}, nullptr,
     {kKeyEsc}},
};
// clang-format on

class ListCardWindowsTest : public TListProgramTest, public ::testing::WithParamInterface<TCardCase> {};

TEST_P(ListCardWindowsTest, TheListShowsItsRowsBesideItsCard) {
  const TCardCase& c = GetParam();
  std::string screen;
  const int code = RunKeysOnList(c.command, c.records, c.keys, c.closeKeys, screen);
  EXPECT_EQ(code, 0);
  for (const char* t : c.shown) EXPECT_NE(screen.find(t), std::string::npos) << t << "\n" << screen;
  if (c.title) {
    EXPECT_EQ(Occurrences(screen, c.title), 2u) << screen;
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, ListCardWindowsTest, ::testing::ValuesIn(kCardCases),
                         [](const ::testing::TestParamInfo<TCardCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orb::testing
