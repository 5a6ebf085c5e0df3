#include "bank/core/bank_documents.h"

#include <cmath>
#include <cstring>

#include "bank/core/bank_list_hooks.h"
#include "bank/core/record_text.h"
#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "ledger/core/accounting_documents.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/date_text.h"

namespace orb::bank {

namespace {

std::unique_ptr<TBankContext>& ContextPtr() {
  static std::unique_ptr<TBankContext> p;
  return p;
}

const TBankDocumentHeader& AsHeader(const uint8_t* p) { return *reinterpret_cast<const TBankDocumentHeader*>(p); }

std::string WithSeparator(std::string_view folder) {
  std::string f(folder);
  if (!f.empty() && f.back() != '\\' && f.back() != '/') f += '\\';
  return f;
}

void DisposeFile(recfile::PRecordFile& f) {
  if (f == nullptr) return;
  if (!recfile::IsRecordFileClosed(f)) recfile::CloseRecordFile(f);
  recfile::DisposeRecordFile(f);
}

void OnBankDocumentMarked(bool marked) {
  if (!ContextPtr()) return;
  TBankContext& c = *ContextPtr();
  c.SelectionCount += marked ? 1 : -1;
  if (c.HeaderFile != nullptr && c.HeaderFile->BrowseWindow != nullptr)
    BankListHooks().ShowFrameInfo(c.HeaderFile, BankSelectionText(c.SelectionCount), c.SelectionCount > 0);
}

void OnBankSelectionCleared() {
  if (ContextPtr()) ContextPtr()->SelectionCount = 0;
}

bool DeleteBankDocument(recfile::TRecordFile* table, uint8_t* record, int32_t number) {
  // The lines' effects on invoices, accounting documents, the mikrosaldo
  // and payment orders are undone and the line records deleted first.
  if (!ReverseBankDocumentLinesHook(AsHeader(record))) return false;
  return recfile::DeleteRecordWithKeys(table, record, number);
}

// A real stored in the old image at the offset, 0 beyond its length.
double OldReal(const uint8_t* image, uint16_t length, size_t offset) {
  if (offset + 6 > length) return 0;
  TReal48 r;
  std::memcpy(&r, image + offset, 6);
  return double(r);
}

void CopyOld(const uint8_t* image, uint16_t length, size_t from, void* to, size_t size) {
  if (from >= length) return;
  std::memcpy(to, image + from, std::min<size_t>(size, length - from));
}

bool RefuseWithoutLineReversal(const TBankDocumentHeader& h) {
  ProgramLogHook(std::string("Doklad banky ["_kam) + h.DOKLAD.str() +
                 std::string("] nezrušen: řádky nelze vrátit"_kam));
  return false;
}

}  // namespace

THook<bool(const TBankDocumentHeader& h)> ReverseBankDocumentLinesHook{RefuseWithoutLineReversal};
THook<std::array<uint8_t, 17>()> BankDocumentListColoursHook{[] { return codelists::CodeListBrowseColoursHook(); }};

// ---- Normalisation ---------------------------------------------------------------

void NormalizeBankDocumentHeader(TBankDocumentHeader& h) {
  h.ICOZAPOCET = codelists::NormalizeCompanyId(common::IsBlankOrZero(h.ICOZAPOCET.view()) ? "0" : h.ICOZAPOCET.view());
  RightAlignField(h.DOKLAD);
  RightAlignField(h.SDOKLAD);
  RightAlignField(h.PORADOVECI);
  RightAlignField(h.SPORADOVEC);
  h.KODBANKY = codelists::NormalizeBankCode(h.KODBANKY.view());
  h.UCETBANKY = codelists::FormatBankAccountNumber(h.UCETBANKY.view());
  PadField(h.NAZEVUCTU);
  PadField(h.NAZEVBANKY);
  PadField(h.POBOCKA);
  AccountField(h.SUAU);
  TrimField(h.IMPFNAME);
  RightAlignField(h.STREDISKO);
  const std::string_view code = h.KODMENY.view();
  if (common::TrimText(code).empty() || code[0] < 'A' || code[0] > 'Z') h.KODMENY = "CZK";
  else PadField(h.KODMENY);
  h.CIZIMENA = h.KODMENY.view() != "CZK" ? 1 : 0;
  if (!h.CIZIMENA) h.KURZMENY = 1.0;
  AccountField(h.CISUCETX1);
  AccountField(h.CISUCETX2);
  if (h.OBDOBI.empty()) h.OBDOBI = common::DateToText("mm-rr", h.DATZUST.Get());
}

void NormalizeBankDocumentLine(TBankDocumentLine& l) {
  if (double(l.KURZMENY2) != double(l.KURZMENY1)) {
    const shell::TInstallationRecord& ins = shell::InstallationRecord();
    auto take = [](auto& field, const auto& setting) {
      if (common::TrimText(field.view()).empty()) field = setting.view();
    };
    take(l.KRSUAUZISK, ins.SuAuKurzovniZisk);
    take(l.KRSUAUZTRA, ins.SuAuKurzovniZtrata);
    take(l.CISSTRED, ins.KurzStred);
    take(l.CISVYKON, ins.KurzVykon);
  }
  RightAlignField(l.VARSYMBOL);
  RightAlignField(l.CISLOFAZAL);
  PadField(l.TEXTUHR);
  AccountField(l.SUAU);
  std::string invoice = l.FAKTURA.str(), shortNumber = l.FAKTURA6.str();
  common::CompleteLongShortNumber(invoice, shortNumber);
  l.FAKTURA = invoice;
  l.FAKTURA6 = shortNumber;
  AccountField(l.KRSUAUZISK);
  NumberOrZeroField(l.KRSUAUZTRA);
  RightAlignField(l.CISSTRED);
  RightAlignField(l.CISVYKON);
  RightAlignField(l.CISZAKAZ);
  NumberOrZeroField(l.CISSTROJ);
  RightAlignField(l.CISPOZEM);
  RightAlignField(l.OJ2);
}

// ---- Conversion -----------------------------------------------------------------

bool ConvertBankHeaderRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!codelists::CopyListRecord(oldImage, newImage, length, kBankHeaderLength)) return false;
  NormalizeBankDocumentHeader(*reinterpret_cast<TBankDocumentHeader*>(newImage));
  return true;
}

