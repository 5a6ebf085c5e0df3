/*
 * Prints sales documents by filling values into a page image loaded from a form definition.
 * PrintSalesDocument opens the report and runs PrintOneSalesDocument for the marked records or the
 * current one. That stamps the print date, loads the lines and gives the document to TPageRun,
 * which replaces the "@" markers and sends the pages to SalesPrintOutput. The steps share
 * TradePrintData, the form buffers and the run counters, so documents must be printed one after
 * another. The form buffers are allocated before the form is loaded and freed on every way out
 * after that.
 */
#include "trade/books/sales_document_print.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "codelists/core/text_lines.h"
#include "common/amount_pictures.h"
#include "common/count_text.h"
#include "common/date_text.h"
#include "common/document_services.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "invoices/core/document_currency.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/core/vat_settings.h"
#include "partners/core/customers.h"
#include "print/core/page_image_form.h"
#include "print/core/print_choice.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "trade/core/document_store.h"
#include "trade/books/print_variables.h"

namespace orb::trade {

namespace {

constexpr int W = print::kPageImageLineWidth;
// Every page is written in full at this length. The foot ends on the last of these lines and the
// line slots share what head and foot leave.
constexpr int kPageLines = 65;
constexpr int kReportFileCode = 19;

// The counters of a run: lines written and expected (for the progress).
struct TSalesRun {
  uint32_t linesWritten = 0;
  uint32_t expectedLines = 0;
};
// The count of written lines runs on across documents: above zero, it makes the next page start
// with a page break, and at the end it decides whether the report is shown.
TSalesRun gRun;

const TSalesPrintKind kKinds[] = {
    {0, "PRN_FAKT.F??", "faktur"},          {1, "PRN_PENA.F??", "faktur"},        {3, "PRN_UPOM.F??", "upomínk"_kam},
    {5, "PRN_DODL.F??", "dodací list"_kam}, {6, "PRN_OBJE.F??", "objednávk"_kam}, {7, "PRN_OBJV.F??", "objednávk"_kam},
    {8, "PRN_PROD.F??", "faktur"},          {9, "PRN_NBKY.F??", "faktur"},        {10, "PRN_KALK.F??", "faktur"},
};

// The percent sign belongs to names such as "D%", so it must not end a marker.
bool WordChar(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '%' || c == '_' || c == '&';
}

// A marker of the image: its name and the offset of its "@".
struct TMarker {
  std::string name;
  int offset;
};

// The markers of lines from..to (1 based) of an area, blanked.
std::vector<TMarker> TakeMarkers(std::vector<uint8_t>& area, int from, int to) {
  std::vector<TMarker> out;
  for (int line = from; line <= to; ++line) {
    uint8_t* p = area.data() + (line - 1) * W;
    for (int c = 0; c < W; ++c) {
      if (p[c] != '@') continue;
      int e = c + 1;
      while (e < W && WordChar(p[e])) ++e;
      // An "@" without a name after it is no marker and stays in the image as text.
      if (e == c + 1) continue;
      out.push_back({std::string(reinterpret_cast<char*>(p + c + 1), size_t(e - c - 1)), (line - 1) * W + c});
      // The whole marker is blanked, not just its "@", so that a value shorter than the name
      // leaves no letters behind: "@CISFA" clears six bytes.
      std::memset(p + c, ' ', size_t(e - c));
      // The loop's own step then lands on the first byte after the name, so "@KM@KOD" gives two
      // markers.
      c = e - 1;
    }
  }
  return out;
}

// An area of the page image with, byte for byte, whether the byte is a
// filled-in value's or the form's own: a caret of a value is data and is
// doubled when the line is written, the form's own carets are its printer
// tags and go out as they stand.
struct TArea {
  std::vector<uint8_t>& bytes;
  std::vector<uint8_t> data;  // 1: the byte of a filled-in value
  // The area refers to the caller's bytes and does not copy them. They must outlive it and keep
  // their size, because the origin bytes are laid out once, here, all as the form's own.
  explicit TArea(std::vector<uint8_t>& b) : bytes(b), data(b.size(), 0) {}
};

// Writes a value at an offset of an area, cut at the area's end.
void Put(TArea& area, int offset, std::string_view text) {
  // A negative offset writes nothing. Line ends are no limit here: a value longer than the rest of
  // its line runs on into the next one, so widths are up to the caller.
  if (offset < 0) return;
  const size_t room = area.bytes.size() > size_t(offset) ? area.bytes.size() - size_t(offset) : 0;
  const size_t n = std::min(room, text.size());
  std::memcpy(area.bytes.data() + offset, text.data(), n);
  std::memset(area.data.data() + offset, 1, n);
}
uint8_t* LineOf(std::vector<uint8_t>& area, int line) { return area.data() + (line - 1) * W; }
uint8_t* LineOf(TArea& area, int line) { return LineOf(area.bytes, line); }
// Moves count lines of an area (bytes and their origin) from one place to
// another; pos is the byte offset of a line's start.
void MoveBytes(TArea& to, size_t toPos, const TArea& from, size_t fromPos, size_t count) {
  // The ranges may lie in the same area, hence memmove. Bytes and origins move together; otherwise
  // a copied caret would be doubled or left single wrongly.
  std::memmove(to.bytes.data() + toPos, from.bytes.data() + fromPos, count);
  std::memmove(to.data.data() + toPos, from.data.data() + fromPos, count);
}
void CopyLines(const TArea& from, int fromLine, TArea& to, int toLine, int count) {
  // Only the target lines are checked, against the full height of an area. A smaller buffer, such
  // as the one for the foot, relies on a count that fits it.
  for (int i = 0; i < count; ++i)
    if (toLine + i >= 1 && toLine + i <= print::kPageImageAreaLines)
      MoveBytes(to, size_t(toLine + i - 1) * W, from, size_t(fromLine + i - 1) * W, W);
}
// Blanks lines of an area (the form's own blanks).
void ClearLines(TArea& area, int line, int count) {
  std::memset(LineOf(area, line), ' ', size_t(count) * W);
  std::memset(area.data.data() + size_t(line - 1) * W, 0, size_t(count) * W);
}
// A line of the image as the report takes it: trailing blanks removed, the
// carets of filled-in values doubled.
std::string ReportLineOf(TArea& area, int line) {
  const uint8_t* p = LineOf(area, line);
  const uint8_t* d = area.data.data() + size_t(line - 1) * W;
  // At least one character is kept, so a blank line goes out as a single blank.
  int end = W;
  while (end > 1 && p[end - 1] == ' ') --end;
  std::string out;
  out.reserve(size_t(end));
  for (int c = 0; c < end; ++c) {
    out += char(p[c]);
    // A value "A^B" goes out as "A^^B", while a caret of the form itself stays single.
    if (p[c] == '^' && d[c] != 0) out += '^';
  }
  return out;
}

// Parameters are counted from 1 here and from 0 in the page image: 1 is the date picture, 2 the
// quantity picture, 3 and 4 the amount pictures.
std::string Param(int n) { return print::PageImageText(n - 1); }
// The result has exactly n characters, so a longer text is cut.
std::string Pad(std::string t, size_t n) {
  t.resize(n, ' ');
  return t;
}
std::string Trim(std::string_view t) { return common::TrimText(t); }
std::string Amount(double v, const std::string& picture) { return common::FormatNumberPicture(picture, v); }
std::string QuantityByParameter(double v) {
  const std::string p = Param(2);
  // With two decimal places the form's own picture is used. Any other setting takes a picture
  // built for the same width, so the column stays aligned.
  if (shell::InstallationRecord().PocetMistMnozstvi == 2) return common::FormatNumberPicture(p, v);
  return common::FormatNumberPicture(common::QuantityPrintPicture(int(p.size())), v);
}

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The value of a head, foot or floating variable of the fixed-layout form;
// false when the name is none (the place stays blank).
bool FixedValue(int kind, std::string_view name, std::string& value) {
  TTradePrintData& d = TradePrintData();
  const TTradeDocumentHeader& h = d.Header;
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  // The text may be a view of "value" itself; it is copied before the assignment, so that is
  // allowed.
  auto padded = [&value](std::string_view text, size_t n) {
    value = Pad(std::string(text.substr(0, std::min(n, text.size()))), n);
    return true;
  };
  if (IsOneOf(name, {"ICODODAV", "DICDODAV", "CODBE", "ICOODB", "DICODBER"})) {
    TradeDocumentValue(name, "", false, value);
    value = Trim(value);
    return true;
  }
  if (name == "PENUSTAV") {
    TradeDocumentValue(name, "", false, value);
    // A document without its own penalty text gets the one of the installation.
    if (Trim(value).empty()) value = Pad(ins.PenUstav.str(), 20);
    return true;
  }
  if (name == "UCETDODA") {
    const std::string account = Trim(h.UCTBANKY.view());
    // The account takes 16 columns, filled on the right or on the left by the setting; ten
    // characters get six blanks in front. The minimum keeps the blank count from wrapping below
    // zero, and a longer account is then printed whole.
    value = ins.ZarovnatUcetZPravaMezerami ? Pad(account, 16)
                                           : std::string(16 - std::min<size_t>(16, account.size()), ' ') + account;
    return true;
  }
  if (name == "KOD") return padded(h.KODBANKY.view(), 4);
  if (name == "DRUHDODA") return padded(h.DRUHDODA.view(), 6);
  if (name == "KSM") return padded(h.KONSTSYM.view(), 4);
  if (name == "CISOBJED") return padded(h.CISOBJ.view(), 18);
  if (name == "OBLA") return padded(h.OBLAST.view(), 5);
  // A document without a currency code is printed as CZK.
  if (name == "KM") return padded(Trim(h.KODMENY.view()).empty() ? std::string_view("CZK") : h.KODMENY.view(), 3);
  if (name == "DEALER") return padded(h.CISDEALER.view(), 6);
  if (name == "DUVODZKR") return padded(h.DUVODZKR.view(), 17);
  if (name == "FATEXT") return padded(h.TEXTFAKT.view(), 20);
  // Kinds 1 and 3 are signed with the name from the installation record, the other kinds with the
  // one stored in the document.
  if (name == "VYSTAVIL") return padded(kind == 1 || kind == 3 ? ins.UpominkuVystavil.view() : h.VYSTAVIL.view(), 20);
  if (IsOneOf(name, {"NAZEVOD1", "NAZEVOD2", "NAZEVOD3", "ADRESA01", "ADRESA02", "OBECKPRIJ", "ZPUSDOPR", "JEDVYSKL",
                     "POLE1", "POLE2", "POLE3", "POLE4", "POLE5", "POLE6"})) {
    TradeDocumentValue(name, "", false, value);
    return padded(value, 25);
  }
  if (IsOneOf(name, {"PRIJEMC1", "PRIJEMC2", "KONPRIJ1", "KONPRIJ2"})) {
    TradeDocumentValue(name, "", false, value);
    return padded(value, 20);
  }
  if (name == "SKCEN") {
    value = common::IntToText2ZeroPad(h.CISLCENIKU);
    return true;
  }
  if (IsOneOf(name, {"SZAST", "OZAST", "STELEFON", "OTELEFON", "FAX"})) {
    // The name lookup is called for its effect on the current customer record. Comparing the
    // numbers afterwards makes sure that this record is the document's customer and not one left
    // from an earlier lookup.
    const bool found = partners::IsCustomerFileOpen() && !Trim(h.CISLODBE.view()).empty() &&
                       (partners::GetCustomerName(h.CISLODBE.view()),
                        Trim(partners::CustomerFile().Record.CislOdbe.view()) == Trim(h.CISLODBE.view()));
    recfile::ResetEngineStatus();
    if (!found) return false;
    TradeDocumentValue(name, "", false, value);
    return padded(value, IsOneOf(name, {"SZAST", "OZAST"}) ? 25 : 15);
  }
  if (IsOneOf(name, {"DATSPLAT", "DATVYSTA", "DATUSKUT", "DATMENY"})) {
    TradeDocumentValue(name, Param(1), false, value);
    return padded(value, 10);
  }
  if (name == "TODAY") {
    value = common::DateToText("dd.mm.rrrr", common::WorkingDate());
    return true;
  }
  // The rate and the euro coefficient share one picture, cut to their
  // 10 columns.
  if (name == "KURZ" || name == "EKOEF") {
    value = Amount(double(name == "KURZ" ? h.KURZ : h.KOEFEURO), "##.########").substr(0, 10);
    return true;
  }
  if (name == "SUMFAKT") {
    value = Amount(double(h.FAKTUKCS), Param(4));
    return true;
  }
  if (name == "CISFA" || name == "DOKLAD") {
    value = Trim(h.CISLOFA.view());
    return true;
  }
  if (IsOneOf(name, {"DPHZ0", "DPHZA", "DPHZB", "DPHXA", "DPHXB"}))
    return TradeDocumentValue(name, Param(3), false, value);
  if (IsOneOf(name, {"FACELKEM", "CBEZDANE", "SUMADANE", "HALERE", "CENACELKUM", "CENACELKEM", "DPHCELKEM", "CENASDPH",
                     "NEGZALOHA", "ZALOHA", "DOPLATEK", "EHODNOTA", "CESPD"}))
    return TradeDocumentValue(name, Param(4), false, value);
  if (IsOneOf(name, {"XCISOBJED", "XDUVODZKR", "XOBLA", "XZPUSDOPR", "XJEDVYSKL", "XDRUHDODA"})) {
    // The names with X print the field at its stored length. Their counterparts without X are
    // padded, so "CISOBJED" always covers 18 columns of the form.
    const std::string_view field = name == "XCISOBJED"   ? h.CISOBJ.view()
                                   : name == "XDUVODZKR" ? h.DUVODZKR.view()
                                   : name == "XOBLA"     ? h.OBLAST.view()
                                   : name == "XZPUSDOPR" ? h.ZPUSDOPR.view()
                                   : name == "XJEDVYSKL" ? h.JEDVYSKL.view()
                                                         : h.DRUHDODA.view();
    value = std::string(field);
    return true;
  }
  // Any other name is left to the general variables; when they do not know it either, false keeps
  // the place blank.
  return TradeDocumentValue(name, "", false, value);
}

// A line variable of the template, at its offset within slot 0.
struct TSlotVariable {
  std::string name;
  int offset;
  size_t width;
  // The widest value put here so far. Blanking needs it, because a value may be wider than the
  // declared width.
  size_t written = 0;
};

size_t SlotWidth(std::string_view name) {
  struct {
    std::string_view name;
    size_t width;
  } static const kWidths[] = {{"CPOL", 11},    {"CIPOL", 6}, {"SKLPOL", 15}, {"ASKLPOL", 20},
                              {"ATEXTFA", 20}, {"SPRI", 7},  {"TEXTFA", 35}, {"KUSY", 15},
                              {"MJ", 4},       {"CFAKT", 6}, {"SPLAT", 20}};
  for (const auto& w : kWidths)
    if (w.name == name) return w.width;
  // A width of 0 means that the value is written at its own length, without padding.
  return 0;
}

std::string SlotValue(int kind, std::string_view name, int number, const TDocumentLine& l,
                      const invoices::TOpenTradeDocument& doc) {
  TTradePrintData& d = TradePrintData();
  // Set before any name is looked at, because TradeDocumentValue gets no line as an argument and
  // works from the shared print data.
  d.Line = l;
  const std::string p3 = Param(3);
  if (name == "CPOL") {
    if (kind == 3) return l.CISLOPOL.str();
    const std::string item = Trim(l.CISLOPOL.view());
    return std::to_string(number) + "." + (item.empty() || item == "0" ? std::string() : " (" + item + ")");
  }
  if (name == "CIPOL") return l.CISLOPOL.str();
  if (name == "SKLPOL") return l.SKLPOLOZ.str();
  if (name == "ASKLPOL" || name == "ATEXTFA") {
    // At least 20 columns: the note of 35 keeps its whole text.
    std::string value;
    TradeDocumentValue(name, "", false, value);
    return value;
  }
  if (name == "SPRI") {
    // A line without its own percentage shows the one of the header.
    const double own = double(l.OPRIRAZKA);
    return Amount(own == 0 ? double(d.Header.PRIRAZKA) : own, "###.##%");
  }
  if (name == "TEXTFA") return l.TEXRADKU.str();
  if (name == "CESAZ") return l.JKPOV.str();
  if (name == "G") return l.KOD_ZEMEP.str();
  if (name == "KUSY") {
    const double pieces = double(l.KUSY);
    // Zero pieces leave the column empty instead of printing a 0.
    return pieces == 0 ? std::string() : common::FormatNumberPicture("#########", pieces) + " ks";
  }
  if (name == "MNOZS") return QuantityByParameter(kind == 3 ? double(l.MNOZSTVI) : double(l.FAKTMNOZ));
  if (name == "PMNOZS") return QuantityByParameter(double(l.POZADMNO));
  if (name == "RMNOZS") return QuantityByParameter(double(l.REZERVACE));
  // A line with 10 in POZADMNO and 4 in FAKTMNOZ prints 6.
  if (name == "ZBYVA") return QuantityByParameter(double(l.POZADMNO) - double(l.FAKTMNOZ));
  if (name == "ZAKCENA") return Amount(double(l.JEDNCENA), p3);
  if (name == "HODNPRIR") return Amount(double(l.KCPRIRAZKY), p3);
  if (name == "CENA") return Amount(double(l.UPRJCENA), p3);
  if (name == "NAKCENA") return Amount(double(l.NAKUPCEN), p3);
  if (name == "CELK") return Amount(double(l.KCS), p3);
  if (name == "KCSDPH") return Amount(double(l.KCSDANE), p3);
  if (name == "CENADPH") return Amount(double(l.HODN_S_DPH), p3);
  if (name == "HOSPD") return Amount(double(l.SPOTRDAN_R), p3);
  if (name == "SASPD") return Amount(double(l.SPOTRDAN), p3);
  if (name == "MJ") return l.JEDNOTKA.str();
  if (name == "PRIRAZKA") return Amount(double(l.OPRIRAZKA), "####.##") + " %";
  if (name == "D%") return Amount(double(l.PROCDANE), "##") + "%";
  if (name == "DOPLTEXT") return l.DOPLUDAJ.str();
  if (name == "LDOPLTEXT") return std::string(l.DOPLUDAJ.view().substr(0, 50));
  if (name == "ZDOPLTEXT") return std::string(l.DOPLUDAJ.view().substr(0, 20));
  if (kind == 3 && (name == "CFAKT" || name == "SPLAT")) {
    // The reminder's invoice number and due date from the line's work record.
    const uint8_t* work = reinterpret_cast<const uint8_t*>(&doc.Work[size_t(number - 1)]);
    // Byte 24 holds the length and the text starts at 25. The length is capped at 6 because the
    // date begins at byte 31.
    if (name == "CFAKT") return std::string(reinterpret_cast<const char*>(work + 25), std::min<size_t>(work[24], 6));
    int32_t due = 0;
    // Copied bytewise because offset 31 is not aligned for a 32-bit number.
    std::memcpy(&due, work + 31, sizeof due);
    return due == 0 ? std::string() : common::DateToText(Param(1), due);
  }
  if (name == "PENFA") return Trim(l.PENALIFA.view());
  if (name == "SUAUS") return l.SUAU.str();
  std::string value;
  TradeDocumentValue(name, "", false, value);
  return value;
}

// One document's run over its pages.
class TPageRun {
 public:
  // Takes hold of the form buffers, so the form must already be loaded and must not be freed
  // before Run has ended.
  TPageRun(int kind, std::string formName, const invoices::TOpenTradeDocument& doc, recfile::TRecordFile* header)
      : kind_(kind),
        formName_(std::move(formName)),
        doc_(doc),
        header_(header),
        A_(print::FormBuffers().areaA),
        B_(print::FormBuffers().areaC) {}

