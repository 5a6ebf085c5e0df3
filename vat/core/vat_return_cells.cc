#include "vat/core/vat_return_cells.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "common/amounts.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "invoices/core/invoice_arithmetic.h"

namespace orb::vat {

namespace {

// The amounts of a received supply, from a received invoice or from the
// header of an accounting document (its fields stand in the same places).
struct TSupply {
  uint8_t kind = 0;
  bool declared = false;  // the recipient declares the output tax
  double z1 = 0, z2 = 0, c1 = 0, c2 = 0;
  double ss0 = 0, zs0 = 0, hss0 = 0, hzs0 = 0, ss1 = 0, zs1 = 0, hss1 = 0, hzs1 = 0;
  double total = 0;  // what kinds 8 and 10 declare
};

// The supply of a header: the four amounts of its kind (the received
// invoice's or the accounting document's fields), the two groups of four,
// which both keep under the same names, and the declared-output-tax flag.
template <typename H>
TSupply Supply(const H& h, uint8_t kind, double z1, double z2, double c1, double c2, double total) {
  return TSupply{kind,        h.PRIZNATDPH != 0, z1,          z2,          c1,
                 c2,          h.ZDPH_SS_0,       h.ZDPH_ZS_0, h.HDPH_SS_0, h.HDPH_ZS_0,
                 h.ZDPH_SS_1, h.ZDPH_ZS_1,       h.HDPH_SS_1, h.HDPH_ZS_1, total};
}

TSupply SupplyOf(const invoices::TReceivedInvoiceHeader& h) {
  return Supply(h, h.TYPFAKT, h.ZAKL1DPH, h.ZAKL2DPH, h.CAST1DPH, h.CAST2DPH, h.FAKTKCS);
}

// Reached only when the debit amount is zero: kinds 8 and 10 add it all the
// same, which is the debit amount the document carries.
TSupply SupplyOf(const ledger::TAccountingDocumentHeader& h) {
  return Supply(h, h.TYPVSTDPH, h.ZAKL_DPH_5, h.ZAKL_DPH_2, h.DPH_5, h.DPH_23, h.KC_MADATI);
}

// A cell of the second generation by its name ("R", three digits of the
// row and the column), a name in the code checked as the program is built.
struct TCellName {
  int row;
  char column;
  constexpr TCellName(int r, char c) : row(r), column(c) {}
  consteval TCellName(const char (&name)[6])  // NOLINT: the names stand as texts
      : row((name[1] - '0') * 100 + (name[2] - '0') * 10 + (name[3] - '0')), column(name[4]) {
    for (int i = 1; i < 4; ++i)
      if (name[i] < '0' || name[i] > '9') throw "a cell name has three digits";
    if (name[0] != 'R' || column < 'A' || column > 'Z') throw "a cell name is R, its row and its column";
  }
};

TCellName Name(int row, char column) { return {row, column}; }

// a + x stored as a 6-byte real. Adding a zero (of either sign) gives a
// back as a double reads it, which narrows back to a itself.
void AddTo(TReal48& a, double x) { a = x == 0 ? a.RoundTripped() : TReal48::FromDouble(double(a) + x); }

// Adds into a cell of the second generation and the same amount of the row.
struct TDph2Cells {
  TVatReturnDph2& r;
  TVatReportRecord& row;
  void operator()(TCellName name, double x) const {
    const int n = Dph2CellAt(name.row, name.column);
    if (n == 0) return;
    AddTo(Cell(r, n), x);
    AddTo(row.Amounts[n], x);
  }
  // Into the row alone (the return's R510C is computed).
  void RowOnly(TCellName name, double x) const {
    const int n = Dph2CellAt(name.row, name.column);
    if (n != 0) AddTo(row.Amounts[n], x);
  }
  // Into the return alone.
  void ReturnOnly(TCellName name, double x) const {
    const int n = Dph2CellAt(name.row, name.column);
    if (n != 0) AddTo(Cell(r, n), x);
  }
};

// The input rows: base A, tax C, deduction B, at the reduced and basic rates.
void InputRows(const TDph2Cells& add, int reduced, int basic, const TSupply& s) {
  add(Name(reduced, 'A'), s.z1 + s.ss1);
  add(Name(basic, 'A'), s.z2 + s.zs1);
  add(Name(reduced, 'C'), s.c1);
  add(Name(basic, 'C'), s.c2);
  add(Name(reduced, 'B'), s.hss1);
  add(Name(basic, 'B'), s.hzs1);
}

// The output rows of a supply the recipient declares: base B and tax C,
// both groups.
void OutputRows(const TDph2Cells& add, int reduced, int basic, const TSupply& s) {
  add(Name(reduced, 'B'), s.z1 + s.ss1 + s.ss0);
  add(Name(basic, 'B'), s.z2 + s.zs1 + s.zs0);
  add(Name(reduced, 'C'), s.c1 + s.hss1 + s.hss0);
  add(Name(basic, 'C'), s.c2 + s.hzs1 + s.hzs0);
}

// Means of transport (kinds 6 and 7 declared): one base, one tax, one
// deduction.
void TransportRow(const TDph2Cells& add, int row, const TSupply& s) {
  add(Name(row, 'A'), s.z1 + s.z2 + s.zs1 + s.ss1);
  add(Name(row, 'C'), s.c1 + s.c2);
  add(Name(row, 'B'), s.hzs1 + s.hss1);
}

void AddSupplyDph2(const TDph2Cells& add, const TSupply& s) {
  switch (s.kind) {
    case 1: InputRows(add, 315, 310, s); break;
    case 2:
    case 3:
      InputRows(add, 345, 340, s);
      if (s.kind == 2 && s.declared) {
        add("R265B", s.z1 + s.ss1);
        add("R260B", s.z2 + s.zs1);
        add("R265C", s.c1 + s.hss1);
        add("R260C", s.c2 + s.hzs1);
      }
      break;
    case 4:
      OutputRows(add, 225, 220, s);
      if (s.declared) InputRows(add, 325, 320, s);
      break;
    case 5:
      OutputRows(add, 235, 230, s);
      if (s.declared) InputRows(add, 335, 330, s);
      break;
    case 6:
      add("R250B", s.z2 + s.zs1 + s.zs0);
      add("R250C", s.c2 + s.hzs1 + s.hzs0);
      if (s.declared) TransportRow(add, 360, s);
      break;
    case 7:
      add("R255B", s.z1 + s.ss1 + s.ss0);
      add("R255C", s.c1 + s.hss1 + s.hss0);
      if (s.declared) TransportRow(add, 365, s);
      break;
    case 8: add("R810C", s.total); break;
    case 9:
      OutputRows(add, 275, 270, s);
      if (s.declared) InputRows(add, 355, 350, s);
      break;
    case 10: add("R810X", s.total); break;
    default: break;
  }
}

// A zero-rate amount by its kind (the issued lines' table; the accounting
// documents choose R420C for kind 10 whatever the customer).
void ZeroRateDph2(const TDph2Cells& add, uint8_t kind, double a, uint8_t subjectType, bool accounting) {
  switch (kind) {
    case 0: add("R500X", a); break;
    case 1: add("R530C", a); break;
    case 2:
    case 5:
    case 6:
    case 11:
      add("R440C", a);
      add.RowOnly("R510C", a);
      break;
    case 3:
    case 9:
      // The row carries it as a taxable supply; the return's R510X.
      add.ReturnOnly("R510X", a);
      add.RowOnly("R510C", a);
      break;
    case 4:
      add("R430C", a);
      add.RowOnly("R510C", a);
      break;
    case 7:
    case 8:
    case 13:
      add("R410C", a);
      add.RowOnly("R510C", a);
      break;
    case 10:
      if (accounting || subjectType == 3) add("R420C", a);
      else if (subjectType == 4) add("R425C", a);
      else break;
      add.RowOnly("R510C", a);
      break;
    case 12: add("R815C", a); break;
    default: break;
  }
}

// Adds into a cell of the first generation.
struct TPdphCells {
  TVatReturnPdph& r;
  void operator()(const char* name, double x) const {
    const int n = PdphCellNumber(name);
    if (n != 0) Cell(r, n) = CellValue(r, n) + x;
  }
};

// The twelve amounts of a domestic (1) or import (2) supply: rows 33x, 32x
// and 30x.
void SupplyRowsPdph(const TPdphCells& add, const char* const (&cells)[12], const TSupply& s) {
  const double v[12] = {s.z1, s.z2, s.c1, s.c2, s.ss0, s.zs0, s.hss0, s.hzs0, s.ss1, s.zs1, s.hss1, s.hzs1};
  for (int i = 0; i < 12; ++i) add(cells[i], v[i]);
}

constexpr const char* kDomesticPdph[12] = {"R334A", "R335A", "R334B", "R335B", "R324A", "R325A",
                                           "R324B", "R325B", "R304A", "R305A", "R304B", "R305B"};
constexpr const char* kImportPdph[12] = {"R332A", "R333A", "R332B", "R333B", "R322A", "R323A",
                                         "R322B", "R323B", "R302A", "R303A", "R302B", "R303B"};

void AddSupplyPdph(const TPdphCells& add, uint8_t kind, const TSupply& s) {
  switch (kind) {
    case 1: SupplyRowsPdph(add, kDomesticPdph, s); break;
    case 2: SupplyRowsPdph(add, kImportPdph, s); break;
    case 3:
      add("R331B", s.c1 + s.c2);
      add("R321B", s.hss0 + s.hzs0);
      add("R301B", s.hss1 + s.hzs1);
      break;
    default: break;
  }
}

void ZeroRatePdph(const TPdphCells& add, uint8_t kind, double a) {
  switch (kind) {
    case 1: add("R400A", a); break;
    case 2:
    case 4: add("R410A", a); break;
    case 5: add("R420A", a); break;
    case 6: add("R430A", a); break;
    case 7: add("R411A", a); break;
    default: break;
  }
}

// The description of a row: the text cut or padded with blanks to width,
// then the mark.
void SetDescription(TStr<30>& d, std::string_view text, size_t width, std::string_view mark) {
  char b[64];
  const size_t n = std::min(text.size(), width);
  std::memcpy(b, text.data(), n);
  std::memset(b + n, ' ', width - n);
  const size_t m = std::min(mark.size(), sizeof b - width);
  std::memcpy(b + width, mark.data(), m);
  d = std::string_view(b, width + m);
}

bool NotZero(double x) { return !common::IsZeroAmount(x); }

}  // namespace

void SetReportRowOfReceivedInvoice(TVatReportRecord& row, const invoices::TReceivedInvoiceHeader& h) {
  row.FAKTURA = h.CISLOFA.view();
  row.DOKLAD = h.DOKLA141.view();
  row.DATUM = h.DATUSKUT;
  const std::string_view image(reinterpret_cast<const char*>(&h), sizeof h);
  row.OBDOBI = common::ReceivedInvoicePeriodByCurrency(image);
  SetDescription(row.POPIS, h.TEXTFAKT.view(), 20, "      DOFA");
}

void SetReportRowOfIssuedInvoice(TVatReportRecord& row, const trade::TTradeDocumentHeader& h) {
  row.FAKTURA = h.CISLOFA.view();
  row.DOKLAD = h.DOKLA143.view();
  row.DATUM = h.DENPOVIN;
  row.OBDOBI = h.OBDOBI.view();
  SetDescription(row.POPIS, h.TEXTFAKT.view(), 20, "      FAKT");
}

void SetReportRowOfIssuedLine(TVatReportRecord& row, const trade::TTradeDocumentHeader& h,
                              const invoices::TDocumentLine& line, int k) {
  SetReportRowOfIssuedInvoice(row, h);
  SetDescription(row.POPIS, line.TEXRADKU.view(), 25, " FR" + common::IntToText2ZeroPad(k));
}

void SetReportRowOfAccountingDocument(TVatReportRecord& row, const ledger::TAccountingDocumentHeader& h,
                                      bool cashAccount) {
  row.FAKTURA = h.CISLOFA.view();
  row.DOKLAD = h.DOKLAD.view();
  row.DATUM = int32_t(h.DATUSKUTZP);
  row.OBDOBI = h.UCETOBDOBI.view();
  SetDescription(row.POPIS, h.TEXTPLATBY.view(), 25, cashAccount ? " POKL" : " UDOK");
}

void AddReceivedInvoiceToReturnDph2(const invoices::TReceivedInvoiceHeader& h, TVatReturnDph2& r,
                                    TVatReportRecord& row) {
  AddSupplyDph2(TDph2Cells{r, row}, SupplyOf(h));
}

void AddIssuedInvoiceToReturnDph2(const trade::TTradeDocumentHeader& h, const TIssuedLineReader& readLine,
                                  TVatReturnDph2& r, TVatReportRecord& row) {
  if (h.TYPDOKLDPH == 6) return;
  const TDph2Cells add{r, row};
  const double reducedBase = h.ZAKL05PR, basicBase = h.ZAKL23PR;
  if (NotZero(reducedBase)) add("R215B", reducedBase);
  if (NotZero(basicBase)) add("R210B", basicBase);
  if (NotZero(double(h.DPH_05PR))) add("R215C", h.DPH_05PR);
  if (NotZero(double(h.DPH_23PR))) add("R210C", h.DPH_23PR);
  add.RowOnly("R510C", reducedBase + basicBase);
  SetReportRowOfIssuedInvoice(row, h);
  WriteVatReportRow(row);
  if (h.TYPFAKT != 0) return;
  for (int k = 1; k <= int(h.POCRADK); ++k) {
    invoices::TDocumentLine line{};
    if (!readLine(k, line)) continue;
    const double a = invoices::LineVatBase(line);
    const bool noCoefficient = line.NEZADOKOEF != 0;
    if (std::trunc(double(line.PROCDANE)) > 0) {
      if (noCoefficient) add("R520C", a);
    } else {
      if (noCoefficient) add(line.PRIZNAK == 1 ? TCellName("R540C") : TCellName("R520C"), a);
      ZeroRateDph2(add, line.PRIZNAK, a, h.TYP_SUBJ, false);
    }
    SetReportRowOfIssuedLine(row, h, line, k);
    WriteVatReportRow(row);
  }
}

void AddAccountingDocumentToReturnDph2(const ledger::TAccountingDocumentHeader& h, TVatReturnDph2& r,
                                       TVatReportRecord& row) {
  const TDph2Cells add{r, row};
  if (h.TYPUNIVDOK == 6) return;
  if (h.TYPUNIVDOK == 7) {
    add("R600C", double(h.DPH_5) + double(h.DPH_23));
    return;
  }
  if (NotZero(double(h.KC_MADATI))) {
    if (NotZero(double(h.ZAKL_DPH_5))) add("R215B", h.ZAKL_DPH_5);
    if (NotZero(double(h.ZAKL_DPH_2))) add("R210B", h.ZAKL_DPH_2);
    if (NotZero(double(h.DPH_5))) add("R215C", h.DPH_5);
    if (NotZero(double(h.DPH_23))) add("R210C", h.DPH_23);
    add.RowOnly("R510C", double(h.ZAKL_DPH_5) + double(h.ZAKL_DPH_2));
    if (NotZero(double(h.ZAKL_DPH_0))) ZeroRateDph2(add, h.PRIZNAKPLN, h.ZAKL_DPH_0, 0, true);
    return;
  }
  AddSupplyDph2(add, SupplyOf(h));
}

void AddReceivedInvoiceToReturnPdph(const invoices::TReceivedInvoiceHeader& h, TVatReturnPdph& r) {
  AddSupplyPdph(TPdphCells{r}, h.TYPFAKT, SupplyOf(h));
}

void AddIssuedInvoiceToReturnPdph(const trade::TTradeDocumentHeader& h, const TIssuedLineReader& readLine,
                                  TVatReturnPdph& r) {
  if (h.TYPDOKLDPH == 6) return;
  const TPdphCells add{r};
  if (NotZero(double(h.ZAKL05PR))) add("R444A", h.ZAKL05PR);
  if (NotZero(double(h.ZAKL23PR))) add("R445A", h.ZAKL23PR);
  if (NotZero(double(h.DPH_05PR))) add("R444C", h.DPH_05PR);
  if (NotZero(double(h.DPH_23PR))) add("R445C", h.DPH_23PR);
  if (h.TYPFAKT != 0) return;
  for (int k = 1; k <= int(h.POCRADK); ++k) {
    invoices::TDocumentLine line{};
    if (!readLine(k, line)) continue;
    if (common::IsZeroAmount(double(line.PROCDANE))) ZeroRatePdph(add, line.PRIZNAK, line.KCS);
  }
}

void AddAccountingDocumentToReturnPdph(const ledger::TAccountingDocumentHeader& h, TVatReturnPdph& r) {
  const TPdphCells add{r};
  if (h.TYPUNIVDOK == 6) return;
  if (h.TYPUNIVDOK == 7) {
    add("R534A", h.ZAKL_DPH_5);
    add("R535A", h.ZAKL_DPH_2);
    add("R534C", h.DPH_5);
    add("R535C", h.DPH_23);
    return;
  }
  if (NotZero(double(h.KC_MADATI))) {
    ZeroRatePdph(add, h.PRIZNAKPLN, h.ZAKL_DPH_0);
    add("R444A", h.ZAKL_DPH_5);
    add("R445A", h.ZAKL_DPH_2);
    add("R444C", h.DPH_5);
    add("R445C", h.DPH_23);
    return;
  }
  // The input side: import and kind 3 as on a received invoice, every other
  // kind into the domestic rows.
  const TSupply s = SupplyOf(h);
  AddSupplyPdph(add, h.TYPVSTDPH == 2 || h.TYPVSTDPH == 3 ? h.TYPVSTDPH : uint8_t(1), s);
}

}  // namespace orb::vat
