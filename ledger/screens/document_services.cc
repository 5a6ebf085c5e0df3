/*
 * Links the document editor to other subsystems through one global table of hooks,
 * DocumentServices, whose defaults either report that a service is missing, return an empty result
 * or call the ledger's own payment and exchange-difference routines. The side dialogs read the
 * header in the shared work area, call a hook and write to the header what the user confirmed. The
 * VAT table and the number series each go through a plain work record, filled by one function and
 * stored back by a matching one, so both halves of such a pair must keep the same field order and
 * byte layout.
 */
#include "ledger/screens/document_services.h"

#include <cstring>

#include "base/kamenicky.h"
#include "base/le.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/normalisers.h"
#include "ledger/screens/account_links.h"
#include "ledger/screens/document_editor.h"
#include "ledger/screens/document_module.h"
#include "ledger/screens/document_payments.h"
#include "ledger/screens/document_payments_screen.h"
#include "ledger/screens/document_save.h"
#include "records/shell/install_record.h"
#include "shell/main/macros.h"
#include "common/amounts.h"
#include "common/currency.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"
#include "base/progress.h"
#include "recfile/engine_status.h"
#include "ui/kit/colors.h"

namespace orb::ledger {

namespace {

// Leaves a trace in the program log as well as warning the user. The defaults that call it then
// return false, which callers treat like a cancelled dialog, so the header keeps its values.
void NotAvailable(std::string_view service) {
  WriteProgramLogLine(std::string(service) +
                      std::string(" - neprovedeno: tato část programu zatím není k dispozici"_kam));
  WarningHook(std::string(service) + std::string(" zatím není v této verzi programu k dispozici."_kam));
}

}  // namespace

// Gives each hook a working default, so a hook can be called before any module has filled it. The
// two lookups that may run unattended, the plant name and the payment match, open no warning: one
// returns 35 blanks, the other only logs and returns false.
TDocumentServiceHooks::TDocumentServiceHooks()
    : PickPartner(
          [](bool supplier, TDocumentPartner&) {
            NotAvailable(supplier ? "Seznam dodavatelů"_kam : "Seznam odběratelů"_kam);
            return false;
          },
          TStandIn{"DocumentServices.PickPartner", "partners"}),
      GetPlantName([](std::string_view) { return std::string(35, ' '); }),
      MatchPaymentToInvoice([](std::string_view, TPaymentMatch&, bool, int32_t) {
        WriteProgramLogLine("Úhrada faktury z banky a pokladny - neprovedeno: faktura nenalezena"_kam);
        return false;
      }),
      BankFilesOpen([] { return false; }, TStandIn{"DocumentServices.BankFilesOpen", "bank"}),
      ComputeExchangeRateDifferences([](TExchangeDifferenceRecord&, TExchangeDifferencePosting&) {
        NotAvailable("Výpočet kurzových rozdílů"_kam);
        return false;
      }),
      EditReceivedSupplies([](TReceivedSuppliesWork&) {
        NotAvailable("Tabulka přijatých plnění"_kam);
        return false;
      }),
      PayInvoiceFromHeader([](TAccountingDocumentHeader&) { PayDocumentInvoiceFromHeader(); }),
      PayInvoiceFromLine([](TAccountingDocumentHeader&, TAccountingDocumentLine& l) {
        // The hook receives a line by reference, but the payment routine wants its number, so the
        // number comes from the position in the array: the third element gives 2 + 1 = 3. The
        // reference must therefore be to an element of the work area's Lines, not to a copy.
        PayDocumentInvoiceFromLine(int(&l - DocumentWorkArea().Lines->data()) + 1, true);
      }),
      ShowExchangeDifferenceTable([](TAccountingDocumentHeader& h) {
        EditHeaderExchangeDifference(h, DocumentWorkArea().HeaderFile->UpdateMode);
      }) {}

TDocumentServiceHooks DocumentServices;

// Replaces the whole table with a fresh one, so hooks installed earlier are dropped and must be
// filled again.
void ResetDocumentServices() { DocumentServices = TDocumentServiceHooks(); }

// The shell:: qualifier is essential: without it the function would call itself.
bool UnitIsVatPayer() { return shell::UnitIsVatPayer(); }

void PayInvoiceFromHeader(TAccountingDocumentHeader& h) { DocumentServices.PayInvoiceFromHeader(h); }

void PayInvoiceFromLine(int line) {
  TDocumentWorkArea& w = DocumentWorkArea();
  // Line numbers start at 1, so line n is element n - 1. A number out of range, or a work area
  // without lines, is ignored silently.
  if (w.Lines == nullptr || line < 1 || line > kMaxDocumentLines) return;
  DocumentServices.PayInvoiceFromLine(w.Header, (*w.Lines)[size_t(line - 1)]);
}

void ShowExchangeDifferenceTable(TAccountingDocumentHeader& h) { DocumentServices.ShowExchangeDifferenceTable(h); }

// Tests the fields one by one instead of their sum, so a base of 100 and another of -100 still
// count as VAT amounts.
bool HasVatAmounts(const TAccountingDocumentHeader& h) {
  for (const TReal48* f : {&h.ZAKL_DPH_0, &h.ZAKL_DPH_5, &h.DPH_5, &h.ZAKL_DPH_2, &h.DPH_23, &h.ZDPH_SS_0, &h.HDPH_SS_0,
                           &h.ZDPH_ZS_0, &h.HDPH_ZS_0, &h.ZDPH_SS_1, &h.HDPH_SS_1, &h.ZDPH_ZS_1, &h.HDPH_ZS_1})
    if (!common::IsZeroAmount(*f)) return true;
  return false;
}

// Existence is judged by the account name: the number is normalised first, and an account whose
// name is blank counts as not existing.
bool AccountExists(std::string_view account) {
  const std::string name = codelists::GetAccountName(codelists::NormalizeAccount(account));
  return !common::TrimText(name).empty();
}

// Returns a reference to a static, so a caller that changes the width changes it for everyone
// until it is set back. It starts at 2.
uint8_t& ZeroVatTypeWidth() {
  static uint8_t width = 2;
  return width;
}

// The mode picks the block and the step is added to it: step 2 gives 3002 in mode 1 and 4002 in
// mode 2.
int DocumentMacroNumber(int step) {
  const uint8_t mode = DocumentMode();
  if (mode == 1) return 3000 + step;
  if (mode == 2) return 4000 + step;
  return 0;
}

void PlayEditorMacro() {
  const int n = DocumentMacroNumber(1);
  if (n != 0) shell::PlayMacro(n);
}

// Cuts each text to the width given here, so a 30-character name keeps its first 22. For a
// customer the tax office is blanked and HLASENIFU switched off, otherwise values of a supplier
// picked earlier would stay in the header.
void ApplyDocumentPartner(TAccountingDocumentHeader& h, const TDocumentPartner& p, bool supplier) {
  h.JMENO = p.name.substr(0, std::min<size_t>(p.name.size(), 22));
  h.ADRESA = p.address.substr(0, std::min<size_t>(p.address.size(), 40));
  h.FINURAD = supplier ? p.taxOffice.substr(0, std::min<size_t>(p.taxOffice.size(), 20)) : std::string();
  h.ICO = p.companyNumber.substr(0, std::min<size_t>(p.companyNumber.size(), 8));
  h.DIC = p.taxNumber.substr(0, std::min<size_t>(p.taxNumber.size(), 16));
  h.SUBJEKT = p.partnerNumber.substr(0, std::min<size_t>(p.partnerNumber.size(), 6));
  h.HLASENIFU = supplier && p.naturalPerson;
}

void PickDocumentPartner() {
  TAccountingDocumentHeader& h = DocumentWorkArea().Header;
  const uint8_t side = DocumentSide(h);
  if (side == 2) return;
  const bool supplier = side == 1;
  // The last entry command is kept across the pick and put back whether or not a partner was
  // chosen, so the editor's entry goes on with the command it had before.
  const uint8_t keep = ui::LastEntryCommand();
  TDocumentPartner p;
  if (DocumentServices.PickPartner(supplier, p)) ApplyDocumentPartner(h, p, supplier);
  ui::LastEntryCommand() = keep;
}

// Copies the header into the dialog's record, so a cancelled dialog leaves these header fields
// alone. Document mode 1 becomes work mode 2 and any other mode becomes 1. A non-zero CISUZA or
// UZAVERKADP is enough to lock the table. The country and subject kind keep their defaults.
TReceivedSuppliesWork VatTableWork(const TAccountingDocumentHeader& h, uint8_t mode) {
  TReceivedSuppliesWork w;
  w.mode = mode == 1 ? 2 : 1;
  w.locked = h.CISUZA != 0 || h.UZAVERKADP != 0;
  w.declare = h.PRIZNATDPH;
  w.documentType = h.TYPUNIVDOK;
  w.inputVatType = h.TYPVSTDPH;
  w.amount = h.KC_DAL;
  w.zeroBase = h.ZAKL_DPH_0;
  const TReal48* k[4] = {&h.ZAKL_DPH_5, &h.DPH_5, &h.ZAKL_DPH_2, &h.DPH_23};
  const TReal48* g1[4] = {&h.ZDPH_SS_1, &h.HDPH_SS_1, &h.ZDPH_ZS_1, &h.HDPH_ZS_1};
  const TReal48* g0[4] = {&h.ZDPH_SS_0, &h.HDPH_SS_0, &h.ZDPH_ZS_0, &h.HDPH_ZS_0};
  for (int i = 0; i < 4; ++i) {
    w.groupK[i] = *k[i];
    w.group1[i] = *g1[i];
    w.group0[i] = *g0[i];
  }
  return w;
}

void ApplyVatTableWork(TAccountingDocumentHeader& h, const TReceivedSuppliesWork& w) {
  h.PRIZNATDPH = w.declare;
  h.TYPUNIVDOK = w.documentType;
  h.TYPVSTDPH = w.inputVatType;
  StoreDocumentAmount(w.amount, h);
  h.ZAKL_DPH_0 = w.zeroBase;
  // These tables must list the fields in the same order as those in VatTableWork. With a different
  // order, merely confirming the dialog would move a base into a tax field. Mode, lock, country
  // and subject kind are not copied back.
  TReal48* k[4] = {&h.ZAKL_DPH_5, &h.DPH_5, &h.ZAKL_DPH_2, &h.DPH_23};
  TReal48* g1[4] = {&h.ZDPH_SS_1, &h.HDPH_SS_1, &h.ZDPH_ZS_1, &h.HDPH_ZS_1};
  TReal48* g0[4] = {&h.ZDPH_SS_0, &h.HDPH_SS_0, &h.ZDPH_ZS_0, &h.HDPH_ZS_0};
  for (int i = 0; i < 4; ++i) {
    *k[i] = w.groupK[i];
    *g1[i] = w.group1[i];
    *g0[i] = w.group0[i];
  }
}

void EditDocumentVatTable(TAccountingDocumentHeader& h, bool existing) {
  const std::string title = BoxedLineHook("Tabulka DPH");
  if (h.TYPUNIVDOK == 7) {
    WarningHook(title + std::string("Vrácená daň není přijaté plnění."_kam));
    return;
  }
  if (DocumentSide(h) != 1) {
    WarningHook(title + std::string("Pro DPH na vstupu musí být účtováno na stranu DAL."_kam));
    return;
  }
  // Only a new document gets the input VAT type preset from the payer switch; an existing one
  // keeps its own. The preset goes straight into the header, before the dialog, so it stays even
  // if the dialog is cancelled.
  if (!existing) h.TYPVSTDPH = UnitIsVatPayer() ? 1 : 0;
  TReceivedSuppliesWork w = VatTableWork(h, DocumentMode());
  if (DocumentServices.EditReceivedSupplies(w)) ApplyVatTableWork(h, w);
}

uint8_t ShowCashBalance() {
  TDocumentWorkArea& w = DocumentWorkArea();
  // Result and figures are cleared first, so a failed computation leaves zeros in the work area
  // and not the balance of an earlier call.
  w.BalanceResult = 0;
  w.BalanceHome = w.BalanceCurrency = w.BalanceRate = 0;
  const std::string account = w.Header.SUAUR.str();
  progress::Open("Zjišťuji stav pokladny"_kam);
  progress::SetLine2(std::string("Účet : "_kam) + account);
  const TCashBalance b = ComputeCashBalance(account);
  progress::Close();
  if (!b.ok) return 0;
  w.BalanceHome = b.balance;
  w.BalanceCurrency = b.currencyBalance;
  w.BalanceRate = b.rate;
  const bool foreign = IsForeignCurrencyDocument(w.Header);
  static TReal48 rate;
  // The static keeps its value between calls, so it is set anew each time before the dialog shows
  // it.
  rate = b.rate;
  bool useRate = false;
  ui::TButtonBar bar;
  int count = 0;
  ui::ClearButtonBar(bar, count);
  ui::AddButton(bar, count, "Dík za informaci"_kam, 1);
  if (foreign) ui::AddButton(bar, count, "Chci použít vypočtený kurz"_kam, 11);
  // The hook installed below refers to the local useRate. The previous hook is put back after the
  // dialog, otherwise a later dialog could call one whose variable no longer exists.
  const auto keptHook = ui::DialogState().DialogButtonHook;
  // RunDialog installs its own button hook before the set-up, so the set-up
  // stores this one.
  auto storeButtons = [&useRate] {
    ui::DialogState().DialogButtonHook = [&useRate](ui::TEntryScreen&, uint8_t tag, int&) {
      if (tag != 11) return;
      useRate = true;
      ui::LastEntryCommand() = 63;
    };
  };
  const std::string name = w.Header.TEXTSUAUR.str();
  const std::string home = common::FormatRealByPicture("###,###,###.##", "###,###,###.##", b.balance);
  const std::string currency = GetDocumentCurrencyCode(w.Header);
  const std::string inCurrency = common::FormatRealByPicture("###,###,###.##", "###,###,###.##", b.currencyBalance);
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddActionField(s, std::string("Účet pokladny : "_kam) + account + "  " + name, 1, 2, "", 1, 56, 1, 0);
    // Protection goes by field index, which follows the order of the Add calls: 0 and 1 are always
    // there, 2 and 3 only for a foreign currency. A field inserted between them shifts the later
    // indexes.
    ui::SetFieldProtection(s, 0, true);
    ui::AddActionField(s, std::string("Aktuální stav : "_kam) + common::CurrencyPrefix() + " " + home, 3, 2, "", 3, 56,
                       1, 0);
    ui::SetFieldProtection(s, 1, true);
    row = 5;
    if (foreign) {
      ui::AddActionField(s, currency + " " + inCurrency, 4, 18, "", 4, 56, 1, 0);
      ui::SetFieldProtection(s, 2, true);
      ui::AddRealField(s, "Vypočtený kurz : "_kam, 5, 2, "99.99999999", 5, 19, 0, 0, 0, 8, rate);
      ui::SetFieldProtection(s, 3, true);
      row = 7;
    }
    column = 3;
    storeButtons();
  };
  const bool accepted = ui::RunDialog(nullptr, setup, bar, 60, foreign ? 10 : 8, "Výpis stavu pokladny"_kam);
  ui::DialogState().DialogButtonHook = keptHook;
  // Taking over the rate wins over the dialog's own result: button 11 gives 2 even if RunDialog
  // returned false. Otherwise an accepted dialog gives 1 and a cancelled one 0. Only result 2
  // changes the header's rate.
  w.BalanceResult = useRate ? 2 : accepted ? 1 : 0;
  if (useRate) w.Header.KURZMENY3 = b.rate;
  return w.BalanceResult;
}