  bool Run(uint32_t& linesWritten) {
    const auto& pe = print::FormBuffers().partEnds;
    // The part ends are line numbers. Ends of 20, 22 and 30 give a head of 20 lines, a template of
    // 2 and a foot of 8. In the second image the three ends close the block after the lines, the
    // block brought forward from the previous page and the block carried to the next.
    H_ = pe[0], T_ = pe[1] - pe[0], F_ = pe[2] - pe[1];
    const int a3 = pe[2];
    B1_ = pe[3], B2_ = pe[4], B3_ = pe[5];
    // Refuses a form with no template or no room for a slot; either would lead to a division by
    // zero below.
    if (T_ <= 0 || kPageLines - a3 < T_) {
      WarningHook(std::string(" Chyba formuláře "_kam) + formName_);
      return false;
    }
    // With the ends 20, 22 and 30 this is (65 - 30) / 2 = 17 slots. The space of the template
    // itself is not counted in, which leaves at least one slot's height free above the foot for
    // the block carried forward.
    N_ = (kPageLines - a3) / T_;
    const TTradeDocumentHeader& h = TradePrintData().Header;
    count_ = std::min<int>(h.POCRADK, 99);
    // Head and foot.
    std::vector<TMarker> head = TakeMarkers(A_.bytes, 1, H_), foot = TakeMarkers(A_.bytes, pe[1] + 1, a3);
    head.insert(head.end(), foot.begin(), foot.end());
    int listu = -1;
    for (const TMarker& m : head) {
      // The page number changes with every page, so only its place is remembered. The page count
      // has to wait until the slots are known.
      if (m.name == "STRANA") strana_ = m.offset;
      else if (m.name == "LISTU") listu = m.offset;
      else if (m.name == "PSCP" || m.name == "PSCK") {
        // A postal code left empty is stored as zeros: it prints blank.
        const std::string_view stored = m.name == "PSCP" ? h.PSCPRIJ.view() : h.PSCK.view();
        const std::string code = common::IsBlankOrZero(stored) ? std::string() : Trim(stored);
        // Code "11000" prints as "110 00". These six characters begin one column to the left of
        // the marker.
        Put(A_, m.offset - 1, code.size() > 3 ? code.substr(0, 3) + " " + code.substr(3) : Pad(code, 6));
      } else {
        std::string value;
        if (FixedValue(kind_, m.name, value)) Put(A_, m.offset, value);
      }
    }
    // The line variables, then the layout: the foot to the bottom and the
    // template once per slot.
    for (const TMarker& m : TakeMarkers(A_.bytes, H_ + 1, pe[1]))
      slots_.push_back({m.name, m.offset - H_ * W, SlotWidth(m.name)});
    // The foot is set aside first, because the copies of the template are about to cover its
    // original place.
    std::vector<uint8_t> footBytes(size_t(F_) * W);
    TArea footLines(footBytes);
    CopyLines(A_, pe[1] + 1, footLines, 1, F_);
    ClearLines(A_, pe[1] + 1, F_);
    // Slot 0 is the template where it stands, so copying starts at 1. Its markers are already
    // blanked, so the copies bring only the form's fixed characters.
    for (int s = 1; s < N_; ++s) CopyLines(A_, H_ + 1, A_, H_ + s * T_ + 1, T_);
    footTop_ = kPageLines + 1 - F_;
    CopyLines(footLines, 1, A_, footTop_, F_);
    // With 17 slots, 34 lines take two pages and 35 take three; a document without lines still
    // gets one.
    pages_ = count_ == 0 ? 1 : (count_ - 1) / N_ + 1;
    if (listu >= 0) Put(A_, listu, common::BracketedCountText(pages_));
    // The floating values of image B and its carry-over names.
    int nas = -1, zes = -1, naskcs = -1, zeskcs = -1;
    for (const TMarker& m : TakeMarkers(B_.bytes, 1, B3_)) {
      if (m.name == "NAS") nas = m.offset;
      else if (m.name == "ZES") zes = m.offset;
      else if (m.name == "NASKCS") naskcs = m.offset;
      else if (m.name == "ZESKCS") zeskcs = m.offset;
      else {
        std::string value;
        if (FixedValue(kind_, m.name, value)) Put(B_, m.offset, value);
      }
    }
    // The carried sums and page numbers are filled in only when the form has all four names.
    const bool carry = nas >= 0 && zes >= 0 && naskcs >= 0 && zeskcs >= 0;
    // The block carried forward stands below the last slot, above the foot,
    // so that it hides no line of the document.
    const int forwardLine = H_ + N_ * T_ + 1;
    const int forwardLines = std::max(0, std::min(B3_ - B2_, footTop_ - forwardLine));
    std::vector<uint8_t> savedBytes(size_t(forwardLines) * W, ' ');
    TArea saved(savedBytes);
    // Kept so that the last page, which carries nothing forward, can get back the lines that the
    // block covered.
    CopyLines(A_, forwardLine, saved, 1, forwardLines);
    LoadTexts(h);
    for (int j = 1; j <= pages_; ++j) {
      const bool last = j == pages_;
      // All pages are made in the same image, so the values of the previous page are blanked
      // first. A last page with fewer lines would otherwise show old ones.
      if (j > 1) FillSlots(j, true);
      if (carry) {
        Put(B_, nas, common::BracketedCountText(j + 1));
        Put(B_, naskcs, Amount(SumOfLines(std::min(j * N_, 99)), Param(4)));
        Put(B_, zes, common::BracketedCountText(j - 1));
        Put(B_, zeskcs, Amount(SumOfLines((j - 1) * N_), Param(4)));
      }
      // The block starts one line above the end of the head, so its first two lines replace the
      // last two head lines.
      if (j > 1) CopyLines(B_, B1_ + 1, A_, H_ - 1, B2_ - B1_);
      if (!last) CopyLines(B_, B2_ + 1, A_, forwardLine, forwardLines);
      else if (pages_ > 1 && forwardLines > 0) CopyLines(saved, 1, A_, forwardLine, forwardLines);
      if (strana_ >= 0) Put(A_, strana_, common::BracketedCountText(j));
      FillSlots(j, false);
      // Must follow the filling of the slots, which sets textStart_ when it reaches the document's
      // last line.
      if (last && TextKind()) LayTexts(textStart_);
      PrintPage(j == 1, last, linesWritten);
    }
    // Continuation pages of an invoice whose texts did not fit.
    int page = pages_;
    while (kind_ == 0 && nextText_ < texts_.size()) {
      if (strana_ >= 0) Put(A_, strana_, common::BracketedCountText(++page));
      // The body lines used so far are replaced by copies of the foot's first line, from which
      // LayTexts keeps the frame.
      for (int line = H_ + 1; line <= lastUsed_; ++line) CopyLines(A_, footTop_, A_, line, 1);
      const size_t before = nextText_;
      LayTexts(H_ + 1);
      PrintPage(false, true, linesWritten);
      // If the form leaves no line for texts, nothing moves forward, and without this exit the
      // loop would never end.
      if (nextText_ == before) break;
    }
    return true;
  }

