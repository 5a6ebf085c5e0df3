// The customer register on screen and its pure parts: row texts, headers,
// the information line and the sums of the marked customers, the text
// filter, the order menu, the list commands and the entry-field checks.
#include "partners/screens/customer_register.h"

#include <algorithm>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/kind_tree.h"
#include "codelists/core/normalisers.h"
#include "partners/screens/customer_card.h"
#include "platform/console.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/kit/kit_window.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/code_lookup.h"
#include "ui/lists/record_form.h"

namespace orb::partners {

namespace {

using codelists::Cut;
using codelists::Pad;

// Gives the list callbacks, which receive raw record bytes, a typed view of them.
const TCustomerRecord& Rec(const uint8_t* p) { return RecordAt<TCustomerRecord>(p); }

// Fixed widths, 60 characters in all: 1+25+1+16+1+16. The list headings are spaced to match, so a
// changed width here needs the same change in CustomerListHeader.
std::string AddressTail(const TCustomerRecord& r) {
  return " " + Pad(r.NazOdbe1.view(), 25) + " " + Pad(r.Adresa1.view(), 16) + " " + Pad(r.Adresa2.view(), 16);
}

// One column shows one state, so the order of the tests is the priority: a warning text wins over
// a stopped customer, and that wins over the first own selection. A customer with both a warning
// and a stop shows '!'.
char MarkCharacter(const TCustomerRecord& r) {
  if (!common::TrimText(r.Varovani.view()).empty()) return '!';
  if (r.StopEvid != 0 || r.StopObch != 0) return char(255);
  if (r.Vyber[0] != 0) return char(254);
  return ' ';
}

// The picture is 15 characters wide, and the headings of keys 16 to 19 reserve the same 15
// characters for their first column.
const char* kAmountPicture = "####.###.###,&&";

std::string Amount(double value) { return common::FormatRealByPicture(kAmountPicture, kAmountPicture, value); }

std::string ShortDate(common::TDayNumber d) { return common::DateToText("dd.mm.rr", d); }

}  // namespace

// Holds the running sums of the marked customers and the two amounts computed for the customer on
// screen. The mark callbacks write it and CustomerListInfo reads it, so both must go through this
// one object.
TCustomerRegisterState& CustomerRegister() {
  static TCustomerRegisterState s;
  return s;
}

// The single settings object behind the register, its order menu and the settings dialog; a
// caption changed in the dialog therefore shows the next time the menu is built.
TPartnerAnalysisSettings& CustomerRegisterSettings() {
  static TPartnerAnalysisSettings s;
  return s;
}

// Builds a row for the order `key`, with the field being sorted by placed first after the mark.
// For key 1 the row is 1+6+60 = 67 characters. A key without a layout, such as 8, gives the mark
// alone.
std::string CustomerListLine(const TCustomerRecord& r, int key) {
  std::string line(1, MarkCharacter(r));
  const std::string number = Pad(r.CislOdbe.view(), 6);
  switch (key) {
    case 1:
    // Keys 9 to 14 are filtered lists, of discarded customers and of the own selections, and are
    // laid out like the plain number order.
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14: return line + number + AddressTail(r);
    case 2: return line + Pad(r.IcoOdber.view(), 8) + AddressTail(r);
    case 3: return line + Pad(r.DicOdber.view(), 16) + AddressTail(r);
    case 4:
      return line + Pad(r.NazOdbe1.view(), 25) + " " + Pad(r.Adresa1.view(), 16) + " " + Pad(r.Adresa2.view(), 16) +
             " " + number;
    case 5:
      return line + Pad(r.Adresa2.view(), 16) + " " + Pad(r.NazOdbe1.view(), 25) + " " + Pad(r.Adresa1.view(), 16) +
             " " + number;
    case 6:
      return line + Pad(r.Prijemc1.view(), 20) + " " + Pad(r.ObecKPrij.view(), 20) + " " + Pad(r.KonPrij2.view(), 20) +
             " " + number;
    case 7:
      return line + Pad(r.ObecKPrij.view(), 20) + " " + Pad(r.Prijemc1.view(), 20) + " " + Pad(r.KonPrij2.view(), 20) +
             " " + number;
    case 15:
      return line + common::FormatRealByPicture("####.####", "####.####", r.APodilP.ToDouble()) + " " + number +
             AddressTail(r);
    // The amount still to pay is computed from the record by a function rather than read from one
    // field; AddMarkedCustomerSums uses the same function, so the rows and the sum agree.
    case 16: return line + Amount(CustomerRecordStillToPay(r)) + " " + number + AddressTail(r);
    case 17: return line + Amount(r.AMarzeH.ToDouble()) + " " + number + AddressTail(r);
    case 18: return line + Amount(r.AFaktura.ToDouble()) + " " + number + AddressTail(r);
    case 19: return line + Amount(CustomerRecordUninvoicedDeliveries(r)) + " " + number + AddressTail(r);
    default: return line;
  }
}

// Each heading must line up with the row that CustomerListLine builds for the same key. An unknown
// key gives an empty heading.
std::string CustomerListHeader(int key) {
  const std::string_view byNumber = " ČÍSLO NÁZEV                     ULICE            OBEC             "_kam;
  std::string h;
  switch (key) {
    case 1:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14: h = byNumber; break;
    case 2: h = "IČ       NÁZEV                     ULICE            OBEC             "_kam; break;
    case 3: h = "DIČ              NÁZEV                     ULICE            OBEC             "_kam; break;
    case 4: h = "NÁZEV                     ULICE            OBEC              ČÍSLO "_kam; break;
    case 5: h = "OBEC             NÁZEV                     ULICE             ČÍSLO "_kam; break;
    case 6: h = "NÁZEV PŘÍJEMCE       OBEC PŘÍJEMCE        ULICE PŘÍJEMCE        ČÍSLO "_kam; break;
    case 7: h = "OBEC PŘÍJEMCE        NÁZEV PŘÍJEMCE       ULICE PŘÍJEMCE        ČÍSLO "_kam; break;
    case 15: h = "[%]PODÍLU  ČÍSLO NÁZEV                     ULICE            OBEC             "_kam; break;
    case 16: h = "NEUHRAZENÉ FAKT  ČÍSLO NÁZEV                     ULICE            OBEC             "_kam; break;
    case 17: h = "C.HODNOTA MARŽE  ČÍSLO NÁZEV                     ULICE            OBEC             "_kam; break;
    case 18: h = "  OBRATY CELKEM  ČÍSLO NÁZEV                     ULICE            OBEC             "_kam; break;
    case 19: h = " NEFAKTUROVA.DL  ČÍSLO NÁZEV                     ULICE            OBEC             "_kam; break;
    default: return "";
  }
  // The leading blank stands over the mark character that opens each row.
  return " " + h;
}

// Keeps the totals by adding on a mark and subtracting on an unmark, without rereading the other
// marked customers. Marking margins of 500 and 200 gives 700; unmarking the first leaves 200. Each
// call must match one real change of a mark, otherwise the count and all the sums drift.
void AddMarkedCustomerSums(const TCustomerRecord& r, bool marked) {
  TCustomerRegisterState& s = CustomerRegister();
  const double sign = marked ? 1 : -1;
  s.markedCount += marked ? 1 : -1;
  s.shareSum += sign * r.APodilP.ToDouble();
  s.stillToPaySum += sign * CustomerRecordStillToPay(r);
  s.marginSum += sign * r.AMarzeH.ToDouble();
  s.uninvoicedSum += sign * CustomerRecordUninvoicedDeliveries(r);
  s.invoicedSum += sign * r.AFaktura.ToDouble();
}

// Has to run whenever the marks are dropped as a whole, since no unmark call then subtracts the
// customers one by one.
void ClearMarkedCustomerSums() {
  TCustomerRegisterState& s = CustomerRegister();
  s.markedCount = 0;
  s.shareSum = s.stillToPaySum = s.marginSum = s.uninvoicedSum = s.invoicedSum = 0;
}

// A blank caption is replaced by a numbered default, so selection 3 without a text becomes
// "Výběr.3". A filled caption is returned as stored, with its spaces; trimming serves only the
// test for blank. An index outside 0 to 9 gives an empty text.
std::string SelectionCaption(const TPartnerAnalysisSettings& s, int i) {
  if (i < 0 || i > 9) return "";
  const std::string caption = common::TrimText(s.selectionCaptions[i]);
  return caption.empty() ? std::string("Výběr."_kam) + char('0' + i) : s.selectionCaptions[i];
}

// Writes the defaults into the settings themselves, so later readers can use the captions
// directly. Running it again changes nothing, because the captions are no longer blank.
void FillSelectionLabels(TPartnerAnalysisSettings& s) {
  for (int i = 0; i < 10; ++i) s.selectionCaptions[i] = SelectionCaption(s, i);
  if (common::TrimText(s.selectionCaption).empty()) s.selectionCaption = std::string("Vlastní výběr"_kam);
}

// Only selections 0 to 4 can appear in the menu, each if its flag is on. The number shown is the
// place in the menu, while `selection` keeps the real index: with flags 0 and 3 on, the items are
// numbered 1 and 2 but carry 0 and 3.
std::vector<TSelectionItem> SelectionMenuItems(const TPartnerAnalysisSettings& s) {
  std::vector<TSelectionItem> items;
  for (int i = 0; i < 5; ++i) {
    if (!s.menuFlags[i]) continue;
    items.push_back({i, std::to_string(items.size() + 1) + ". " + SelectionCaption(s, i)});
  }
  return items;
}

// Works in two passes: first the sum that belongs to the order, then, if nothing is marked, a
// description of the order replaces it. Orders without such a description keep the count text from
// the first pass.
TCustomerInfoLine CustomerListInfo(int key, const TPartnerAnalysisSettings& settings) {
  const TCustomerRegisterState& s = CustomerRegister();
  TCustomerInfoLine info;
  switch (key) {
    case 15:
      info.text =
          std::string("Podíl obratu v [%] = "_kam) + common::FormatRealByPicture("####.&&&", "####.&&&", s.shareSum);
      break;
    case 16: info.text = std::string("Neuhrazené faktury = "_kam) + Amount(s.stillToPaySum); break;
    case 17: info.text = std::string("Celková marže = "_kam) + Amount(s.marginSum); break;
    case 18: info.text = std::string("Faktury celkem = "_kam) + Amount(s.invoicedSum); break;
    case 19: info.text = std::string("Nevyfakturované DL "_kam) + Amount(s.uninvoicedSum); break;
    default: {
      std::string count = std::to_string(s.markedCount);
      // Pads the count to seven characters so that the closing bracket stays in place as marks are
      // added; 12 gets five blanks in front.
      if (count.size() < 7) count.insert(0, 7 - count.size(), ' ');
      info.text = std::string("Výběr ["_kam) + count + "]";
    }
  }
  // With no marks the sums say nothing, so the line explains the filter of the order or the period
  // of the analysis instead.
  if (s.markedCount == 0) {
    // Keys 10 to 14 stand for the own selections 0 to 4, hence `key - 10` for the caption.
    if (key == 6) info.text = std::string("Pouze: název příjemce <nenulový>"_kam);
    else if (key == 7) info.text = std::string("Pouze: obec příjemce <nenulová>"_kam);
    else if (key == 9) info.text = std::string("Pouze:odběratelé vyřazení z evidence"_kam);
    else if (key >= 10 && key <= 14) info.text = std::string("Pouze: "_kam) + SelectionCaption(settings, key - 10);
    else if (key >= 15 && key <= 19) {
      if (settings.processed != 0)
        info.text = " Od " + ShortDate(settings.from) + " do " + ShortDate(settings.to) + " => " +
                    std::to_string(settings.to - settings.from + 1) + std::string(" dnů "_kam);
      else info.text = std::string("Zpracování nebylo provedeno/dokončeno"_kam);
    }
  }
  // Upper limit for long captions; DrawCustomerInfo then centres the text in 38 characters.
  if (info.text.size() > 80) info.text.resize(80);
  // Highlighted when the line carries sums of marks or when the order is a filtered or analysis
  // one, so the user notices that the list may not show every customer.
  info.highlight = s.markedCount > 0 || key == 6 || key == 7 || (key >= 9 && key <= 19);
  return info;
}

// Looks for a first entry in the order of the key instead of counting records, because a filtered
// order can be empty while the file has customers. A file that is not open counts as empty. The
// call moves the key position, so the caller cannot rely on the earlier one.
bool IsCustomerIndexEmpty(recfile::TRecordFile* file, int key) {
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return true;
  recfile::ClearKeyPosition(file, key);
  std::string text;
  int32_t n = 0;
  const bool any = recfile::NextKeyEntry(file, text, n, key);
  // Running off the end of an empty order is an expected result here, so its status must not stay
  // behind as an error.
  recfile::ResetEngineStatus();
  return !any;
}

// Returns false only when it had to switch the list from an empty filtered order to key 1. A null
// file, key 1 itself and an order with entries all pass.
bool CheckCustomerSortKey(recfile::TRecordFile* file) {
  if (file == nullptr || file->CurrentKey == 1 || !IsCustomerIndexEmpty(file, file->CurrentKey)) return true;
  // An empty file leaves every order empty: no order's condition is to
  // blame, and the list goes on to its empty-file questions.
  if (!recfile::HasRecords(file)) return true;
  // The key is changed before the message is shown, so the file is already on a usable order while
  // the user reads it.
  file->CurrentKey = 1;
  file->BrowseCommand = 0;
  ReportHook(BoxedLineHook("Změna třídění"_kam) +
             std::string("Vybraný klíč třídění s filtrem neobsahuje žádné údaje."_kam) + "~\x01" +
             std::string("Bude nastaveno třídění čísla odběratele."_kam) + "\x01");
  return false;
}

// Builds the whole menu without running it. The test for an empty order comes in as a function, so
// the menu itself does not touch the file. An item's command is the key to sort by, except for the
// two submenu openers and the analysis command.
void BuildCustomerSortMenu(ui::TMenu& m, const TPartnerAnalysisSettings& settings, int currentKey,
                           const std::function<bool(int key)>& empty) {
  const bool processed = settings.processed != 0;
  const std::string_view kItems[] = {"1. IČ"_kam,
                                     "2. DIČ"_kam,
                                     "3. Číslo, všichni odběratelé"_kam,
                                     "4. Název odběratele"_kam,
                                     "5. Obec odběratele"_kam,
                                     "6. Název příjemce <nenulový>"_kam,
                                     "7. Obec příjemce <nenulová>"_kam,
                                     "A. Odběratelé vyřazení z evidence"_kam};
  std::vector<std::string> items(std::begin(kItems), std::end(kItems));
  items.push_back("B. " + settings.selectionCaption);
  items.push_back(std::string("X. Analýza ..."_kam));
  items.push_back(processed ? std::string("X. Zpracování provedeno dne : "_kam) +
                                  common::DateToText("dd.mm.rrrr", settings.processed)
                            : std::string("X. Naplnění položek pro analýzu "_kam));
  // The longest text sets the menu width. With 80 columns and a width of 38 the left edge is
  // (80-38-2)/2+1 = 21; the max with 1 keeps a menu that is too wide or too tall from starting off
  // the screen.
  size_t width = 0;
  for (const std::string& t : items) width = std::max(width, t.size());
  const int rows = int(items.size());
  const int left = std::max(1, (platform::ScreenColumns() - int(width) - 2) / 2 + 1);
  const int top = std::max(1, (platform::ScreenRows() - rows - 2) / 2 + 1);
  ui::InitMenu(m, left, top, false, true);
  m.root.title = std::string(" Klíč třídění "_kam);
  m.colors = ui::ColorSets().MenuColors;
  // Runs parallel to kItems: the first item, IČ, sorts by key 2, and the third, the customer
  // number, by key 1. Items and keys must be added or moved together.
  static const uint32_t kRootKeys[] = {2, 3, 1, 4, 5, 6, 7, 9};
  auto item = [&](std::string_view text, int row, uint32_t command) -> ui::TMenuItem& {
    return ui::AddMenuItem(m, text, row, 1, command);
  };
  for (int i = 0; i < 8; ++i) {
    ui::TMenuItem& it = item(items[size_t(i)], i + 1, kRootKeys[i]);
    const int key = int(kRootKeys[i]);
    // Keys 6, 7 and 9 hold only some of the customers, so they alone among these items are tested
    // and disabled when empty.
    if ((key == 6 || key == 7 || key == 9) && empty(key)) it.enabled = false;
  }
  // Places the submenus to the right of the main menu, past its text and its two border columns.
  const int subLeft = left + int(width) + 2;
  // Commands of the two items that only open their submenus: no key has them.
  item(items[8], 9, 100);
  const std::vector<TSelectionItem> selections = SelectionMenuItems(settings);
  ui::OpenSubMenu(m, subLeft, top + 9, 0, " Výběr "_kam);
  for (size_t i = 0; i < selections.size(); ++i) {
    // The key comes from the selection index, not from the row: selection 3 gives key 13 even when
    // it is the second line of the submenu.
    const int key = 10 + selections[i].selection;
    ui::TMenuItem& it = item(selections[i].text, int(i) + 1, uint32_t(key));
    if (empty(key)) it.enabled = false;
  }
  ui::CloseSubMenu(m);
  item(items[9], 10, 101);
  // Eight blanks take the place of a "dd.mm.rr" date, so the title keeps its width before the
  // analysis has been run.
  const std::string from = processed ? ShortDate(settings.from) : std::string(8, ' ');
  const std::string to = processed ? ShortDate(settings.to) : std::string(8, ' ');
  ui::OpenSubMenu(m, subLeft, top + 10, 0, " Od " + from + " do " + to + " ");
  const std::pair<std::string_view, uint32_t> analysis[] = {{"1. Fakturováno celkem"_kam, 18},
                                                            {"2. Zbývá k úhradě - neuhrazené faktury"_kam, 16},
                                                            {"3. Podíl na celkovém obratu v [%]"_kam, 15},
                                                            {"4. Celková hodnota obchodní marže"_kam, 17},
                                                            {"5. Nevyfakturované dodací listy"_kam, 19}};
  int row = 0;
  // Without a finished analysis these orders have no figures to sort by, so they are shown but
  // cannot be chosen.
  for (const auto& [text, key] : analysis) item(text, ++row, key).enabled = processed;
  ui::CloseSubMenu(m);
  item(items[10], 11, kCustomerAnalysisRun);
  // Starts the menu on the order in use; it runs last, after all the items it may have to find
  // exist.
  ui::SetMenuPosition(m, uint32_t(currentKey));
}

namespace {

// The bulk change passes its input and its result through these three variables, because the
// callback receives only the table and a record buffer. They are set before each run, and two runs
// cannot overlap.
std::vector<int> gBulkTags;
TCustomerRecord gBulkTemplate;
int gBulkUpdated = 0;

// Copies the chosen fields from the template into one record and saves it. It returns true in
// every case, and success shows only in gBulkUpdated.
bool BulkChangeOne(recfile::TRecordFile* table, uint8_t* buffer) {
  TCustomerRecord& r = *reinterpret_cast<TCustomerRecord*>(buffer);
  // The update needs the record as it was as well as the new one, so the copy must be taken before
  // the first field changes.
  const TCustomerRecord old = r;
  bool copied = false;
  for (int tag : gBulkTags) {
    // The customer number, tag 1, is never copied, or all the changed customers would get the same
    // number. Tag 96 and tags outside the range are passed over too.
    if (tag < 0 || tag > 96 || tag == 1 || tag == 96) continue;
    CopyCustomerField(tag, gBulkTemplate, r);
    copied = true;
  }
  // If no tag was usable the record is left alone, without a needless write.
  if (!copied) return true;
  // The copied fields may affect one another and the keys, so the record is normalised as a whole
  // before it is written.
  NormalizeCustomerRecord(r);
  if (recfile::UpdateRecord(table, RecordBytes(const_cast<TCustomerRecord&>(old)), buffer, table->CurrentRecord))
    ++gBulkUpdated;
  return true;
}

}  // namespace

// Changes the marked customers, or the current one if nothing is marked, and returns how many
// records were really updated. A closed file or no current record gives 0.
int ApplyCustomerBulkChange(const TCustomerRecord& templateRecord, const std::vector<int>& chosenTags) {
  TCustomerFileState& s = CustomerFile();
  if (!IsCustomerFileOpen()) return 0;
  gBulkTags = chosenTags;
  gBulkTemplate = templateRecord;
  gBulkUpdated = 0;
  recfile::TRecordFile* selection = recfile::SelectionState.Selection;
  // Marks take priority: the current customer is then changed only if it is marked itself.
  if (selection != nullptr && recfile::SelectedRecordCount(selection) > 0) {
    TCustomerRecord buffer{};
    recfile::ForEachSelectedRecord(selection, "Oprava", s.File, RecordBytes(buffer), BulkChangeOne);
  } else if (s.File->CurrentRecord > 0) {
    TCustomerRecord buffer{};
    if (recfile::ReadRecordAt(s.File, RecordBytes(buffer), s.File->CurrentRecord))
      BulkChangeOne(s.File, RecordBytes(buffer));
  }
  gBulkTags.clear();
  return gBulkUpdated;
}

namespace {
// Declared early because CustomerAfterMark below calls it before its definition.
void DrawCustomerInfo(recfile::TRecordFile* file);
}  // namespace

// Runs after a mark has changed, with the file still standing on the customer concerned. It
// rereads that record for its amounts; if the read fails the sums stay as they are.
void CustomerAfterMark(bool marked) {
  TCustomerFileState& s = CustomerFile();
  if (s.File == nullptr) return;
  TCustomerRecord r{};
  // The extra read must not replace the status that the list may still test, so it is kept and put
  // back.
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  if (s.File->CurrentRecord > 0 && recfile::ReadRecordAt(s.File, RecordBytes(r), s.File->CurrentRecord))
    AddMarkedCustomerSums(r, marked);
  recfile::EngineStatus() = kept;
  DrawCustomerInfo(s.File);  // the sums on the list's frame follow the mark
}

namespace {

void DrawCustomerInfo(recfile::TRecordFile* file) {
  // Customers can also be marked where the register is not on screen; with no window there is no
  // frame to draw on.
  if (file == nullptr || file->BrowseWindow == nullptr) return;
  const TCustomerInfoLine info = CustomerListInfo(file->CurrentKey, CustomerRegisterSettings());
  ui::DrawBrowseFrameInfo(file, codelists::Centre(info.text, 38), info.highlight);
}

// The search record's fields by the current key.
std::string gSearchText;

// Offers one entry field, chosen by the order of the list, and empties the text left from the
// previous search. The analysis orders 15 to 19 get no field, since they are sorted by amounts.
void BuildCustomerSearchField(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  gSearchText.clear();
  const int key = table != nullptr ? table->CurrentKey : 1;
  struct TSearch {
    std::string_view prompt;
    char picture;
    int width, column;
  };
  TSearch f{};
  // Keys 9 to 14 are searched by customer number, the same as key 1.
  if (key == 1 || (key >= 9 && key <= 14)) f = {"Číslo odběratele : "_kam, '9', 6, 22};
  else if (key == 2) f = {"IČ odběratele : "_kam, '9', 8, 19};
  else if (key == 3) f = {"DIČ odběratele : "_kam, '!', 16, 20};
  else if (key == 4) f = {"Název odběratele : "_kam, 'X', 25, 22};
  else if (key == 5) f = {"Obec odběratele : "_kam, 'X', 25, 22};
  else if (key == 6) f = {"Název příjemce : "_kam, 'X', 20, 22};
  else if (key == 7) f = {"Obec příjemce : "_kam, 'X', 25, 21};
  else return;
  // The field writes straight into gSearchText, where BuildCustomerSearchKey picks it up
  // afterwards.
  ui::AddStringField(screen, f.prompt, 2, 3, std::string(size_t(f.width), f.picture), 2, f.column, f.width, 0, nullptr,
                     gSearchText);
}

// The search record with the typed text in the field of the key.
TCustomerRecord SearchRecord(int key, std::string_view text) {
  // Starts from an empty record, so the one filled field decides the search. Each text is cut to
  // the width its entry field allows.
  TCustomerRecord r{};
  if (key == 1 || (key >= 9 && key <= 14)) r.CislOdbe = Cut(text, 6);
  else if (key == 2) r.IcoOdber = Cut(text, 8);
  else if (key == 3) r.DicOdber = Cut(text, 16);
  else if (key == 4) r.NazOdbe1 = Cut(text, 25);
  else if (key == 5) r.Adresa2 = Cut(text, 25);
  else if (key == 6) r.Prijemc1 = Cut(text, 20);
  else if (key == 7) r.ObecKPrij = Cut(text, 25);
  // Puts the typed text into the form used for stored customers before a key is made of it;
  // otherwise a short number might not match its stored form.
  NormalizeCustomerRecord(r);
  return r;
}

// Turns the typed text into a key of the current order through a search record. For keys 4 to 7
// that result is replaced by a key of the trimmed text alone, so typing "Nov" looks for names that
// begin so instead of a whole name padded with blanks.
void BuildCustomerSearchKey(std::string& key, int, recfile::TRecordFile* table) {
  const int k = table != nullptr ? table->CurrentKey : 1;
  TCustomerRecord r = SearchRecord(k, gSearchText);
  key.clear();
  BuildCustomerKey(key, RecordBytes(r), k);
  // Names and towns are searched by their beginning.
  if (k >= 4 && k <= 7) key = common::MakeSortKey(common::TrimText(gSearchText));
}

// Called as the list moves to another customer: loads the record into the shared buffer, works out
// the two computed amounts and refreshes the open card.
void ShowCustomerRecord(int32_t number) {
  TCustomerFileState& s = CustomerFile();
  if (number <= 0 || s.File == nullptr) return;
  s.File->CurrentRecord = number;
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  if (recfile::ReadRecordAt(s.File, RecordBytes(s.Record), number)) {
    // The defaults go in before the amounts are computed and the card is redrawn, so both use the
    // completed record.
    ApplyCustomerDefaults();
    CustomerRegister().stillToPay = CustomerRecordStillToPay(s.Record);
    CustomerRegister().uninvoiced = CustomerRecordUninvoicedDeliveries(s.Record);
    codelists::RedrawListForm(s.File, [](ui::TEntryScreen& screen) { LoadCustomerCard(screen); });
  }
  // Put back even when the read failed, because the movement in the list must not be judged by
  // this extra read.
  recfile::EngineStatus() = kept;
}

// Prepares the settings, runs the order menu and applies the choice to the file.
void ChooseCustomerSortKey(recfile::TRecordFile* file) {
  if (file == nullptr) return;
  TPartnerAnalysisSettings& settings = CustomerRegisterSettings();
  ResetPartnerAnalysis(settings);
  FillSelectionLabels(settings);
  ui::TMenu m;
  BuildCustomerSortMenu(m, settings, file->CurrentKey, [file](int key) { return IsCustomerIndexEmpty(file, key); });
  uint8_t exitCommand = 0;
  const uint32_t chosen = ui::RunMenu(m, exitCommand);
  if (chosen == 0) return;  // Esc keeps the order
  if (chosen == kCustomerAnalysisRun) {
    // The analysis is not an order, so the key stays as it is and command 50 is left for the list
    // to handle.
    file->BrowseCommand = 50;
    return;
  }
  file->CurrentKey = uint16_t(chosen);
  // Builds the key text of the customer in the shared record for the new order, so that the key
  // number and the key text of the file belong together.
  BuildCustomerKey(file->CurrentKeyText, RecordBytes(CustomerFile().Record), int(chosen));
}

// Handles the register's own commands after the list has stored one in BrowseCommand. It returns
// true for unknown commands and for a null table as well.
bool CustomerListCommand(recfile::TRecordFile* table) {
  if (table == nullptr) return true;
  switch (table->BrowseCommand) {
    case 47: RunCustomerBulkChange(table); break;
    case 50: ResetPartnerAnalysis(CustomerRegisterSettings()); break;
    case 59: ChooseCustomerCardForm(table); break;
    default: break;
  }
  return true;
}

}  // namespace

// Sets up the customer list and runs it; with a file that is not open it returns true at once. The
// callbacks, settings, sums and sort key are all prepared before the list starts, because its
// first drawing already uses them.
bool BrowseCustomers(recfile::TRecordFile* file, bool selectMode) {
  TCustomerFileState& s = CustomerFile();
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return true;
  file->AfterMark = CustomerAfterMark;
  // When the list refreshes its marks the sums start again from zero, in step with them.
  file->Refresh = ClearMarkedCustomerSums;
  ResetPartnerAnalysis(CustomerRegisterSettings());
  FillSelectionLabels(CustomerRegisterSettings());
  ClearMarkedCustomerSums();
  // The result is not needed: either the order was usable or the file now stands on key 1, and the
  // list can open in both cases.
  CheckCustomerSortKey(file);
  ui::BrowseCommandHook.Set(CustomerListCommand);
  codelists::TListBrowse b;
  b.form = OpenCustomerCard;
  b.left = 5, b.top = 3, b.right = 80, b.bottom = 19;
  b.rowText = [](const uint8_t* r, int order) { return CustomerListLine(Rec(r), order); };
  b.heading = [](int order) { return CustomerListHeader(order); };
  b.currentRecord = ShowCustomerRecord;
  b.searchForm = BuildCustomerSearchField;
  b.searchKey = BuildCustomerSearchKey;
  b.newRecord = PrepareNewCustomer;
  b.sort = ChooseCustomerSortKey;
  b.frame = DrawCustomerInfo;
  const bool result = codelists::BrowseCodeList(file, selectMode, b, RecordBytes(s.Saved), RecordBytes(s.Record));
  // The sums belong to this visit to the register, so they are cleared for whoever marks customers
  // next.
  ClearMarkedCustomerSums();
  return result;
}

// Opens the card for one customer using the same shared buffers as the register, so the two see
// the same current record.
uint8_t EditCustomer(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TCustomerFileState& s = CustomerFile();
  return ui::EditRecordForm(file, separateWindow, existing, PrepareNewCustomer, OpenCustomerCard, RecordBytes(s.Saved),
                            RecordBytes(s.Record));
}

namespace {
// Common part of both pickers; `index` is at once the key to read by and the choice of field, 1
// for the customer number and 2 for the IČ. It borrows the file, its order, the lookup state and
// the mark setting, and returns each of them before it ends.
bool PickCustomerBy(int index, ui::TEntryField& field, uint8_t& code, std::string& message) {
  // Only the lookup by IČ opens the file for itself. The lookup by number needs it open already
  // and otherwise returns false.
  const bool opened = index == 2 && !IsCustomerFileOpen();
  if (opened) OpenCustomerFile();
  if (!IsCustomerFileOpen()) return false;
  const bool keptMarks = ui::BrowseLoopState.BrowseMarksAllowed;
  // Marks are switched off while picking by IČ; the previous setting is restored below.
  if (index == 2) ui::BrowseLoopState.BrowseMarksAllowed = false;
  TCustomerFileState& s = CustomerFile();
  const uint16_t keptKey = s.File->CurrentKey;
  s.File->CurrentKey = uint16_t(index);
  // The lookup reads by the key of the field: the number or the IČ.
  const ui::TCodeLookupState keptLookup = ui::CodeLookup;
  ui::CodeLookup.LookupKeyNumber = uint16_t(index);
  const bool ok = ui::LookupCodeValue(
      s.File, RecordBytes(s.Record),
      [index](std::string_view value, uint8_t* record) {
        // When the user adds a customer from the lookup, the new record starts from the usual
        // defaults and then takes over the value already typed.
        PrepareNewCustomer();
        auto& r = *reinterpret_cast<TCustomerRecord*>(record);
        // PrepareNewCustomer fills the shared record, so its content is copied over when the
        // lookup works in another buffer.
        if (record != RecordBytes(CustomerFile().Record)) r = CustomerFile().Record;
        // The number is right-aligned to six characters, while the IČ has its own normaliser, so
        // that either matches stored customers.
        if (index == 1) r.CislOdbe = common::RightAlignNumber(common::TrimText(value), 6);
        else r.IcoOdber = codelists::NormalizeCompanyId(value);
        NormalizeCustomerRecord(r);
      },
      [index](std::string& text, const uint8_t* record) {
        text = index == 1 ? Rec(record).CislOdbe.str() : Rec(record).IcoOdber.str();
      },
      [](recfile::TRecordFile* list, bool select) { return BrowseCustomers(list, select); },
      [](recfile::TRecordFile* list, bool dialog, bool existing) { return EditCustomer(list, dialog, existing); },
      field, code, message);
  ui::CodeLookup = keptLookup;
  // The old order comes back only if the file is still open and still on the key set above; an
  // order the user chose in the list meanwhile is kept.
  if (IsCustomerFileOpen() && s.File->CurrentKey == index) s.File->CurrentKey = keptKey;
  ui::BrowseLoopState.BrowseMarksAllowed = keptMarks;
  // Closes only what this call opened, and does so last, since the lines above still use the file.
  if (opened) CloseCustomerFile();
  return ok;
}
}  // namespace

bool PickCustomerByNumber(ui::TEntryField& field, uint8_t& code, std::string& message) {
  return PickCustomerBy(1, field, code, message);
}

bool PickCustomer(ui::TEntryField& field, uint8_t& code, std::string& message) {
  return PickCustomerBy(2, field, code, message);
}

void RunCustomersCommand() { BrowseCustomers(CustomerFile().File, false); }

// Edits a copy and writes it back only on confirmation, so a cancel drops the changes made in the
// dialog. The reset and the default captions at the top act on `settings` itself and remain either
// way. True means the settings were stored and saved.
bool EditCustomerSettings(TPartnerAnalysisSettings& settings) {
  ResetPartnerAnalysis(settings);
  FillSelectionLabels(settings);
  TPartnerAnalysisSettings work = settings;
  ui::TButtonBar bar;
  ui::ButtonsOkSettingsBack(bar);
  // The fields write into `work` through the captured reference, which stays valid because the
  // dialog runs and ends inside this function.
  auto setup = [&work](ui::TEntryScreen& screen, void*, int& column, int& row) {
    const std::string account(6, '9');
    ui::AddStringField(screen, "SuAu odběratele : "_kam, 2, 5, account, 2, 23, 6, 0, codelists::ValidateAccountCode,
                       work.customerAccount);
    ui::AddStringField(screen, "SuAu pro zálohy : "_kam, 3, 5, account, 3, 23, 6, 0, codelists::ValidateAccountCode,
                       work.advancesAccount);
    ui::AddStringField(screen, "MenuTx :", 6, 5, std::string(25, 'X'), 6, 14, 25, 0, nullptr, work.selectionCaption);
    for (int i = 0; i < 10; ++i) {
      ui::AddStringField(screen, "Text-" + std::to_string(i) + " :", 7 + i, 5, std::string(25, 'X'), 7 + i, 14, 25, 0,
                         nullptr, work.selectionCaptions[i]);
      // Only the first five captions have a menu flag, matching the five that SelectionMenuItems
      // looks at.
      if (i < 5) {
        int c = 40, r = 7 + i;
        ui::AddCheckBoxAfterPrompt(screen, "", c, r, work.menuFlags[i]);
      }
    }
    // The frame of the captions and the heading of the menu flags.
    screen.preEdit = [](ui::TEntryScreen& sc) {
      const ui::TDialogColors& c = ui::ColorSets().DialogColors;
      ui::DrawFrame(sc.windowLeft + 3, sc.windowTop + 5, sc.windowLeft + 45, sc.windowTop + 17, ui::kSingleFrame, c[0],
                    c[0], "Popisky pro výběr"_kam);
      ui::WriteInWindow(40, 6, "Menu", c[0]);
    };
    // A blank caption shows as its default at once.
    screen.postEdit = [&work](ui::TEntryScreen& sc) {
      FillSelectionLabels(work);
      ui::DrawEntryScreen(sc);
    };
    column = 5;
    row = 18;
  };
  if (!ui::RunDialog(nullptr, setup, bar, 49, 20, "Odběratelé nastavení"_kam)) return false;
  // Fills captions once more before saving, so that no blank caption is stored.
  FillSelectionLabels(work);
  settings = work;
  SavePartnerAnalysisSettings(settings);
  return true;
}

// False means the customer file is closed and the dialog was not shown; a true result is that of
// the dialog.
bool CustomerSettingsCommand() {
  if (!IsCustomerFileOpen()) return false;
  return EditCustomerSettings(CustomerRegisterSettings());
}

// Connects customers to the tree of kinds through key 8, which the register itself does not offer
// as an order.
bool CustomerKindTreeLink(codelists::PTreeHostLink& link) {
  return codelists::MakeTreeHostLink(
      link, &CustomerFile().File, 8, kCustomerRecordLength,
      [](int direction, uint8_t* record, std::string& code) {
        // The callback works both ways: direction 1 writes the code into the record, cut to 15
        // characters, and any other direction reads it out.
        auto& r = *reinterpret_cast<TCustomerRecord*>(record);
        if (direction == 1) r.CisDruhX = Cut(code, 15);
        else code = r.CisDruhX.str();
      },
      [] { OpenCustomerFile(); }, CloseCustomerFile);
}

// Has to run before the tree, the customer settings or marks outside the register are used, since
// it installs the functions they call.
void InitCustomerUnit() {
  codelists::TreeHostHooks()[codelists::tkPartnerKinds] = CustomerKindTreeLink;
  // The hook expects no result, so the answer of the settings command is dropped.
  CustomerTableHooks().Settings = [](recfile::TRecordFile*) { CustomerSettingsCommand(); };
  // The sums of the marked customers follow every mark of the table, in the
  // register and wherever else the customers are marked.
  CustomerTableHooks().AfterMark = CustomerAfterMark;
  // Pairs with AfterMark: one follows single marks, the other empties the sums when all marks are
  // reset. Setting just one of them would let the sums and the marks part.
  CustomerTableHooks().ResetMarks = ClearMarkedCustomerSums;
}

}  // namespace orb::partners
