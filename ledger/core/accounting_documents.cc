#include "ledger/core/accounting_documents.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "codelists/core/normalisers.h"
#include "ledger/core/accounting_documents_services.h"
#include "ledger/core/document_payments.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/command_line.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/login_values.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "common/document_services.h"

namespace orb::ledger {

namespace {

constexpr int kWorkAreaHalt = 502;

std::unique_ptr<TDocumentWorkArea>& WorkAreaPtr() {
  static std::unique_ptr<TDocumentWorkArea> p;
  return p;
}

template <size_t N>
std::string Padded(const TStr<N>& s) {
  return codelists::Pad(s.view(), N);
}
// Each normaliser leaves a text that is already in its form as it is (a
// full-length text is never padded or cut), without building it anew.
template <size_t N>
void PadText(TStr<N>& s) {
  if (s.len == N) return;
  s = Padded(s);
}
template <size_t N>
void NumberOrZero(TStr<N>& s) {
  // A right-aligned number, or one 0 after blanks (what a blank or zero
  // text becomes), comes out as it went in; the lone 0, most such fields of
  // a record, is seen at a glance.
  static constexpr char kBlanks[] = "                ";
  static_assert(N <= sizeof kBlanks);
  if (s.len == N && s.s[N - 1] == '0' && std::memcmp(s.s, kBlanks, N - 1) == 0) return;
  if (s.len == N && common::IsRightAlignedNumberOrZero(s.view())) return;
  // A blank or zero text becomes the same lone 0 every time.
  static const std::string zero = common::RightAlignNumberOrZero("0", int(N));
  if (common::IsBlankOrZero(s.view())) s = zero;
  else s = common::RightAlignNumberOrZero(s.view(), int(N));
}
template <size_t N>
void Account(TStr<N>& s) {
  // Six characters with none to trim at either end need neither trimming
  // nor filling with zeros.
  if (N == 6 && s.len == N && uint8_t(s[0]) > 32 && uint8_t(s[N - 1]) > 32) return;
  // An empty text (a column the file does not have) becomes the same
  // account every time.
  static const std::string empty = codelists::NormalizeAccount("");
  if (s.len == 0) s = empty;
  else s = codelists::NormalizeAccount(s.view());
}

std::string WithSeparator(std::string_view folder) {
  std::string f(folder);
  if (!f.empty() && f.back() != '\\' && f.back() != '/') f += '\\';
  return f;
}

}  // namespace

TDocumentWorkArea& DocumentWorkArea() {
  if (!WorkAreaPtr()) Halt(kWorkAreaHalt);
  return *WorkAreaPtr();
}
bool IsDocumentWorkAreaAllocated() { return bool(WorkAreaPtr()); }
void ResetDocumentWorkArea() {
  if (WorkAreaPtr() && WorkAreaPtr()->Lines) delete WorkAreaPtr()->Lines;
  WorkAreaPtr().reset();
}

// ---- Keys ---------------------------------------------------------------------

namespace {

// A key laid out in place, field after field, each cut or filled with
// blanks to its width (a text field's bytes past its length are no part of
// it).
struct TKeyText {
  char text[32];
  size_t length = 0;