 private:
  bool TextKind() const { return kind_ == 0 || kind_ == 5 || kind_ == 6 || kind_ == 7 || kind_ == 8; }

  double SumOfLines(int upTo) const {
    double sum = 0;
    // The limit is held to the number of lines, so a sum asked for beyond the last line is simply
    // the total.
    for (int n = 1; n <= std::min(upTo, count_); ++n) sum += double(doc_.Lines[size_t(n - 1)].KCS);
    return sum;
  }

  void FillSlots(int page, bool blank) {
    for (int s = 0; s < N_; ++s) {
      const int number = s + N_ * (page - 1) + 1;
      // Blanking goes on past the document's last line to clear every slot of the page; filling
      // stops at that line.
      if (number > 99 || (!blank && number > count_)) break;
      const int base = (H_ + s * T_) * W;
      for (TSlotVariable& v : slots_) {
        if (blank) {
          Put(A_, base + v.offset, std::string(std::max(v.width, v.written), ' '));
          continue;
        }
        std::string value = SlotValue(kind_, v.name, number, doc_.Lines[size_t(number - 1)], doc_);
        if (value.size() < v.width) value.resize(v.width, ' ');
        v.written = std::max(v.written, value.size());
        Put(A_, base + v.offset, value);
      }
      if (!blank && number == count_) PlaceAfterLines(H_ + (s + 1) * T_ + 1);
    }
    // Without lines no slot ever reaches the count, so the block is placed right under the head.
    if (!blank && count_ == 0 && page == 1) PlaceAfterLines(H_ + 1);
  }