void UpdateCashDocumentSeries(const TDocumentWorkArea& w) {
  ui::OpenNumberSeriesFile(kCashSeriesKind);
  ui::NewNumberSeriesRecord();
  ui::TNumberSeries rec = *ui::NumberSeriesState.Work;
  ui::UpdateNumberSeries(
      rec,
      [](ui::TNumberSeries& r, void* a) {
        const TDocumentWorkArea& x = *static_cast<const TDocumentWorkArea*>(a);
        // The stored values are read first, so those the document does not supply survive: an
        // MD-side document keeps the deduction group, and an empty code or a zero value keeps the
        // stored one.
        TDocumentNumberSeries s = ReadDocumentNumberSeries(r);
        s.account = x.Header.SUAUR.str();
        s.lastNumber = x.Header.DOKLAD.str();
        s.name = x.Header.TEXTSUAUR.str();
        if (DocumentSide(x.Header) == 1) s.deductionGroup = x.Header.TYPODPOCTU;
        if (!x.SeriesCode.empty()) s.code = x.SeriesCode;
        if (x.SeriesValue != 0) s.value = x.SeriesValue;
        s.vatDocumentType = x.Header.TYPUNIVDOK;
        StoreDocumentNumberSeries(s, r);
      },
      const_cast<TDocumentWorkArea*>(&w));
  ui::CloseNumberSeriesFile();
  // Clears the engine status after the series update, so the code that follows the save does not
  // take it for its own.
  recfile::ResetEngineStatus();
}

