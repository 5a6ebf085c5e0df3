/*
 * Builds payment items from invoices and payment orders and gathers those that share a variable
 * symbol into one sorted list. Each source has its own filler that sets the kind and side, and the
 * items collected are normalized so that their text fields can be compared for equality. Invoices
 * are collected before orders, because an order that pays an invoice changes that invoice's row
 * instead of adding its own. The condition functions at the end are separate: they keep one shared
 * record and bring its dependent fields into agreement.
 */
#include "bank/core/payment_matching.h"

#include <algorithm>

#include "bank/core/exchange_differences.h"
#include "bank/core/payment_orders.h"
#include "bank/core/posting_codes.h"
#include "codelists/core/code_list.h"
#include "codelists/core/normalisers.h"
#include "records/bank/record_text.h"
#include "bank/core/statement_invoices.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "invoices/core/received_invoice.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::bank {

namespace {

using codelists::Cut;
using codelists::Pad;

// Trimming comes first so that a typed "123" and a stored " 123 " give the same search key.
std::string Symbol10(std::string_view symbol) { return common::RightAlignNumber(common::TrimText(symbol), 10); }

// Every record of the index whose key starts with the prefix.
template <typename F>
void ForEachWithPrefix(recfile::TRecordFile* table, int index, const std::string& prefix, F visit) {
  if (table == nullptr) return;
  // The search and the steps move key along the index, so the untouched prefix is kept for the
  // comparison.
  std::string key = prefix;
  int32_t number = 0;
  // The first key found may already lie past the prefix; the loop test then ends the walk without
  // a visit.
  bool found = recfile::SearchKeyAtLeast(table, key, number, index);
  while (found && key.compare(0, prefix.size(), prefix) == 0) {
    visit(number);
    found = recfile::NextKeyEntry(table, key, number, index);
  }
  // Running off the index leaves a status behind; clearing it keeps the caller from taking it for
  // an error.
  recfile::ResetEngineStatus();
}

// Side 1 carries a negative amount: an unpaid 2500 becomes -2500, while the foreign amount stays
// positive. The item is reset first, so whatever the caller had put in it, the payment date
// included, is lost.
void FillReceived(const invoices::TReceivedInvoiceHeader& h, uint8_t mode, TBankPaymentItem& i) {
  i = TBankPaymentItem{};
  i.Kind = 1;
  i.Side = 1;
  i.InvoiceNumber = h.CISLOFA.str();
  i.VariableSymbol = h.VARSYMB.str();
  i.Account = h.SUAUDODA.str();
  i.PartnerIco = h.ICO.str();
  i.Text = Cut(h.NAZEDODA.view(), 20);
  i.SecondText = mode == 1 ? i.Text : h.TEXTFAKT.str();
  const double unpaid = RoundedAmount(invoices::ReceivedInvoiceBalance(h));
  i.Amount = -unpaid;
  const double rate = double(h.KURZ);
  i.Rate1 = rate;
  double foreign = RoundedAmount(double(h.HODMENY) - double(h.UHRMENY));
  // The foreign remainder comes from the invoice's own currency fields; only when these leave zero
  // is it derived from the home balance. With 2500 unpaid at a rate of 25 it becomes 100. A zero
  // rate skips the division.
  if (common::IsZeroAmount(foreign) && !common::IsZeroReal(rate)) foreign = RoundedAmount(unpaid / rate);
  i.InvoiceForeign = foreign;
  i.InvoiceCurrency = h.KODMENY.str();
  i.SecondAmount = foreign;
  i.Rate2 = rate;
  NormalizePaymentItem(i);
}

// The counterpart of FillReceived with side 0 and a positive amount. The foreign amount is here
// always the unpaid home amount divided by the rate, and with a zero rate it keeps the value of a
// fresh item.
void FillIssued(const TIssuedInvoiceImage& image, uint8_t mode, TBankPaymentItem& i) {
  TIssuedInvoiceImage copy = image;
  trade::TTradeDocumentHeader& h = trade::HeaderOf(copy);
  i = TBankPaymentItem{};
  i.Kind = 2;
  i.Side = 0;
  i.InvoiceNumber = h.CISLOFA.str();
  i.VariableSymbol = h.VARSYMB.str();
  i.Account = h.SUAUODBE.str();
  i.PartnerIco = h.ICOODBER.str();
  i.Text = Cut(h.NAZODBE1.view(), 20);
  i.SecondText = mode == 1 ? i.Text : h.TEXTFAKT.str();
  const double unpaid = RoundedAmount(trade::InvoiceRemainingAmount(trade::HeaderOf(image)));
  i.Amount = unpaid;
  const double rate = double(h.KURZ);
  i.Rate1 = rate;
  i.Rate2 = rate;
  if (!common::IsZeroReal(rate)) i.InvoiceForeign = RoundedAmount(unpaid / rate);
  i.SecondAmount = i.InvoiceForeign;
  i.InvoiceCurrency = h.KODMENY.str();
  NormalizePaymentItem(i);
}

// The fields are compared as exact text, so both items must have been normalized. Kind and amount
// are not part of the test; the callers check what they need of them.
bool SamePaymentCandidate(const TBankPaymentItem& a, const TBankPaymentItem& b) {
  return a.Side == b.Side && a.VariableSymbol == b.VariableSymbol && a.InvoiceNumber == b.InvoiceNumber &&
         a.Account == b.Account;
}

}  // namespace