  void PlaceAfterLines(int line) {
    CopyLines(B_, 1, A_, line, B1_);
    // The texts begin directly below the block.
    textStart_ = line + B1_;
  }

  void LoadTexts(const TTradeDocumentHeader& h) {
    if (!TextKind()) return;
    recfile::TRecordFile* textFile = header_ != nullptr ? header_->TextLines : nullptr;
    const uint16_t count = h.POCRADTX[0];
    codelists::ExportTextLinesToWorkFile(textFile, 1, h.CISLOFA.view(), count);
    for (uint16_t i = 1; i <= count && textFile != nullptr; ++i)
      texts_.push_back(codelists::GetTextLine(textFile, 1, h.CISLOFA.view(), i));
    recfile::ResetEngineStatus();
  }

  // The texts from a line on, one a page line, up to the foot: each line
  // keeps only its frame (blanks, "|" and the characters from 128 up).
  void LayTexts(int from) {
    int line = std::max(from, 1);
    // Set even when no text fits, so that a continuation page does not clear lines by an old
    // value.
    lastUsed_ = line - 1;
    // The position in the texts is a member, so a call for the next page goes on where this one
    // stopped.
    for (; nextText_ < texts_.size() && line < footTop_; ++line, ++nextText_) {
      uint8_t* p = LineOf(A_, line);
      std::string frame;
      for (int c = 0; c < W; ++c)
        if (p[c] == ' ' || p[c] == '|' || p[c] >= 128) frame += char(p[c]);
      frame.resize(W, ' ');
      std::memcpy(p, frame.data(), W);
      // What is left of the line counts as the form's own again; Put then marks only the new text
      // as data.
      std::memset(A_.data.data() + size_t(line - 1) * W, 0, W);
      const std::string& text = texts_[nextText_];
      Put(A_, (line - 1) * W, std::string_view(text).substr(0, W));
      lastUsed_ = line;
    }
  }