bool ConvertBankLineRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (codelists::IsDeletedSlot(oldImage)) return false;
  std::memset(newImage, 0, kBankLineLength);
  TBankDocumentLine& l = *reinterpret_cast<TBankDocumentLine*>(newImage);
  const uint16_t old = length;
  const bool current = old > offsetof(TBankDocumentLine, TYPDAT) && oldImage[offsetof(TBankDocumentLine, TYPDAT)] == 1;
  if (current) {
    std::memcpy(newImage, oldImage, std::min<uint16_t>(old, kBankLineLength));
  } else {
    // The previous layout, field by field.
    CopyOld(oldImage, old, 4, &l.DOKLADPORADI, sizeof l.DOKLADPORADI);
    CopyOld(oldImage, old, 14, &l.DRUHUHRADY, 1);
    CopyOld(oldImage, old, 15, &l.VARSYMBOL, sizeof l.VARSYMBOL);
    CopyOld(oldImage, old, 26, &l.TEXTUHR, sizeof l.TEXTUHR);
    CopyOld(oldImage, old, 54, &l.SUAU, sizeof l.SUAU);
    CopyOld(oldImage, old, 61, &l.FAKTURA6, sizeof l.FAKTURA6);
    CopyOld(oldImage, old, 68, &l.DATUHRADY, 4);
    CopyOld(oldImage, old, 72, &l.CASTKA, 6);
    CopyOld(oldImage, old, 78, &l.STRANA, 1);
    CopyOld(oldImage, old, 79, &l.IMPORTREC, 4);
    const double rate1 = OldReal(oldImage, old, 88), rate2 = OldReal(oldImage, old, 94);
    l.KURZMENY1 = rate1;
    l.KURZMENY2 = rate2;
    if (rate1 != 0) {
      double v = OldReal(oldImage, old, 100) / rate1;
      common::RoundToHundredths(v);
      l.HODNMENY1 = v;
    }
    if (rate2 != 0) {
      double v = double(l.CASTKA) / rate2;
      common::RoundToHundredths(v);
      l.HODNMENY2 = v;
    }
    l.TYPDAT = 1;
  }
  if (l.KURZMENY3.IsZero()) l.KURZMENY3 = l.KURZMENY2;
  if (l.CASTKACM.IsZero()) l.CASTKACM = l.HODNMENY2;
  NormalizeBankDocumentLine(l);
  length = kBankLineLength;
  return true;
}