  template <size_t W, size_t N>
  void Put(const TStr<N>& field) {
    static_assert(W <= N && W <= sizeof text);
    char* const to = text + length;
    std::memcpy(to, field.s, W);
    if (const size_t n = field.size(); n < W) std::memset(to + n, ' ', W - n);
    length += W;
  }
  // The bytes of a key encoding of a fixed width.
  template <size_t W>
  void Put(const std::string& bytes) {
    std::memcpy(text + length, bytes.data(), std::min(bytes.size(), W));
    length += std::min(bytes.size(), W);
  }
  void GiveTo(std::string& result) const {
    result.clear();
    result.append(text, length);
  }
  template <size_t W, size_t N>
  void SortKey(const TStr<N>& field) {
    char* const from = text + length;
    Put<W>(field);
    common::MakeSortKeyInPlace(from, W);
  }
};

}  // namespace

void BuildDocumentHeaderKey(std::string& result, const uint8_t* record, int keyNumber) {
  // Each key is laid out on the stack and given to the caller's text in one
  // piece: the import builds every key of every header it adds.
  const TAccountingDocumentHeader& h = AsDocumentHeader(record);
  TKeyText key;
  switch (keyNumber) {
    case 1: break;
    case 2: key.Put<6>(h.SUAUR); break;
    case 3: key.Put<6>(h.CISLOVETY); return key.GiveTo(result);
    case 4: key.Put<4>(recfile::LongKey(h.DATVYST)); break;
    case 5: key.SortKey<14>(h.TEXTPLATBY); break;
    case 6: key.SortKey<20>(h.JMENO); break;
    case 7: key.Put<6>(recfile::RealKey(double(h.KC_MADATI) + double(h.KC_DAL))); break;
    case 8: key.Put<10>(h.EVIDOKLAD); break;
    default: return result.clear();
  }
  key.Put<6>(h.DOKLAD);
  key.GiveTo(result);
}

void BuildDocumentLineKey(std::string& result, const uint8_t* record, int) {
  TKeyText key;
  key.Put<8>(AsDocumentLine(record).RADEKCISLO);
  key.GiveTo(result);
}

// ---- Set-up, open and close ----------------------------------------------------

bool CanDeleteAccountingDocument(const uint8_t* record) {
  const TAccountingDocumentHeader& h = AsDocumentHeader(record);
  uint8_t flags = 0;
  if (h.DATUZA != 0) flags |= common::dlAccountingClosing;
  if (h.UZAVERKADP != 0) flags |= common::dlVatClosing;
  return common::CheckDocumentLock(h.DOKLAD.view(), flags);
}

bool DocumentHeaderContainsText(const uint8_t* record, std::string_view text) {
  std::string_view bytes(reinterpret_cast<const char*>(record), kDocumentHeaderLength);
  return bytes.find(text) != std::string_view::npos;
}

THook<bool(const uint8_t*)> DocumentHeaderSearchHook{[](const uint8_t*) { return true; }};
THook<std::string()> MarkedDocumentsFrameTextHook{[] { return std::string(); }};

namespace {

bool DocumentHeaderRowFilter(const uint8_t* record) { return DocumentHeaderSearchHook(record); }

bool DeleteDocument(recfile::TRecordFile* table, uint8_t* record, int32_t number) {
  return DeleteAccountingDocument(table, record, number);
}

void OnDocumentMarked(bool marked) {
  if (!IsDocumentWorkAreaAllocated()) return;
  TDocumentWorkArea& w = DocumentWorkArea();
  const int sign = marked ? 1 : -1;
  w.MarkedCount += sign;
  w.MarkedSize += sign * (kDocumentHeaderLength + kDocumentLineLength * w.Header.POCETRADKU);
  w.MarkedMd += sign * double(w.Header.KC_MADATI);
  w.MarkedDal += sign * double(w.Header.KC_DAL);
  const std::string text = MarkedDocumentsFrameTextHook();
  if (!text.empty()) codelists::ShowBrowseFrameInfo(w.HeaderFile, text, w.MarkedCount > 0);
}

void OnDocumentMarksReset() {
  if (!IsDocumentWorkAreaAllocated()) return;
  TDocumentWorkArea& w = DocumentWorkArea();
  w.MarkedCount = w.MarkedSize = 0;
  w.MarkedMd = w.MarkedDal = 0;
}

}  // namespace

void SetupDocumentHeaderFile(recfile::PRecordFile& file, std::string_view name) {
  codelists::TCodeListSetup c;
  c.title = std::string("Účetnictví + pokladna"_kam);
  c.fileName = std::string(name);
  c.keyCount = kDocumentHeaderKeys;
  c.recordLength = kDocumentHeaderLength;
  c.keyBuilder = BuildDocumentHeaderKey;
  c.describeKeys = DescribeDocumentHeaderKeys;
  c.markCounter = OnDocumentMarked;
  c.markCounterReset = OnDocumentMarksReset;
  c.rowFilter = DocumentHeaderRowFilter;
  c.convert = ConvertDocumentHeaderRecord;
  codelists::SetupCodeListFile(file, c);
  file->CanDelete = CanDeleteAccountingDocument;
  file->DeleteMethod = DeleteDocument;
}

void SetupDocumentLineFile(recfile::PRecordFile& file, std::string_view name) {
  codelists::TCodeListSetup c;
  c.title = std::string("Účetní doklady - řádky"_kam);
  c.fileName = std::string(name);
  c.keyCount = 1;
  c.recordLength = kDocumentLineLength;
  c.keyBuilder = BuildDocumentLineKey;
  c.describeKeys = DescribeDocumentLineKeys;
  c.convert = ConvertDocumentLineRecord;
  codelists::SetupCodeListFile(file, c);
  file->KeepPlace = 0;
}

uint8_t OpenAccountingDocumentFilesIn(std::string_view folder) {
  if (WorkAreaPtr()) Halt(kWorkAreaHalt);
  WorkAreaPtr() = std::make_unique<TDocumentWorkArea>();
  TDocumentWorkArea& w = *WorkAreaPtr();
  const std::string base = WithSeparator(folder);
  SetupDocumentLineFile(w.LineFile, base + DocumentFileBareName(kDocumentLineFileCode));
  SetupDocumentHeaderFile(w.HeaderFile, base + DocumentFileBareName(kDocumentHeaderFileCode));
  if (WithSeparator(shell::GetWorkingFolder()) == base) {
    w.HeaderFile->DirectoryList = shell::GetArchiveFolder();
    w.LineFile->DirectoryList = shell::GetArchiveFolder();
  }
  recfile::LinkRecordFiles(w.LineFile, w.HeaderFile);
  if (!recfile::OpenRecordFile(w.HeaderFile) || !recfile::OpenRecordFile(w.LineFile)) {
    const int32_t e = recfile::EngineStatus().error;
    return uint8_t(e == 0 ? 1 : e);
  }
  return 0;
}

uint8_t OpenAccountingDocumentFiles() { return OpenAccountingDocumentFilesIn(shell::GetWorkingFolder()); }

void CloseAccountingDocumentFiles() {
  if (!WorkAreaPtr()) return;
  TDocumentWorkArea& w = *WorkAreaPtr();
  for (recfile::PRecordFile* f : {&w.HeaderFile, &w.LineFile}) {
    if (*f == nullptr) continue;
    if (!recfile::IsRecordFileClosed(*f)) recfile::CloseRecordFile(*f);
    recfile::DisposeRecordFile(*f);
  }
  ResetDocumentWorkArea();
}

// ---- Conversion ---------------------------------------------------------------------

bool ConvertDocumentHeaderRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (codelists::IsDeletedSlot(oldImage) || length <= 26 || oldImage[26] != 6) return false;
  const uint16_t oldLength = length;
  codelists::CopyListRecord(oldImage, newImage, length, kDocumentHeaderLength);
  auto& h = *reinterpret_cast<TAccountingDocumentHeader*>(newImage);
  NormalizeDocumentHeader(h);
  if (h.CIZIMENA) {
    if (h.KURZMENY2.IsZero()) h.KURZMENY2 = h.KURZMENY3;
    if (common::IsZeroAmount(h.HODNMENY2)) h.HODNMENY2 = double(h.MENAMD) + double(h.MENADAL);
  }
  if (oldLength < 498) {
    auto any = [](std::initializer_list<const TReal48*> v) {
      for (const TReal48* x : v)
        if (!x->IsZero()) return true;
      return false;
    };
    if (any({&h.ZAKL_DPH_5, &h.ZAKL_DPH_2, &h.DPH_5, &h.DPH_23})) h.TYPVSTDPH = 1;
    if (any({&h.ZDPH_SS_1, &h.ZDPH_ZS_1, &h.HDPH_SS_1, &h.HDPH_ZS_1})) h.TYPODPOCTU = 0;
    else if (any({&h.ZDPH_SS_0, &h.ZDPH_ZS_0, &h.HDPH_SS_0, &h.HDPH_ZS_0})) h.TYPODPOCTU = 1;
    else h.TYPODPOCTU = 2;
  }
  return true;
}

