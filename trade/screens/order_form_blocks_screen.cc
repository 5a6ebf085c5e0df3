/*
 * Lets the user browse, search and edit the register of order-number pads, each a range of numbers
 * given to a worker. The card edits the texts and dates in gForm, while the register's work record
 * holds the stored form; LoadForm and StoreForm move the values between them after each field.
 * BrowseOrderFormBlocks describes the list to the general code-list browser through callbacks that
 * share both. InstallOrderFormBlocks makes the register known to the shell and to the
 * received-invoice form.
 */
#include "trade/screens/order_form_blocks_screen.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "codelists/screens/code_list_browse.h"
#include "common/codepage.h"
#include "common/count_text.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "invoices/screens/received_invoice_form.h"
#include "partners/screens/small_lists.h"
#include "records/codelists/code_list.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/lists/record_form.h"

namespace orb::trade {

namespace {

// The entry window's values; the record is the register's work record.
struct TBlockForm {
  std::string from, to, worker, name;
  int32_t issued = 0, returned = 0;
  std::string search;
};
// The entry fields are tied to these variables, so they have to outlive the card;
// BrowseOrderFormBlocks saves and restores them around each run.
TBlockForm gForm;

TOrderFormBlockRecord& Work() { return OrderFormBlocks().Record; }

// Also serves as the file's PrepareForm callback, hence the unused first parameter and the raw
// record.
void LoadForm(void*, uint8_t* record) {
  const TOrderFormBlockRecord& r = *reinterpret_cast<const TOrderFormBlockRecord*>(record);
  gForm.from = common::TrimText(r.CISOBJED.view());
  gForm.to = common::TrimText(r.CISOBJEDDO.view());
  gForm.worker = common::TrimText(r.CISPRAC.view());
  gForm.name = r.NAZPRAC.str();
  gForm.issued = r.DATVYDANI;
  gForm.returned = r.DATVRACENI;
}

// Each text is cut to the width of its record field before the record is normalised. The form
// itself still shows the typed values until LoadForm is called again.
void StoreForm() {
  TOrderFormBlockRecord& r = Work();
  r.CISOBJED = codelists::Cut(gForm.from, 10);
  r.CISOBJEDDO = codelists::Cut(gForm.to, 10);
  r.CISPRAC = codelists::Cut(gForm.worker, 6);
  r.NAZPRAC = codelists::Cut(gForm.name, 20);
  r.DATVYDANI = gForm.issued;
  r.DATVRACENI = gForm.returned;
  NormalizeOrderFormBlock(r);
}

void ShowHint(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  switch (s.current->number) {
    case 0: MessageLineHook("Číslo objednávky"_kam); break;
    case 2: MessageLineHook("Číslo pracovníka"_kam); break;
    case 4: MessageLineHook("Datum výdeje bloku"_kam); break;
    case 5: MessageLineHook("Datum vrácení bloku"_kam); break;
    default: MessageLineHook(""); break;
  }
}

// After each field the record is normalised; a changed worker number takes
// the worker's name from the workers' register (an unknown number keeps it).
void CompleteField(ui::TEntryScreen& s) {
  // A field left by cancelling is not stored; the card is only redrawn.
  const uint8_t cmd = ui::LastEntryCommand();
  if (cmd != ui::ecCancel && cmd != ui::ecLeaveNoStore && s.current != nullptr) {
    // Determined before the form is stored and loaded again, while the field still shows what the
    // user did to it.
    const bool workerChanged = s.current->number == 2 && ui::CurrentFieldChanged(s);
    StoreForm();
    if (workerChanged) {
      const std::string name = partners::GetWorkerName(Work().CISPRAC.view());
      if (!common::TrimText(name).empty()) Work().NAZPRAC = codelists::Cut(name, 20);
    }
    // Brings the normalised numbers and the name found back to the card; without it the screen
    // would go on showing the text as typed.
    LoadForm(nullptr, reinterpret_cast<uint8_t*>(&Work()));
  }
  ui::DrawEntryScreen(s);
}

void BuildCard(recfile::TRecordFile* table, int x1, int y1, int x2, int y2, const ui::TDialogColors& colours) {
  // The fields are numbered in the order they are added. ShowHint and CompleteField recognise them
  // by these numbers, so a field inserted in between would shift their meaning.
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, x1, y1, x2, y2, " Objednávka "_kam, colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  const std::string date = common::ShortDatePicture();
  ui::AddStringField(*s, " Číslo  od : "_kam, 1, 1, "9999999999", 1, 18, 10, 0, nullptr, gForm.from);            // 0
  ui::AddStringField(*s, " do : ", 1, 30, "9999999999", 1, 36, 10, 0, nullptr, gForm.to);                        // 1
  ui::AddStringField(*s, " Pracovník : "_kam, 2, 1, "999999", 2, 18, 6, 0, partners::PickWorker, gForm.worker);  // 2
  ui::AddStringField(*s, "", 2, 22, std::string(20, 'X'), 2, 33, 20, 0, nullptr, gForm.name);                    // 3
  // The name cannot be typed; it comes from the workers' register when the worker's number
  // changes.
  ui::SetFieldProtection(*s, 3, true);
  ui::AddDateField(*s, " Datum výdeje : "_kam, 3, 1, date, 3, 18, 0, 0, 0x7FFFFFFF, gForm.issued);      // 4
  ui::AddDateField(*s, " Datum vrácení : "_kam, 3, 29, date, 3, 45, 0, 0, 0x7FFFFFFF, gForm.returned);  // 5
  s->preEdit = ShowHint;
  s->postEdit = CompleteField;
  table->Form = s;
  LoadForm(nullptr, reinterpret_cast<uint8_t*>(&Work()));
  ui::DrawEntryScreen(*s);
}

void OpenCard(recfile::TRecordFile* table, bool paneMode) {
  // The card is built once and kept in the table; a further call while it exists does nothing.
  if (table->Form != nullptr) return;
  if (paneMode) BuildCard(table, 5, 10, 76, 13, ui::ColorSets().FormColors);
  else BuildCard(table, 13, 16, 68, 21, ui::ColorSets().DialogColors);
}

// Empties the work record for a new pad. The search uses it as well, so that nothing of the record
// shown before gets into the search key.
void NewBlock() {
  TOrderFormBlockState& s = OrderFormBlocks();
  s.Record = TOrderFormBlockRecord{};
  s.Record.CISOBJED = "0";
  s.Record.CISOBJEDDO = "0";
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

// Everything except key 2, including a missing table, counts as the order by number.
int Order(const recfile::TRecordFile* table) { return table != nullptr && table->CurrentKey == 2 ? 2 : 1; }

std::string Range(const TOrderFormBlockRecord& r) {
  // Two numbers of ten digits and the dots between them take 22 characters, so a width of 23
  // leaves at least one space before the next column.
  return codelists::Pad(common::TrimText(r.CISOBJED.view()) + ".." + common::TrimText(r.CISOBJEDDO.view()), 23);
}

}  // namespace

// The column of the current order comes first, in the same sequence as in OrderFormBlockHeading;
// the two have to be changed together.
std::string OrderFormBlockRow(const TOrderFormBlockRecord& r, int order) {
  if (order == 2) return " " + r.NAZPRAC.str() + " " + Range(r);
  return " " + Range(r) + r.NAZPRAC.str();
}

std::string OrderFormBlockHeading(int order) {
  return order == 2 ? std::string(" PRACOVNÍK            ČÍSLA OBJEDNÁVEK       "_kam)
                    : std::string(" ČÍSLA OBJEDNÁVEK       PRACOVNÍK            "_kam);
}

bool BrowseOrderFormBlocks(recfile::TRecordFile* file, bool selectMode) {
  // A file that is missing or not open is not an error here: nothing is shown and the result is
  // true.
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return true;
  // The form values are shared, so those of an outer use are set aside for this run and put back
  // once the browser returns.
  const TBlockForm kept = gForm;
  gForm = TBlockForm{};
  file->PrepareForm = LoadForm;
  OrderFormBlocks().MarkCount = 0;
  codelists::TListBrowse b;
  b.form = OpenCard;
  b.left = 17, b.top = 4, b.right = 63, b.bottom = 21;
  b.rowText = [](const uint8_t* p, int order) {
    return OrderFormBlockRow(*reinterpret_cast<const TOrderFormBlockRecord*>(p), order);
  };
  b.heading = OrderFormBlockHeading;
  // Reads the record under the cursor into the work record; the inner callback then refreshes the
  // form's values from it.
  b.currentRecord = [](int32_t number) {
    codelists::ReadListRecordForForm(OrderFormBlocks().File, reinterpret_cast<uint8_t*>(&Work()), number,
                                     [](ui::TEntryScreen&) { LoadForm(nullptr, reinterpret_cast<uint8_t*>(&Work())); });
  };
  // The search field follows the current order: a number of ten digits by key 1, a name of twenty
  // characters by key 2.
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
    gForm.search.clear();
    if (Order(table) == 1)
      ui::AddStringField(screen, "Číslo objednávky : "_kam, 2, 3, "9999999999", 2, 22, 10, 0, nullptr, gForm.search);
    else
      ui::AddStringField(screen, "Jméno pracovníka : "_kam, 2, 3, std::string(20, 'X'), 2, 22, 20, 0, nullptr,
                         gForm.search);
  };
  // A number is searched in its stored form, so "123" and "0000000123" find
  // the same pad; a name by its beginning.
  b.searchKey = [](std::string& key, int, recfile::TRecordFile* table) {
    NewBlock();
    if (Order(table) == 1) {
      Work().CISOBJED = OrderNumberKey(gForm.search);
      key = Work().CISOBJED.str();
    } else {
      Work().NAZPRAC = codelists::Pad(gForm.search, 20);
      key = common::MakeSortKey(Work().NAZPRAC.view());
      // The key is shortened to the length of the typed text: for a typed name of three letters at
      // most three characters remain, which match every name that begins with them. The padding
      // would otherwise demand the whole name.
      key.resize(std::min(key.size(), common::TrimText(gForm.search).size()));
    }
  };
  b.newRecord = NewBlock;
  b.sort = [](recfile::TRecordFile* table) {
    // Switches between the two orders. The key text is then built from the work record for the new
    // order, because the one for the former order would not fit the other key.
    table->CurrentKey = table->CurrentKey == 1 ? 2 : 1;
    BuildOrderFormBlockKey(table->CurrentKeyText, reinterpret_cast<uint8_t*>(&Work()), table->CurrentKey);
  };
  b.markCount = &OrderFormBlocks().MarkCount;
  b.frameText = common::BracketedCountText;
  const bool result = codelists::BrowseCodeList(
      file, selectMode, b, reinterpret_cast<uint8_t*>(&OrderFormBlocks().Saved), reinterpret_cast<uint8_t*>(&Work()));
  gForm = kept;
  return result;
}

// Has to run before the shell can open the register or its browse command, and before the
// received-invoice form can look up a worker by order number.
void InstallOrderFormBlocks() {
  shell::RegisterPlainFileSet("OB", OpenOrderFormBlockFile, CloseOrderFormBlockFile,
                              [] { return static_cast<recfile::TRecordFile*>(OrderFormBlocks().File); });
  shell::RegisterModuleEntry("BrowseOrderFormBlocks",
                             [](const shell::TCommandCall&) { BrowseOrderFormBlocks(OrderFormBlocks().File, false); });
  // The received-invoice form finds the pad of an order number; the
  // register is opened for the look-up when nobody has it open.
  invoices::OrderFormBlockWorkerHook.Set([](std::string_view number, std::string& worker, std::string& name) {
    const bool open = !IsOrderFormBlockFileOpen();
    if (open) OpenOrderFormBlockFile();
    TOrderFormBlockRecord block{};
    const bool found = FindOrderFormBlock(number, block);
    // Closed before the result is looked at, so a number that was not found does not leave the
    // file open. A register that was already open stays open.
    if (open) CloseOrderFormBlockFile();
    // With no pad for the number, the caller's worker and name keep their values.
    if (!found) return false;
    worker = block.CISPRAC.str();
    name = block.NAZPRAC.str();
    return true;
  });
}

}  // namespace orb::trade
