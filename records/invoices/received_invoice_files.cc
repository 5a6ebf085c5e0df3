/*
 * Keeps the received invoices on disk: it brings stored headers and lines into their present form,
 * opens and closes the header and line files as a pair, and reads or changes single invoices. A
 * record of an earlier layout is copied field by field, then normalised, so derived fields and
 * text forms come from one place. The first pair of files carries a selection summary that marking
 * in a browse updates through callbacks; the second pair has none. Those callbacks take the
 * invoice from the shared header buffer. Readers open the first pair when it is closed and close
 * it again afterwards.
 */
#include "records/invoices/received_invoice_files.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/codelists/code_list.h"
#include "records/codelists/normalisers.h"
#include "records/invoices/received_invoice_fields.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/document_services.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/shell_values.h"

namespace orb::invoices {

namespace {

using codelists::Cut;
using codelists::Pad;

const TReceivedInvoiceHeader& Header(const uint8_t* p) { return *reinterpret_cast<const TReceivedInvoiceHeader*>(p); }

bool Blank(std::string_view t) { return common::TrimText(t).empty(); }

// Gives the text its full stored width, so equal texts compare equal whatever padding they came
// with.
template <size_t N>
void PadField(TStr<N>& t) {
  t = Pad(t.view(), N);
}

// Blank becomes the given text, anything else is padded with blanks.
template <size_t N>
void PaddedOr(TStr<N>& t, std::string_view whenBlank) {
  t = Pad(Blank(t.view()) ? whenBlank : t.view(), N);
}

// The shape is checked before the month is taken out, so PeriodMonth gets well-formed text here.
// Months 13 and 14 are accepted: "14-24" passes, "15-24" and "3-24" do not.
bool IsValidPeriodText(std::string_view p) {
  if (p.size() != 5 || p[2] != '-') return false;
  for (size_t i : {0u, 1u, 3u, 4u})
    if (p[i] < '0' || p[i] > '9') return false;
  const int month = common::PeriodMonth(p);
  return month >= 1 && month <= 14;
}

std::string PeriodOfDate(common::TDayNumber date) {
  int16_t day = 0, month = 0, year = 0;
  common::DateToDMY(date, day, month, year);
  // The double remainder keeps the year part within 0 to 99 even for a negative year: 2024 gives
  // 24, -1 gives 99.
  return common::IntToText2ZeroPad(month) + "-" + common::IntToText2ZeroPad(((year % 100) + 100) % 100);
}

template <size_t L, size_t S>
void CompleteNumberPair(TStr<L>& longForm, TStr<S>& shortForm) {
  // CompleteAccountCode changes standard strings, so the fields go through copies and are written
  // back. Despite its name it serves the invoice number pairs here.
  std::string l = longForm.str(), s = shortForm.str();
  CompleteAccountCode(l, s);
  longForm = l;
  shortForm = s;
}

bool AnyNonZero(std::initializer_list<const TReal48*> values) {
  // Tests the stored values for exact zero, with no rounding tolerance.
  for (const TReal48* x : values)
    if (!x->IsZero()) return true;
  return false;
}

// A length-prefixed text of an earlier layout: the length byte at offset,
// at most width characters after it, never past the stored length.
std::string OldText(const uint8_t* image, uint16_t length, size_t offset, size_t width) {
  // An offset beyond the stored record gives an empty text, which is how fields that a short
  // record lacks come out blank.
  if (offset >= length) return {};
  size_t n = std::min<size_t>(image[offset], width);
  // Cuts the text at the end of the record: with length 100, offset 95 and a length byte of 10, 4
  // characters are left.
  n = std::min<size_t>(n, length - offset - 1);
  return std::string(reinterpret_cast<const char*>(image + offset + 1), n);
}

template <class T>
T OldValue(const uint8_t* image, uint16_t length, size_t offset) {
  T v{};
  // A value that lies partly past the end counts as absent and stays zero. The copy by bytes also
  // avoids reading an unaligned number.
  if (offset + sizeof(T) <= length) std::memcpy(&v, image + offset, sizeof(T));
  return v;
}

// Returns the text without its surrounding blanks.
std::string Blanks(std::string_view s) { return common::TrimText(s); }

std::string RightAligned(std::string_view s, size_t width) {
  std::string t = Blanks(s);
  // Too long a text loses characters on the left, as the end of a number tells more: in width 6,
  // "12345678" becomes "345678" and "42" becomes "    42".
  if (t.size() > width) t = t.substr(t.size() - width);
  return std::string(width - t.size(), ' ') + t;
}

}  // namespace

// Brings the 10-character and 6-character forms of one number into step. The long form wins
// whenever it is filled, because the short one cannot hold its first four characters.
void CompleteAccountCode(std::string& longForm, std::string& shortForm) {
  if (Blanks(longForm).empty()) {
    std::string s = RightAligned(shortForm, 6);
    // With both forms blank the number becomes a right-aligned "0" in both, never an empty text.
    if (Blanks(s).empty()) s = "     0";
    shortForm = s;
    longForm = RightAligned(s, 10);
    return;
  }
  longForm = RightAligned(longForm, 10);
  // The long form is exactly 10 characters by now, so taking 6 from position 4 is in range:
  // "2024000123" gives "000123".
  shortForm = RightAligned(longForm.substr(4, 6), 6);
}

// Does the same for the line keys, where the line order takes the last 2 characters of both forms.
// A filled 12-character key wins; a blank one is built from the 8-character key.
void ConvertAccountCode(std::string& key12, std::string& key8) {
  std::string old = key8;
  old.resize(8, ' ');
  if (Blanks(key12).empty()) {
    key12 = NormalizeOldLineKey(old);
    return;
  }
  std::string k = key12;
  k.resize(12, ' ');
  // Drops the first four characters of the number and keeps the line order: "2024000123 5" becomes
  // "000123 5".
  key8 = k.substr(4, 6) + k.substr(10, 2);
}

std::string NormalizeOldLineKey(std::string_view key8) {
  std::string old(key8);
  // The filling to 8 matters: taking characters from position 6 of a shorter text would throw.
  old.resize(8, ' ');
  // The number moves to the right of its 10 characters and the order follows: "000123 5" becomes "
  // 000123 5".
  return RightAligned(old.substr(0, 6), 10) + old.substr(6, 2);
}

// ---- Normalisation --------------------------------------------------------------

void NormalizeReceivedInvoiceHeader(TReceivedInvoiceHeader& h) {
  // Runs after every conversion and may run again on a finished record, so each step takes its own
  // result as input without harm. Code that fills a header by hand needs it before storing, or
  // keys and comparisons meet texts in another form.
  common::CountryCodeOrDefault(h.H_KOD_ZEME);
  common::TwoLetterCodeOrZero(h.STAT_ODESL);
  common::TwoLetterCodeOrZero(h.STAT_PUVOD);
  DigitsOrZero(h.KRAJ_URCEN);
  DigitsOrZero(h.TRANSAKCE);
  PaddedOr(h.DODACIPODM, "000");
  PaddedOr(h.DRUHDOPRAV, "0");
  PaddedOr(h.ZVLAPOHYB, "00");
  // With the hook off the two totals are refreshed from the plain amounts, so they agree with what
  // the amount functions return. With it on they are data in their own right and must not be
  // overwritten.
  if (!common::InsMSaldoHook()) {
    h.SUMPREDPIS = double(h.FAKTKCS) + double(h.KURZROZD);
    h.SUM_UHRADA = h.UHRADKCS;
  }
  // A blank period is taken from the date, while an unreadable VAT period becomes "00-00": it is
  // marked as unset, not guessed.
  if (Blank(h.OBDOBI.view())) h.OBDOBI = PeriodOfDate(h.DATPORIZ);
  if (!IsValidPeriodText(h.OBDOBI_DPH.view())) h.OBDOBI_DPH = "00-00";
  // The stored long number is what key 1 is built from, so it must be completed before the record
  // is written.
  CompleteNumberPair(h.CISLOFA, h.CISLOFA6);
  CompleteNumberPair(h.ODKAZFA, h.ODKAZFA6);
  CompleteNumberPair(h.STORNOFA, h.STORNOFA6);
  DigitsOrZero(h.DOKLA141);
  DigitsOrZero(h.VARSYMB);
  DigitsOrZero(h.KONSTSYM);
  DigitsOrZero(h.CISLOBJE);
  DigitsOrZero(h.CISPRAC);
  DigitsOrZero(h.HSTRED);
  PadField(h.FORMAUHR);
  PadField(h.TEXTFAKT);
  PadField(h.NAZPRAC);
  PadField(h.DIC_DODA);
  PadField(h.NAZEDODA);
  PadField(h.NAZEDOD2);
  PadField(h.ADRESA1);
  PadField(h.ADRESA2);
  // The installation setting decides the written form of account numbers.
  // SetReceivedInvoicesCompanyId uses the same setting, so its comparison meets the same form.
  const bool dash = shell::InstallationRecord().InsUpravitUcetBa != 0;
  h.UCETVRUB = codelists::FormatBankAccountNumber(h.UCETVRUB.view(), dash);
  h.UCTBANKY = codelists::FormatBankAccountNumber(h.UCTBANKY.view(), dash);
  h.KODVRUB = BankCodeOrZero(h.KODVRUB.view());
  h.KODBANKY = BankCodeOrZero(h.KODBANKY.view());
  // Unlike the symbols above, this one goes through the variant without "OrZero".
  h.SPECSYMB = common::RightAlignNumber(common::TrimText(h.SPECSYMB.view()), 16);
  for (TStr<6>* a : {&h.SUAUDODA, &h.CISUCETY1, &h.CISUCETY2}) ZeroPaddedAccount(*a);
  h.ICO = common::RightAlignNumberOrZero(common::TrimText(h.ICO.view()), 8);
  h.PSC = common::RightAlignNumberOrZero(common::TrimText(h.PSC.view()), 5);
  PaddedOr(h.KODMENY, "0");
  h.ZEME = common::ZeroPadNumber(common::TrimText(h.ZEME.view()), 3);
  h.Reserved478[0] = h.Reserved478[1] = 0;
  h.HODNEURO = 0.0;
  // The tolerance keeps a zero or almost zero coefficient from being a divisor; HODNEURO then
  // stays 0. Otherwise 1000 with a coefficient of 25 gives 40.
  if (std::fabs(double(h.KOEFEURO)) >= common::kRealTolerance) h.HODNEURO = double(h.HODMENY) / double(h.KOEFEURO);
  if (h.KURZ.IsZero()) {
    h.UHRMENY = 0.0;
  } else {
    // The paid amount follows the mikrosaldo setting, e.g. 2520 paid at a rate of 25.2 gives 100.
    double paid = ReceivedInvoicePaidAmount(h) / double(h.KURZ);
    common::RoundReal(paid, true, 0, common::rmHalfUp);
    h.UHRMENY = paid;
  }
}

void NormalizeReceivedInvoiceLine(TReceivedInvoiceLine& l) {
  // Both keys are worked on as copies, since either one may be the source of the other.
  std::string key = l.CISRADKU.str(), old = l.CISRADKU8.str();
  ConvertAccountCode(key, old);
  // The stored key always gets 12 characters, the length that the key builder and its descriptor
  // use.
  l.CISRADKU = Pad(key, 12);
  l.CISRADKU8 = old;
  CompleteNumberPair(l.RCISLOFA, l.RCISLOFA6);
  DigitsOrZero(l.ZAVSTRED);
  DigitsOrZero(l.ZAKAZKA);
  DigitsOrZero(l.STROJ);
  DigitsOrZero(l.VYKON);
  DigitsOrZero(l.POZSTAJ);
  DigitsOrZero(l.OJ2);
  ZeroPaddedAccount(l.SUAUB);
  PadField(l.TEXTRADKU);
}

// ---- Conversion -----------------------------------------------------------------

bool ConvertReceivedInvoiceHeader(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  // A deleted slot is refused before the new image or the length is touched.
  if (codelists::IsDeletedSlot(oldImage)) return false;
  // The length is both input and output, so the stored value is kept for the bounds checks below.
  const uint16_t stored = length;
  // Fields that the old record lacks are never written, so they must start as zero bytes.
  std::memset(newImage, 0, kReceivedInvoiceHeaderLength);
  auto& h = *reinterpret_cast<TReceivedInvoiceHeader*>(newImage);
  // Byte 480 exists only in a record of at least 481 bytes; a shorter one counts as version 0.
  const uint8_t version = stored > 480 ? oldImage[480] : 0;
  if (version == 0) {
    // The readers take offsets of the earlier layout, which differ from those in the header
    // structure, and give blank or zero past the stored end.
    const auto text = [&](size_t offset, size_t width) { return OldText(oldImage, stored, offset, width); };
    const auto real = [&](size_t offset) { return OldValue<TReal48>(oldImage, stored, offset); };
    const auto date = [&](size_t offset) { return OldValue<int32_t>(oldImage, stored, offset); };
    const auto byte = [&](size_t offset) { return OldValue<uint8_t>(oldImage, stored, offset); };
    h.VERZE = 1;
    // The earlier layout has no source for these fields here, so they get their "none" values. The
    // six-character numbers are widened to ten by the normalisation.
    h.HSTRED = "    0";
    h.DRUHFAKT = "000";
    h.ODKAZFA = "     0";
    h.STORNOFA = "     0";
    h.ZEME = "000";
    // Only the short number is filled; the blank CISLOFA is then completed from it when the header
    // is normalised.
    h.CISLOFA6 = text(5, 6);
    h.ICO = common::ZeroPadNumber(common::TrimText(text(12, 8)), 8);
    h.VARSYMB = text(21, 10);
    h.OBDOBI = text(32, 5);
    h.KODBANKY = text(38, 4);
    h.KONSTSYM = text(43, 4);
    h.CISLOBJE = text(48, 10);
    // The one date serves both as the date of issue and as the date of the currency rate field.
    h.DENVYSTA = h.DATMENY = date(57);
    h.DENSPLAT = date(61);
    h.FORMAUHR = text(65, 1);
    h.TEXTFAKT = text(67, 20);
    h.FAKTKCS = real(88);
    h.CISPRAC = text(94, 6);
    h.DATPREVZ = date(101);
    h.DATVRACE = date(105);
    h.UCETVRUB = text(109, 16);
    h.KODVRUB = text(126, 4);
    h.UZAV_DPH = byte(131);
    h.UCTBANKY = text(133, 16);
    h.SUAUDODA = text(150, 6);
    h.NAZPRAC = text(163, 20);
    h.NAZEDODA = text(184, 25);
    h.SPECSYMB = text(210, 16);
    h.VETYB141 = byte(228);
    h.DIC_DODA = text(248, 16);
    h.ZAKL0DPH = real(265);
    h.ZAKL1DPH = real(271);
    h.ZAKL2DPH = real(277);
    h.CAST1DPH = real(283);
    h.CAST2DPH = real(289);
    h.DATEXPRT = date(309);
    h.DATPORIZ = date(313);
    h.DATLIKVI = date(317);
    h.DATPRIKA = date(321);
    h.DATVYRAZ = date(325);
    h.DATUHRAD = date(329);
    h.DATLI147 = date(333);
    h.UHRADKCS = real(337);
    h.CISUZ147 = byte(344);
    h.DOKLA141 = text(351, 6);
    h.DATUZ141 = date(358);
    h.DATUZ147 = date(375);
    h.CISUZ141 = byte(379);
    h.Reserved328 = OldValue<uint16_t>(oldImage, stored, 381);
    h.KURZ = real(384);
    h.DATUSKUT = date(426);
    const std::string currency = text(430, 3);
    h.KODMENY = Pad(Blank(currency) ? std::string_view("0") : std::string_view(currency), 3);
    h.ZAKDPH = byte(481);
    h.ODPOCET = byte(482);
    // Needs both CAST amounts from above. Without them the type is 0; otherwise the old code moves
    // up by one, so an old 0 becomes 1 and stays distinct from "none".
    h.TYPFAKT = h.CAST1DPH.IsZero() && h.CAST2DPH.IsZero() ? 0 : uint8_t(byte(383) + 1);
    double foreign = 0;
    // Without a rate the foreign amount is 0; otherwise 2520 at 25.2 gives 100, rounded to
    // hundredths.
    if (!h.KURZ.IsZero()) {
      foreign = double(h.FAKTKCS) / double(h.KURZ);
      common::RoundToHundredths(foreign);
    }
    h.HODMENY = foreign;
  } else {
    // A shorter record leaves zeros at the end, and a longer one is cut to the size of the new
    // image.
    std::memcpy(newImage, oldImage, std::min<uint16_t>(stored, kReceivedInvoiceHeaderLength));
    // Must come before the normalisation, which turns a blank order number into "0" and so would
    // hide that it was missing.
    if (Blank(h.CISLOBJE.view())) h.CISLOBJE = h.CISLOBJE8.view();
    // NAROKDPH sits at 614, so a record under 615 bytes ends before it and the zero in the new
    // image is no real answer.
    if (stored < kHeaderLengthBeforeClaimKind) {
      // The "_1" group is tested first, so it decides when both groups hold amounts.
      if (AnyNonZero({&h.ZDPH_SS_1, &h.ZDPH_ZS_1, &h.HDPH_SS_1, &h.HDPH_ZS_1})) h.NAROKDPH = 0;
      else if (AnyNonZero({&h.ZDPH_SS_0, &h.ZDPH_ZS_0, &h.HDPH_SS_0, &h.HDPH_ZS_0})) h.NAROKDPH = 1;
      else h.NAROKDPH = 2;
    }
  }
  // The link bytes belong to the engine, and the copied ones came from another record image.
  std::memset(h.Link, 0, sizeof h.Link);
  // Comes last, as it derives fields from the ones filled above.
  NormalizeReceivedInvoiceHeader(h);
  length = kReceivedInvoiceHeaderLength;
  return true;
}

bool ConvertReceivedInvoiceLine(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (codelists::IsDeletedSlot(oldImage)) return false;
  const uint16_t stored = length;
  std::memset(newImage, 0, kReceivedInvoiceLineLength);
  auto& l = *reinterpret_cast<TReceivedInvoiceLine*>(newImage);
  // For a line only version 1 is copied as it stands, while a header is copied for any version but
  // 0.
  const uint8_t version = stored > 4 ? oldImage[4] : 0;
  if (version == 1) {
    std::memcpy(newImage, oldImage, std::min<uint16_t>(stored, kReceivedInvoiceLineLength));
  } else {
    // In this branch too the offsets are those of the earlier layout, and fields past the stored
    // end come out blank or zero.
    const auto text = [&](size_t offset, size_t width) { return OldText(oldImage, stored, offset, width); };
    l.VERZE = 1;
    // CISRADKU stays blank here, so the normalisation builds it from this short key.
    l.CISRADKU8 = Cut(text(5, 255), 8);
    l.ZAVSTRED = text(15, 5);
    l.ZAKAZKA = text(38, 4);
    l.STROJ = text(43, 4);
    l.VYKON = text(48, 4);
    l.POZSTAJ = text(53, 5);
    l.SUAUB = text(21, 6);
    l.KCS = OldValue<TReal48>(oldImage, stored, 59);
    l.PRACOVISTE = OldValue<int32_t>(oldImage, stored, 28);
    l.AKCE = OldValue<int32_t>(oldImage, stored, 32);
    l.OJ2 = "     0";
  }
  NormalizeReceivedInvoiceLine(l);
  length = kReceivedInvoiceLineLength;
  return true;
}

// Called by the engine through the CanDelete slot. Both closings are collected before the one lock
// check, and the check is made even when neither flag is set.
bool CanDeleteReceivedInvoice(const uint8_t* record) {
  const TReceivedInvoiceHeader& h = Header(record);
  uint8_t flags = 0;
  if (h.DATUZ141 > 0) flags |= common::dlAccountingClosing;
  if (h.UZAV_DPH != 0) flags |= common::dlVatClosing;
  return common::CheckDocumentLock(h.CISLOFA.view(), flags);
}

// ---- Tables ---------------------------------------------------------------------

TReceivedInvoiceFiles& ReceivedInvoiceFiles() {
  static TReceivedInvoiceFiles f;
  return f;
}

TReceivedInvoiceFiles& SecondReceivedInvoiceFiles() {
  static TReceivedInvoiceFiles f;
  return f;
}

namespace {

// The slots of a record file's control record that the code-list family
// fills after InitRecordFile; a browse of the headers adds its colours,
// its text search and its delete (invoices/core/received_invoice.h).
void SetUpTable(recfile::PRecordFile& file, std::string_view title, std::string_view name, uint16_t keyCount,
                uint16_t length, recfile::TKeyBuilderProc keys, recfile::TDescribeKeysProc describe,
                recfile::TConvertRecordProc convert) {
  // Has to run first: the lines after it write into the control record that it sets up.
  codelists::SetUpPlainTable(file, title, name, keyCount, length, keys, describe, convert);
  file->KeepPlace = 1;
  file->DirectoryList = shell::GetArchiveFolder();
}

}  // namespace

void InitReceivedInvoiceHeaderFile(recfile::PRecordFile& file, std::string_view name) {
  SetUpTable(file, "Dodavatelské faktury"_kam, name, kReceivedInvoiceKeyCount, kReceivedInvoiceHeaderLength,
             BuildReceivedInvoiceKey, ReceivedInvoiceKeyDescriptors, ConvertReceivedInvoiceHeader);
  // Marking an invoice and refreshing the browse keep the selection summary up to date through
  // these two slots.
  file->AfterMark = OnReceivedInvoiceMarked;
  file->Refresh = ResetReceivedInvoiceSelectionSummary;
  file->CanDelete = CanDeleteReceivedInvoice;
}

void InitReceivedInvoiceLineFile(recfile::PRecordFile& file, std::string_view name) {
  SetUpTable(file, "Přijatá faktura - řádky"_kam, name, 1, kReceivedInvoiceLineLength, BuildReceivedInvoiceLineKey,
             ReceivedInvoiceLineKeyDescriptors, ConvertReceivedInvoiceLine);
}

namespace {

// Opens both files or halts the program, so a caller that gets control back can rely on the two
// being open. The link between lines and header is made before the files are opened.
void OpenPair(TReceivedInvoiceFiles& f, std::string_view headerName, std::string_view lineName, bool linked) {
  // Both names are checked before any control record is set up, so an overlong name leaves nothing
  // half done.
  if (headerName.size() > platform::MaxFileNameLength || lineName.size() > platform::MaxFileNameLength) Halt(501);
  InitReceivedInvoiceHeaderFile(f.Header, headerName);
  InitReceivedInvoiceLineFile(f.Lines, lineName);
  if (linked) recfile::LinkRecordFiles(f.Lines, f.Header);
  if (!recfile::OpenRecordFile(f.Header) || !recfile::OpenRecordFile(f.Lines)) Halt(501);
}

// Releases both files even when closing one fails, and halts only at the end. Files that were
// never set up are skipped.
void ClosePair(TReceivedInvoiceFiles& f) {
  bool failed = false;
  for (recfile::PRecordFile* t : {&f.Header, &f.Lines}) {
    if (*t == nullptr) continue;
    if (!recfile::IsRecordFileClosed(*t) && !recfile::CloseRecordFile(*t)) failed = true;
    recfile::DisposeRecordFile(*t);
  }
  // Marks made after this point are ignored, since the callbacks find no summary.
  f.Summary.reset();
  if (failed) Halt(501);
}

}  // namespace

void OpenReceivedInvoiceFiles(std::string_view headerName, std::string_view lineName) {
  TReceivedInvoiceFiles& f = ReceivedInvoiceFiles();
  OpenPair(f, headerName, lineName, true);
  // Created once the pair is open, so every opening starts with an empty selection.
  f.Summary = std::make_unique<TReceivedInvoiceSelectionSummary>();
}

void CloseReceivedInvoiceFiles() { ClosePair(ReceivedInvoiceFiles()); }

void OpenSecondReceivedInvoiceFiles(std::string_view headerName, std::string_view lineName) {
  // These files are left unlinked, unlike the first pair.
  OpenPair(SecondReceivedInvoiceFiles(), headerName, lineName, false);
}

void CloseSecondReceivedInvoiceFiles() { ClosePair(SecondReceivedInvoiceFiles()); }

bool AreReceivedInvoiceFilesOpen() {
  const TReceivedInvoiceFiles& f = ReceivedInvoiceFiles();
  // Looks at the header file alone, which is enough because OpenPair halts unless both files open.
  return f.Header != nullptr && f.Header->Magic == recfile::RecordFileOpenMagic;
}

// One buffer for the whole program. The export size and the mark callback read it, so it must hold
// the invoice being marked when they run.
TReceivedInvoiceHeader& ReceivedInvoiceHeaderBuffer() {
  static TReceivedInvoiceHeader h{};
  return h;
}

// While true, marking sums what is still to be paid instead of the full invoice amount.
bool& ReceivedInvoicePaymentOrderStep() {
  static bool step = false;
  return step;
}

THook<void(recfile::TRecordFile*)> ReceivedInvoiceSelectionChangedHook([](recfile::TRecordFile*) {});

namespace {
TReceivedInvoiceSelectionSummary* Summary() { return ReceivedInvoiceFiles().Summary.get(); }
}  // namespace

int32_t ReceivedInvoiceExportSize() {
  // Size of the header plus its lines, e.g. 3 lines give 647 + 3 * 136 = 1055 bytes.
  return kReceivedInvoiceHeaderLength +
         kReceivedInvoiceLineLength * ReceivedInvoiceLineCount(ReceivedInvoiceHeaderBuffer());
}

void OnReceivedInvoiceMarked(bool marked) {
  TReceivedInvoiceSelectionSummary* s = Summary();
  if (s == nullptr) return;
  const TReceivedInvoiceHeader& h = ReceivedInvoiceHeaderBuffer();
  // Marking and unmarking must see the same step setting and the same header contents; otherwise
  // the amount taken off differs from the one added.
  const double amount = ReceivedInvoicePaymentOrderStep() ? ReceivedInvoiceBalance(h) : double(h.FAKTKCS);
  // Unmarking subtracts what marking added: 1000 and 500 marked give a count of 2 and a sum of
  // 1500, and unmarking the second goes back to 1 and 1000.
  const int sign = marked ? 1 : -1;
  s->ExportSize += sign * ReceivedInvoiceExportSize();
  s->Count += sign;
  s->Sum += sign * amount;
  // Called after the totals are updated, so a listener can show the new ones.
  ReceivedInvoiceSelectionChangedHook(ReceivedInvoiceFiles().Header);
}

void ResetReceivedInvoiceSelectionSummary() {
  // Clears the totals but keeps the object, whose presence tells the callbacks that the pair is in
  // use.
  if (TReceivedInvoiceSelectionSummary* s = Summary()) {
    s->ExportSize = 0;
    s->Count = 0;
    s->Sum = 0;
  }
}

void SetSelectionSum(double amount) {
  if (TReceivedInvoiceSelectionSummary* s = Summary()) s->Sum = amount;
}

double GetSelectionSum() {
  const TReceivedInvoiceSelectionSummary* s = Summary();
  return s == nullptr ? 0.0 : s->Sum;
}

// ---- Reads of one invoice ---------------------------------------------------------

TReceivedInvoiceFilesScope::TReceivedInvoiceFilesScope() : opened_(!AreReceivedInvoiceFilesOpen()) {
  // Remembers whether this scope did the opening. Nested scopes and files opened by a browse are
  // thus left open by the destructor.
  if (opened_)
    OpenReceivedInvoiceFiles(shell::GetFileName(kReceivedInvoiceHeaderFileCode),
                             shell::GetFileName(kReceivedInvoiceLineFileCode));
}

TReceivedInvoiceFilesScope::~TReceivedInvoiceFilesScope() {
  if (opened_) CloseReceivedInvoiceFiles();
}

// The number must already be right-aligned to 10 characters, as stored. The answer is false when
// there is no such invoice.
bool ReadReceivedInvoiceHeader(std::string_view number10, TReceivedInvoiceHeader& h) {
  TReceivedInvoiceFilesScope scope;
  h = TReceivedInvoiceHeader{};
  // The search takes its key from the record buffer, so the number goes there after the rest is
  // cleared.
  h.CISLOFA = number10;
  const bool found = recfile::ReadRecordByMainKey(ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&h));
  // A missing invoice is a normal answer here, so its status must not remain for the next
  // operation.
  recfile::ResetEngineStatus();
  return found;
}

