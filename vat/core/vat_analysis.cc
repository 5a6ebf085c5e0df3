/*
 * Prints the VAT list of a range of periods, either of input tax from received invoices or of
 * output tax from issued ones, followed by the accounting documents that carry VAT. RunVatAnalysis
 * keeps the whole state of a run in a local context that the helpers reach through one global
 * pointer. Documents are walked in key order, or first copied into a sort file and then printed
 * type by type. Each printed document adds to a section block and to grand totals in the same
 * step, and the summary prints those blocks. The run moves the program's current period and VAT
 * rates as it goes and puts them back before it returns.
 */
#include "vat/core/vat_analysis.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "records/codelists/account_kinds.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/report_hooks.h"
#include "common/shell_values.h"
#include "invoices/core/vat_settings.h"
#include "invoices/core/zero_vat.h"
#include "invoices/core/invoice_arithmetic.h"
#include "ledger/core/accounting_documents.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "vat/core/vat_analysis_parts.h"

namespace orb::vat {

namespace {

// Every header line and printed row is created at this width before anything is put into it,
// because Put never lengthens a line.
constexpr int kWidth = 132;
// The number in each name is the picture's length, which is what the column positions are reckoned
// from: P12 at column 12 ends at 23 and leaves column 24 for the source letter.
constexpr std::string_view P11 = "########,&&", P12 = "#########,&&", P13 = "##########,&&", P14 = "###########,&&";
constexpr uint8_t kIssuedHeaderCode = 69, kIssuedLineCode = 70;

std::string& Current() { return common::PeriodSettings.ucetniObdobi; }

// The period is held in two places; both are set together so that code reading either one sees the
// same month.
void SetPeriod(std::string_view p) {
  common::PeriodSettings.ucetniObdobi = std::string(p);
  shell::Naming().UcetniObdobi = std::string(p);
}

// Columns count from 1. Text running past the end of the line is cut and a column below 1 is
// ignored, so a long text can overwrite its neighbours but never shifts them.
void Put(std::string& line, int column, std::string_view text) {
  if (column < 1) return;
  for (size_t i = 0; i < text.size() && size_t(column - 1) + i < line.size(); ++i)
    line[size_t(column - 1) + i] = text[i];
}

// The count must not be negative, since it is converted to an unsigned length.
void Fill(std::string& line, int column, int count, char ch) { Put(line, column, std::string(size_t(count), ch)); }

std::string Num(std::string_view picture, double x) { return common::FormatNumberPicture(picture, x); }
std::string Trimmed(std::string_view picture, double x) { return common::TrimText(Num(picture, x)); }

// A text already longer than n comes back unchanged, so the result can be wider than n.
std::string RightAligned(std::string s, size_t n) {
  if (s.size() < n) s.insert(0, n - s.size(), ' ');
  return s;
}

std::string PadTo(std::string s, size_t n, char ch = ' ') {
  if (s.size() < n) s.append(n - s.size(), ch);
  return s;
}

bool Zero(double x) { return common::IsZeroAmount(x); }

// The record calls take raw bytes, so T has to be a plain record structure with the layout of the
// file.
template <typename T>
uint8_t* Bytes(T& t) {
  return reinterpret_cast<uint8_t*>(&t);
}

// ---- Sum blocks ----

// Quadruples: base reduced, base basic, VAT reduced, VAT basic.
using TQuad = std::array<double, 4>;
// Modes and supply classes are used as numbers: together they index the quadruples of
// TVatInputSums, and the mode also indexes the letters and the total texts.
enum : int { mK = 0, mI = 1, mO = 2 };
enum : int { scDomestic = 0, scImport = 1, scTemporary = 2, scNone = 3 };

struct TVatInputSums {
  int32_t count = 0;
  double total = 0, nonTaxable = 0;
  std::array<TQuad, 9> q{};  // mode * 3 + class
  TQuad& Q(int mode, int cls) { return q[size_t(mode * 3 + cls)]; }
};

// Invoiced total, zero-rate total, base reduced, base basic, VAT reduced,
// VAT basic, surcharge base basic, surcharge base reduced, then the kinds.
constexpr int oTotal = 0, oZero = 1, oBaseR = 2, oBaseB = 3, oVatR = 4, oVatB = 5, oSurB = 6, oSurR = 7;
using TVatOutputSums = std::array<double, 22>;
// Kinds 0 to 8 take slots 8 to 16, kinds 12 and 13 take 17 and 18, and kinds 9 to 11 take 19 to
// 21, which fills the 22 slots. Another kind gives -1, which is no valid index, so callers that
// add amounts check that the kind is at most 13 first.
int KindSlot(int kind) {
  static const int order[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 9, 10, 11};
  for (int i = 0; i < 14; ++i)
    if (order[i] == kind) return 8 + i;
  return -1;
}

// Types 0 and 1 are both domestic. From 4 up the class is scNone: such a document is printed with
// its totals, but its bases and VAT go into no columns and no sums.
int SupplyClass(uint8_t t) {
  if (t <= 1) return scDomestic;
  if (t == 2) return scImport;
  if (t == 3) return scTemporary;
  return scNone;
}

// Brings the fields of one mode into the quadruple's order, both bases before both VAT amounts.
// Anything other than mI and mO is read as mK.
TQuad ReceivedGroup(const invoices::TReceivedInvoiceHeader& h, int mode) {
  switch (mode) {
    case mI: return {h.ZDPH_SS_1, h.ZDPH_ZS_1, h.HDPH_SS_1, h.HDPH_ZS_1};
    case mO: return {h.ZDPH_SS_0, h.ZDPH_ZS_0, h.HDPH_SS_0, h.HDPH_ZS_0};
    default: return {h.ZAKL1DPH, h.ZAKL2DPH, h.CAST1DPH, h.CAST2DPH};
  }
}

// In the default group the field numbers do not pair up: ZAKL_DPH_5 belongs with DPH_5, but
// ZAKL_DPH_2 belongs with DPH_23.
TQuad DocumentGroup(const ledger::TAccountingDocumentHeader& h, int mode) {
  switch (mode) {
    case mI: return {h.ZDPH_SS_1, h.ZDPH_ZS_1, h.HDPH_SS_1, h.HDPH_ZS_1};
    case mO: return {h.ZDPH_SS_0, h.ZDPH_ZS_0, h.HDPH_SS_0, h.HDPH_ZS_0};
    default: return {h.ZAKL_DPH_5, h.ZAKL_DPH_2, h.DPH_5, h.DPH_23};
  }
}

// Looks at the four values one by one rather than at their sum, so 100 and -100 still count as
// amounts.
bool HasAmounts(const TQuad& q) {
  for (double x : q)
    if (!Zero(x)) return true;
  return false;
}

// Indexed by the mode constants, while kModeOrder sets the order of printing: I, O, then K.
const char kModeLetter[] = {'K', 'I', 'O'};
const int kModeOrder[] = {mI, mO, mK};

// Columns of the input list: domestic then import quadruple, each in the
// printed order base reduced, VAT reduced, base basic, VAT basic.
struct TCol {
  int column;
  std::string_view picture;
};
// The fields fill columns 38 to 85 here and 86 to 132 for import. The 11-character fields end one
// column before the next field begins, which leaves a blank there.
const TCol kDomestic[4] = {{38, P12}, {50, P11}, {62, P12}, {74, P12}};
const TCol kImport[4] = {{86, P12}, {98, P11}, {110, P12}, {122, P11}};
// Maps the printed position to the quadruple's index: the second printed column is the VAT at the
// reduced rate, which is element 2.
const int kPrintedSlot[4] = {0, 2, 1, 3};

void PutQuad(std::string& line, const TCol (&cols)[4], const TQuad& q) {
  for (int i = 0; i < 4; ++i) Put(line, cols[i].column, Num(cols[i].picture, q[size_t(kPrintedSlot[i])]));
}

// ---- The run ----

struct TVatAnalysisContext {
  TVatListKind kind = vlkInput;
  TVatAnalysisOptions o;
  bool taxRecords = false;
  bool aborted = false;
  uint32_t total = 0, counter = 0;
  // The lines live for the whole run and are printed again on every page; later sections overwrite
  // parts of them in place.
  std::string header[8];
  // Input: group, accounting documents, declared on input, grand total.
  TVatInputSums in[4];
  // Output: group, accounting documents, grand total, type 7 of the
  // accounting documents, type 7 grand total.
  TVatOutputSums out[5]{};
  // The first flag is set once an accounting document was printed and makes the summary print that
  // section's sums. The second is set by any printed document and decides whether the report is
  // kept.
  bool accountingPrinted = false, printed = false;
  uint32_t typeCounts[9]{};
  int32_t misposted = 0;
  std::vector<std::string> months;  // the months of the range
};

// Points at the local context of RunVatAnalysis and is null outside a run, so the helpers below
// must not be called on their own and two runs cannot overlap.
TVatAnalysisContext* g = nullptr;  // the page-header procedure takes no arguments

enum : int { bGroup = 0, bAccounting = 1, bDeclared = 2, bGrand = 2 + 1 };
enum : int { oGroup = 0, oAccounting = 1, oGrand = 2, oAcc7 = 3, oGrand7 = 4 };

void Write(std::string_view line) { print::WriteReportLine(line); }
void WriteEm(std::string_view line) { print::WriteReportLineEmphasized(line); }

// The letter appears only in the type-sorted list, where sources are mixed within a group; in
// plain order each source has its own section.
char SourceLetterFor(int source) { return g->o.typeSorted ? VatAnalysisSourceLetter(source) : ' '; }

void CountType(int type) {
  if (type >= 0 && type <= 8) ++g->typeCounts[type];
}

// An interrupt only raises the flag, and nothing lowers it again during the run. The record in
// hand is still handled; the walking loops stop before the next one.
void StepProgress() {
  progress::Step(g->counter, g->total);
  if (progress::AskInterruptOnKey()) g->aborted = true;
}

// ---- Page header ----

void BuildPageFrame(std::string_view title, std::string_view subtitle) {
  for (std::string& l : g->header) l.assign(kWidth, ' ');
  g->header[0].assign(kWidth, '*');
  g->header[4].assign(kWidth, '*');
  for (int i = 1; i <= 3; ++i) g->header[i].front() = g->header[i].back() = '*';
  const common::TFirmNameLines firm = common::FirmNameLinesHook();
  std::string name = common::TrimText(firm.line1);
  const std::string second = common::TrimText(firm.line2);
  if (!second.empty()) name += " " + second;
  // The firm's name goes in first, so a very long name is overwritten by the page label at column
  // 118 instead of hiding it.
  Put(g->header[1], 3, "Firma : " + name);
  Put(g->header[1], 118, "Strana :");
  Put(g->header[2], 37, title);
  Put(g->header[2], 117, common::ProgramTitleTextHook());
  Put(g->header[3], 37, subtitle);
}

// The opening bracket is missing on purpose of the join: the titles that precede this text end
// with it.
std::string RangeText() {
  return common::PeriodWithCentury(g->o.from) + std::string("] až ["_kam) + common::PeriodWithCentury(g->o.to) + "]";
}

void BuildInputTaxHeader() {
  BuildPageFrame(std::string("Daň na vstupu za období ["_kam) + RangeText(),
                 g->o.typeSorted ? "podle typu dokladů DPH"_kam : "z dodavatelských faktur"_kam);
  std::string* h = g->header;
  // Rules are filled first and their captions put over them, so the dashes remain on both sides of
  // each caption.
  Put(h[5], 1, "   FAKTURA  FAKTUROVANÁ NEZDANITELNÁ"_kam);
  Fill(h[5], 38, 48, '-');
  Put(h[5], 55, " T U Z E M S K O ");
  Fill(h[5], 87, 46, '-');
  Put(h[5], 105, " D O V O Z ");
  Put(h[6], 1, "     ČÍSLO       ČÁSTKA       PLNĚNÍ"_kam);
  // The rates come from the VAT setting in use when the header is built, which is why the run
  // selects the rates of the range's start beforehand.
  const std::string r = invoices::FormatReducedVatRate(), b = invoices::FormatBasicVatRate();
  const std::string rates =
      std::string("  ZÁKLAD "_kam) + r + "    DPH " + r + std::string("   ZÁKLAD "_kam) + b + "    DPH " + b;
  Put(h[6], 38, rates);
  Put(h[6], 86, rates);
  Fill(h[7], 1, 36, '=');
  Fill(h[7], 38, 48, '=');
  Fill(h[7], 87, 46, '=');
  Put(h[7], 10, "(1)");
  Put(h[7], 23, "(2)");
  Put(h[7], 36, "(3)");
  // With documents listed, an entry takes two rows, the document with its date and then the
  // invoice with its amounts. The headings change to match, the date caption replacing the upper
  // amount caption from column 13.
  if (g->o.listDocument) {
    Put(h[5], 1, "    DOKLAD");
    Put(h[6], 1, "   FAKTURA");
    Put(h[5], 13, "  DATUM UZP");
  }
}

void BuildOutputTaxHeader() {
  BuildPageFrame(std::string("Uskutečněná zdanitelná plnění za období ["_kam) + RangeText(),
                 g->o.typeSorted ? "podle typu dokladů DPH"_kam : "z odběratelských faktur "_kam);
  std::string* h = g->header;
  Put(h[5], 1, "   FAKTURA  FAKTUROVANÁ       NULOVÁ"_kam);
  Fill(h[5], 38, 57, '-');
  Put(h[5], 60, " T U Z E M S K O ");
  Fill(h[5], 96, 37, '-');
  Put(h[5], 110, " V Ý V O Z "_kam);
  Put(h[6], 1, "     ČÍSLO       ČÁSTKA        SAZBA"_kam);
  const std::string r = invoices::FormatReducedVatRate(), b = invoices::FormatBasicVatRate();
  Put(h[6], 42,
      std::string("ZÁKLAD "_kam) + r + "       DPH " + r + std::string("     ZÁKLAD "_kam) + b + "       DPH " + b);
  Put(h[6], 103, "ZBOŽÍ      SLUŽBY  MEZ.DOPRAVA"_kam);
  Fill(h[7], 1, 36, '=');
  Fill(h[7], 38, 57, '=');
  Fill(h[7], 96, 37, '=');
  // As in the input list, the document row comes above the invoice row, so the first two heading
  // lines are relabelled.
  if (g->o.listDocument) {
    Put(h[5], 1, "    DOKLAD");
    Put(h[6], 1, "   FAKTURA");
    Put(h[5], 13, "  DATUM UZP");
  }
}

// Overwrites the running page header in place, so pages begun after this call carry the new
// headings. The padded subtitle is 24 characters long and covers the invoice subtitle it replaces;
// repeating the call changes nothing further.
void BuildAccountingDocumentSectionHeader() {
  Put(g->header[3], 37, "   z účetních dokladů   "_kam);
  Put(g->header[5], 1, "    ÚČETNÍ     ÚČTOVANÁ"_kam);
  Put(g->header[6], 1, "    DOKLAD       ČÁSTKA"_kam);
}

// Handed to the report output as its page procedure, so it runs whenever a page begins. The page
// number takes columns 127 to 130, right after its label.
void PrintVatAnalysisPageHeader() {
  if (g == nullptr) return;
  Put(g->header[1], 127, RightAligned(std::to_string(print::ReportOutput().PageCounter), 4));
  for (const std::string& l : g->header) print::WriteReportTitleLine(l);
}

// ---- Posting check ----

// head: the invoice number + "[!] ", or "[!] " + the document + "... ".
std::string MispostedText(std::string_view head, double difference) {
  // The "[!]" mark matters beyond the text: after a run with mispostings the viewer's search text
  // is set to it.
  return std::string(head) + std::string("chybně zaúčtované DPH, rozdíl "_kam) + Trimmed(P12, difference) + " [!]";
}

// ---- Input list ----

std::string InputTemplate() {
  // Puts the picture's form of zero into every amount column; a document then overwrites only the
  // columns it has values for.
  std::string line(kWidth, ' ');
  Put(line, 12, Num(P12, 0));
  Put(line, 25, Num(P12, 0));
  PutQuad(line, kDomestic, {});
  PutQuad(line, kImport, {});
  return line;
}

// Rounds after each addition, when rounding is on, so that fractions do not pile up over a long
// list.
void AddQuad(TQuad& to, const TQuad& q) {
  for (size_t i = 0; i < 4; ++i) {
    to[i] += q[i];
    common::RoundToHundredthsIfOn(to[i]);
  }
}

// The group lines shared by both input printers; line holds columns 1-36.
template <typename GroupOf>
void PrintInputGroups(std::string line, uint8_t supply, TVatInputSums& block, GroupOf group, bool document) {
  // Prints one row for each mode that holds amounts. A document without any still gets one row, so
  // its number and totals are not lost.
  bool any = false;
  for (int m : kModeOrder) any = any || HasAmounts(group(m));
  if (!any) {
    Write(line);
    return;
  }
  const int cls = SupplyClass(supply);
  bool first = true;
  for (int m : kModeOrder) {
    const TQuad q = group(m);
    if (!HasAmounts(q)) continue;
    // From the second row on, the number and the totals are blanked, so they stand in the list
    // once per document.
    if (!first) Fill(line, 1, 36, ' ');
    first = false;
    // The line is reused from mode to mode, so both halves go back to zeros before the next
    // amounts are put in; otherwise the previous row's figures could remain.
    PutQuad(line, kDomestic, {});
    PutQuad(line, kImport, {});
    if (cls == scTemporary) {
      if (document) {
        // Right-aligns the note in the 48 columns of the domestic half, 38 to 85; the amounts of
        // temporary use stand in the import half beside it.
        const std::string t(("Režim dočasného použití ──>"_kam));
        Put(line, 38, std::string(48 - t.size(), ' ') + t);
      } else {
        Put(line, 38, PadTo(std::string(": režim dočasného použití ..."_kam), 48));
      }
    }
    if (cls == scDomestic) PutQuad(line, kDomestic, q);
    else if (cls == scImport || cls == scTemporary) PutQuad(line, kImport, q);
    // Temporary use shares the import columns on paper but is summed in a class of its own, which
    // the totals then show on separate rows.
    if (cls != scNone) {
      AddQuad(block.Q(m, cls), q);
      AddQuad(g->in[bGrand].Q(m, cls), q);
    }
    Put(line, 37, std::string(1, kModeLetter[m]));
    Write(line);
  }
}

// Called once per document, whereas the quadruples are added once per mode, so a document with
// three modes does not triple its total.
void AddTotals(TVatInputSums& block, double total, double nonTaxable) {
  block.total += total;
  block.nonTaxable += nonTaxable;
  g->in[bGrand].total += total;
  g->in[bGrand].nonTaxable += nonTaxable;
}

void PrintReceivedInvoiceVatLine(const invoices::TReceivedInvoiceHeader& h, TVatInputSums& block) {
  const std::string number = h.CISLOFA.str();
  // Tax declared on input is an "of which" figure: the invoice is added to this extra block and
  // still goes through the normal path below. These invoices skip the posting check.
  if (h.PRIZNATDPH != 0) {
    Write(number + std::string(": Daň přiznaná na vstupu ..."_kam));
    TVatInputSums& d = g->in[bDeclared];
    ++d.count;
    d.total += double(h.FAKTKCS);
    d.nonTaxable += double(h.ZAKL0DPH);
    // Only the mode K amounts are taken, and they go into the domestic class whatever the
    // invoice's supply type is.
    AddQuad(d.Q(mK, scDomestic), ReceivedGroup(h, mK));
  } else if (g->o.checkPosting) {
    double difference = 0;
    // False means that the posted VAT differs from the VAT table; the difference is filled in for
    // the message, which is printed above the invoice's own row.
    if (!CheckReceivedInvoiceVatPosting(h, difference)) {
      WriteEm(MispostedText(number + "[!] ", difference));
      ++g->misposted;
    }
  }
  g->printed = true;
  const int type = ReceivedInvoiceVatType(h);
  std::string line = InputTemplate();
  Put(line, 1, number);
  Put(line, 11, std::string(1, VatDocumentTypeLetter(type)));
  Put(line, 12, Num(P12, h.FAKTKCS));
  CountType(type);
  AddTotals(block, h.FAKTKCS, h.ZAKL0DPH);
  Put(line, 24, std::string(1, SourceLetterFor(0)));
  Put(line, 25, Num(P12, h.ZAKL0DPH));
  if (g->o.listDocument)
    WriteEm("    " + h.DOKLA141.str() + "   " + common::DateToText(common::LongDatePicture(), h.DATUSKUT));
  PrintInputGroups(
      line, h.TYPFAKT, block, [&h](int m) { return ReceivedGroup(h, m); }, false);
}

void PrintAccountingDocumentInputVatLine(const ledger::TAccountingDocumentHeader& h, TVatInputSums& block) {
  const std::string doklad = h.DOKLAD.str();
  // Written before the amounts so that the date stands above the row it belongs to, as the
  // two-line heading shows.
  if (g->o.listDocument)
    WriteEm("    " + doklad + "   " + common::DateToText(common::LongDatePicture(), int32_t(h.DATUSKUTZP)));
  if (g->o.checkPosting) {
    double difference = 0;
    if (!CheckAccountingDocumentVatPosting(h, difference)) {
      WriteEm(MispostedText("[!] " + doklad + "... ", difference));
      ++g->misposted;
    }
  }
  g->printed = true;
  g->accountingPrinted = true;
  const int type = AccountingDocumentInputVatType(h);
  std::string line = InputTemplate();
  Put(line, 1, "    " + doklad);
  Put(line, 11, std::string(1, VatDocumentTypeLetter(type)));
  // The invoiced amount of an input document is its KC_DAL; the output list takes KC_MADATI
  // instead.
  Put(line, 12, Num(P12, h.KC_DAL));
  CountType(type);
  AddTotals(block, h.KC_DAL, h.ZAKL_DPH_0);
  Put(line, 24, std::string(1, SourceLetterFor(2)));
  Put(line, 25, Num(P12, h.ZAKL_DPH_0));
  PrintInputGroups(
      line, h.TYPVSTDPH, block, [&h](int m) { return DocumentGroup(h, m); }, true);
}

// The runs leave columns 37 and 86 blank, which separates the totals, domestic and import parts.
void SeparatorInput(std::string& line, char ch) {
  Fill(line, 1, 36, ch);
  Fill(line, 38, 48, ch);
  Fill(line, 87, 46, ch);
}

// Prints one emphasized row per mode that holds amounts, then the overall total. A type of 0 or
// more puts its letter and name over the rule; -1 leaves the rule plain.
void PrintInputTaxSums(TVatInputSums& s, int type) {
  std::string sep(kWidth, ' ');
  SeparatorInput(sep, '=');
  if (type >= 0) Put(sep, 10, "(" + std::string(1, VatDocumentTypeLetter(type)) + ")-" + VatDocumentTypeName(type));
  Write(sep);
  static const std::string_view kTexts[3] = {"krácení nároku na odpočet"_kam, "... plný nárok na odpočet"_kam,
                                             "... bez nároku na odpočet"_kam};
  int written = 0;
  // The first pass prints the temporary-use rows, the second the domestic and import rows, so a
  // mode with both kinds gets two rows.
  for (int pass = 0; pass < 2; ++pass) {
    for (int m : kModeOrder) {
      const bool temporary = pass == 0;
      std::string line(kWidth, ' ');
      Put(line, 1, "CELKEM");
      const std::string letter(1, kModeLetter[m]);
      Put(line, 8, temporary ? "[" + letter + "]" : "(" + letter + ")");
      Put(line, 12, kTexts[m]);
      if (temporary) {
        // A row without amounts is dropped before it is written or counted.
        if (!HasAmounts(s.Q(m, scTemporary))) continue;
        Put(line, 37, " : režim dočasného použití ..."_kam);
        PutQuad(line, kImport, s.Q(m, scTemporary));
      } else {
        if (!HasAmounts(s.Q(m, scDomestic)) && !HasAmounts(s.Q(m, scImport))) continue;
        PutQuad(line, kDomestic, s.Q(m, scDomestic));
        PutQuad(line, kImport, s.Q(m, scImport));
      }
      WriteEm(line);
      ++written;
    }
  }
  if (written > 1) {
    std::string dash(kWidth, ' ');
    SeparatorInput(dash, '-');
    Write(dash);
  }
  std::string total(kWidth, ' ');
  Put(total, 1, "CELKEM (*) ");
  Put(total, 12, Num(P12, s.total));
  Put(total, 25, Num(P12, s.nonTaxable));
  if (written > 1) {
    TQuad domestic{}, import{};
    for (int m : kModeOrder) {
      for (size_t i = 0; i < 4; ++i) {
        domestic[i] += s.Q(m, scDomestic)[i];
        import[i] += s.Q(m, scImport)[i] + s.Q(m, scTemporary)[i];
      }
    }
    PutQuad(total, kDomestic, domestic);
    PutQuad(total, kImport, import);
  }
  WriteEm(total);
  Write("");
}

// ---- Output list ----

std::string OutputTemplate() {
  // The last three columns, 96, 109 and 121, belong to the kinds 4, 5 and 6, which are goods,
  // services and international transport in the heading.
  std::string line(kWidth, ' ');
  Put(line, 12, Num(P12, 0));
  Put(line, 25, Num(P12, 0));
  Put(line, 38, Num(P14, 0));
  Put(line, 53, Num(P13, 0));
  Put(line, 67, Num(P14, 0));
  Put(line, 82, Num(P13, 0));
  Put(line, 96, Num(P12, 0));
  Put(line, 109, Num(P12, 0));
  Put(line, 121, Num(P12, 0));
  return line;
}

// Grand totals are built alongside the section's block rather than summed from it later, because
// group blocks are cleared between types.
void AddOut(TVatOutputSums& block, int slot, double x, bool grand = true) {
  block[size_t(slot)] += x;
  if (grand) g->out[oGrand][size_t(slot)] += x;
}

std::string KindText(int kind) { return common::TrimText(invoices::GetNotSubjectToVatText(kind)); }

// Its padding matches the 23 blanks that start the following detail rows, so the amounts line up.
const std::string kFromThat(("Z toho :               "_kam));

// Also returns false when no line file is open. The engine status is reset after a failure so that
// it does not affect later reads, and the callers simply pass over the missing line.
bool ReadIssuedLine(const trade::TTradeDocumentHeader& h, int k, invoices::TDocumentLine& line) {
  recfile::TRecordFile* lines = trade::CurrentTradeFiles().Lines;
  line = {};
  line.CISRADKU = trade::TradeDocumentLineKey(h.CISLOFA.view(), k);
  if (lines != nullptr && recfile::ReadRecordByMainKeyOrReport(lines, Bytes(line))) return true;
  recfile::ResetEngineStatus();
  return false;
}

// Compares whole percents only, so 19 and 19.5 count as the same rate.
bool SameWhole(double a, double b) { return std::trunc(a) == std::trunc(b); }

void PrintIssuedInvoiceVatLine(const trade::TTradeDocumentHeader& h, TVatOutputSums& block) {
  g->printed = true;
  if (g->o.listDocument)
    WriteEm("    " + h.DOKLA143.str() + "   " + common::DateToText(common::LongDatePicture(), h.DENPOVIN));
  // Has to come before the lines are examined: the comparisons with the reduced and basic rate and
  // the choice of kind texts below depend on the setting selected here.
  invoices::SelectVatRatesForDate(h.DENPOVIN);
  std::string line = OutputTemplate();
  Put(line, 1, h.CISLOFA.str());
  Put(line, 12, Num(P12, h.FAKTUKCS));
  AddOut(block, oTotal, h.FAKTUKCS);
  const int type = h.TYPDOKLDPH;
  Put(line, 11, std::string(1, VatDocumentTypeLetter(type)));
  CountType(type);
  // The VAT amount decides: without VAT at this rate the base is neither printed nor added, and
  // the same holds for the basic rate below.
  if (!Zero(h.DPH_05PR)) {
    Put(line, 38, Num(P14, h.ZAKL05PR));
    Put(line, 53, Num(P13, h.DPH_05PR));
    AddOut(block, oBaseR, h.ZAKL05PR);
    AddOut(block, oVatR, h.DPH_05PR);
  }
  if (!Zero(h.DPH_23PR)) {
    Put(line, 67, Num(P14, h.ZAKL23PR));
    Put(line, 82, Num(P13, h.DPH_23PR));
    AddOut(block, oBaseB, h.ZAKL23PR);
    AddOut(block, oVatB, h.DPH_23PR);
  }
  bool details = false;
  int surcharges = 0;
  // Only invoices of type 0 have their lines read for zero-rate kinds and surcharges; for others
  // the zero-rate column keeps its zero.
  if (h.TYPFAKT == 0) {
    double zero = 0, columns[3] = {0, 0, 0};
    for (int k = 1; k <= int(h.POCRADK); ++k) {
      invoices::TDocumentLine l;
      if (!ReadIssuedLine(h, k, l)) continue;
      const double a = invoices::LineVatBase(l);
      const double rate = l.PROCDANE;
      // Surcharge bases go straight into the grand total and not into the group's block, so their
      // closing remarks appear only under the grand totals. A line whose rate matches neither
      // current rate is counted but not summed.
      if (l.TYPZAKLDPH != 0) {
        ++surcharges;
        if (SameWhole(rate, invoices::GetReducedVatRate())) g->out[oGrand][oSurR] += a;
        else if (SameWhole(rate, invoices::GetBasicVatRate())) g->out[oGrand][oSurB] += a;
      }
      // A zero-rate line counts in its kind's slot and in the invoice's zero total. A line of kind
      // 5 with a base of 1000 adds 1000 to slot 13 and to the column at 109; a kind outside 4 to 6
      // has no column and asks for a detail row instead.
      if (Zero(rate) && l.PRIZNAK <= 13) {
        AddOut(block, KindSlot(l.PRIZNAK), a);
        zero += a;
        if (l.PRIZNAK >= 4 && l.PRIZNAK <= 6) columns[l.PRIZNAK - 4] += a;
        else details = true;
      }
    }
    AddOut(block, oZero, zero);
    Put(line, 25, Num(P12, zero));
    for (int i = 0; i < 3; ++i)
      if (!Zero(columns[i])) Put(line, i == 0 ? 96 : i == 1 ? 109 : 121, Num(P12, columns[i]));
  }
  Put(line, 24, std::string(1, SourceLetterFor(1)));
  Write(line);
  // The lines are read a second time only when there is something to explain: zero-rate details
  // that were asked for, or at least one surcharge line. They must follow the invoice's row, which
  // has just been written.
  if (!((g->o.zeroRateDetail && details) || surcharges > 0)) return;
  bool first = true;
  for (int k = 1; k <= int(h.POCRADK); ++k) {
    invoices::TDocumentLine l;
    if (!ReadIssuedLine(h, k, l)) continue;
    const std::string nn = common::IntToText2ZeroPad(k);
    const std::string text = common::TrimText(l.TEXRADKU.view());
    if (Zero(l.PROCDANE) && l.TYPZAKLDPH == 0 && !(l.PRIZNAK >= 4 && l.PRIZNAK <= 6)) {
      // An invoice of the older regime names its kinds by the older texts.
      const std::string kind = invoices::AfterEuAccession()
                                   ? KindText(l.PRIZNAK)
                                   : common::TrimText(invoices::GetVatExemptKindText(l.PRIZNAK));
      const std::string detail = Num(P13, l.KCS) + std::string(" ř."_kam) + nn + ": " + kind + ", " + text;
      // The first detail carries the "of which" caption, later ones only blanks of the same width.
      if (first) WriteEm(kFromThat + detail);
      else Write(std::string(23, ' ') + detail);
      first = false;
    }
    if (l.TYPZAKLDPH != 0)
      Write(std::string("[Z] *** základem daně je přirážka snížená o daň z přirážky ("_kam) +
            Trimmed(P13, invoices::LineVatBase(l)) + std::string("), hodnota plnění ("_kam) + Trimmed(P13, l.KCS) +
            ") " + std::string(", ř."_kam) + nn + ": " + text);
  }
}

void PrintAccountingDocumentOutputVatLine(const ledger::TAccountingDocumentHeader& h, TVatOutputSums& block) {
  g->printed = true;
  g->accountingPrinted = true;
  const std::string doklad = h.DOKLAD.str();
  if (g->o.listDocument)
    WriteEm("    " + doklad + "   " + common::DateToText(common::LongDatePicture(), int32_t(h.DATUSKUTZP)));
  if (g->o.checkPosting) {
    double difference = 0;
    if (!CheckAccountingDocumentVatPosting(h, difference)) {
      WriteEm(MispostedText("[!] " + doklad + "... ", difference));
      ++g->misposted;
    }
  }
  std::string line = OutputTemplate();
  Put(line, 1, "    " + doklad);
  Put(line, 12, Num(P12, h.KC_MADATI));
  const int type = h.TYPUNIVDOK;
  Put(line, 11, std::string(1, VatDocumentTypeLetter(type)));
  Put(line, 38, Num(P14, h.ZAKL_DPH_5));
  Put(line, 53, Num(P13, h.DPH_5));
  Put(line, 67, Num(P14, h.ZAKL_DPH_2));
  Put(line, 82, Num(P13, h.DPH_23));
  Put(line, 25, Num(P12, h.ZAKL_DPH_0));
  CountType(type);
  // The total, bases and VAT of a type 7 document go to a pair of blocks of their own and stay out
  // of the section and grand sums; the summary prints them separately when they hold a base or
  // VAT.
  TVatOutputSums& to = type == 7 ? g->out[oAcc7] : block;
  const auto add = [&](int slot, double x) {
    to[size_t(slot)] += x;
    g->out[type == 7 ? oGrand7 : oGrand][size_t(slot)] += x;
  };
  add(oTotal, h.KC_MADATI);
  add(oBaseR, h.ZAKL_DPH_5);
  add(oVatR, h.DPH_5);
  add(oBaseB, h.ZAKL_DPH_2);
  add(oVatB, h.DPH_23);
  const double zero = h.ZAKL_DPH_0;
  AddOut(block, oZero, zero);
  bool detail = false;
  // An accounting document has one kind for its whole zero-rate amount, so the amount goes into
  // one slot and, for kinds 4 to 6, one column.
  if (!Zero(zero) && h.PRIZNAKPLN <= 13) {
    AddOut(block, KindSlot(h.PRIZNAKPLN), zero);
    if (h.PRIZNAKPLN >= 4 && h.PRIZNAKPLN <= 6)
      Put(line, h.PRIZNAKPLN == 4 ? 96 : h.PRIZNAKPLN == 5 ? 109 : 121, Num(P12, zero));
    else detail = true;
  }
  Put(line, 24, std::string(1, SourceLetterFor(2)));
  Write(line);
  if (detail && common::IsZeroReal(h.KURZMENY1))
    WriteEm(kFromThat + Num(P13, zero) + " " + KindText(h.PRIZNAKPLN) + ", " + common::TrimText(h.TEXTPLATBY.view()));
}

// Leaves columns 37 and 95 blank between the totals, domestic and export parts.
void SeparatorOutput(std::string& line) {
  Fill(line, 1, 36, '=');
  Fill(line, 38, 57, '=');
  Fill(line, 96, 37, '=');
}

void PrintOutputTaxSums(const TVatOutputSums& s, int type) {
  std::string sep(kWidth, ' ');
  SeparatorOutput(sep);
  Write(sep);
  std::string line(kWidth, ' ');
  // The sums use wider pictures than the rows, so they start further left: 14 characters from
  // column 10 and 13 from column 24 still end at 23 and 36, under the row amounts.
  Put(line, 10, Num(P14, s[oTotal]));
  Put(line, 24, Num(P13, s[oZero]));
  Put(line, 38, Num(P14, s[oBaseR]));
  Put(line, 53, Num(P13, s[oVatR]));
  Put(line, 67, Num(P14, s[oBaseB]));
  Put(line, 82, Num(P13, s[oVatB]));
  Put(line, 96, Num(P12, s[size_t(KindSlot(4))]));
  Put(line, 109, Num(P12, s[size_t(KindSlot(5))]));
  Put(line, 121, Num(P12, s[size_t(KindSlot(6))]));
  // The title in the blanks before the first number.
  const std::string title = type >= 0 ? common::TrimText(VatDocumentTypeName(type)) : std::string("CELKEM ...");
  // The index counts from 0, and the title may take one character less than the blanks before the
  // first figure. With the figure at index 15 the title gets 14 characters and a blank remains
  // between them.
  const size_t digits = line.find_first_not_of(' ');
  Put(line, 1, title.substr(0, std::min(title.size(), digits == std::string::npos ? title.size() : digits - 1)));
  WriteEm(line);
  bool first = true;
  // Kinds 4, 5 and 6 are left out because they already stand in the export columns of the total
  // row.
  for (int kind : {0, 1, 3, 2, 7, 8, 12, 13, 9, 10, 11}) {
    const double x = s[size_t(KindSlot(kind))];
    if (Zero(x)) continue;
    Write((first ? kFromThat : std::string(23, ' ')) + Num(P13, x) + " " + KindText(kind));
    first = false;
  }
  if (!Zero(s[oSurB]))
    Write(std::string("[Z] *** základem daně je přirážka ("_kam) + Trimmed(P13, s[oSurB]) +
          std::string(") pro základní sazbu."_kam));
  if (!Zero(s[oSurR]))
    Write(std::string("[Z] *** základem daně je přirážka ("_kam) + Trimmed(P13, s[oSurR]) +
          std::string(") pro sníženou sazbu."_kam));
  Write("");
}

// Gates the separate type 7 sums: a block with only an invoiced total or zero-rate amounts is not
// printed.
bool HoldsBaseOrVat(const TVatOutputSums& s) {
  return !Zero(s[oBaseR]) || !Zero(s[oBaseB]) || !Zero(s[oVatR]) || !Zero(s[oVatB]);
}

// ---- Walks ----

bool Input() { return g->kind == vlkInput; }

void PrintGroupSums(int type) {
  if (Input()) PrintInputTaxSums(g->in[bGroup], type);
  else PrintOutputTaxSums(g->out[oGroup], type);
}

// Resets both kinds of group block; only the one of the current list is in use, so the other reset
// has no effect.
void ClearGroup() {
  g->in[bGroup] = {};
  g->out[oGroup] = {};
}

bool Selected(const ledger::TAccountingDocumentHeader& h) {
  return Input() ? IsInputVatAccountingDocument(h, g->o, g->taxRecords)
                 : IsOutputVatAccountingDocument(h, g->o, g->taxRecords);
}

int DocumentType(const ledger::TAccountingDocumentHeader& h) {
  return Input() ? AccountingDocumentInputVatType(h) : h.TYPUNIVDOK;
}

void PrintDocument(const ledger::TAccountingDocumentHeader& h, bool group) {
  if (Input()) PrintAccountingDocumentInputVatLine(h, g->in[group ? bGroup : bAccounting]);
  else PrintAccountingDocumentOutputVatLine(h, g->out[group ? oGroup : oAccounting]);
}

recfile::TRecordFile* InvoiceFile() {
  return Input() ? invoices::ReceivedInvoiceFiles().Header : trade::CurrentTradeFiles().Header;
}

bool InRange(std::string_view period) { return common::PeriodInRange(g->o.from, g->o.to, period); }

bool ReceivedInRange(const invoices::TReceivedInvoiceHeader& h) {
  // The period is worked out from the raw record, unlike that of an issued invoice, which is read
  // from OBDOBI. The view refers to h itself and is used only within this call.
  const std::string_view image(reinterpret_cast<const char*>(&h), sizeof h);
  return InRange(common::ReceivedInvoicePeriodByCurrency(image));
}

// Every month of the range with its accounting documents open (the year's
// file once in tax-records mode); each(index of the month) per opened month.
template <typename F>
void ForEachDocumentMonth(F each) {
  // One file covers the year here, so the walk happens once with index 0 and the current period is
  // left alone.
  if (g->taxRecords) {
    if (ledger::OpenAccountingDocumentFiles() == 0) each(size_t(0));
    recfile::ResetEngineStatus();
    ledger::CloseAccountingDocumentFiles();
    return;
  }
  for (size_t i = 0; i < g->months.size() && !g->aborted; ++i) {
    // The period has to be set before the files are opened, as it tells which month is meant. A
    // month that does not open is passed over, and the status reset keeps its failure from the
    // next month.
    SetPeriod(g->months[i]);
    if (ledger::OpenAccountingDocumentFiles() == 0) each(i);
    recfile::ResetEngineStatus();
    ledger::CloseAccountingDocumentFiles();
  }
  // Leaves the first month of the range current again, also after an interrupt.
  SetPeriod(g->o.from);
}

void PlainOrder() {
  progress::SetLine3(Input() ? ".. přijaté faktury .. "_kam : ".. vystavené faktury .. "_kam);
  recfile::TRecordFile* file = InvoiceFile();
  // Listing by document reads the invoices through key 9, otherwise through key 1, the invoice
  // number's order is thus replaced by the document's.
  const int index = g->o.listDocument ? 9 : 1;
  if (file != nullptr && recfile::ClearKeyPosition(file, index)) {
    std::string key;
    int32_t number = 0;
    std::vector<uint8_t> buffer(Input() ? sizeof(invoices::TReceivedInvoiceHeader)
                                        : sizeof(trade::TTradeDocumentHeader));
    while (!g->aborted && recfile::ReadNextByKey(file, buffer.data(), index, number, key)) {
      StepProgress();
      if (Input()) {
        const auto& h = *reinterpret_cast<const invoices::TReceivedInvoiceHeader*>(buffer.data());
        if (ReceivedInRange(h)) PrintReceivedInvoiceVatLine(h, g->in[bGroup]);
      } else {
        const auto& h = *reinterpret_cast<const trade::TTradeDocumentHeader*>(buffer.data());
        if (InRange(h.OBDOBI.view())) PrintIssuedInvoiceVatLine(h, g->out[oGroup]);
      }
    }
  }
  recfile::ResetEngineStatus();
  // The invoice sums close the first section before any accounting document is printed; -1 means a
  // total without a type.
  if (Input()) PrintInputTaxSums(g->in[bGroup], -1);
  else PrintOutputTaxSums(g->out[oGroup], -1);
  // Lives outside the monthly walk so that the section starts one new page in all, and only when a
  // first matching document turns up. Without one, no empty page is produced.
  bool pageStarted = false;
  ForEachDocumentMonth([&](size_t month) {
    // Comes before the new page below, so that page already shows the headings of the accounting
    // documents.
    BuildAccountingDocumentSectionHeader();
    progress::SetLine3(".. účetní doklady .. "_kam);
    recfile::TRecordFile* docs = ledger::DocumentWorkArea().HeaderFile;
    if (recfile::ClearKeyPosition(docs, 1)) {
      ledger::TAccountingDocumentHeader h{};
      std::string key;
      int32_t number = 0;
      while (!g->aborted && recfile::ReadNextByKey(docs, Bytes(h), 1, number, key)) {
        StepProgress();
        if (!Selected(h)) continue;
        if (!pageStarted) {
          pageStarted = true;
          print::NewPage();
        }
        PrintDocument(h, false);
      }
    }
    recfile::ResetEngineStatus();
    // Announces the following month with a dashed line holding its period in brackets; the last
    // month and tax-records mode have none to announce.
    if (!g->taxRecords && month + 1 < g->months.size()) {
      Write("");
      Write(PadTo("-[" + g->months[month + 1] + "]", kWidth, '-'));
    }
  });
}

template <typename H, typename F>
void EverySlot(recfile::TRecordFile* file, F each) {
  // Walks the file by record number instead of by key, since the sort file orders the records
  // anyway. Numbers run from 1 to slots - 1; an unreadable record is skipped and the walk goes on.
  const int32_t slots = recfile::FileSizeInRecords(file);
  H h{};
  for (int32_t n = 1; n < slots && !g->aborted; ++n) {
    StepProgress();
    if (!recfile::ReadRecordAt(file, Bytes(h), n)) {
      recfile::ResetEngineStatus();
      continue;
    }
    if (!recfile::IsPointerSet(&h)) each(h);
  }
  recfile::ResetEngineStatus();
}

void TypeSortedOrder() {
  recfile::PRecordFile sort = OpenVatTypeSortFile();
  // Without the sort file there is nothing to print from; marking the run aborted suppresses the
  // summary and has the report deleted.
  if (sort == nullptr) {
    g->aborted = true;
    return;
  }
  const bool listDocument = g->o.listDocument;
  progress::SetLine3(Input() ? "Třídění přijatých faktur"_kam : "Třídění vystavených faktur"_kam);
  if (Input()) {
    EverySlot<invoices::TReceivedInvoiceHeader>(InvoiceFile(), [&](const invoices::TReceivedInvoiceHeader& h) {
      // Only invoices in the range and of a chosen type are copied. The key takes the document
      // number or the invoice number, matching what the list shows first, and the whole record is
      // stored with it.
      const int type = ReceivedInvoiceVatType(h);
      if (ReceivedInRange(h) && g->o.types.test(size_t(type)))
        AddSorted(sort, type, 0, listDocument ? h.DOKLA141.view() : h.CISLOFA.view(), h);
    });
  } else {
    EverySlot<trade::TTradeDocumentHeader>(InvoiceFile(), [&](const trade::TTradeDocumentHeader& h) {
      if (InRange(h.OBDOBI.view()) && g->o.types.test(h.TYPDOKLDPH))
        AddSorted(sort, h.TYPDOKLDPH, 1, listDocument ? h.DOKLA143.view() : h.CISLOFA.view(), h);
    });
  }
  progress::SetLine3("Třídění účetních dokladů a pokladny"_kam);
  ForEachDocumentMonth([&](size_t) {
    // Each month's documents are copied while that month's file is open; printing works from the
    // copies after all months are closed.
    EverySlot<ledger::TAccountingDocumentHeader>(ledger::DocumentWorkArea().HeaderFile,
                                                 [&](const ledger::TAccountingDocumentHeader& h) {
                                                   const int type = DocumentType(h);
                                                   if (Selected(h) && g->o.types.test(size_t(type)))
                                                     AddSorted(sort, type, 2, h.DOKLAD.view(), h);
                                                 });
  });
  progress::SetLine3("Vytváření sestavy"_kam);
  ClearGroup();
  int group = -1;
  if (recfile::ClearKeyPosition(sort, 1)) {
    TVatSortRecord r{};
    std::string key;
    int32_t number = 0;
    while (!g->aborted && recfile::ReadNextByKey(sort, Bytes(r), 1, number, key)) {
      // Relies on the records of one type arriving together. A change of type prints the finished
      // group's sums and clears the block; the initial -1 keeps the first record from printing an
      // empty group.
      if (int(r.Type) != group) {
        if (group >= 0) PrintGroupSums(group);
        group = r.Type;
        ClearGroup();
      }
      // The source number tells which record structure the stored image holds: 2 an accounting
      // document, 0 a received invoice, otherwise an issued one. The copy must use the matching
      // structure.
      if (r.Source == 2) {
        ledger::TAccountingDocumentHeader h{};
        std::memcpy(&h, r.Image, sizeof h);
        // No posting check here: it excludes the type-sorted mode.
        PrintDocument(h, true);
      } else if (r.Source == 0) {
        invoices::TReceivedInvoiceHeader h{};
        std::memcpy(&h, r.Image, sizeof h);
        PrintReceivedInvoiceVatLine(h, g->in[bGroup]);
      } else {
        trade::TTradeDocumentHeader h{};
        std::memcpy(&h, r.Image, sizeof h);
        PrintIssuedInvoiceVatLine(h, g->out[oGroup]);
      }
    }
  }
  recfile::ResetEngineStatus();
  CloseVatTypeSortFile(sort);
  // The last group has no following record to trigger its sums, so they are printed here. If
  // nothing was sorted, the group is still -1 and a plain total appears.
  PrintGroupSums(group);
}

// Blanks the number captions in columns 1 to 10, because the grand totals below belong to no
// single document. The change stays in the page header for any later page.
void HeaderLines5To7() {
  Fill(g->header[5], 1, 10, ' ');
  Fill(g->header[6], 1, 10, ' ');
  for (int i = 4; i <= 6; ++i) WriteEm(g->header[i]);
}

void PrintVatAnalysisSummary() {
  if (!g->aborted) {
    if (Input()) {
      if (g->accountingPrinted) PrintInputTaxSums(g->in[bAccounting], -1);
      if (!g->o.typeSorted) Write("Součty údajů za plnění na vstupu :"_kam);
      HeaderLines5To7();
      PrintInputTaxSums(g->in[bGrand], -1);
      // This block repeats amounts already contained in the grand total, so it is shown as a part
      // of it and must not be added.
      if (g->in[bDeclared].count > 0) {
        Write("Z toho: <Daň přiznaná na vstupu>"_kam);
        PrintInputTaxSums(g->in[bDeclared], -1);
      }
    } else {
      if (g->accountingPrinted) {
        PrintOutputTaxSums(g->out[oAccounting], -1);
        if (HoldsBaseOrVat(g->out[oAcc7])) PrintOutputTaxSums(g->out[oAcc7], 7);
      }
      if (!g->o.typeSorted) Write("Součty údajů za plnění na výstupu :"_kam);
      HeaderLines5To7();
      PrintOutputTaxSums(g->out[oGrand], -1);
      if (HoldsBaseOrVat(g->out[oGrand7])) PrintOutputTaxSums(g->out[oGrand7], 7);
    }
  }
  bool any = false;
  // The table appears only when some document has a type from 1 to 8; once it appears, type 0 is
  // listed too if it occurred.
  for (int t = 1; t <= 8; ++t) any = any || g->typeCounts[t] > 0;
  if (any && !g->aborted) {
    Write("");
    Write("Výpis dokladů podle typu ..."_kam);
    Write(std::string(37, '-'));
    WriteEm(PadTo("[T] Typ dokladu", 30) + std::string("  Počet"_kam));
    for (int t = 0; t <= 8; ++t) {
      if (g->typeCounts[t] == 0) continue;
      Write(PadTo("[" + std::string(1, VatDocumentTypeLetter(t)) + "] " + VatDocumentTypeName(t), 30) + " " +
            common::FormatIntegerPicture("######", int32_t(g->typeCounts[t])));
    }
    Write(std::string(37, '-'));
  }
}

// The months of the range, at most 12, never the closing periods.

}  // namespace

TVatAnalysisOutcome RunVatAnalysis(TVatListKind kind, const TVatAnalysisOptions& options) {
  TVatAnalysisOutcome outcome;
  TVatAnalysisContext context;
  context.kind = kind;
  context.o = options;
  context.taxRecords = shell::Naming().TaxRecordsMode;
  g = &context;
  // The period, the rates, the setting in use and the accession flag are copied before the first
  // change, since printing issued invoices selects rates again and again.
  const std::string kept = Current();
  const invoices::TCurrentVatSetting rates = invoices::CurrentVatSetting();
  const int32_t rateRecord = invoices::VatSettings().SettingInUse;
  const bool afterEuAccession = invoices::VatSettings().AfterEuAccession;
  context.months = RangeMonths(options);
  SetPeriod(options.from);
  // Counts the accounting documents of each month only to give the progress display its total. In
  // tax-records mode the first opening already covers everything, so the loop ends there.
  for (const std::string& m : context.months) {
    SetPeriod(m);
    if (ledger::OpenAccountingDocumentFiles() == 0)
      context.total += uint32_t(recfile::UsedRecordCount(ledger::DocumentWorkArea().HeaderFile));
    recfile::ResetEngineStatus();
    ledger::CloseAccountingDocumentFiles();
    if (context.taxRecords) break;
  }
  SetPeriod(options.from);
  invoices::SelectVatRatesForDate(common::PeriodStartDate(options.from));
  // Every return after this point has to call it. It also clears the global pointer, which would
  // otherwise outlive the local context.
  const auto restore = [&] {
    SetPeriod(kept);
    invoices::CurrentVatSetting() = rates;
    invoices::VatSettings().SettingInUse = rateRecord;
    invoices::VatSettings().AfterEuAccession = afterEuAccession;
    invoices::CloseVatSettingsFile();
    g = nullptr;
  };
  outcome.fileName =
      shell::GetListFolder() + std::string(kind == vlkInput ? "DPH_PRIJ" : "DPH_USKU") + shell::GetPeriodListExt();
  // The header has to be complete before the output is opened, because the page procedure passed
  // there prints these lines.
  if (kind == vlkInput) BuildInputTaxHeader();
  else BuildOutputTaxHeader();
  print::ReportOutput().ReportFileName = outcome.fileName;
  // A true result means that the output could not be opened; the outcome then goes back with
  // opened still false.
  if (print::OpenReportOutput(PrintVatAnalysisPageHeader)) {
    restore();
    return outcome;
  }
  outcome.opened = true;
  progress::Open("Probíhá vytváření sestavy"_kam);
  if (kind == vlkInput)
    invoices::OpenReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode),
                                       shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
  else trade::OpenIssuedInvoiceFiles(shell::GetFileName(kIssuedHeaderCode), shell::GetFileName(kIssuedLineCode));
  // Added to the document count, so a total of zero below means that neither the invoices nor the
  // accounting documents hold a record.
  context.total += uint32_t(recfile::UsedRecordCount(InvoiceFile()));
  recfile::ResetEngineStatus();
  const auto closeInvoices = [&] {
    if (kind == vlkInput) invoices::CloseReceivedInvoiceFiles();
    else trade::CloseIssuedInvoiceFiles();
  };
  if (context.total == 0) {
    progress::Close();
    WarningHook("Datové soubory jsou prázdné !"_kam);
    // The invoice files and the report are already open at this point, so both are closed, and the
    // report is deleted after closing it.
    closeInvoices();
    print::CloseReportOutput();
    platform::DeleteFile(outcome.fileName);
    restore();
    outcome.opened = false;
    return outcome;
  }
  print::WriteReportCode16();
  print::SetCondenseCode(true);
  if (options.typeSorted) TypeSortedOrder();
  else PlainOrder();
  // The files stay open until the walk is over because printing an issued invoice reads its lines;
  // the summary needs only the sums in memory.
  closeInvoices();
  PrintVatAnalysisSummary();
  outcome.printed = context.printed;
  outcome.aborted = context.aborted;
  outcome.misposted = context.misposted;
  // The caller's period is back in force before the warnings and the viewer run; restore sets it
  // once more together with the rates.
  SetPeriod(kept);
  progress::Close();
  print::CloseReportOutput();
  if (context.printed && !context.aborted) {
    if (context.misposted > 0) {
      WarningHook(std::string("Chybně zaúčtované doklady : "_kam) + std::to_string(context.misposted) + "~" +
                  std::string("Rozdíl mezi tabulkou DPH a zaúčtováním."_kam));
      // Lets the viewer look for the marks that the posting check left in the report.
      print::ViewerSettings().ViewerSearchText = "[!]";
    }
    print::ViewReport(outcome.fileName);
  } else if (!context.printed && !context.aborted) {
    ReportHook(BoxedLineHook("Sestavy DPH"_kam) + std::string("Prázdný výpis ..."_kam));
  }
  // Comes after the report was closed. An interrupted or empty list leaves no file behind, though
  // the outcome still carries its name and opened stays true.
  if (context.aborted || !context.printed) platform::DeleteFile(outcome.fileName);
  restore();
  return outcome;
}

}  // namespace orb::vat
