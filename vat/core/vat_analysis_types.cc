// The VAT lists' document types and options, the posting check of a
// document's VAT and the months of the range.
#include "vat/core/vat_analysis.h"

#include <utility>

#include "base/kamenicky.h"
#include "records/codelists/account_kinds.h"
#include "common/amounts.h"
#include "common/periods.h"
#include "ledger/core/accounting_documents.h"
#include "records/shell/install_record.h"
#include "vat/core/vat_analysis_parts.h"

namespace orb::vat {

namespace {

struct TTypeRow {
  int code;
  char letter;
  std::string_view name;
  uint8_t shell::TInstallationRecord::*input;
  uint8_t shell::TInstallationRecord::*output;
};

using IR = shell::TInstallationRecord;
const TTypeRow kTypes[] = {
    {0, ' ', "běžný doklad    "_kam, &IR::PriDph_BeznyDD, &IR::UskDph_BeznyDD},
    {1, 'Z', "zjednodušený    "_kam, &IR::PriDph_ZjednDD, &IR::UskDph_ZjednDD},
    {2, 'D', "daňový dobropis "_kam, &IR::PriDph_DDobrop, &IR::UskDph_DDobrop},
    {3, 'V', "daňový vrubopis "_kam, &IR::PriDph_DVrubop, &IR::UskDph_DVrubop},
    {4, 'O', "oprava základu  "_kam, &IR::PriDph_OprZakl, &IR::UskDph_OprZakl},
    {5, 'P', "doklad o použití"_kam, &IR::PriDph_Pouziti, &IR::UskDph_Pouziti},
    {6, 'X', "opravný daňový  "_kam, &IR::PriDph_Opravny, &IR::UskDph_Opravny},
    {7, 'R', "vrácená daň     "_kam, &IR::PriDph_Vracene, &IR::UskDph_Vracene},
    {8, 'U', "úprava odpočtu  "_kam, &IR::PriDph_UprOdpo, &IR::UskDph_UprOdpo},
    {100, 'N', "není daň. doklad"_kam, &IR::PriDph_Neni_DD, &IR::UskDph_Neni_DD},
};

const TTypeRow* TypeRow(int code) {
  for (const TTypeRow& t : kTypes)
    if (t.code == code) return &t;
  return nullptr;
}

std::string& Current() { return common::PeriodSettings.ucetniObdobi; }

bool Zero(double x) { return common::IsZeroAmount(x); }

template <typename T>
uint8_t* Bytes(T& t) {
  return reinterpret_cast<uint8_t*>(&t);
}

// The VAT a document's lines post: the lines 1..count read by their main
// key (a missing one is reported and adds nothing), those on a VAT account.
template <typename L, typename Key, typename Posting>
double PostedVat(recfile::TRecordFile* lines, int count, Key key, Posting posting) {
  double posted = 0;
  for (int n = 1; n <= count; ++n) {
    L l{};
    key(l, n);
    if (lines == nullptr || !recfile::ReadRecordByMainKeyOrReport(lines, Bytes(l))) {
      recfile::ResetEngineStatus();
      continue;
    }
    const auto [account, amount] = posting(l);
    if (codelists::IsVatAccount(account)) posted += amount;
  }
  return posted;
}

}  // namespace

bool CheckReceivedInvoiceVatPosting(const invoices::TReceivedInvoiceHeader& h, double& difference) {
  difference = 0;
  if (h.TYPFAKT == 0 || h.TYPFAKT == 3 || h.VETYB141 == 0) return true;
  const double expected = double(h.CAST1DPH) + double(h.HDPH_SS_1) + double(h.CAST2DPH) + double(h.HDPH_ZS_1);
  const std::string number = common::RightAlignNumber(h.CISLOFA.view(), 10);
  difference =
      expected -
      PostedVat<invoices::TReceivedInvoiceLine>(
          invoices::ReceivedInvoiceFiles().Lines, h.VETYB141,
          [&](invoices::TReceivedInvoiceLine& l, int n) { l.CISRADKU = common::MakeCodeWithSuffix(number, n); },
          [](const invoices::TReceivedInvoiceLine& l) { return std::pair(l.SUAUB.view(), double(l.KCS)); });
  return Zero(difference);
}

bool CheckAccountingDocumentVatPosting(const ledger::TAccountingDocumentHeader& h, double& difference) {
  difference = 0;
  if (int32_t(h.DATUSKUTZP) == 0 || h.POCETRADKU == 0) return true;
  const double expected = double(h.DPH_5) + double(h.HDPH_SS_1) + double(h.DPH_23) + double(h.HDPH_ZS_1);
  const std::string number = common::RightAlignNumber(h.CISLOVETY.view(), 6);
  difference =
      expected -
      PostedVat<ledger::TAccountingDocumentLine>(
          ledger::DocumentWorkArea().LineFile, h.POCETRADKU,
          [&](ledger::TAccountingDocumentLine& l, int n) { l.RADEKCISLO = common::MakeCodeWithSuffix6(number, n); },
          [](const ledger::TAccountingDocumentLine& l) { return std::pair(l.SUAUS.view(), double(l.CASTKA)); });
  return Zero(difference);
}

char VatDocumentTypeLetter(int type) {
  const TTypeRow* t = TypeRow(type);
  return t != nullptr ? t->letter : '?';
}

std::string VatDocumentTypeName(int type) {
  const TTypeRow* t = TypeRow(type);
  return t != nullptr ? std::string(t->name) : std::string();
}

char VatAnalysisSourceLetter(int source) {
  switch (source) {
    case 0: return 'D';
    case 1: return 'O';
    case 2: return 'U';
    default: return ' ';
  }
}

int ReceivedInvoiceVatType(const invoices::TReceivedInvoiceHeader& h) { return h.TYPFAKT == 0 ? 100 : h.TYPDOKLDPH; }

int AccountingDocumentInputVatType(const ledger::TAccountingDocumentHeader& h) {
  return h.TYPVSTDPH == 0 ? 100 : h.TYPUNIVDOK;
}

TVatAnalysisOptions LoadVatAnalysisOptions(TVatListKind kind) {
  const shell::TInstallationRecord& ir = shell::InstallationRecord();
  TVatAnalysisOptions o;
  o.listDocument = ir.InsVypisDoklad != 0;
  o.checkPosting = ir.InsKontrUctDPH != 0;
  o.zeroRateDetail = ir.InsRozbor0DPH != 0;
  o.typeSorted = ir.InsVypisTypuDPH != 0;
  for (const TTypeRow& t : kTypes)
    if (ir.*(kind == vlkInput ? t.input : t.output) != 0) o.types.set(size_t(t.code));
  return o;
}

void StoreVatAnalysisOptions(TVatListKind kind, const TVatAnalysisOptions& o) {
  shell::TInstallationRecord& ir = shell::InstallationRecord();
  ir.InsVypisDoklad = o.listDocument;
  ir.InsKontrUctDPH = o.checkPosting;
  if (kind == vlkOutput) ir.InsRozbor0DPH = o.zeroRateDetail;
  ir.InsVypisTypuDPH = o.typeSorted;
  // A type the list shows no box for keeps its flag.
  for (const TVatTypeBox& b : VatTypeBoxes(kind)) {
    const TTypeRow* t = TypeRow(b.type);
    ir.*(kind == vlkInput ? t->input : t->output) = o.types.test(size_t(b.type)) ? 1 : 0;
  }
}

void DefaultVatAnalysisRange(TVatAnalysisOptions& o) {
  o.from = o.to = Current();
  if (common::PeriodSettings.ctvrtletniZO) {
    const int q = common::QuarterOfPeriod(Current());
    if (q > 0) {
      common::SetPeriodMonth((q - 1) * 3 + 1, o.from);
      common::SetPeriodMonth((q - 1) * 3 + 3, o.to);
    }
  }
}

void NormalizeVatAnalysisOptions(TVatAnalysisOptions& o) {
  if (common::PeriodYearPart(o.to) != common::PeriodYearPart(o.from))
    common::SetPeriodYear(common::PeriodYear2(o.from), o.to);
  if (common::PeriodMonth(o.to) < common::PeriodMonth(o.from))
    common::SetPeriodMonth(common::PeriodMonth(o.from), o.to);
  if (o.checkPosting) o.typeSorted = false;
}

std::array<TVatTypeBox, 9> VatTypeBoxes(TVatListKind kind) {
  std::array<TVatTypeBox, 9> boxes{};
  static const std::string_view kLabels[] = {"Běžný"_kam,
                                             "Zjednodušený"_kam,
                                             "Daňový dobropis"_kam,
                                             "Daňový vrubopis"_kam,
                                             "Oprava základu daně"_kam,
                                             "Doklad o použití"_kam,
                                             "Opravný"_kam,
                                             "Vrácené DPH"_kam,
                                             "Úprava odpočtu"_kam,
                                             "Není daňový doklad"_kam};
  static const int kCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 100};
  size_t n = 0;
  for (int i = 0; i < 10; ++i) {
    if (kind == vlkInput && kCodes[i] == 5) continue;
    if (kind == vlkOutput && kCodes[i] == 8) continue;
    boxes[n++] = {kCodes[i], kLabels[i]};
  }
  return boxes;
}