std::string PaymentKindName(uint8_t kind) {
  switch (kind) {
    case 1: return std::string("Dodavatelská FA"_kam);
    case 2: return std::string("Odběratelská FA"_kam);
    case 4: return std::string("Příkaz k úhradě"_kam);
    default: return "?";
  }
}

// With another mode than 1, or with InsNoControlVS off, nothing counts as entered and the
// candidate stays on offer.
bool IsItemInDocument(const TBankPaymentItem& c, uint8_t mode) {
  if (mode != 1 || !shell::InstallationRecord().InsNoControlVS) return false;
  for (const TBankPaymentItem& i : StatementEntry().Items) {
    const double amount = i.Side == 1 ? -i.Amount : i.Amount;
    const double candidate = c.Side == 1 ? -c.Amount : c.Amount;
    // The amount must agree too: a statement line of -300 does not hide a candidate of -500 for
    // the same invoice. Orders must also have the same order number, since several can share the
    // other fields.
    if (i.Kind == c.Kind && SamePaymentCandidate(i, c) && common::IsZeroAmount(amount - candidate) &&
        (c.Kind != 4 || i.OrderNumber == c.OrderNumber))
      return true;
  }
  return false;
}

// When the invoice is not found, item is left untouched. The balance is not tested, so a settled
// invoice also returns true, with a zero amount; CollectPaymentCandidates is where such items are
// dropped.
bool ReceivedInvoiceCandidate(std::string_view number, uint8_t mode, TBankPaymentItem& item) {
  invoices::TReceivedInvoiceHeader h{};
  int32_t record = 0;
  if (!FindReceivedInvoice(number, h, record)) return false;
  FillReceived(h, mode, item);
  return true;
}

bool IssuedInvoiceCandidate(std::string_view number, uint8_t mode, TBankPaymentItem& item) {
  TIssuedInvoiceImage image{};
  int32_t record = 0;
  if (!trade::FindIssuedInvoice(number, image, record)) return false;
  FillIssued(image, mode, item);
  return true;
}

// Overwrites the account and all six dimensions, blank ones included; amounts, symbols and texts
// of the item stay.
void FillItemPostingFromCode(const TBankPostingCodeRecord& r, TBankPaymentItem& item) {
  item.Account = r.SuAu.str();
  item.CostCentre = r.Stredisko.str();
  item.Performance = r.Vykon.str();
  item.Order = r.Zakazka.str();
  item.Machine = r.Stroj.str();
  item.Plot = r.Pozemek.str();
  item.Oj2 = r.Oj2.str();
}

// Does not reset the item or normalize it. The caller sets the amount and then calls
// NormalizePaymentItem, as CollectPaymentCandidates does.
void FillItemFromOrderRecord(const TPaymentOrderRecord& r, TBankPaymentItem& item) {
  item.Kind = 4;
  item.Side = 1;
  item.OrderNumber = r.INTDOKLAD.Get();
  item.InvoiceNumber = r.CISFAKT.str();
  item.Account = r.SUAU.str();
  item.VariableSymbol = r.VARSYMB.str();
  item.Text = Cut(r.SUBJPLATBY.view(), 20);
  item.CostCentre = r.ZAVSTRED.str();
  item.Performance = r.VYKON.str();
  item.Order = r.ZAKAZ.str();
  item.Machine = r.STROJ.str();
  item.Plot = r.POZEM.str();
  item.Oj2 = r.OJ2.str();
}

