// The lists' text filter and mark count in the real program, headless, one
// table of lists: each opens from its menu command on a unit with two
// records, F2 asks for a text and shows only the record that holds it (the
// frame shows the text), F2 again shows all, Enter marks the record under
// the cursor and the list's frame shows the count as the list gives it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "list_records.h"
#include "platform/keys.h"
#include "program_fixture.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"

namespace orb::testing {
namespace {

using platform::KeyF;
using platform::kKeyEnter;
using platform::kKeyEsc;

// A list of the table: its menu command, the two records, the filter text,
// a text of the record that holds it and of the one that does not, and the
// frame's mark count for one marked record (from the list's description;
// in the narrow list of the invoice kinds the frame's place text covers
// the count's end).
struct TListRow {
  const char* name;
  uint32_t command;
  std::function<void()> records;
  const char* filter;
  const char* hit;
  const char* miss;
  const char* oneMarked;
};

const TListRow kLists[] = {
    {"Customers", 412, AddCustomers, "ALF", "Alfa a.s.", "Beta s.r.o.", "Výběr [      1]"},
    {"Suppliers", 411, AddSuppliers, "ALF", "Alfa a.s.", "Beta s.r.o.", " Vybráno : 1    věta"},
    {"StockItems", 125, AddStockItems, "ŠRO", "Šrouby", "Hřebíky", " Výběr       1 za "},
    {"MovementDocuments", 126, AddMovementDocuments, "5822", "5822", "4711", "[1]"},
    {"ReceivedInvoices", 3, AddReceivedInvoices, "ALF", "Alfa a.s.", "Beta s.r.o.", " Výběr : 1    faktura za "},
    {"ReceivedInvoiceKinds", 427, AddReceivedInvoiceKinds, "ALF", "Alfa služby", "Beta materiál", " Vybráno :    "},
};

// One run of the program a list.
class ListFiltersMarksTest : public TListProgramTest, public ::testing::WithParamInterface<TListRow> {};

TEST_P(ListFiltersMarksTest, FilterTextAndMarkCount) {
  const TListRow& row = GetParam();
  std::string dialog, filtered, marked;
  std::vector<std::string> questions;
  const int code = Run([&] {
    row.records();
    RecordQuestions(questions);
    Press({KeyF(2)});
    PressText(Utf8ToKamenicky(row.filter));
    con.Call([&] { dialog = ScreenText(); });
    Press({kKeyEnter});
    con.Call([&] { filtered = ScreenText(); });
    Press({KeyF(2), kKeyEnter});
    con.Call([&] { marked = ScreenText(); });
    Press({kKeyEsc});
    shell::CommandDispatcher(row.command);
    EXPECT_EQ(con.Pending(), 0u) << ScreenText();
  });
  EXPECT_EQ(code, 0);
  // The text is typed into the dialog's field, inside its window.
  EXPECT_NE(dialog.find(std::string("║       ") + row.filter), std::string::npos) << dialog;
  EXPECT_NE(filtered.find(row.hit), std::string::npos) << filtered;
  EXPECT_EQ(filtered.find(row.miss), std::string::npos) << filtered;
  EXPECT_NE(filtered.find(std::string("F(") + row.filter + ")"), std::string::npos) << filtered;
  EXPECT_NE(marked.find(row.miss), std::string::npos) << marked;
  EXPECT_NE(marked.find(row.oneMarked), std::string::npos) << marked;
  for (const std::string& q : questions) ADD_FAILURE() << "question: " << q;
}

INSTANTIATE_TEST_SUITE_P(Lists, ListFiltersMarksTest, ::testing::ValuesIn(kLists),
                         [](const ::testing::TestParamInfo<TListRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orb::testing
