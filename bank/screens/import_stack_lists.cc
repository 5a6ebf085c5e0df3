/*
 * Shows the import stack as two lists, accounts and documents, and changes the mark in character 1
 * of the records on request. The whole file is read into memory, Summarize condenses its headers
 * to one row per account, and BrowseImportStack runs the key loop over those rows, with F4 leading
 * down to the documents of one account. Marks go straight to the file through MarkStackRange,
 * while the counts on the screen are adjusted next to it instead of being collected again. The
 * bank code and account of the caller are overwritten only when an account was really chosen.
 */
#include "bank/screens/import_stack_lists.h"

#include <filesystem>

#include "records/bank/account_number.h"
#include "bank/core/bank_accounts.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "codelists/core/normalisers.h"
#include "common/amounts.h"
#include "platform/keys.h"
#include "records/shell/paths.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/mouse.h"

namespace orb::bank {

namespace {

using codelists::Cut;
using codelists::Pad;

std::string Title() { return std::string("Import bankovních transakcí"_kam); }
std::string K(std::string_view kam) { return std::string(kam); }

std::string AccountText(std::string_view account, std::string_view bankCode) {
  return common::TrimText(account) + "/" + common::TrimText(bankCode);
}

std::string Number(int32_t n, int width) { return common::RightAlignNumberOrZero(std::to_string(n), width); }

// 14 characters with 2 decimals, so that the amounts of both lists stay in their columns.
std::string Amount(double value) { return common::RealToDecimalText(value, 14, 2); }

// The own bank code of a record: the header's in 115-118, the item's in
// 129-132.
std::string RecordBankCode(const std::string& r, uint8_t kind) {
  // Offsets count from 0, so character 115 is offset 114 and character 129 is offset 128. A record
  // too short to hold all 4 characters gives an empty code instead of a part of one.
  const size_t at = IsStackHeader(kind) ? 114 : 128;
  return r.size() >= at + 4 ? r.substr(at, 4) : std::string();
}

// An empty record counts as free.
char StateOf(const std::string& r) { return r.empty() ? '0' : r[0]; }

// A free record shows a blank in the list; '*' and '!' are shown as they stand in the file.
std::string StateMark(char state) { return state == '0' ? " " : std::string(1, state); }

bool Ask(std::string_view account, std::string_view bankCode, std::string_view text) {
  return QuestionHook(BoxedLineHook(Title()) + K("Účet : <"_kam) + AccountText(account, bankCode) + ">\n" +
                      std::string(text) + " ?");
}

bool Ask(std::string_view text) { return QuestionHook(BoxedLineHook(Title()) + std::string(text) + " ?"); }

// A framed window with a cursor over rows, read key by key.
struct TRowWindow {
  // Owned by this object and disposed of in the destructor, so a TRowWindow must not be copied:
  // two owners would dispose of the same window. It may be null, which the constructor and the
  // destructor both check.
  ui::TWindow* w = nullptr;
  int rows = 0;
  TRowWindow(int left, int top, int right, int bottom, std::string_view title) {
    const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
    w = ui::MakeWindow(left, top, right, bottom, true, true, true, colours[0], colours[1], colours[2], title);
    if (w != nullptr) ui::DisplayWindow(w);
    rows = bottom - top - 1;
  }
  ~TRowWindow() {
    if (w != nullptr) ui::DisposeWindow(w);
  }
  void Row(int row, const std::string& text, bool current, bool highlighted, int width) {
    const ui::TPickColors& c = ui::ColorSets().PickColors;
    // The cursor colour wins over the highlight, so a selected row under the cursor looks like any
    // other cursor row; its selection is then seen only by the mark in the text.
    const uint8_t attr = current ? c[4] : highlighted ? c[5] : c[0];
    // Cut and padded to the full width, so a shorter text wipes out what the row showed before.
    ui::WriteInWindow(1, row, Pad(Cut(text, size_t(width)), size_t(width)), attr);
  }
};

// The character is in the low byte of the key code. Function keys and arrows are compared by the
// whole code instead.
char KeyChar(uint16_t key) { return char(key & 0xFF); }

}  // namespace

// Goes through the headers once, adding each to the row of its account or opening a new row, so
// the accounts come out in the order of their first header. Items are not counted; the state of a
// document is taken from its header alone.
std::vector<TStackAccountSummary> CollectStackAccounts(const std::vector<std::string>& records) {
  std::vector<TStackAccountSummary> out;
  for (const std::string& r : records) {
    const uint8_t kind = ClassifyStackRecord(r);
    if (!IsStackHeader(kind)) continue;
    const TStackHeader h = ParseStackHeaderRecord(r);
    auto it = std::find_if(out.begin(), out.end(), [&](const TStackAccountSummary& s) {
      return SameStackAccount(s.BankCode, s.Account, h.BankCode, h.Account);
    });
    if (it == out.end()) {
      TStackAccountSummary s;
      s.BankCode = h.BankCode;
      s.Account = h.Account;
      out.push_back(s);
      // push_back may move the vector's storage, so the iterator is taken anew before it is used
      // below.
      it = out.end() - 1;
    }
    ++it->Documents;
    if (kind == srHeaderDone) ++it->Processed;
    if (kind == srHeaderStopped) ++it->Stopped;
  }
  // The code list is searched only after the counting, once for each account and not for each
  // header.
  for (TStackAccountSummary& s : out) {
    TBankAccountRecord a{};
    s.Known = FindBankAccount(s.BankCode, s.Account, a);
    // Only a known account can be forbidden. For an unknown one the record holds nothing to judge
    // by, and Known alone already bars the import.
    s.CommunicationForbidden = s.Known && !a.Prenos;
    // For an account that cannot be imported the reason stands in the place of its name.
    s.Name = !s.Known                   ? K("Není v číselníku ..."_kam)
             : s.CommunicationForbidden ? K("Zákaz komunikace ..."_kam)
                                        : a.NazevUctu.str();
    // A row exists only because a header was found, so Documents is at least 1 and two equal
    // counts really mean that everything is processed.
    s.Mark = s.Documents == s.Processed ? "*" : " ";
  }
  return out;
}

// Builds one entry from each header of the account and stretches it over the items that follow. A
// header as record 5 with items 6 to 8 gives First 5 and Last 8. The entry is a plain range of
// records, so it relies on the items of a document lying right behind their header.
std::vector<TStackDocumentEntry> CollectStackDocuments(const std::vector<std::string>& records,
                                                       std::string_view bankCode, std::string_view account) {
  std::vector<TStackDocumentEntry> out;
  for (size_t n = 0; n < records.size(); ++n) {
    const std::string& r = records[n];
    const uint8_t kind = ClassifyStackRecord(r);
    // Headers and items both keep the account in characters 4 to 19; only the place of the bank
    // code differs by kind.
    if (kind == srOther || !SameStackAccount(RecordBankCode(r, kind), r.substr(3, 16), bankCode, account)) continue;
    // Records are numbered from 1 here, as MarkStackRange expects them, while the vector counts
    // from 0.
    const int32_t number = int32_t(n + 1);
    if (IsStackHeader(kind)) {
      TStackDocumentEntry d;
      d.Header = ParseStackHeaderRecord(r);
      d.State = StateOf(r);
      d.First = d.Last = number;
      // An item that comes before the first header of the account belongs to no document and is
      // passed over.
      out.push_back(d);
    } else if (!out.empty()) {
      out.back().Last = number;
    }
  }
  return out;
}

// Compares every record on its own and marks the matching ones singly, so records of other
// accounts lying between them keep their marks. After a failed write it stops with false, and the
// records marked until then stay marked.
bool MarkStackAccountRecords(TImportStackFile& stack, std::string_view bankCode, std::string_view account, char mark) {
  std::vector<std::string> records;
  if (!ReadStackRecords(stack.Name, records)) {
    ReportStackFileError(stack.Name);
    return false;
  }
  for (size_t n = 0; n < records.size(); ++n) {
    const std::string& r = records[n];
    const uint8_t kind = ClassifyStackRecord(r);
    if (kind == srOther || !SameStackAccount(RecordBankCode(r, kind), r.substr(3, 16), bankCode, account)) continue;
    if (!MarkStackRange(stack.Name, int32_t(n + 1), int32_t(n + 1), mark)) return false;
  }
  return true;
}

// Shows the documents in the upper window and the movements of the one under the cursor in the
// lower one. The processed and stopped counts are set only on leaving by Esc; when the file cannot
// be read or the account has no document, the caller's values stay as they were.
void BrowseStackAccountMovements(TImportStackFile& stack, std::string_view bankCode, std::string_view account,
                                 int32_t& processed, int32_t& stopped) {
  std::vector<std::string> records;
  if (!ReadStackRecords(stack.Name, records)) {
    ReportStackFileError(stack.Name);
    return;
  }
  std::vector<TStackDocumentEntry> docs = CollectStackDocuments(records, bankCode, account);
  if (docs.empty()) return;
  TBankAccountRecord a{};
  // An account missing from the code list is taken as Kamenický, which means its texts are shown
  // unconverted.
  const uint8_t codePage = FindBankAccount(bankCode, account, a) ? a.Kodovani : uint8_t(common::cpKamenicky);
  auto text = [&](const std::string& t) {
    return codePage == common::cpLatin2 || codePage == common::cpWindows
               ? common::ConvertForFileOutput(t, codePage, false)
               : t;
  };
  const int height = std::min<int>(int(docs.size()), 8);
  TRowWindow list(2, 2, 79, 4 + height, K(" Účet : "_kam) + AccountText(account, bankCode) + " ");
  TRowWindow moves(2, 6 + height, 79, 23, K("Pohyby na účtě"_kam));
  size_t cursor = 0;
  auto draw = [&]() {
    list.Row(1, K("      DATUM STARÝ ZÚSTATEK          DEBET         KREDIT  NOVÝ ZÚSTATEK "_kam), false, false, 76);
    // Scrolls just enough to keep the cursor on the last row: with 8 rows and the cursor at index
    // 9 the list starts at index 2 and shows 2 to 9.
    const size_t top = cursor >= size_t(height) ? cursor - size_t(height) + 1 : 0;
    for (int row = 0; row < height; ++row) {
      const size_t i = top + size_t(row);
      if (i >= docs.size()) break;
      const TStackDocumentEntry& d = docs[i];
      list.Row(2 + row,
               (d.Selected ? "\x10" : " ") + StateMark(d.State) + " " +
                   common::DateToText("dd.mm.rr", d.Header.StatementDate) + Amount(d.Header.OldBalance) + " " +
                   Amount(d.Header.DebitTurnover) + " " + Amount(d.Header.CreditTurnover) + " " +
                   Amount(d.Header.NewBalance),
               i == cursor, d.Selected, 76);
    }
    moves.Row(1, K("        PROTIÚČET/KÓDB          ČÁSTKA VARIABILNÍ TEXT"_kam), false, false, 76);
    int row = 2;
    // Starts behind the header, which is record First. Movements that do not fit into the window
    // are not shown.
    for (int32_t n = docs[cursor].First + 1; n <= docs[cursor].Last && row <= moves.rows; ++n) {
      const std::string& r = records[size_t(n - 1)];
      if (!IsStackItem(ClassifyStackRecord(r))) continue;
      const TStackItem i = ParseStackItemRecord(r);
      moves.Row(row++,
                StateMark(StateOf(r)) + " " + i.CounterAccount + "/" + i.CounterBankCode + " " + Amount(i.Amount) +
                    " " + i.VariableSymbol + " " + text(i.Text),
                false, false, 76);
    }
    // Blanks the rows left over from a document with more movements.
    for (; row <= moves.rows; ++row) moves.Row(row, "", false, false, 76);
  };
  auto mark = [&](std::string_view question, char m) {
    if (!Ask(question)) return;
    bool any = false;
    // Decided once before the loop, because the loop clears Selected as it goes. Tested inside it,
    // the rule would change to the document under the cursor as soon as the last selection was
    // cleared.
    for (const TStackDocumentEntry& d : docs) any = any || d.Selected;
    for (size_t i = 0; i < docs.size(); ++i) {
      TStackDocumentEntry& d = docs[i];
      if (!(any ? d.Selected : i == cursor)) continue;
      // After a failed write the documents already done keep their new state, and the failing one
      // keeps its old state and its selection.
      if (!MarkStackRange(stack.Name, d.First, d.Last, m)) return;
      // The copy in memory follows the file, since the movements are drawn from it and the file is
      // not read again.
      for (int32_t n = d.First; n <= d.Last; ++n) records[size_t(n - 1)][0] = m;
      d.State = m;
      d.Selected = false;
    }
  };
  using namespace platform;
  for (;;) {
    StatusLineHook(K("F4-Řádky F5-Stop F8-Zruš Enter-Vyber <+>-Všechno <->-Nic <*>-Otoč ESC-Únik"_kam));
    draw();
    const uint16_t key = ui::ReadKeyOrMouse();
    if (key == kKeyEsc) break;
    if (key == kKeyUp && cursor > 0) --cursor;
    else if (key == kKeyDown && cursor + 1 < docs.size()) ++cursor;
    else if (key == kKeyEnter || KeyChar(key) == ' ') {
      docs[cursor].Selected = !docs[cursor].Selected;
      // Moves on to the next document and from the last one back to the first, so that several can
      // be selected by repeating the key.
      cursor = cursor + 1 < docs.size() ? cursor + 1 : 0;
    } else if (KeyChar(key) == '+' || KeyChar(key) == '-' || KeyChar(key) == '*') {
      // '+' selects, '-' clears and '*' turns the selection over. Processed documents are left out
      // of all three and can be selected only one by one with Enter or the space bar.
      for (TStackDocumentEntry& d : docs)
        if (d.State != '*') d.Selected = KeyChar(key) == '*' ? !d.Selected : KeyChar(key) == '+';
    } else if (key == KeyF(4)) {
      for (uint16_t k = 1; k != kKeyEsc && !(k == 0 && KeyInputEnded());) k = ui::ReadKeyOrMouse();
    } else if (key == KeyF(5)) {
      mark(K("Zakázat zpracování všech záznamů dokladu"_kam), '!');
    } else if (key == KeyF(8)) {
      mark(K("Chcete vybrané pohyby označit jako zpracované"_kam), '*');
    } else if (key == KeyCtrlF(5)) {
      // Both Ctrl keys write '0' over whatever mark was there, so each of them frees stopped and
      // processed documents alike; only the question differs.
      mark(K("Povolit zpracování všech záznamů dokladu"_kam), '0');
    } else if (key == KeyCtrlF(8)) {
      mark(K("Ostranit znak zpracování ze všech záznamů dokladu"_kam), '0');
    }
  }
  // Counted from the entries, whose State was kept in step with each successful marking.
  processed = stopped = 0;
  for (const TStackDocumentEntry& d : docs) {
    if (d.State == '*') ++processed;
    if (d.State == '!') ++stopped;
  }
}

namespace {

// bmChoose offers clearing and returns the account on Enter, bmPreview returns it without offering
// clearing, and bmBrowseOnly offers clearing but ignores Enter on an account.
enum TBrowseMode { bmChoose, bmPreview, bmBrowseOnly };

// The account list; the index of the account chosen, -1 when none.
int BrowseImportStack(std::vector<TStackAccountSummary>& accounts, TImportStackFile& stack, TBrowseMode mode) {
  const bool clearOffered = mode != bmPreview;
  const int count = int(accounts.size());
  const int rowsShown = std::min(count, 14);
  TRowWindow w(4, 3, 77, 3 + rowsShown + 5 + (clearOffered ? 1 : 0), K("Zásobník importovaných dokladů"_kam));
  // Rows: the accounts, a separator, the clear row, the return row.
  const int separator = count, clearRow = clearOffered ? count + 1 : -1, returnRow = count + (clearOffered ? 2 : 1);
  int cursor = 0;
  auto draw = [&]() {
    w.Row(1, K("            ČÍSLO ÚČTU DOKLADY ZPRACOVÁNO NÁZEV ÚČTU           STOP!"_kam), false, false, 72);
    // Scrolls only while the cursor is on an account. On the clear or return row the list is drawn
    // from the first account again.
    const int top = cursor >= rowsShown && cursor < count ? cursor - rowsShown + 1 : 0;
    int row = 2;
    for (int i = top; i < count && row < 2 + rowsShown; ++i, ++row) {
      const TStackAccountSummary& s = accounts[size_t(i)];
      w.Row(row,
            s.Mark + Pad(s.BankCode, 4) + "/" + Pad(s.Account, 16) + " " + Number(s.Documents, 7) + " " +
                Number(s.Processed, 10) + " " + Pad(Cut(s.Name, 20), 20) + " " + Number(s.Stopped, 4),
            i == cursor, !s.Known || s.CommunicationForbidden, 72);
    }
    w.Row(row++, std::string(72, '-'), false, false, 72);
    (void)separator;
    if (clearOffered)
      w.Row(row++, K(" Z ───"_kam) + "\x10" + K(" Zrušit zásobník importovaných dokladů ..."_kam), cursor == clearRow,
            false, 72);
    w.Row(row, K(" ESC ─"_kam) + "\x10" + K(" Návrat do nabídky ..."_kam), cursor == returnRow, false, 72);
  };
  using namespace platform;
  for (;;) {
    StatusLineHook(K("Enter-OK F4-Pohyby F5-Stop F8-Zruš ESC-Únik   F5,F8-Odblokovat"_kam));
    draw();
    const uint16_t key = ui::ReadKeyOrMouse();
    if (key == kKeyEsc) return -1;
    if (key == kKeyUp) {
      // Moving up from the row just below the separator goes straight to the last account, and
      // moving down does the reverse, so the cursor never rests on the separator.
      if (cursor == returnRow && !clearOffered) cursor = count - 1;
      else if (cursor == clearRow) cursor = count - 1;
      else if (cursor > 0) --cursor;
      if (cursor < 0) cursor = 0;
      continue;
    }
    if (key == kKeyDown) {
      if (cursor + 1 == count) cursor = clearOffered ? clearRow : returnRow;
      else if (cursor < returnRow) ++cursor;
      continue;
    }
    if (key == kKeyEnter && cursor == returnRow) return -1;
    if (key == kKeyEnter && cursor == clearRow) {
      if (!WarningQuestionHook(BoxedLineHook(Title()) +
                               K("Chcete opravdu odstranit celý obsah zásobníku importovaných vět?"_kam)))
        continue;
      // The stack is closed before its file is deleted. ViewImportStackFromModule closes it again
      // afterwards, so CloseStackFile has to accept a stack already closed. An error of the
      // removal ends up in ec and is not thrown.
      CloseStackFile(stack);
      std::error_code ec;
      std::filesystem::remove(shell::NativePath(stack.Name), ec);
      return -1;
    }
    // The remaining keys need an account; on the clear and return rows there is no entry to index.
    if (cursor >= count) continue;
    TStackAccountSummary& s = accounts[size_t(cursor)];
    if (key == kKeyEnter) {
      if (mode == bmBrowseOnly) continue;
      if (!s.Known) ShowCannotImport(K("Účet není v číselníku peněžních ústavů"_kam), s.Account, s.BankCode);
      else if (s.CommunicationForbidden)
        ShowCannotImport(K("Účet nemá povolenou komunikaci s bankou"_kam), s.Account, s.BankCode);
      else if (s.Documents - s.Processed - s.Stopped <= 0)
        ShowCannotImport(K("Účet nemá žádné volné pohyby"_kam), s.Account, s.BankCode);
      else return cursor;
    } else if (key == KeyF(4)) {
      int32_t processed = 0, stopped = 0;
      BrowseStackAccountMovements(stack, s.BankCode, s.Account, processed, stopped);
      if (processed > 0 || stopped > 0 || s.Processed > 0 || s.Stopped > 0) {
        s.Processed = processed;
        s.Stopped = stopped;
      }
    } else if (key == KeyF(5) || key == KeyF(8) || key == KeyCtrlF(5) || key == KeyCtrlF(8)) {
      const bool stop = key == KeyF(5), done = key == KeyF(8);
      const std::string question = stop   ? K("Zakázat zpracování všech záznamů účtu"_kam)
                                   : done ? K("Chcete všechny pohyby účtu označit jako zpracované"_kam)
                                   : key == KeyCtrlF(5) ? K("Povolit zpracování všech záznamů účtu"_kam)
                                                        : K("Ostranit znak zpracování ze všech záznamů účtu"_kam);
      if (!Ask(s.Account, s.BankCode, question)) continue;
      MarkStackAccountRecords(stack, s.BankCode, s.Account, stop ? '!' : done ? '*' : '0');
      // A mark replaces the earlier one, so the two counts exclude each other: after F5 all
      // documents are stopped and none processed, after F8 the reverse, and after either Ctrl key
      // both are 0.
      s.Stopped = stop ? s.Documents : 0;
      s.Processed = done ? s.Documents : 0;
    }
    // Reached after F4 and the marking keys, which may have changed the counts the mark depends
    // on.
    s.Mark = s.Documents == s.Processed ? "*" : " ";
  }
}

// Returns the codes described at SummarizeImportStack. The incoming bank code and account do not
// narrow the list; they only tell whether one account is being imported or the stack is just being
// looked at.
uint8_t Summarize(TImportStackFile& stack, std::string& bankCode, std::string& account, TBrowseMode mode) {
  std::vector<std::string> records;
  if (!ReadStackRecords(stack.Name, records)) {
    ReportStackFileError(stack.Name);
    return 2;
  }
  std::vector<TStackAccountSummary> accounts = CollectStackAccounts(records);
  int32_t free = 0;
  for (const TStackAccountSummary& s : accounts) free += s.Documents - s.Processed - s.Stopped;
  const bool noAccount = common::TrimText(account).empty() && common::TrimText(bankCode).empty();
  // With an account given, a stack without a free document is not worth opening. With both blank
  // the list is shown even if everything is processed or stopped.
  if (free <= 0 && !noAccount) return 1;
  if (accounts.empty()) return 1;
  const int chosen = BrowseImportStack(accounts, stack, mode);
  if (chosen < 0) return 2;
  bankCode = accounts[size_t(chosen)].BankCode;
  account = accounts[size_t(chosen)].Account;
  return 0;
}

}  // namespace

uint8_t SummarizeImportStack(TImportStackFile& stack, std::string& bankCode, std::string& account) {
  return Summarize(stack, bankCode, account, bmChoose);
}

uint8_t PreviewImportStack(TImportStackFile& stack, std::string& bankCode, std::string& account) {
  return Summarize(stack, bankCode, account, bmPreview);
}

// Blank code and account let the list open without free documents. The result is dropped, as
// nothing can be chosen in this mode.
void ShowImportStack(TImportStackFile& stack) {
  std::string code, account;
  Summarize(stack, code, account, bmBrowseOnly);
}

void ViewImportStackFromModule() {
  const std::string name = GetBankImportFileName();
  TImportStackFile stack;
  if (!OpenStackFile(stack, name)) {
    const std::string file = shell::FileNamePart(name);
    const std::string folder = name.substr(0, name.size() - file.size());
    std::error_code ec;
    // The number in the message tells the two cases apart: 5 when the file is there but could not
    // be opened, 2 when it does not exist.
    const int code = std::filesystem::exists(shell::NativePath(name), ec) ? 5 : 2;
    WarningHook(BoxedLineHook(Title()) + K("Adresář : "_kam) + folder + "\n" + K("Soubor  : "_kam) + file + "\n" +
                K("V zásobníku banky nejsou data ("_kam) + std::to_string(code) + ").");
    return;
  }
  ShowImportStack(stack);
  CloseStackFile(stack);
}

}  // namespace orb::bank