std::vector<TPaymentCandidate> CollectPaymentCandidates(std::string_view symbol, int32_t date, uint8_t mode) {
  const std::string prefix = Symbol10(symbol);
  std::vector<TPaymentCandidate> out;
  // Shared filter of all three sources: zero amounts and items already entered are dropped before
  // the payment date is set.
  auto add = [&](TBankPaymentItem& item) {
    if (common::IsZeroAmount(item.Amount) || IsItemInDocument(item, mode)) return;
    item.PaymentDate = date;
    out.push_back({item, false});
  };
  if (trade::IssuedInvoiceFilesOpen())
    trade::ForEachIssuedInvoiceWithVariableSymbol(prefix, [&](const TIssuedInvoiceImage& image) {
      TBankPaymentItem item;
      FillIssued(image, mode, item);
      add(item);
    });
  if (invoices::AreReceivedInvoiceFilesOpen()) {
    recfile::TRecordFile* table = invoices::ReceivedInvoiceFiles().Header;
    ForEachWithPrefix(table, 2, prefix, [&](int32_t number) {
      invoices::TReceivedInvoiceHeader h{};
      if (!recfile::ReadRecordAt(table, reinterpret_cast<uint8_t*>(&h), number)) return;
      TBankPaymentItem item;
      FillReceived(h, mode, item);
      add(item);
    });
  }
  if (PaymentOrdersOpen()) {
    recfile::TRecordFile* table = GetPaymentOrderFile();
    // The orders are copied out first, so the index walk is finished before any of them is
    // processed.
    std::vector<TPaymentOrderRecord> orders;
    ForEachWithPrefix(table, 6, prefix, [&](int32_t number) {
      TPaymentOrderRecord r{};
      if (recfile::ReadRecordAt(table, reinterpret_cast<uint8_t*>(&r), number)) orders.push_back(r);
    });
    for (const TPaymentOrderRecord& r : orders) {
      // Of the orders that pass, SOUBOR 1 and 2 take the invoice branch below; the other codes
      // under 5 become rows of their own.
      if (r.DATUHR.Get() > 0 || r.DATZPRAC.Get() == 0 || r.SOUBOR >= 5) continue;
      TBankPaymentItem item;
      FillItemFromOrderRecord(r, item);
      item.Amount = -double(r.CASTKA);
      NormalizePaymentItem(item);
      if (r.SOUBOR == 1 || r.SOUBOR == 2) {
        // An order of an invoice is shown on the invoice's row.
        for (TPaymentCandidate& c : out)
          if (c.Item.Kind == r.SOUBOR && SamePaymentCandidate(c.Item, item)) {
            // The order's amount replaces the balance: an invoice with 1000 unpaid and an order
            // for 400 shows -400.
            c.Item.Amount = item.Amount;
            c.Item.OrderNumber = item.OrderNumber;
            c.PaidByOrder = true;
          }
        continue;
      }
      add(item);
    }
  }
  // The numbers are compared as text. Rows with equal numbers keep the order of collection: issued
  // invoices, received invoices, orders.
  std::stable_sort(out.begin(), out.end(), [](const TPaymentCandidate& a, const TPaymentCandidate& b) {
    return a.Item.InvoiceNumber < b.Item.InvoiceNumber;
  });
  return out;
}

std::string FormatCandidateRow(const TPaymentCandidate& c) {
  std::string amount = common::FormatAmountForPrint(c.Item.Amount);
  // Padding on the left lines up the amounts; one longer than 14 characters is kept whole and
  // pushes the kind name to the right.
  if (amount.size() < 14) amount = std::string(14 - amount.size(), ' ') + amount;
  return std::string(c.PaidByOrder ? "p" : " ") + Pad(c.Item.InvoiceNumber, 10) + " " + Pad(c.Item.Text, 20) + " " +
         Pad(c.Item.Account, 6) + " " + amount + " " + PaymentKindName(c.Item.Kind);
}

// The reference leads to a single object that lives until the program ends, so a change made by
// one caller is seen by the others.
TInvoiceConditions& InvoiceConditions() {
  static TInvoiceConditions c;
  return c;
}

// Runs after every field, so it must accept half-filled input. The state date is settled before
// the document date, which is compared with it.
void ApplyInventoryConditionRules(TInvoiceConditions& c) {
  c.IcoFrom = codelists::NormalizeCompanyId(common::TrimText(c.IcoFrom).empty() ? "00000000" : c.IcoFrom);
  c.IcoTo = codelists::NormalizeCompanyId(common::TrimText(c.IcoTo).empty() ? "99999999" : c.IcoTo);
  // A reversed range shrinks to one company: from 50000000 to 30000000 becomes 50000000 to
  // 50000000.
  if (c.IcoFrom > c.IcoTo) c.IcoTo = c.IcoFrom;
  c.HandledBy = Pad(Cut(c.HandledBy, 20), 20);
  // SelectByPeriod decides which of the two fields leads; the other is recomputed and loses what
  // was typed in it.
  if (c.SelectByPeriod) {
    c.StateDate = common::PeriodEndDate(c.StatePeriod);
  } else {
    c.StatePeriod = common::DateToText("mm-rr", c.StateDate);
  }
  // Zero means not yet entered. A date that was entered is raised to the state date if it lies
  // before it.
  if (c.DocumentDate == 0) c.DocumentDate = common::WorkingDate();
  else if (c.DocumentDate < c.StateDate) c.DocumentDate = c.StateDate;
}

}  // namespace orb::bank