TDocumentNumberSeries ReadDocumentNumberSeries(const ui::TNumberSeries& r) {
  TDocumentNumberSeries s;
  s.account = common::TrimText(r.series[0].view());
  s.lastNumber = common::TrimText(r.series[1].view());
  s.name = r.description.str();
  s.deductionGroup = r.module[0];
  // Module bytes: 0 is the deduction group, 1 and 2 the code, 3 to 6 the value, low byte first,
  // and 7 the VAT document type. A zero in byte 1 means no code.
  s.code = std::string(reinterpret_cast<const char*>(r.module + 1), 2);
  if (s.code[0] == 0) s.code.clear();
  s.value = GetLEI32(r.module + 3);
  s.vatDocumentType = r.module[7];
  return s;
}

void StoreDocumentNumberSeries(const TDocumentNumberSeries& s, ui::TNumberSeries& r) {
  // Numbers are right-aligned in 10 characters here and trimmed again on reading. The code keeps
  // at most two characters. A value of 300 is stored as the bytes 2C 01 00 00.
  r.series[0] = common::RightAlignNumber(s.account, 10);
  r.series[1] = common::RightAlignNumber(s.lastNumber, 10);
  r.description = s.name.substr(0, std::min<size_t>(s.name.size(), 40));
  r.module[0] = s.deductionGroup;
  r.module[1] = s.code.size() > 0 ? uint8_t(s.code[0]) : 0;
  r.module[2] = s.code.size() > 1 ? uint8_t(s.code[1]) : 0;
  PutLE32(r.module + 3, uint32_t(s.value));
  r.module[7] = s.vatDocumentType;
}

}  // namespace orb::ledger