bool IsInputVatAccountingDocument(const ledger::TAccountingDocumentHeader& h, const TVatAnalysisOptions& o,
                                  bool taxRecords) {
  if (recfile::IsPointerSet(&h) || h.TYPUNIVDOK == 7 || Zero(h.KC_DAL)) return false;
  if (taxRecords && !common::PeriodInRange(o.from, o.to, h.UCETOBDOBI.view())) return false;
  if (o.typeSorted) return true;
  for (double x : {double(h.ZAKL_DPH_0), double(h.ZAKL_DPH_5), double(h.ZAKL_DPH_2), double(h.ZDPH_SS_1),
                   double(h.ZDPH_ZS_1), double(h.ZDPH_SS_0), double(h.ZDPH_ZS_0)})
    if (!Zero(x)) return true;
  return false;
}

bool IsOutputVatAccountingDocument(const ledger::TAccountingDocumentHeader& h, const TVatAnalysisOptions& o,
                                   bool taxRecords) {
  if (recfile::IsPointerSet(&h)) return false;
  // The output side is a document with a debit (income) total, as the VAT
  // return takes it; returned VAT whatever its totals. An expense document
  // belongs to the input list alone.
  if (h.TYPUNIVDOK != 7 && Zero(h.KC_MADATI)) return false;
  if (taxRecords && !common::PeriodInRange(o.from, o.to, h.UCETOBDOBI.view())) return false;
  if (o.typeSorted) return true;
  return !Zero(h.ZAKL_DPH_0) || !Zero(h.ZAKL_DPH_5) || !Zero(h.ZAKL_DPH_2);
}

std::string VatTypeSortKey(int type, int source, std::string_view number) {
  return std::string(1, char(uint8_t(type))) + char(uint8_t(source)) + common::RightAlignNumber(number, 10);
}

std::vector<std::string> RangeMonths(const TVatAnalysisOptions& o) {
  std::vector<std::string> months;
  std::string p = o.from;
  for (int k = 1; k <= 12; ++k) {
    months.push_back(p);
    if (common::PeriodNumber(p) >= common::PeriodNumber(o.to)) break;
    p = common::NextPeriod(p, 12);
  }
  return months;
}

}  // namespace orb::vat