// Reads the invoice, lets the caller change it and writes it back. The result is false when it is
// not found or the update fails. The header is not normalised here, so the change must leave
// fields in their stored form.
bool RewriteReceivedInvoiceHeader(std::string_view number10,
                                  const std::function<void(TReceivedInvoiceHeader& h)>& change) {
  TReceivedInvoiceFilesScope scope;
  recfile::TRecordFile* f = ReceivedInvoiceFiles().Header;
  TReceivedInvoiceHeader old{};
  old.CISLOFA = number10;
  int32_t record = 0;
  recfile::ResetEngineStatus();
  if (!recfile::ReadRecordByMainKeyRefOrReport(f, reinterpret_cast<uint8_t*>(&old), record)) {
    recfile::ResetEngineStatus();
    return false;
  }
  // The update takes both images, so the one read from the file is kept unchanged beside the copy
  // that is edited.
  TReceivedInvoiceHeader h = old;
  change(h);
  const bool ok =
      recfile::UpdateRecord(f, reinterpret_cast<const uint8_t*>(&old), reinterpret_cast<uint8_t*>(&h), record);
  recfile::FlushRecordFile(f);
  recfile::ResetEngineStatus();
  return ok;
}

std::string ReceivedInvoiceText(std::string_view account, std::string_view invoice) {
  TReceivedInvoiceHeader h{};
  // The account is checked as well as the number, and an invoice booked on another account gives
  // an empty text.
  if (!ReadReceivedInvoiceHeader(common::RightAlignNumber(invoice, 10), h) ||
      common::TrimText(h.SUAUDODA.view()) != common::TrimText(account))
    return {};
  const std::string a = common::TrimText(h.TEXTFAKT.view()), b = common::TrimText(h.NAZEDODA.view());
  // The comma appears only between two filled parts. At most 20 + 2 + 25 = 47 characters arise,
  // within the limit of 50.
  return (a.empty() || b.empty() ? a + b : a + ", " + b).substr(0, 50);
}