bool ConvertDocumentLineRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (codelists::IsDeletedSlot(oldImage) || length <= 4 || oldImage[4] != 8) return false;
  codelists::CopyListRecord(oldImage, newImage, length, kDocumentLineLength);
  NormalizeDocumentLine(*reinterpret_cast<TAccountingDocumentLine*>(newImage));
  return true;
}

// ---- Normalisation ----------------------------------------------------------------

namespace {

// The VAT type and the gathering of the VAT columns, which read several
// fields of the header.
void NormalizeVatParts(TAccountingDocumentHeader& h) {
  if (h.DATUSKUTZP == 0) h.TYPVSTDPH = 0;
  else if (h.TYPVSTDPH == 0) h.TYPVSTDPH = 1;
  if (DocumentSide(h) == 0 || h.TYPUNIVDOK == 7) {
    h.TYPODPOCTU = 2;
    auto gather = [](TReal48& into, TReal48& a, TReal48& b) {
      // Three zeros (six zero bytes each) stay as they are.
      if (into == TReal48() && a == TReal48() && b == TReal48()) return;
      into = double(into) + double(a) + double(b);
      a = 0.0;
      b = 0.0;
    };
    gather(h.ZAKL_DPH_5, h.ZDPH_SS_1, h.ZDPH_SS_0);
    gather(h.ZAKL_DPH_2, h.ZDPH_ZS_1, h.ZDPH_ZS_0);
    gather(h.DPH_5, h.HDPH_SS_1, h.HDPH_SS_0);
    gather(h.DPH_23, h.HDPH_ZS_1, h.HDPH_ZS_0);
  }
}

// A normalisation without a memory: no field is taken again.
struct TNoMemory {
  template <class... TFields>
  bool Again(TFields&...) const {
    return false;
  }
};

// The rest of a header, each field by itself; where the memory takes a
// field again, its normaliser is left out.
template <class TMemory>
void NormalizeHeaderFields(TAccountingDocumentHeader& h, const TMemory& again) {
  if (!again.Again(h.ZAKL_DPH_5)) common::RoundToHundredthsIfOn(h.ZAKL_DPH_5);
  if (!again.Again(h.ZDPH_SS_1)) common::RoundToHundredthsIfOn(h.ZDPH_SS_1);
  if (!again.Again(h.ZDPH_SS_0)) common::RoundToHundredthsIfOn(h.ZDPH_SS_0);
  if (!again.Again(h.DPH_5)) common::RoundToHundredthsIfOn(h.DPH_5);
  if (!again.Again(h.HDPH_SS_1)) common::RoundToHundredthsIfOn(h.HDPH_SS_1);
  if (!again.Again(h.HDPH_SS_0)) common::RoundToHundredthsIfOn(h.HDPH_SS_0);
  if (!again.Again(h.KC_MADATI)) common::RoundToHundredthsIfOn(h.KC_MADATI);
  if (!again.Again(h.KC_DAL)) common::RoundToHundredthsIfOn(h.KC_DAL);
  if (!again.Again(h.CISLOVETY)) NumberOrZero(h.CISLOVETY);
  if (!again.Again(h.DOKLAD)) NumberOrZero(h.DOKLAD);
  if (!again.Again(h.EVIDOKLAD)) NumberOrZero(h.EVIDOKLAD);
  if (!again.Again(h.VARSYMBOL)) NumberOrZero(h.VARSYMBOL);
  if (!again.Again(h.CISLOFAZAL)) NumberOrZero(h.CISLOFAZAL);
  if (!again.Again(h.SUBJEKT)) NumberOrZero(h.SUBJEKT);
  if (!again.Again(h.STREDISKO)) NumberOrZero(h.STREDISKO);
  if (!again.Again(h.KRSTRED)) NumberOrZero(h.KRSTRED);
  if (!again.Again(h.KRVYKON)) NumberOrZero(h.KRVYKON);
  if (!again.Again(h.KRZAKAZKA)) NumberOrZero(h.KRZAKAZKA);
  if (!again.Again(h.KRSTROJ)) NumberOrZero(h.KRSTROJ);
  if (!again.Again(h.KRPOZEMSTA)) NumberOrZero(h.KRPOZEMSTA);
  if (!again.Again(h.KROJ2)) NumberOrZero(h.KROJ2);
  if (!again.Again(h.CISLOFA, h.CISLOFA6)) CompleteInvoiceNumbers(h.CISLOFA, h.CISLOFA6);
  if (!again.Again(h.TEXTPLATBY)) PadText(h.TEXTPLATBY);
  if (!again.Again(h.TEXTSUAUR)) PadText(h.TEXTSUAUR);
  if (!again.Again(h.ICO_RODNE)) PadText(h.ICO_RODNE);
  if (!again.Again(h.JMENO)) PadText(h.JMENO);
  if (!again.Again(h.ADRESA)) PadText(h.ADRESA);
  if (!again.Again(h.FINURAD)) PadText(h.FINURAD);
  if (!again.Again(h.UCETOBDOBI)) PadText(h.UCETOBDOBI);
  if (!again.Again(h.DIC)) PadText(h.DIC);
  if (!again.Again(h.SUAUR)) Account(h.SUAUR);
  if (!again.Again(h.CISUCETX1)) Account(h.CISUCETX1);
  if (!again.Again(h.CISUCETX2)) Account(h.CISUCETX2);
  if (!again.Again(h.KRSUAUZISK)) Account(h.KRSUAUZISK);
  if (!again.Again(h.KRSUAUZTRA)) Account(h.KRSUAUZTRA);
  if (!again.Again(h.ICO)) h.ICO = codelists::NormalizeCompanyId(h.ICO.view());
  if (!again.Again(h.KODMENY, h.CIZIMENA)) {
    const std::string_view code = h.KODMENY.view();
    if (common::TrimmedView(code).empty() || code[0] < 'A' || code[0] > 'Z') h.KODMENY = "CZK";
    h.CIZIMENA = h.KODMENY.view() != "CZK" ? 1 : 0;
  }
}

// A line, each field by itself, likewise.
template <class TMemory>
void NormalizeLineFields(TAccountingDocumentLine& l, const TMemory& again) {
  if (!again.Again(l.CASTKA)) common::RoundToHundredthsIfOn(l.CASTKA);
  if (!again.Again(l.ZAKAZKA)) NumberOrZero(l.ZAKAZKA);
  if (!again.Again(l.STROJ)) NumberOrZero(l.STROJ);
  if (!again.Again(l.VYKON)) NumberOrZero(l.VYKON);
  if (!again.Again(l.POZEMSTAJ)) NumberOrZero(l.POZEMSTAJ);
  if (!again.Again(l.ZAVSTRED)) NumberOrZero(l.ZAVSTRED);
  if (!again.Again(l.JAKOST)) NumberOrZero(l.JAKOST);
  if (!again.Again(l.ODBYTCESTA)) NumberOrZero(l.ODBYTCESTA);
  if (!again.Again(l.OJ2)) NumberOrZero(l.OJ2);
  if (!again.Again(l.RVARSYMBOL)) NumberOrZero(l.RVARSYMBOL);
  if (!again.Again(l.RCISLOFAZA)) NumberOrZero(l.RCISLOFAZA);
  if (!again.Again(l.SKLPOLOZKA)) l.SKLPOLOZKA = NormalizeStockItemNumber(l.SKLPOLOZKA.view());
  if (!again.Again(l.SUAUS)) Account(l.SUAUS);
  if (!again.Again(l.RKRSUAUZIS)) Account(l.RKRSUAUZIS);
  if (!again.Again(l.RKRSUAUZTR)) Account(l.RKRSUAUZTR);
  if (!again.Again(l.RCISLOFA, l.RCISLOFA6)) CompleteInvoiceNumbers(l.RCISLOFA, l.RCISLOFA6);
  if (!again.Again(l.TEXTRADKU)) PadText(l.TEXTRADKU);
}

}  // namespace