  void PrintPage(bool first, bool last, uint32_t& linesWritten) {
    (void)first;
    (void)last;
    // Copies are made page by page: with two copies, page 1 goes out twice before page 2.
    const int copies = std::clamp<int>(print::PrintCopies(), 1, 99);
    for (int c = 0; c < copies; ++c) {
      // The break comes before a page, never after one, so the report neither starts nor ends with
      // an empty page.
      if (linesWritten > 0) SalesPrintOutput().NewPage();
      for (int line = 1; line <= kPageLines; ++line) {
        SalesPrintOutput().Line(ReportLineOf(A_, line));
        ++linesWritten;
        // The expected count allows one page for each document, so longer ones can pass it. The
        // larger number keeps the progress from exceeding its total.
        progress::Show(linesWritten, std::max(linesWritten, gRun.expectedLines));
        progress::SetLine2(std::string("Tisk řádku : "_kam) + std::to_string(linesWritten));
      }
    }
  }

  int kind_;
  std::string formName_;
  const invoices::TOpenTradeDocument& doc_;
  recfile::TRecordFile* header_;
  TArea A_;
  TArea B_;
  int H_ = 0, T_ = 0, F_ = 0, N_ = 0, B1_ = 0, B2_ = 0, B3_ = 0, count_ = 0, pages_ = 1;
  int strana_ = -1, footTop_ = kPageLines, textStart_ = 1, lastUsed_ = 0;
  std::vector<TSlotVariable> slots_;
  std::vector<std::string> texts_;
  size_t nextText_ = 0;
};

}  // namespace

TSalesPrintOutput::TSalesPrintOutput()
    : Line([](const std::string& line) { print::WriteReportTaggedLine(line); }), NewPage([] { print::NewPage(); }) {}

// Returns the one shared object by reference, so its two functions can be replaced to send the
// pages elsewhere.
TSalesPrintOutput& SalesPrintOutput() {
  static TSalesPrintOutput output;
  return output;
}

THook<bool()> SalesPrintQuestionHook{[] { return true; }};

void BeginSalesPrintRun() { gRun = TSalesRun{}; }

const TSalesPrintKind* SalesPrintKind(int kind) {
  for (const TSalesPrintKind& k : kKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

std::string DefaultSalesForm(int kind) {
  const shell::TInstallationRecord& r = shell::InstallationRecord();
  switch (kind) {
    case 0: return Trim(r.InsFrmTiskFak.view());
    case 1: return Trim(r.InsFrmTiskPena.view());
    case 3: return Trim(r.InsFrmTiskUpom.view());
    case 5: return Trim(r.InsFrmTiskDodList.view());
    case 6: return Trim(r.InsFrmTiskPrijateObje.view());
    case 7: return Trim(r.InsFrmTiskVystaveneObjed.view());
    case 8: return Trim(r.InsFrmTiskProdejn.view());
    case 9: return Trim(r.InsFrmTiskNabidka.view());
    case 10: return Trim(r.InsFrmTiskKalkulace.view());
    default: return {};
  }
}

std::string SalesDocumentFormName(int kind, const TTradeDocumentHeader& h) {
  const TSalesPrintKind* k = SalesPrintKind(kind);
  if (k == nullptr) return {};
  std::string name;
  // An invoice with FORMAUHR 3 takes this form whatever form number it carries.
  if (kind == 0 && h.FORMAUHR == 3) name = "PRN_DOBR.F01";
  else if (h.FORMULAR == 0) name = DefaultSalesForm(kind);
  else {
    const std::string_view mask = k->mask;
    name = std::string(mask.substr(0, mask.find('.') + 2)) + common::IntToText2ZeroPad(h.FORMULAR);
  }
  const size_t dot = name.find('.');
  // The letter after the dot is replaced by the chosen variant, for default forms and numbered
  // ones alike.
  if (dot != std::string::npos && dot + 1 < name.size()) name[dot + 1] = print::PrintChoice().FormVariantLetter;
  return name;
}

// False stops a walk over marked records. Documents that are merely left out return true.
bool PrintOneSalesDocument(int kind, recfile::TRecordFile* header, recfile::TRecordFile* lines, int32_t record) {
  TTradePrintData& d = TradePrintData();
  d.HeaderFile = header;
  d.LineFile = lines;
  d.Record = record;
  if (header == nullptr || !recfile::ReadRecordAt(header, HeaderBytes(d.Header), record)) {
    recfile::ResetEngineStatus();
    return false;
  }
  d.OldHeader = d.Header;
  TTradeDocumentHeader& h = d.Header;
  invoices::SelectVatRatesForDate(h.DENPOVIN != 0 ? h.DENPOVIN : h.DENODESL);
  // Tested before the stamp, so a document left out here gets no print date. Headers of type 2, as
  // PresetNewRevenueInvoice makes them, are not printed as invoices, and years before 1993 only as
  // reminders.
  if ((kind == 0 && h.TYPFAKT == 2) || (h.ROK < 1993 && kind != 3)) return true;
  // A header that claims more lines than a document holds is named and
  // left out; the walk goes on.
  if (!CheckTradeDocumentLineCount(h)) return true;
  print::AllocFormBuffers();
  const std::string formName = SalesDocumentFormName(kind, h);
  if (!print::LoadFormDefinitionChecked(formName)) {
    print::FreeFormBuffers();
    return false;
  }
  // The print date, written over the image as read: a record another
  // station changed meanwhile is refused (reported by the record services)
  // and the walk stops after this document.
  TTradeDocumentHeader stamped = h;
  stamped.DENTISKU = common::WorkingDate();
  NormalizeTradeDocumentHeader(stamped);
  const bool stampedOk = recfile::UpdateRecord(header, HeaderBytes(d.OldHeader), HeaderBytes(stamped), record);
  recfile::ResetEngineStatus();
  // Both copies take over the stored version. After a refused stamp they stay as read; the
  // document is still printed, but the result is false.
  if (stampedOk) h = d.OldHeader = stamped;
  auto doc = std::make_unique<invoices::TOpenTradeDocument>();
  HeaderOf(doc->Header) = h;
  if (lines != nullptr) ReadTradeDocumentLines(lines, h, doc->Lines.data());
  recfile::ResetEngineStatus();
  // A header of type 2 has its text in the header, so it is shown as the text of the first line.
  if (h.TYPFAKT == 2) doc->Lines[0].TEXRADKU = h.TEXTFAKT.view().substr(0, 35);
  const double rate = double(h.KURZ);
  // Rates 0 and 1 need no conversion. Otherwise the amounts are converted first and the VAT is
  // computed from the converted ones; the header is copied back because the printed variables read
  // it there.
  if (rate != 0 && rate != 1) {
    invoices::ConvertDocumentToDocumentCurrency(*doc);
    invoices::RecalculateDocumentVat(*doc);
    h = HeaderOf(doc->Header);
  }
  d.Loaded = doc.get();
  d.FixedLayout = true;
  d.DatePicture = print::PageImageText(0);
  d.PaymentTexts.clear();
  // The form's parameters 5 to 10 are its six payment texts.
  for (int i = 4; i < 10; ++i) d.PaymentTexts.push_back(print::PageImageText(i));
  TPageRun run(kind, formName, *doc, header);
  const bool pagesOk = run.Run(gRun.linesWritten);
  // The document is freed when this function returns, so the shared pointer to it must not stay
  // set.
  d.Loaded = nullptr;
  d.FixedLayout = false;
  d.DatePicture.clear();
  // Puts back the header with its stored amounts in place of the ones converted for printing.
  d.Header = d.OldHeader;
  print::FreeFormBuffers();
  return stampedOk && pagesOk;
}

namespace {

// The walk's callback has no argument for the kind or the line file, so both are handed over here
// and must be set before the walk starts.
int gKind = 0;
recfile::TRecordFile* gLines = nullptr;

bool PrintMarked(recfile::TRecordFile* header, uint8_t*) {
  if (progress::AskInterruptOnKey()) return false;
  return PrintOneSalesDocument(gKind, header, gLines, header->CurrentRecord);
}

}  // namespace

void PrintSalesDocument(int kind, recfile::TRecordFile* header, recfile::TRecordFile* lines) {
  const TSalesPrintKind* k = SalesPrintKind(kind);
  if (k == nullptr || header == nullptr) return;
  // A missing default form ends the command before any question or progress window; kinds 9 and 10
  // are not tested here.
  if (kind != 9 && kind != 10 && !common::CheckPathExists(shell::GetFormsFolder() + DefaultSalesForm(kind))) return;
  const bool marked = recfile::SelectedRecordCount(recfile::SelectionState.Selection) > 0;
  std::string title;
  // The noun is a stem: "faktur" becomes "faktury" for marked records and "fakturu" for a single
  // one.
  if (marked) title = std::string("vybrané "_kam) + std::string(k->noun) + "y";
  else title = std::string(k->noun) + (kind == 5 ? "" : "u");
  if (!SalesPrintQuestionHook()) return;
  print::TReportOutputState& out = print::ReportOutput();
  const std::string name = shell::GetListFolder() + shell::GetFileName(kReportFileCode);
  out.ReportFileName = name;
  out.AppendOutput = false;
  if (print::OpenReportOutput(print::EmptyProcedure)) return;
  progress::Open(std::string(" Tisk "_kam) + title);
  BeginSalesPrintRun();
  // Counts one page for each document: three marked documents in two copies give 3 * 2 * 65 = 390
  // lines.
  gRun.expectedLines = uint32_t(std::max<int32_t>(1, recfile::SelectedRecordCount(recfile::SelectionState.Selection))) *
                       uint32_t(std::clamp<int>(print::PrintCopies(), 1, 99)) * kPageLines;
  gKind = kind;
  gLines = lines;
  const uint16_t pageLength = out.PageLength;
  // Raised for the run so that the report's own page length does not break the pages, which
  // PrintPage already separates; the old value is put back before the report is closed.
  out.PageLength = 32000;
  if (marked) {
    TTradeDocumentHeader buffer{};
    recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", header, HeaderBytes(buffer), PrintMarked);
  } else if (header->CurrentRecord > 0) {
    PrintOneSalesDocument(kind, header, lines, header->CurrentRecord);
  }
  recfile::ResetEngineStatus();
  out.PageLength = pageLength;
  print::CloseReportOutput();
  progress::Close();
  // A run that printed no page (its form missing or refused, its documents
  // left out) leaves an empty report: shown, it would print a blank page.
  if (gRun.linesWritten > 0) recfile::ViewReportHook(name);
}

}  // namespace orb::trade