namespace {

// The payment triple in one comparable form: each part trimmed, "0" when
// blank, so an account typed with or without padding matches.
std::string TriplePart(std::string_view t) {
  const std::string v = common::TrimText(t);
  // Texts of zeros count as blank too, so "0000" and an empty bank code match.
  return common::IsBlankOrZero(v) ? std::string("0") : v;
}

}  // namespace

// Writes the company number into each invoice with the given account, bank code and symbol, and
// returns how many were changed.
int SetReceivedInvoicesCompanyId(std::string_view newIco, std::string_view account, std::string_view bankCode,
                                 std::string_view symbol) {
  // The sought values pass through the same formatting as stored ones, so the caller may give them
  // as typed.
  const std::string wanted[3] = {
      TriplePart(codelists::FormatBankAccountNumber(account, shell::InstallationRecord().InsUpravitUcetBa != 0)),
      TriplePart(codelists::NormalizeBankCode(bankCode)), TriplePart(symbol)};
  // An all-empty triple would match each invoice that has no bank details, and all of those would
  // get this company number.
  if (wanted[0] == "0" && wanted[1] == "0" && wanted[2] == "0") return 0;
  const bool opened = !AreReceivedInvoiceFilesOpen();
  if (opened)
    OpenReceivedInvoiceFiles(shell::GetFileName(kReceivedInvoiceHeaderFileCode),
                             shell::GetFileName(kReceivedInvoiceLineFileCode));
  recfile::TRecordFile* table = ReceivedInvoiceFiles().Header;
  int changed = 0;
  TReceivedInvoiceHeader h{};
  int32_t number = 0;
  std::string key;
  // The walk follows key 1, which does not contain ICO, so writing the new company number does not
  // move a record along the path being read.
  recfile::ClearKeyPosition(table, 1);
  while (recfile::ReadNextByKey(table, reinterpret_cast<uint8_t*>(&h), 1, number, key)) {
    if (TriplePart(h.UCTBANKY.view()) != wanted[0] || TriplePart(h.KODBANKY.view()) != wanted[1] ||
        TriplePart(h.SPECSYMB.view()) != wanted[2])
      continue;
    const TReceivedInvoiceHeader old = h;
    h.ICO = common::TrimText(newIco);
    // Gives ICO its stored form before the comparison below. The other fields are normalised as
    // well, so an invoice can count as changed through one of them.
    NormalizeReceivedInvoiceHeader(h);
    // Spares a write, and keeps the count to records that really differ.
    if (std::memcmp(&old, &h, sizeof h) == 0) continue;
    // An update that fails is left out of the count and its status is cleared, so the walk goes on
    // with the next invoice.
    if (recfile::UpdateRecord(table, reinterpret_cast<const uint8_t*>(&old), reinterpret_cast<const uint8_t*>(&h),
                              number))
      ++changed;
    else recfile::ResetEngineStatus();
  }
  recfile::ResetEngineStatus();
  if (opened) CloseReceivedInvoiceFiles();
  return changed;
}

}  // namespace orb::invoices
