/*
 * Builds the item list of one special print section and answers the form's variables from it.
 * OpenPrintSection frees the previous section, saves the current header and fills groups, invoice
 * numbers or lines according to the kind; ResolveSectionVariable then serves one item at a time.
 * Item values reach the ordinary lookup through the shared TradePrintData, whose header or line is
 * overwritten on the way. FreePrintSection must therefore run before the print data is used for
 * the document again, since it puts back the header and the file.
 */
#include "trade/books/print_sections.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "invoices/core/document_reversal.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "trade/core/computed_values.h"
#include "trade/core/document_files.h"
#include "trade/books/print_variables.h"

namespace orb::trade {

namespace {

struct TGroupItem {
  std::string key;
  double quantity = 0, amount = 0, volume = 0, weight = 0;
};

// The work block of the open section.
struct TPrintSectionBlock {
  // The kind decides which one of the three lists below is filled; the others stay empty.
  TPrintSectionKind kind = pskNone;
  std::vector<TGroupItem> groups;
  std::vector<int32_t> invoices;
  std::vector<TDocumentLine> lines;
  TTradeDocumentHeader saved{};
  // marginPercent is a running sum while BuildCheckListing reads the lines and an average once it
  // is done.
  double amounts = 0, remaining = 0, margins = 0, marginPercent = 0;
  // The issued invoices opened in place of the module's file, and that file.
  recfile::PRecordFile invoiceHeader = nullptr, invoiceLines = nullptr;
  recfile::TRecordFile* moduleFile = nullptr;
};
// At most one section is open at a time; a null pointer means none, and PrintSectionKind then
// reports pskNone.
std::unique_ptr<TPrintSectionBlock> gBlock;

std::string Upper(std::string_view t) {
  // The cut comes before the trim, so blanks within the first 20 characters count towards the
  // limit. Only the letters a to z change; accented bytes stay as they are.
  std::string u(t.substr(0, std::min<size_t>(t.size(), 20)));
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return common::TrimText(u);
}

void AddGroup(TPrintSectionBlock& b, std::string key, double quantity, double amount, double volume, double weight) {
  // The key is cut before the search, so keys that agree in their first 30 characters fall into
  // one group.
  if (key.size() > 30) key.resize(30);
  for (TGroupItem& g : b.groups)
    if (g.key == key) {
      g.quantity += quantity, g.amount += amount, g.volume += volume, g.weight += weight;
      return;
    }
  b.groups.push_back({key, quantity, amount, volume, weight});
}

void BuildGroups(TPrintSectionBlock& b) {
  const TTradeDocumentHeader& h = TradePrintData().Header;
  if (b.kind == pskAccounts) {
    // The account routines of the invoices take an open document, so a temporary one is made that
    // carries just the header.
    auto doc = std::make_unique<invoices::TOpenTradeDocument>();
    HeaderOf(doc->Header) = h;
    // Kind 0 is the VAT in DPH_05PR and kind 1 the VAT in DPH_23PR. These postings enter the
    // groups but not b.amounts, which stays the sum of the lines without VAT.
    for (int kind = 0; kind < 2; ++kind) {
      const double vat = kind == 0 ? double(h.DPH_05PR) : double(h.DPH_23PR);
      if (common::IsZeroAmount(vat)) continue;
      std::string account;
      double amount = 0;
      invoices::GetVatLineAccount(*doc, kind, account, amount);
      AddGroup(b, account, 0, amount, 0, 0);
    }
    if (!common::IsZeroAmount(double(h.ROZDILFAKT))) {
      TDocumentLine work{};
      invoices::AddRoundingLine(*doc, work);
      AddGroup(b, work.SUAU.str(), 0, double(work.KCS), 0, 0);
    }
  }
  for (const TDocumentLine& l : PrintedDocumentLines()) {
    // A line without value is left out altogether, so its quantity, volume and weight are missing
    // from the groups too.
    if (common::IsZeroAmount(double(l.KCS))) continue;
    std::string key = b.kind == pskTariff          ? l.JKPOV.str()
                      : b.kind == pskTariffCountry ? l.JKPOV.str() + " " + l.KOD_ZEMEP.str()
                                                   : l.SUAU.str();
    AddGroup(b, key, double(l.FAKTMNOZ), double(l.KCS), LineVolumeTotal(l), LineWeightTotal(l));
    b.amounts += double(l.KCS);
  }
  // Items print in ascending key order, and the VAT and rounding groups take their place among the
  // accounts of the lines.
  std::stable_sort(b.groups.begin(), b.groups.end(),
                   [](const TGroupItem& x, const TGroupItem& y) { return x.key < y.key; });
}

void BuildUnpaid(TPrintSectionBlock& b) {
  TTradePrintData& d = TradePrintData();
  const uint8_t code = PrintModuleCode();
  if (code != 0 && code != 11 && code != 15) return;
  const std::string ico = d.Header.ICOODBER.str();
  // Without an IČ the search would have no customer to hold on to. The section still opens, with
  // no items.
  if (common::TrimText(ico).empty()) {
    WarningHook(BoxedLineHook("Neuhrazené faktrury podle IČ"_kam) + std::string("IČ nesmí být nulové"_kam));
    return;
  }
  if (code != 0) {
    // Other lists run over their own header file, so the issued invoices are opened and put in its
    // place. The module's file is remembered for FreePrintSection.
    OpenTradeDocumentFiles(b.invoiceHeader, b.invoiceLines, shell::GetFileName(kFileFakturyH),
                           shell::GetFileName(kFileFakturyR));
    b.moduleFile = d.HeaderFile;
    d.HeaderFile = b.invoiceHeader;
  }
  recfile::TRecordFile* f = d.HeaderFile;
  if (f == nullptr) return;
  progress::Open(std::string("Hledám neuhrazené faktury ..."_kam));
  const std::string wanted = ico.substr(0, 8);
  // The ten zero bytes sort before any other ending, so the search lands on the first entry of
  // this IČ; the loop ends at the first key with another one.
  std::string key = wanted + std::string(10, '\0');
  int32_t number = 0;
  bool more = recfile::SearchKeyAtLeast(f, key, number, 13);
  const int32_t today = common::WorkingDate();
  while (more && key.substr(0, 8) == wanted) {
    // The record goes into a local header so that the search leaves the current document in the
    // print data untouched.
    TTradeDocumentHeader h{};
    if (recfile::ReadRecordAt(f, HeaderBytes(h), number)) {
      const double rest = InvoiceRemainingAmount(h);
      // An invoice due today is not listed yet: at least one full day overdue is needed, and
      // something left to pay.
      if (rest > 0 && InvoiceOverdueDays(h, today) >= 1) {
        b.invoices.push_back(number);
        b.amounts += double(h.FAKTUKCS);
        b.remaining += rest;
      }
    }
    more = recfile::NextKeyEntry(f, key, number, 13);
  }
  recfile::ResetEngineStatus();
  progress::Close();
}

void BuildCheckListing(TPrintSectionBlock& b) {
  int counted = 0;
  for (const TDocumentLine& l : PrintedDocumentLines()) {
    if (common::IsZeroReal(double(l.FAKTMNOZ))) continue;
    b.lines.push_back(l);
    const double margin = LineMarginTotal(l);
    b.margins += margin;
    b.marginPercent += LineMarginPercent(l);
    // The percentages of all listed lines are summed, but only lines with a margin other than zero
    // are counted. Two such lines at 10 and 20 per cent and one at zero give 30 / 2 = 15.
    if (margin != 0) ++counted;
  }
  if (counted > 0) b.marginPercent /= counted;
}

// The group is null for item 0 or an item out of range. Names that need a group then fall through
// to false, while the section totals such as CBEZDANE and CELXH still answer.
bool GroupValue(const TPrintSectionBlock& b, const TGroupItem* g, std::string_view name, std::string_view picture,
                std::string& value) {
  auto amount = [picture](double v, std::string_view def) {
    return common::FormatNumberPicture(picture.empty() ? def : picture, v);
  };
  if (name == "CELK" && g) value = amount(g->amount, "###.###.###,&&");
  else if ((name == "CESAZ" || name == "SUAUS") && g) value = TextByPicture(g->key, picture);
  else if (name == "MNOZS" && g)
    value = common::FormatNumberPicture(picture.empty() ? common::QuantityPrintPicture(11) : std::string(picture),
                                        g->quantity);
  else if (name == "CENA" && g) value = amount(g->quantity == 0 ? 0 : g->amount / g->quantity, "###.###.###,&&");
  else if (name == "CBEZDANE") value = amount(b.amounts, "###.###.###,&&");
  else if (name == "CELSH" && g) value = amount(g->weight, "######.###");
  else if (name == "CELSO" && g) value = amount(g->volume, "######.###");
  else if (name == "CELXH" || name == "CELXO") {
    // Summed over all printed lines, including those without value that the groups leave out.
    double sum = 0;
    for (const TDocumentLine& l : PrintedDocumentLines())
      sum += name == "CELXH" ? LineWeightTotal(l) : LineVolumeTotal(l);
    value = amount(sum, "######.###");
  } else return false;
  return true;
}

}  // namespace

uint8_t& PrintModuleCode() {
  static uint8_t code = 0;
  return code;
}

TPrintSectionKind PrintSectionKind() { return gBlock ? gBlock->kind : pskNone; }

TPrintSectionKind SectionKindOfName(std::string_view name) {
  const std::string u = Upper(name);
  if (u == "C_SAZEBNIK") return pskTariff;
  if (u == "C_SAZEBNIKZEME") return pskTariffCountry;
  if (u == "SOUCTY_SUAU") return pskAccounts;
  if (u == "NEUHRAZENEFA") return pskUnpaid;
  if (u == "KONTROLNI_OPIS") return pskCheckListing;
  return pskOther;
}

bool OpenPrintSection(std::string_view name, int32_t& items) {
  // Freeing comes first because it restores the header; only then does the copy saved below hold
  // the document and not an item of the previous section.
  FreePrintSection();
  items = 0;
  const TPrintSectionKind kind = SectionKindOfName(name);
  if (kind == pskOther) {
    WarningHook(std::string("Neznamý identifikátor"_kam) + " " + std::string(name));
    return false;
  }
  gBlock = std::make_unique<TPrintSectionBlock>();
  TPrintSectionBlock& b = *gBlock;
  b.saved = TradePrintData().Header;
  b.kind = kind;
  switch (kind) {
    case pskUnpaid:
      BuildUnpaid(b);
      items = int32_t(b.invoices.size());
      break;
    case pskCheckListing:
      BuildCheckListing(b);
      items = int32_t(b.lines.size());
      break;
    default:
      BuildGroups(b);
      items = int32_t(b.groups.size());
      break;
  }
  return true;
}

bool ResolveSectionVariable(std::string_view name, int32_t item, std::string_view picture, std::string& value) {
  value.clear();
  if (!gBlock || item == -1) return false;
  TPrintSectionBlock& b = *gBlock;
  TTradePrintData& d = TradePrintData();
  std::string upper = Upper(name);
  // The view points into the local upper, which must live as long as the name is used.
  const std::string_view bare = !upper.empty() && upper[0] == '@' ? std::string_view(upper).substr(1) : upper;
  if (b.kind == pskUnpaid) {
    // The item's invoice is read into the shared header, so the ordinary document values below
    // answer for that invoice. Item 0 keeps whichever header was read last.
    if (item >= 1 && item <= int32_t(b.invoices.size())) {
      if (d.HeaderFile == nullptr ||
          !recfile::ReadRecordAt(d.HeaderFile, HeaderBytes(d.Header), b.invoices[size_t(item - 1)])) {
        recfile::ResetEngineStatus();
        return false;
      }
    }
    if (TradeDocumentValue(bare, picture, true, value)) return true;
    if (bare != "CZBYTEK") return false;
    value = common::FormatNumberPicture(picture.empty() ? "##.###.###,&&" : picture, b.remaining);
    return true;
  }
  if (b.kind == pskCheckListing) {
    if (item >= 1 && item <= int32_t(b.lines.size())) d.Line = b.lines[size_t(item - 1)];
    // These two names must be caught before TradeDocumentValue, which answers them with zero.
    if (bare == "CMARZEH") {
      value = common::FormatNumberPicture(picture.empty() ? "##.###.###,&&" : picture, b.margins);
      return true;
    }
    if (bare == "PMARZEH") {
      value = common::FormatNumberPicture(picture.empty() ? "####,##%" : picture, b.marginPercent);
      return true;
    }
    return TradeDocumentValue(bare, picture, true, value);
  }
  const TGroupItem* g = item >= 1 && item <= int32_t(b.groups.size()) ? &b.groups[size_t(item - 1)] : nullptr;
  // The groups are asked first because names such as CELK and CENA also exist as values of a
  // single line. The document's own values are offered only for item 0.
  if (GroupValue(b, g, bare, picture, value)) return true;
  if (item != 0) return false;
  return TradeDocumentValue(bare, picture, true, value);
}

void FreePrintSection() {
  if (!gBlock) return;
  TTradePrintData& d = TradePrintData();
  d.Header = gBlock->saved;
  if (gBlock->invoiceHeader != nullptr) {
    CloseTradeDocumentFiles(gBlock->invoiceHeader, gBlock->invoiceLines);
    // Without this the print data would keep pointing at the invoice file closed just above.
    d.HeaderFile = gBlock->moduleFile;
  }
  gBlock.reset();
}

}  // namespace orb::trade
