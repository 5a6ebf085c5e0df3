/*
 * Finds the document a payment settles and copies its data into the caller's payment item.
 * MatchPaymentToInvoice drives the flow: it offers the candidates of a variable symbol, falls back
 * to a plain menu when that yields nothing, and branches on the returned pick code to an invoice
 * list or the posting codes. A candidate or a posting code is first built in a work item and
 * copied over only once the choice has succeeded, so a cancelled search leaves the caller's item
 * as it was. The keepAmount flag travels down to the final copy, where it decides whose amount
 * survives.
 */
#include "bank/screens/payment_matching_screen.h"

#include <algorithm>

#include "bank/core/posting_codes.h"
#include "bank/screens/posting_codes_screen.h"
#include "bank/core/statement_invoices.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "invoices/core/received_invoice.h"
#include "invoices/core/received_invoice_payment.h"
#include "invoices/screens/received_module.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_pick.h"

namespace orb::bank {

namespace {

// F4 and the menu's first row: the received-invoice list in its bank pick
// mode; Enter takes the invoice under the cursor.
bool PickReceivedInvoice(std::string& number) {
  if (!invoices::AreReceivedInvoiceFilesOpen()) return NoInvoiceListForSelection(std::string("přijatých"_kam));
  invoices::ReceivedInvoicesModule(invoices::rmBankPick, invoices::ReceivedInvoiceFiles().Header);
  // The module reports its outcome through shared state, so Chosen is tested before the header
  // buffer is read; otherwise the number of a merely browsed invoice could be taken.
  if (!invoices::ReceivedModuleState().Chosen) return false;
  number = invoices::ReceivedInvoiceHeaderBuffer().CISLOFA.str();
  return true;
}

}  // namespace

namespace {

std::string Symbol10(std::string_view symbol) { return common::RightAlignNumber(common::TrimText(symbol), 10); }

// Replaces the whole item, then puts the old amount back if asked. With an item of 500 and a
// candidate of 1200, keepAmount leaves 500 beside the candidate's other fields; without it the
// item ends with 1200.
void TakeOver(TBankPaymentItem& item, const TBankPaymentItem& work, bool keepAmount) {
  const double amount = item.Amount;
  item = work;
  if (keepAmount) item.Amount = amount;
}

// The flag issued names the list to offer now, the opposite of the one just left without a choice.
// The answer of this second list is final: no further question follows.
bool BrowseOther(bool issued, TBankPaymentItem& item, bool keepAmount, int32_t date, uint8_t mode) {
  if (!QuestionHook(BoxedLineHook("Dotaz") + std::string("Nebyla vybrána žádná faktura.\n"_kam) +
                    std::string("Chcete si ještě prohlédnout "_kam) +
                    (issued ? std::string("vystavené"_kam) : std::string("přijaté"_kam)) + " faktury ?"))
    return false;
  return issued ? PayIssuedInvoiceFromList(item, keepAmount, date, mode)
                : PayReceivedInvoiceFromList(item, keepAmount, date, mode);
}

}  // namespace

// The bank posting codes in selection mode; a chosen code fills the item.
bool PickPostingCodeForItem(TBankPaymentItem& item, int32_t date) {
  if (!IsBankPostingCodeFileOpen()) return false;
  TPostingCodeState& codes = PostingCodes();
  // The list answers false when a code was chosen (true: left with Esc).
  if (BrowseBankPostingCodes(codes.File, true)) return false;
  const TBankPostingCodeRecord& r = codes.Record;
  // A zero amount or a blank symbol or number in the code means it prescribes none, so the item
  // keeps its own value. The text below is taken over even when blank.
  if (!common::IsZeroAmount(double(r.Castka))) item.Amount = double(r.Castka);
  if (!common::IsBlankOrZero(r.VarSymbol.view())) item.VariableSymbol = r.VarSymbol.str();
  if (!common::IsBlankOrZero(r.Faktura.view())) item.InvoiceNumber = r.Faktura.str();
  item.Text = r.TextUhrady.str();
  FillItemPostingFromCode(r, item);
  item.PaymentDate = date;
  NormalizePaymentItem(item);
  return true;
}

uint8_t PickInvoiceByVariableSymbol(std::string_view symbol, TBankPaymentItem& work, int32_t date, uint8_t mode) {
  const std::string shown = common::TrimText(symbol);
  WaitBoxHook(std::string("Hledám variabilní symbol : ["_kam) + shown + "]");
  const std::vector<TPaymentCandidate> candidates = CollectPaymentCandidates(symbol, date, mode);
  CloseWindowHook();
  if (candidates.empty()) return ppNothingUnpaid;
  std::vector<ui::TPickItem> rows;
  const std::string separator(72, '-');
  for (const TPaymentCandidate& c : candidates) rows.push_back({FormatCandidateRow(c)});
  rows.push_back({separator, false, false, false});
  // Below the candidates the menu of the caller: a statement line also
  // offers the posting codes; other callers end with the continue row as
  // their menu does.
  std::vector<uint8_t> results(rows.size(), ppNothingUnpaid);
  // Adds to rows and results together, because the chosen row's index is looked up in both. With
  // two candidates and mode 1, indices 0 and 1 are candidates, 2 the separator, 3 to 5 the lists,
  // 6 a separator and 7 the continue row.
  auto menuRow = [&](std::string_view text, uint8_t result) {
    rows.push_back({std::string(text)});
    results.push_back(result);
  };
  menuRow(" 1. Seznam přijatých faktur"_kam, ppReceivedList);
  menuRow(" 2. Seznam vystavených faktur"_kam, ppIssuedList);
  if (mode == 1) menuRow(" 3. Seznam účtovacích předpisů"_kam, ppPostingCodes);
  rows.push_back({separator, false, false, false});
  results.push_back(ppNothingUnpaid);
  menuRow(mode == 1 ? " 4. Pokračovat v pořízení"_kam : " 3. Pokračovat v pořízení"_kam, ppContinue);
  ui::TPickList p;
  p.left = 3, p.top = 4, p.right = 78, p.bottom = std::min<int>(22, 5 + int(rows.size()));
  p.title = std::string(" Variabilní symbol : ["_kam) + shown + "] ";
  p.colors = ui::ColorSets().PickColors;
  p.items = int(rows.size());
  p.line = [&rows](int i) { return rows[size_t(i - 1)]; };
  BottomLineHook(std::string("   Faktura  Partner              SuAu            Částka Typ"_kam));
  // Ending the list without a selection answers ppNothingUnpaid, which sends MatchPaymentToInvoice
  // on to the second menu; only the quit command gives ppCancelled and ends the matching.
  if (!ui::RunPickList(p)) return ppNothingUnpaid;
  if (p.command == ui::pkQuit) return ppCancelled;
  if (p.command != ui::pkSelect) return ppNothingUnpaid;
  // The pick list counts from 1 and the vectors from 0. Candidates occupy the first rows, so a
  // smaller index addresses them directly.
  const size_t chosen = size_t(p.choice - 1);
  if (chosen < candidates.size()) {
    work = candidates[chosen].Item;
    work.PaymentDate = date;
    return ppChosen;
  }
  return chosen < results.size() ? results[chosen] : uint8_t(ppNothingUnpaid);
}

uint8_t NoUnpaidDocumentMenu(uint8_t mode) {
  // The heading row carries ppChosen only as a mark that makes it unselectable below. It must
  // never be returned, since the caller would read it as a matched document.
  std::vector<std::pair<std::string, uint8_t>> rows = {
      {std::string("Pro variabilní symbol nebyl nalezen žádný neuhrazený doklad."_kam), ppChosen},
      {std::string(" 1. Seznam přijatých faktur"_kam), ppReceivedList},
      {std::string(" 2. Seznam vystavených faktur"_kam), ppIssuedList},
  };
  if (mode == 1) rows.push_back({std::string(" 3. Seznam účtovacích předpisů"_kam), ppPostingCodes});
  rows.push_back({std::string(mode == 1 ? " 4" : " 3") + std::string(". Pokračovat v pořízení"_kam), ppContinue});
  ui::TPickList p;
  p.left = 9, p.top = 8, p.right = 72, p.bottom = 9 + int(rows.size());
  p.colors = ui::ColorSets().PickColors;
  p.items = int(rows.size());
  p.line = [&rows](int i) {
    ui::TPickItem item;
    item.text = rows[size_t(i - 1)].first;
    item.selectable = rows[size_t(i - 1)].second != ppChosen;
    return item;
  };
  // Row 1 is the heading, so the cursor starts on the first row that can be selected.
  p.choice = 2;
  if (!ui::RunPickList(p) || p.command != ui::pkSelect) return ppCancelled;
  return rows[size_t(p.choice - 1)].second;
}

namespace {

// An invoice chosen from a list fills the item as a candidate of its kind.
bool PayInvoiceFromList(bool (*select)(std::string&), bool (*candidate)(std::string_view, uint8_t, TBankPaymentItem&),
                        TBankPaymentItem& item, bool keepAmount, int32_t date, uint8_t mode) {
  std::string number;
  if (!select(number)) return false;
  // Both the selection and the candidate lookup must succeed before the item is touched.
  TBankPaymentItem work;
  if (!candidate(number, mode, work)) return false;
  work.PaymentDate = date;
  TakeOver(item, work, keepAmount);
  return true;
}

}  // namespace

bool PayReceivedInvoiceFromList(TBankPaymentItem& item, bool keepAmount, int32_t date, uint8_t mode) {
  return PayInvoiceFromList(PickReceivedInvoice, ReceivedInvoiceCandidate, item, keepAmount, date, mode);
}

bool PayIssuedInvoiceFromList(TBankPaymentItem& item, bool keepAmount, int32_t date, uint8_t mode) {
  // A lambda without captures converts to the plain function pointer that the parameter requires.
  return PayInvoiceFromList([](std::string& number) { return SelectIssuedInvoiceHook(number); }, IssuedInvoiceCandidate,
                            item, keepAmount, date, mode);
}

bool MatchPaymentToInvoice(std::string_view variableSymbol, TBankPaymentItem& item, bool keepAmount, int32_t date,
                           uint8_t mode) {
  const std::string symbol = common::TrimText(Symbol10(variableSymbol));
  if (symbol.empty() || common::IsBlankOrZero(symbol)) return false;
  // With keepAmount the work item starts as a copy, so fields a posting code leaves blank keep the
  // caller's values; otherwise they end up empty. A chosen candidate overwrites the work item
  // entirely either way.
  TBankPaymentItem work = keepAmount ? item : TBankPaymentItem{};
  uint8_t result = PickInvoiceByVariableSymbol(symbol, work, date, mode);
  if (result == ppNothingUnpaid) result = NoUnpaidDocumentMenu(mode);
  bool matched = false;
  switch (result) {
    case ppChosen: matched = true; break;
    // The list functions write into item themselves, so these two cases return at once; going on
    // to TakeOver would overwrite the result with the unfilled work item.
    case ppReceivedList:
      if (PayReceivedInvoiceFromList(item, keepAmount, date, mode) || BrowseOther(true, item, keepAmount, date, mode))
        return true;
      return false;
    case ppIssuedList:
      if (PayIssuedInvoiceFromList(item, keepAmount, date, mode) || BrowseOther(false, item, keepAmount, date, mode))
        return true;
      return false;
    case ppPostingCodes:
      if (!PickPostingCodeForItem(work, date)) return false;
      work.PaymentDate = date;
      matched = true;
      break;
    // Continue and cancel both end here with the item unchanged.
    default: return false;
  }
  if (matched) TakeOver(item, work, keepAmount);
  return matched;
}

}  // namespace orb::bank
