/*
 * Holds the VAT return as an array of line cells and carries it between the yearly file, the
 * computation, the text form, the check report and a dBASE export. A yearly image keeps twelve
 * months of cells and one shared set of header texts; the load and store functions move one month
 * between that image and the working cells in memory, and the file itself changes only when the
 * whole image is written. The image therefore has to be read before a month is loaded or stored.
 * Cells are indexed by line number, and sub-rows have cells of their own from 71 to 75.
 */
#include "vat/core/vat_form_return.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/document_services.h"
#include "common/number_text.h"
#include "common/num_picture.h"
#include "common/periods.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "exchange/core/dbf_settings.h"
#include "exchange/core/file_utils.h"
#include "invoices/core/vat_settings.h"
#include "platform/file.h"
#include "print/core/form_file_names.h"
#include "print/core/viewer.h"
#include "records/shell/folders.h"

namespace orb::vat {

namespace {

const std::string& Current() { return common::PeriodSettings.ucetniObdobi; }

// The index is not checked here; callers pass line numbers from 1 to kFormReturnLines.
double Value(const std::array<TReal48, kFormReturnLines + 1>& c, int n) { return c[size_t(n)].ToDouble(); }

void RoundUnits(double& x) { common::RoundReal(x, true, 2, common::rmHalfUp); }

std::string Upper(std::string_view s) {
  std::string u(s);
  // The cast matters for accented letters: a negative char passed to toupper is undefined
  // behaviour.
  for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// Lower-case letters are left out on purpose of the marker syntax: they end a name, and
// FindVatFormMarkers then accepts one of them as a suffix.
bool IsNameChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

template <size_t N>
void Put(TStr<N>& field, const std::string& text) {
  field.Assign(text);
}

}  // namespace

// The form marker "RAD32a" and the export field "RP32A" both find cell 75 through this mapping, so
// a change here moves both. Zero means that the line has no sub-row.
int VatFormSubRowCell(int line) {
  switch (line) {
    case 32: return 75;
    case 35: return 74;
    case 36: return 73;
    case 37: return 72;
    case 38: return 71;
    default: return 0;
  }
}

// ---- The yearly file ----

std::string VatFormYearFileName() {
  // The year part is the file extension, so all months of a year share one file: with the year
  // part 99 it is PRIZ_DPH.D99.
  return shell::GetWorkingFolder() + "PRIZ_DPH.D" + common::PeriodYearPart(Current());
}

bool ReadVatReturnYear(TVatFormYear& year) {
  // The image is cleared first, so a file that cannot be opened gives false and an empty year.
  year = TVatFormYear{};
  platform::TFileHandle h = platform::InvalidFileHandle;
  if (platform::OpenFile(VatFormYearFileName(), true, true, h) != platform::deNone) return false;
  size_t done = 0;
  const bool ok = platform::ReadAt(h, 0, &year, sizeof year, done) == platform::deNone;
  platform::CloseFile(h);
  // A file shorter than the structure fills only its beginning; the remaining bytes are set to
  // zero. The result reports the code of the read, not its length.
  if (done < sizeof year)
    std::memset(static_cast<void*>(reinterpret_cast<uint8_t*>(&year) + done), 0, sizeof year - done);
  return ok;
}

// The structure is written byte for byte, so its layout is the file format: moving or resizing a
// field would make existing yearly files read wrongly.
bool WriteVatReturnYear(const TVatFormYear& year) {
  const std::string name = VatFormYearFileName();
  const platform::TDosError e =
      platform::ReplaceFileContents(name, std::string_view(reinterpret_cast<const char*>(&year), sizeof year));
  if (e == platform::deNone) return true;
  exchange::ReportFileError("Přiznání k DPH"_kam, name, int(e));
  return false;
}

// ---- Months and the header ----

void LoadVatReturnMonth(TVatFormWork& work, int month) {
  // A month outside 1 to 12 leaves the work area untouched.
  if (month < 1 || month > 12) return;
  work.HeldMonth = month;
  for (int n = 1; n <= kFormReturnLines; ++n) work.Cells[size_t(n)] = work.Year.Months[month - 1][n - 1];
  // The date belongs to the month, while the texts below are shared by the whole year. M, Q and
  // ROK are not loaded here; SetVatFormHeaderDefaults sets them, but it also replaces this date.
  work.Header.DATUM = work.Year.MonthDates[month - 1];
  const TVatFormYear& y = work.Year;
  TVatFormHeader& h = work.Header;
  h.NP = y.NP.str();
  h.FIN_URAD = y.FIN_URAD.str();
  h.DIC = y.DIC.str();
  h.FYZ_OS_JMENO = y.FYZ_OS_JMENO.str();
  h.FYZ_OS_PRIJM = y.FYZ_OS_PRIJM.str();
  h.OBCHOD_JMENO = y.OBCHOD_JMENO.str();
  h.DODATEK = y.DODATEK.str();
  h.ADRESA = y.ADRESA.str();
  h.JMENO = y.JMENO.str();
  h.PRIJMENI = y.PRIJMENI.str();
  h.POSTAVENI = y.POSTAVENI.str();
  h.SESTAVIL = y.SESTAVIL.str();
  h.TELEFON = y.TELEFON.str();
}

void StoreVatReturnMonth(TVatFormWork& work, int month) {
  // This changes only the image in memory; WriteVatReturnYear has to follow for the values to
  // reach the file.
  if (month < 1 || month > 12) return;
  for (int n = 1; n <= kFormReturnLines; ++n) work.Year.Months[month - 1][n - 1] = work.Cells[size_t(n)];
  work.Year.MonthDates[month - 1] = work.Header.DATUM;
  // The header exists once per year, so storing any month replaces the texts, M, Q, ROK and DATUM
  // for all of them. The date is also kept per month in MonthDates.
  TVatFormYear& y = work.Year;
  const TVatFormHeader& h = work.Header;
  Put(y.NP, h.NP);
  Put(y.FIN_URAD, h.FIN_URAD);
  Put(y.DIC, h.DIC);
  y.M = h.M;
  y.Q = h.Q;
  y.ROK = h.ROK;
  Put(y.FYZ_OS_JMENO, h.FYZ_OS_JMENO);
  Put(y.FYZ_OS_PRIJM, h.FYZ_OS_PRIJM);
  Put(y.OBCHOD_JMENO, h.OBCHOD_JMENO);
  Put(y.DODATEK, h.DODATEK);
  Put(y.ADRESA, h.ADRESA);
  Put(y.JMENO, h.JMENO);
  Put(y.PRIJMENI, h.PRIJMENI);
  Put(y.POSTAVENI, h.POSTAVENI);
  y.DATUM = h.DATUM;
  Put(y.SESTAVIL, h.SESTAVIL);
  Put(y.TELEFON, h.TELEFON);
}

void SetVatFormHeaderDefaults(TVatFormWork& work) {
  const std::string& p = Current();
  work.Header.DATUM = common::WorkingDate();
  work.Header.M = uint8_t(common::PeriodMonth(p));
  work.Header.Q = uint8_t(common::QuarterOfPeriod(p));
  work.Header.ROK = uint16_t(common::YearOfPeriod(p));
  // The 28th exists in every month, February included, so the date is valid for each month let
  // through. The chosen rates stay selected after the return.
  if (work.Header.M >= 1 && work.Header.M <= 12)
    invoices::SelectVatRatesForDate(common::DMYToDate(28, int16_t(work.Header.M), int16_t(work.Header.ROK)));
}

// ---- The arithmetic ----

double ComputeVatReturnForm(std::array<TReal48, kFormReturnLines + 1>& cells) {
  std::array<double, kFormReturnLines + 1> c{};
  for (int n = 1; n <= kFormReturnLines; ++n) {
    c[size_t(n)] = Value(cells, n);
    RoundUnits(c[size_t(n)]);
  }
  double s1 = c[32] + c[33] + c[34] + c[35] + c[36];
  common::RoundToHundredths(s1);
  const double s2 = s1 + c[31];
  double k;
  if (c[31] > 0 && s2 <= 0) {
    k = 0;
  } else {
    // A total of practically zero cannot be divided by; the coefficient is then 1 and the input
    // tax is deducted in full.
    k = std::fabs(s2) < common::kRealTolerance ? 1 : s1 / s2;
    common::RoundReal(k, true, -2, common::rmHalfUp);
    // The limits count as reached: 0.05 becomes 0 and 0.95 becomes 1. This also keeps k between 0
    // and 1, since a negative quotient falls to 0 and one above 1 to 1.
    if (k <= 0.05) k = 0;
    else if (k >= 0.95) k = 1;
  }
  const double input = c[2] + c[11] + c[16] + c[17] + c[18] + c[19];
  c[3] = input;
  c[4] = k;
  double deduction = input * k;
  RoundUnits(deduction);
  c[20] = deduction;
  c[51] = c[20] + c[21] + c[41];
  c[52] = c[37] + c[38] + c[42] - c[72] - c[71];
  c[53] = c[52] - c[51] > 0 ? c[52] - c[51] : 0;
  c[54] = c[51] - c[52] > 0 ? c[51] - c[52] : 0;
  for (int n = 1; n <= kFormReturnLines; ++n) cells[size_t(n)] = TReal48::FromDouble(c[size_t(n)]);
  return k;
}

// ---- The form ----

std::string FindVatReturnForm() {
  const std::string folder = shell::GetFormsFolder();
  const std::string& p = Current();
  char wanted[16];
  // The fixed width of year and month makes the order of the names the order of time, which the
  // comparison below depends on.
  std::snprintf(wanted, sizeof wanted, "D%04dP%02d.FRM", common::YearOfPeriod(p) % 10000, common::PeriodMonth(p) % 100);
  exchange::TWaitBox wait("Hledám formuláře"_kam);
  std::vector<std::string> names = print::MatchingFormFileNames(folder, "D????P??.FRM");
  // The names are in rising order, so the last one not above the wanted name is the newest form
  // already valid. For June 1999, of D1998P01, D1999P04 and D1999P10 the loop ends with D1999P04.
  // When none fits, the general form name is used.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
  std::string chosen;
  for (const std::string& n : names)
    if (Upper(n) <= wanted) chosen = n;
  return folder + (chosen.empty() ? std::string("PRIZ_DPH.FRM") : chosen);
}

bool ReadVatReturnFormText(std::string_view path, TVatFormText& form) {
  form = TVatFormText{};
  std::vector<std::string> lines;
  if (!common::ReadTextFileLines(std::string(path), lines)) return false;
  for (std::string& line : lines) {
    // Lines beyond the limit are dropped, and cut tells the caller that the form is incomplete.
    if (int(form.lines.size()) == kFormMaxLines) {
      form.cut = true;
      break;
    }
    if (int(line.size()) > kFormLineWidth) {
      line.resize(kFormLineWidth);
      form.cut = true;
    }
    // Short lines are padded with blanks to the full width, which FindVatFormMarkers needs to
    // compute positions.
    line.resize(kFormLineWidth, ' ');
    form.lines.push_back(std::move(line));
  }
  return true;
}

std::vector<TVatFormMarker> FindVatFormMarkers(const std::vector<std::string>& lines) {
  // The text as lines of 81 bytes: a length byte, then the 80 characters.
  constexpr int kStride = kFormLineWidth + 1;
  std::string block(lines.size() * kStride, ' ');
  for (size_t i = 0; i < lines.size(); ++i) {
    block[i * kStride] = char(kFormLineWidth);
    // Each line must be exactly kFormLineWidth long: a shorter replacement would shrink the block
    // and shift all lines after it.
    block.replace(i * kStride + 1, kFormLineWidth, lines[i].substr(0, kFormLineWidth));
  }
  std::vector<TVatFormMarker> out;
  for (size_t at = block.find('@'); at != std::string::npos; at = block.find('@', at + 1)) {
    if (at % kStride == 0) continue;  // a length byte
    // The search for the end of a name stops with its line. The next byte is a length byte of 80,
    // which is the letter P and would otherwise pass as part of the name.
    const size_t lineEnd = (at / kStride + 1) * kStride;
    size_t end = at + 1;
    while (end < lineEnd && IsNameChar(block[end])) ++end;
    if (end == at + 1) continue;
    // One lower-case letter directly after the name belongs to it, as in RAD32a; a second one does
    // not.
    if (end < lineEnd && block[end] >= 'a' && block[end] <= 'z') ++end;
    TVatFormMarker m;
    m.name = block.substr(at + 1, end - at - 1);
    m.line = int(at / kStride) + 1;
    m.column = int(at % kStride);
    m.length = int(end - at);
    out.push_back(std::move(m));
    // The search resumes right behind the marker, so two markers standing together are both found.
    at = end - 1;
  }
  return out;
}

int VatFormMarkerCell(std::string_view name) {
  if (name.size() < 5 || name.substr(0, 3) != "RAD") return 0;
  const std::string_view digits = name.substr(3, 2);
  if (!std::isdigit(static_cast<unsigned char>(digits[0])) || !std::isdigit(static_cast<unsigned char>(digits[1])))
    return 0;
  const int line = (digits[0] - '0') * 10 + (digits[1] - '0');
  if (name.size() == 5) return line >= 1 && line <= kFormReturnLines ? line : 0;
  if (name.size() == 6 && name[5] == 'a') return VatFormSubRowCell(line);
  return 0;
}

void WriteVatFormRates(std::vector<std::string>& lines, std::string_view reduced, std::string_view basic) {
  // The text is cut or padded to three characters, the length of the markers @SS and @HS. The
  // replacement thus keeps the line width, and the marker positions found beforehand stay valid.
  auto three = [](std::string_view t) {
    std::string s(t.substr(0, std::min<size_t>(t.size(), 3)));
    s.resize(3, ' ');
    return s;
  };
  const std::string ss = three(reduced), hs = three(basic);
  for (const TVatFormMarker& m : FindVatFormMarkers(lines)) {
    if (m.name != "SS" && m.name != "HS") continue;
    lines[size_t(m.line - 1)].replace(size_t(m.column - 1), 3, m.name == "SS" ? ss : hs);
  }
}

// The line of the first END marker is the length of the form; 0 means that the form has none.
int VatFormLength(const std::vector<TVatFormMarker>& markers) {
  for (const TVatFormMarker& m : markers)
    if (m.name == "END") return m.line;
  return 0;
}

// ---- The check ----

std::string VatFormCheckPercent(double base, double vat) {
  // A zero base gives 0 % instead of a division by zero. A base of 1000 with VAT of 220 gives 22
  // %.
  const double percent = common::IsZeroAmount(base) ? 0 : vat / base * 100;
  return common::FormatNumberPicture("###.## %", percent);
}

std::vector<std::string> VatFormCheckLines(const std::array<TReal48, kFormReturnLines + 1>& cells,
                                           std::string_view reducedRate, std::string_view basicRate) {
  const std::string v(1, char(179));
  auto rule = [](char left, char middle, char right) {
    // These are the widths between the vertical bars. The heading and row below must fill the same
    // widths, blanks included, or the frame breaks; the last column is 2 + 8 + 4 = 14.
    const int widths[] = {14, 7, 9, 11, 11, 14};
    std::string s(1, left);
    for (size_t i = 0; i < std::size(widths); ++i) {
      s += std::string(size_t(widths[i]), char(196));
      s += i + 1 < std::size(widths) ? middle : right;
    }
    return " " + s;
  };
  auto pad = [](std::string_view t, size_t width) {
    std::string s(t.substr(0, std::min(t.size(), width)));
    s.resize(width, ' ');
    return s;
  };
  auto row = [&](std::string_view caption, std::string_view rate, int baseLine, int vatLine) {
    const double base = Value(cells, baseLine), vat = Value(cells, vatLine);
    char lines[16];
    std::snprintf(lines, sizeof lines, "%02d / %02d", baseLine, vatLine);
    return " " + v + " " + pad(caption, 13) + v + " " + pad(rate, 6) + v + " " + pad(lines, 8) + v + " " +
           common::FormatNumberPicture("#########", base) + " " + v + " " +
           common::FormatNumberPicture("#########", vat) + " " + v + "  " + VatFormCheckPercent(base, vat) + "    " + v;
  };
  const std::string heading = " " + v + pad("", 14) + v + pad(" Sazba", 7) + v + pad(std::string(" Řádky"_kam), 9) + v +
                              pad(std::string("     Základ"_kam), 11) + v + pad("        DPH", 11) + v +
                              " Procento DPH " + v;
  std::vector<std::string> out;
  out.emplace_back("");
  out.emplace_back("   Kontrola vazeb mezi základem DPH a výší DPH pro celkové součty "_kam);
  out.emplace_back("");
  out.push_back(std::string(" III. PŘIJATÁ"_kam));
  out.push_back(rule(char(218), char(194), char(191)));
  out.push_back(heading);
  out.push_back(rule(char(195), char(197), char(180)));
  // Each row sets a base line against its VAT line, using the same pairs that the closing fills. A
  // new assignment of lines there has to be repeated here.
  out.push_back(row("z dovozu", reducedRate, 12, 16));
  out.push_back(row("", basicRate, 13, 17));
  out.push_back(row("z tuzemska", reducedRate, 14, 18));
  out.push_back(row("", basicRate, 15, 19));
  out.push_back(rule(char(192), char(193), char(217)));
  out.emplace_back("");
  out.push_back(std::string(" IV. USKUTEČNĚNÁ"_kam));
  out.push_back(rule(char(218), char(194), char(191)));
  out.push_back(heading);
  out.push_back(rule(char(195), char(197), char(180)));
  out.push_back(row(std::string("Základ daně"_kam), reducedRate, 35, 37));
  out.push_back(row("", basicRate, 36, 38));
  out.push_back(rule(char(192), char(193), char(217)));
  out.emplace_back("");
  out.emplace_back("");
  out.emplace_back("");
  out.emplace_back("\x0C");
  return out;
}

bool CheckVatReturnBaseTax(const TVatFormWork& work) {
  const std::string name = shell::GetWorkingFolder() + "PRIZ_TST.TXT";
  std::string text;
  // The rate texts take no date, so they show the rates selected beforehand, for instance by
  // SetVatFormHeaderDefaults.
  for (const std::string& line :
       VatFormCheckLines(work.Cells, invoices::FormatReducedVatRate(), invoices::FormatBasicVatRate())) {
    text += line;
    // The form feed closes the file without a line end after it.
    if (line != "\x0C") text += "\r\n";
  }
  const platform::TDosError e = platform::ReplaceFileContents(name, text);
  if (e != platform::deNone) {
    exchange::ReportFileError("PRIZ_TST.TXT", name, int(e));
    return false;
  }
  print::ViewReport(name);
  return true;
}

// ---- The dBASE export ----

namespace {

// Each entry ties a column to a header member. The same tables define the columns and fill the
// record, so a new text field needs only one entry. A dBASE field name holds at most ten
// characters.
struct TTextField {
  const char* name;
  uint8_t length;
  std::string TVatFormHeader::*value;
};

// The header fields in file order; the numbers stand between DIC and
// FO_JMENO, the date between POSTAVENI and NP.
const TTextField kLeading[] = {{"FIN_URAD", 25, &TVatFormHeader::FIN_URAD}, {"DIC", 14, &TVatFormHeader::DIC}};
const TTextField kMiddle[] = {
    {"FO_JMENO", 15, &TVatFormHeader::FYZ_OS_JMENO},   {"FO_PRIJMEN", 31, &TVatFormHeader::FYZ_OS_PRIJM},
    {"OBCH_JMENO", 29, &TVatFormHeader::OBCHOD_JMENO}, {"DODATEK", 19, &TVatFormHeader::DODATEK},
    {"ADRESA", 66, &TVatFormHeader::ADRESA},           {"JMENO", 14, &TVatFormHeader::JMENO},
    {"PRIJMENI", 31, &TVatFormHeader::PRIJMENI},       {"POSTAVENI", 66, &TVatFormHeader::POSTAVENI}};
const TTextField kTrailing[] = {{"NP", 1, &TVatFormHeader::NP},
                                {"SESTAVIL", 25, &TVatFormHeader::SESTAVIL},
                                {"TELEFON", 15, &TVatFormHeader::TELEFON}};

// The exported lines with their field names: RP1, RP2, RP11..RP20, RP31..RP38
// (each of 32, 35..38 followed by its sub-row "A"), RP41, RP42, RP51..RP54.
std::vector<std::pair<std::string, int>> AmountFields() {
  std::vector<std::pair<std::string, int>> out;
  auto add = [&](int line) {
    out.emplace_back("RP" + std::to_string(line), line);
    // The sub-row column follows its line directly: RP32 reads cell 32 and RP32A cell 75.
    if (const int sub = VatFormSubRowCell(line); sub != 0) out.emplace_back("RP" + std::to_string(line) + "A", sub);
  };
  for (int line : {1, 2}) add(line);
  for (int line = 11; line <= 20; ++line) add(line);
  for (int line = 31; line <= 38; ++line) add(line);
  for (int line : {41, 42}) add(line);
  for (int line = 51; line <= 54; ++line) add(line);
  return out;
}

std::string Whole(int v, int width) { return common::RealToDecimalText(double(v), width, 0); }

}  // namespace

// The order of these calls is the order of the columns in the exported file.
void DefineVatFormDbfFields(exchange::TDbfFile& dbf) {
  for (const TTextField& f : kLeading) dbf.DbfAddField(f.name, 'C', f.length, 0);
  dbf.DbfAddField("MESIC", 'N', 2, 0);
  dbf.DbfAddField("CTVRTLETI", 'N', 1, 0);
  dbf.DbfAddField("ROK", 'N', 4, 0);
  for (const TTextField& f : kMiddle) dbf.DbfAddField(f.name, 'C', f.length, 0);
  dbf.DbfAddField("DATUM", 'D', 8, 0);
  for (const TTextField& f : kTrailing) dbf.DbfAddField(f.name, 'C', f.length, 0);
  for (const auto& [name, cell] : AmountFields()) dbf.DbfAddField(name, 'N', 13, 2);
}

// Values are set by field name, so the order here is free, but each name must have been defined by
// DefineVatFormDbfFields.
void WriteVatFormDbfRecord(exchange::TDbfFile& dbf, const TVatFormWork& work) {
  const TVatFormHeader& h = work.Header;
  for (const TTextField& f : kLeading) dbf.DbfSetFieldText(f.name, h.*f.value);
  for (const TTextField& f : kMiddle) dbf.DbfSetFieldText(f.name, h.*f.value);
  for (const TTextField& f : kTrailing) dbf.DbfSetFieldText(f.name, h.*f.value);
  dbf.DbfSetFieldText("MESIC", Whole(h.M, 2));
  dbf.DbfSetFieldText("CTVRTLETI", Whole(h.Q, 1));
  dbf.DbfSetFieldText("ROK", Whole(h.ROK, 4));
  // An unset date is exported as eight blanks, the empty value of a dBASE date field.
  dbf.DbfSetFieldText("DATUM", h.DATUM == 0 ? std::string(8, ' ') : common::DateToText("rrrrmmdd", h.DATUM));
  for (const auto& [name, cell] : AmountFields())
    dbf.DbfSetFieldText(name, common::RealToDecimalText(Value(work.Cells, cell), 13, 2));
}

bool ExportVatReturnFormDbf(const TVatFormWork& work) {
  const std::string title("Přiznání k DPH-export"_kam);
  std::string from, to, lines, folder = shell::GetStatementDataFolder(), name = "PRIZ_DPH.DBF";
  exchange::TImportMode mode = exchange::imAddAll;
  if (!exchange::EditDbfExchangeSettings(title, "", from, to, "", name, lines, folder, mode, true, true)) return false;
  name = common::TrimText(name);
  if (folder.empty()) folder = shell::GetWorkingFolder();
  exchange::TDbfFile dbf(folder + name);
  DefineVatFormDbfFields(dbf);
  // Returns true when an error is pending, after reporting it and closing the file. The last call
  // discards an error that the closing itself may leave.
  auto failed = [&] {
    const int32_t e = dbf.DbfTakeError();
    if (e == 0) return false;
    exchange::ReportExchangeError(title, name, folder, e);
    dbf.DbfDone();
    dbf.DbfTakeError();
    return true;
  };
  // The fields must be defined before the file is created, and the values set before the record is
  // appended. The error is tested after each stage, so the success message appears only once the
  // closing has gone through as well.
  dbf.DbfCreate();
  if (failed()) return false;
  WriteVatFormDbfRecord(dbf, work);
  dbf.DbfAppendRecord();
  if (failed()) return false;
  dbf.DbfDone();
  if (failed()) return false;
  ReportHook(BoxedLineHook(title + " -" + std::string(" Hotovo ! "_kam)) + "Soubor  : [\x01" + name + "\x01]~" +
             std::string("Adresář : [\x01"_kam) + folder + "\x01]");
  return true;
}

}  // namespace orb::vat
