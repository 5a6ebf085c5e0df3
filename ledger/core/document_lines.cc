/*
 * Decides which columns of a document line can be entered and prepares the lines of a new
 * document. The installation's switches give the starting set; the line's account or its dimension
 * codes then narrow it. A cleared line is the expected starting point for the prefill, which
 * writes only accounts and amounts.
 */
#include "ledger/core/document_lines.h"

#include "records/codelists/account_kinds.h"
#include "ledger/core/document_checks.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/number_text.h"

namespace orb::ledger {

namespace {

bool Blank(std::string_view s) { return common::IsBlankOrZero(s); }

// The dimension columns the installation opens, with the columns always open.
std::array<bool, kLineColumns> InstalledColumns() {
  const auto& ins = shell::InstallationRecord();
  std::array<bool, kLineColumns> open{};
  open[0] = open[1] = open[7] = open[10] = open[11] = true;
  open[2] = ins.PovinyPozem != 0;
  open[3] = ins.PovinyZakaz != 0;
  open[4] = ins.PovinyStroj != 0;
  open[5] = ins.PovinyStred != 0;
  open[6] = ins.PovinyVykon != 0;
  open[8] = ins.PovinyJaTri != 0;
  open[9] = ins.PovinyOdCes != 0;
  return open;
}

bool DimensionRulesOff() {
  const auto& ins = shell::InstallationRecord();
  return ins.ZakazKontrolyUctovani || ins.ZakazVazbyMeziCisel;
}

}  // namespace

TLineColumnStates LineColumnStates(const TAccountingDocumentLine& l, bool invoiceColumnsOff) {
  std::array<bool, kLineColumns> open = InstalledColumns();
  const std::string account = common::TrimText(l.SUAUS.view());
  const bool saldo = !invoiceColumnsOff && !common::IsBlankOrZero(account) && codelists::IsSaldokontoAccount(account);
  // A saldokonto account swaps the column sets: 12 and 13 open, while 2 to 11 are hidden, even
  // those the installation opens.
  if (saldo) {
    open[12] = open[13] = true;
    for (int c = 2; c <= 11; ++c) open[size_t(c)] = false;
  } else if (!DimensionRulesOff()) {
    auto close = [&open](std::initializer_list<int> cs) {
      for (int c : cs) open[size_t(c)] = false;
    };
    // The first code found decides, in the order order, plot, machine. A line with both an order
    // and a plot follows the order's rule, which closes the performance too; a plot or a machine
    // leaves it open.
    if (!Blank(l.ZAKAZKA)) close({4, 2, 6, 5});
    else if (!Blank(l.POZEMSTAJ)) close({3, 4, 5});
    else if (!Blank(l.STROJ)) close({3, 5, 2});
  }
  TLineColumnStates s{};
  for (int c = 0; c < kLineColumns; ++c) {
    const bool o = open[size_t(c)];
    if (c <= 1) s[size_t(c)] = TColumnState::Open;
    else if (saldo) s[size_t(c)] = o ? TColumnState::Open : TColumnState::Hidden;
    else if (c >= 12) s[size_t(c)] = TColumnState::Hidden;
    else s[size_t(c)] = o ? TColumnState::Open : TColumnState::Protected;
  }
  return s;
}

void ApplyDimensionEntry(TLineColumnStates& states, int column, bool codeBlank) {
  if (DimensionRulesOff()) return;
  const std::array<bool, kLineColumns> installed = InstalledColumns();
  for (int c = 2; c <= 6; ++c) {
    // Columns the installation keeps closed are skipped, so blanking a code cannot open them. The
    // column just entered also keeps its state.
    if (!installed[size_t(c)] || c == column || (column == 2 && c == 6)) continue;
    states[size_t(c)] = codeBlank ? TColumnState::Open : TColumnState::Protected;
  }
}

void ClearDocumentLine(TAccountingDocumentLine& l) {
  l = TAccountingDocumentLine{};
  NormalizeDocumentLine(l);
  // These defaults come after the normalisation and fill only what it left empty.
  if (l.SKLPOLOZKA.empty()) l.SKLPOLOZKA = "0" + std::string(14, ' ');
  if (l.SUAUS.empty()) l.SUAUS = "0";
}

void PrefillDocumentLines(const TAccountingDocumentHeader& h, TDocumentLines& lines) {
  const auto& ins = shell::InstallationRecord();
  const bool output = !common::IsZeroAmount(h.KC_MADATI);
  size_t k = 0;
  auto vatLine = [&](double amount, std::string_view account) {
    // A zero amount takes no line, so the filled lines stay without gaps from the first one on.
    if (common::IsZeroAmount(amount)) return;
    lines[k].SUAUS = account;
    lines[k].CASTKA = amount;
    ++k;
  };
  vatLine(double(h.DPH_5) + double(h.HDPH_SS_1), output ? ins.SuAuDphTuz5out.view() : ins.UcDPH_Tuz5in.view());
  vatLine(double(h.DPH_23) + double(h.HDPH_ZS_1), output ? ins.SuAuDphTuz23out.view() : ins.SuAuDphTuz23in.view());
  // This must come last and needs zero amounts in the unused lines, because the sum runs over the
  // whole array. With KC_MADATI 1210 and DPH_23 210, the first line gets 210 and the second 1000.
  lines[k].CASTKA = RemainingAmount(h, lines);
}

}  // namespace orb::ledger