void NormalizeDocumentHeader(TAccountingDocumentHeader& h) {
  NormalizeVatParts(h);
  NormalizeHeaderFields(h, TNoMemory{});
}

void NormalizeDocumentLine(TAccountingDocumentLine& l) { NormalizeLineFields(l, TNoMemory{}); }

namespace {

// One record normalised against the memory of the one before: Again(field),
// asked before the field is normalised, takes the field's normalised bytes
// from then where its bytes are those it came with then (a normaliser's
// result depends on its field's bytes alone); otherwise the memory takes
// the field as it came, and the caller normalises it.
template <class TRecord>
class TAgain {
 public:
  TAgain(TRecord& now, TNormalizingMemory<TRecord>& memory)
      : now_(reinterpret_cast<uint8_t*>(&now)),
        raw_(reinterpret_cast<uint8_t*>(&memory.raw)),
        normal_(reinterpret_cast<const uint8_t*>(&memory.normal)) {}
  template <class TField>
  bool Again(TField& field) const {
    const size_t at = size_t(reinterpret_cast<uint8_t*>(&field) - now_);
    if (std::memcmp(&field, raw_ + at, sizeof field) == 0) {
      std::memcpy(&field, normal_ + at, sizeof field);
      return true;
    }
    std::memcpy(raw_ + at, &field, sizeof field);
    return false;
  }
  // Two fields normalised together: taken again only both at once.
  template <class TA, class TB>
  bool Again(TA& a, TB& b) const {
    const size_t at = size_t(reinterpret_cast<uint8_t*>(&a) - now_), bt = size_t(reinterpret_cast<uint8_t*>(&b) - now_);
    if (std::memcmp(&a, raw_ + at, sizeof a) == 0 && std::memcmp(&b, raw_ + bt, sizeof b) == 0) {
      std::memcpy(&a, normal_ + at, sizeof a);
      std::memcpy(&b, normal_ + bt, sizeof b);
      return true;
    }
    std::memcpy(raw_ + at, &a, sizeof a);
    std::memcpy(raw_ + bt, &b, sizeof b);
    return false;
  }