// ---- Table procedures ------------------------------------------------------------

bool CheckBankDocumentDeletion(const uint8_t* record) {
  if (AsHeader(record).DATUZA.Get() == 0) return true;
  WarningHook(BoxedLineHook("Doklad nelze zrušit"_kam) + std::string("Doklad je blokován účetní uzávěrkou."_kam));
  return false;
}

std::string BankSelectionText(int32_t count) {
  std::string n = std::to_string(count);
  if (n.size() < 4) n.insert(0, 4 - n.size(), ' ');
  const std::string letter = count == 1 ? " " : count < 5 ? "y" : std::string("ů"_kam);
  return std::string(" Výběr : "_kam) + n + " doklad" + letter;
}

// ---- Files and context ------------------------------------------------------------

void InitBankDocumentHeaderFile(recfile::PRecordFile& file, std::string_view name) {
  codelists::TCodeListSetup c;
  c.title = std::string("Doklady banky - hlavičky"_kam);
  c.fileName = std::string(name);
  c.keyCount = 2;
  c.recordLength = kBankHeaderLength;
  c.keyBuilder = BuildBankHeaderKey;
  c.describeKeys = DescribeBankHeaderKeys;
  c.markCounter = OnBankDocumentMarked;
  c.markCounterReset = OnBankSelectionCleared;
  c.convert = ConvertBankHeaderRecord;
  codelists::SetupCodeListFile(file, c);
  file->Colours = BankDocumentListColoursHook();
  file->CanDelete = CheckBankDocumentDeletion;
  file->DeleteMethod = DeleteBankDocument;
}

void InitBankDocumentLineFile(recfile::PRecordFile& file, std::string_view name) {
  codelists::TCodeListSetup c;
  c.title = std::string("Doklady banky - řádky"_kam);
  c.fileName = std::string(name);
  c.keyCount = 2;
  c.recordLength = kBankLineLength;
  c.keyBuilder = BuildBankLineKey;
  c.describeKeys = DescribeBankLineKeys;
  c.convert = ConvertBankLineRecord;
  c.browsed = false;
  codelists::SetupCodeListFile(file, c);
}

bool OpenBankDocumentFilesIn(std::string_view directory) {
  if (ContextPtr()) CloseBankDocumentFiles();
  ContextPtr() = std::make_unique<TBankContext>();
  TBankContext& c = *ContextPtr();
  const std::string base = WithSeparator(directory);
  InitBankDocumentLineFile(c.LineFile, base + ledger::DocumentFileBareName(kBankLineFileCode));
  InitBankDocumentHeaderFile(c.HeaderFile, base + ledger::DocumentFileBareName(kBankHeaderFileCode));
  if (WithSeparator(shell::GetWorkingFolder()) == base) {
    c.HeaderFile->DirectoryList = shell::GetArchiveFolder();
    c.LineFile->DirectoryList = shell::GetArchiveFolder();
  }
  recfile::LinkRecordFiles(c.LineFile, c.HeaderFile);
  if (!recfile::OpenRecordFile(c.HeaderFile) || !recfile::OpenRecordFile(c.LineFile)) {
    DisposeFile(c.HeaderFile);
    DisposeFile(c.LineFile);
    ContextPtr().reset();
    return false;
  }
  return true;
}

bool OpenBankDocumentFiles() { return OpenBankDocumentFilesIn(shell::GetWorkingFolder()); }

void CloseBankDocumentFiles() {
  if (!ContextPtr()) return;
  DisposeFile(ContextPtr()->HeaderFile);
  DisposeFile(ContextPtr()->LineFile);
  ContextPtr().reset();
}

bool BankDocumentFilesOpen() { return bool(ContextPtr()); }

TBankContext& GetBankContext() {
  if (!ContextPtr()) Halt(502);
  return *ContextPtr();
}

bool ReadBankLine(const TBankDocumentHeader& h, int n, TBankDocumentLine& line) {
  line = TBankDocumentLine{};
  line.DOKLADPORADI = BankLineKey(h.DOKLAD.view(), n);
  const bool found = recfile::ReadRecordByKey(GetBankContext().LineFile, reinterpret_cast<uint8_t*>(&line), 1);
  recfile::ResetEngineStatus();
  return found;
}

}  // namespace orb::bank
