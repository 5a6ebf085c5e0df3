/*
 * Carries one open invoice between its record form and the texts that are edited. Loading trims
 * the codes and shows zero ones as empty; storing cuts each text to its field and normalises the
 * accounts. The handler of a finished header field changes the texts or the VAT in the header and
 * then stores everything, so the document follows each edit. The texts must be loaded before the
 * first store, because a store overwrites the header fields and the codes of all lines with
 * whatever the texts hold.
 */
#include "trade/books/revenue_posting_edit.h"

#include <cstring>

#include "codelists/core/code_list.h"
#include "codelists/core/normalisers.h"
#include "codelists/core/chart_of_accounts.h"
#include "invoices/core/document_currency.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "records/shell/install_record.h"
#include "trade/core/document_files.h"
#include "trade/core/record_helpers.h"

namespace orb::trade {

namespace {

using invoices::kMaxDocumentLines;
using invoices::TDocumentLine;

bool Blank(std::string_view t) { return common::IsBlankOrZero(common::TrimText(t)); }
const shell::TInstallationRecord& Ir() { return shell::InstallationRecord(); }
TTradeDocumentHeader& H(TRevenuePostingEdit& f) { return HeaderOf(f.Doc.Header); }
recfile::TRecordFile* HeaderFile() { return CurrentTradeFiles().Header; }

// The line codes in screen order and their fields.
constexpr int kCodeWidths[9] = {5, 4, 4, 5, 4, 15, 2, 1, 6};
TStr<15>* StockField(TDocumentLine& l) { return &l.SKLPOLOZ; }

}  // namespace

std::string PostingCodeOf(const TDocumentLine& l, int c) {
  switch (c) {
    case rpPlot: return l.POZSTAJ.str();
    case rpOrder: return l.ZAKAZKA.str();
    case rpMachine: return l.STROJ.str();
    case rpCentre: return l.ZAVSTRED.str();
    case rpPerformance: return l.VYKON.str();
    case rpStockItem: return l.SKLPOLOZ.str();
    case rpQuality: return l.JAKOST.str();
    case rpRoute: return l.ODBCESTA.str();
    default: return l.SUAU.str();
  }
}
// The column must be 0 to 8, since it indexes kCodeWidths before the switch is reached.
void SetPostingCode(TDocumentLine& l, int c, std::string_view v) {
  const std::string t = codelists::Cut(v, size_t(kCodeWidths[c]));
  switch (c) {
    case rpPlot: l.POZSTAJ = t; break;
    case rpOrder: l.ZAKAZKA = t; break;
    case rpMachine: l.STROJ = t; break;
    case rpCentre: l.ZAVSTRED = t; break;
    case rpPerformance: l.VYKON = t; break;
    case rpStockItem: *StockField(l) = t; break;
    case rpQuality: l.JAKOST = t; break;
    case rpRoute: l.ODBCESTA = t; break;
    // A blank or zero account skips the normaliser, so an account that is not set still tests as
    // blank afterwards.
    default: l.SUAU = Blank(t) ? common::TrimText(t) : codelists::NormalizeAccount(common::TrimText(t)); break;
  }
}
bool PostingColumnKept(int column) {
  const shell::TInstallationRecord& ir = Ir();
  switch (column) {
    case rpPlot: return ir.PovinyPozem != 0;
    case rpOrder: return ir.PovinyZakaz != 0;
    case rpMachine: return ir.PovinyStroj != 0;
    case rpCentre: return ir.PovinyStred != 0;
    case rpPerformance: return ir.PovinyVykon != 0;
    case rpQuality: return ir.PovinyJaTri != 0;
    case rpRoute: return ir.PovinyOdCes != 0;
    default: return true;
  }
}

void PresetNewRevenueInvoice(TRevenuePostingEdit& f) {
  invoices::InitNewDocumentHeader(f.Doc, 0);
  for (TDocumentLine& l : f.Doc.Lines) l = TDocumentLine{};
  std::memset(f.Locked, 0, sizeof f.Locked);
  TTradeDocumentHeader& h = H(f);
  h.TYPFAKT = 2;
  h.SUAUODBE = "";
  NormalizeTradeDocumentHeader(h);
  if (HeaderFile() != nullptr) HeaderFile()->UpdateMode = 0;
  f.Existing = false;
  // Taken last, after normalising, so the old version equals the fresh header until something is
  // edited.
  f.Old = h;
}

void LoadPostingTexts(TRevenuePostingEdit& f) {
  const TTradeDocumentHeader& h = H(f);
  TPostingHeaderTexts& t = f.H;
  // A stored "0" becomes an empty text here and goes back as an empty field.
  auto shown = [](std::string_view v) { return Blank(v) ? std::string() : common::TrimText(v); };
  t.Number = shown(h.CISLOFA.view());
  t.VarSymbol = shown(h.VARSYMB.view());
  t.Document = shown(h.DOKLA143.view());
  // This account and the two VAT accounts below come from the installation record. They are for
  // display: StorePostingTexts does not write them back.
  t.RoundingAccount = Ir().SuAuZaokrVynosy.str();
  t.Text = h.TEXTFAKT.str();
  t.Customer = shown(h.SUAUODBE.view());
  t.CustomerName = h.NAZODBE1.str();
  t.ReducedAccount = Ir().SuAuDphTuz5out.str();
  t.BasicAccount = Ir().SuAuDphTuz23out.str();
  t.Issued = h.DENODESL;
  t.Due = h.DENSPLAT;
  for (int i = 0; i < kMaxDocumentLines; ++i)
    for (int c = 0; c < 9; ++c) f.L[i].Codes[c] = common::TrimText(PostingCodeOf(f.Doc.Lines[size_t(i)], c));
}

void StorePostingTexts(TRevenuePostingEdit& f) {
  TTradeDocumentHeader& h = H(f);
  const TPostingHeaderTexts& t = f.H;
  h.CISLOFA = codelists::Cut(t.Number, 10);
  h.VARSYMB = codelists::Cut(t.VarSymbol, 10);
  h.DOKLA143 = codelists::Cut(t.Document, 6);
  h.TEXTFAKT = codelists::Cut(t.Text, 20);
  h.SUAUODBE =
      Blank(t.Customer) ? common::TrimText(t.Customer) : codelists::NormalizeAccount(common::TrimText(t.Customer));
  h.NAZODBE1 = codelists::Cut(t.CustomerName, 25);
  h.DENODESL = t.Issued;
  h.DENSPLAT = t.Due;
  for (int i = 0; i < kMaxDocumentLines; ++i)
    for (int c = 0; c < 9; ++c) SetPostingCode(f.Doc.Lines[size_t(i)], c, f.L[i].Codes[c]);
}

static void RightAlignText(std::string& t, int width) { t = common::RightAlignNumber(common::TrimText(t), width); }

// The flag "changed" guards the derived values: passing through a field without editing it keeps a
// name, due date or VAT that was typed by hand.
void PostingHeaderFieldDone(TRevenuePostingEdit& f, int field, bool changed) {
  TPostingHeaderTexts& t = f.H;
  TTradeDocumentHeader& h = H(f);
  switch (field) {
    case 0: RightAlignText(t.Number, 10); break;
    case 1: RightAlignText(t.VarSymbol, 10); break;
    case 2: RightAlignText(t.Document, 6); break;
    case 6: t.Text = codelists::Pad(t.Text, 20); break;
    case 7:
      // An existing invoice keeps the customer name it was issued with, even when its account
      // changes.
      if (!f.Existing && changed && !Blank(t.Customer))
        t.CustomerName = codelists::Pad(
            codelists::Cut(codelists::GetAccountName(codelists::NormalizeAccount(common::TrimText(t.Customer))), 25),
            25);
      break;
    case 8: t.CustomerName = codelists::Pad(t.CustomerName, 25); break;
    case 9:
      // With PocetDniSplatnostiFakt 14 the due date falls 14 days after the issue date. An issue
      // date of 0 leaves the due date alone.
      if (changed && t.Issued != 0) t.Due = common::IncDate(t.Issued, int16_t(Ir().PocetDniSplatnostiFakt), 0, 0);
      break;
    case 11:
      // The VAT goes straight into the header, because bases and VAT have no text that the store
      // below could overwrite.
      if (changed) h.DPH_05PR = invoices::ComputeVatForRateKind(double(h.ZAKL05PR), 0);
      break;
    case 14:
      if (changed) h.DPH_23PR = invoices::ComputeVatForRateKind(double(h.ZAKL23PR), 1);
      break;
    default: break;
  }
  StorePostingTexts(f);
}

}  // namespace orb::trade