 private:
  uint8_t* now_;
  uint8_t* raw_;
  const uint8_t* normal_;
};

// Where the memory does not serve the record (it holds none normalised with
// the same rounding): normalises it in full and keeps it as it came and as
// it became.
template <class TRecord, class TNormalize>
bool NormalizedInFull(TRecord& r, TNormalizingMemory<TRecord>& memory, TNormalize normalize) {
  if (memory.known && memory.rounding == common::AmountSettings.normalizaceDat) return false;
  const TRecord came = r;
  normalize(r);
  memory.known = true;
  memory.rounding = common::AmountSettings.normalizaceDat;
  memory.raw = came;
  memory.normal = r;
  return true;
}

}  // namespace

void NormalizeDocumentHeader(TAccountingDocumentHeader& h, TNormalizingMemory<TAccountingDocumentHeader>& memory) {
  // The parts that read several fields always; the rest field by field, as
  // the fields stand after them.
  NormalizeVatParts(h);
  if (NormalizedInFull(h, memory, [](TAccountingDocumentHeader& x) { NormalizeHeaderFields(x, TNoMemory{}); })) return;
  NormalizeHeaderFields(h, TAgain<TAccountingDocumentHeader>(h, memory));
  memory.normal = h;
}

void NormalizeDocumentLine(TAccountingDocumentLine& l, TNormalizingMemory<TAccountingDocumentLine>& memory) {
  if (NormalizedInFull(l, memory, [](TAccountingDocumentLine& x) { NormalizeLineFields(x, TNoMemory{}); })) return;
  NormalizeLineFields(l, TAgain<TAccountingDocumentLine>(l, memory));
  memory.normal = l;
}

// ---- Small routines ---------------------------------------------------------------

std::string GetDocumentCurrencyCode(const TAccountingDocumentHeader& h) {
  return h.CIZIMENA ? codelists::Pad(h.KODMENY.view(), 3) : std::string("Kč "_kam);
}

void StampDocumentOrigin(TAccountingDocumentHeader& h) {
  h.PUVOD = shell::StationNumber();
  h.OPERATOR = int32_t(shell::LoginValues().CurrentUserCode);
}

}  // namespace orb::ledger
