#include "bank/core/bank_exchange.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "bank/core/bank_documents.h"
#include "base/stand_ins.h"
#include "codelists/core/code_list.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_settings.h"
#include "ledger/core/accounting_documents.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/program_log.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::bank {

namespace {

// How a column's value sits in the record.
enum TColumnKind : uint8_t { ckText, ckByte, ckWord, ckLong, ckReal, ckDate, ckBool, ckKeyDocument, ckKeyLine };

struct TBankDbfColumn {
  const char* name;
  char type;
  uint8_t width, decimals;
  size_t offset;
  TColumnKind kind;
};

using H = TBankDocumentHeader;
using L = TBankDocumentLine;

const TBankDbfColumn kHeaderColumns[] = {
    {"DOKLAD", 'N', 6, 0, offsetof(H, DOKLAD), ckText},
    {"OBDOBI", 'N', 5, 0, offsetof(H, OBDOBI), ckText},
    {"POCETVET", 'N', 5, 0, offsetof(H, POCETVET), ckWord},
    {"ICOZAPOCET", 'N', 8, 0, offsetof(H, ICOZAPOCET), ckText},
    {"DATZUST", 'D', 8, 0, offsetof(H, DATZUST), ckDate},
    {"PORADOVECI", 'N', 4, 0, offsetof(H, PORADOVECI), ckText},
    {"ZUSTATEK", 'N', 14, 2, offsetof(H, ZUSTATEK), ckReal},
    {"DEBET", 'N', 14, 2, offsetof(H, DEBET), ckReal},
    {"KREDIT", 'N', 14, 2, offsetof(H, KREDIT), ckReal},
    {"SDOKLAD", 'N', 6, 0, offsetof(H, SDOKLAD), ckText},
    {"SDATZUST", 'D', 8, 0, offsetof(H, SDATZUST), ckDate},
    {"SPORADOVEC", 'N', 4, 0, offsetof(H, SPORADOVEC), ckText},
    {"SZUSTATEK", 'N', 14, 2, offsetof(H, SZUSTATEK), ckReal},
    {"KODBANKY", 'C', 4, 0, offsetof(H, KODBANKY), ckText},
    {"UCETBANKY", 'C', 16, 0, offsetof(H, UCETBANKY), ckText},
    {"NAZEVUCTU", 'C', 20, 0, offsetof(H, NAZEVUCTU), ckText},
    {"NAZEVBANKY", 'C', 30, 0, offsetof(H, NAZEVBANKY), ckText},
    {"POBOCKA", 'C', 30, 0, offsetof(H, POBOCKA), ckText},
    {"SUAU", 'C', 6, 0, offsetof(H, SUAU), ckText},
    {"DATUZA", 'D', 8, 0, offsetof(H, DATUZA), ckDate},
    {"CISUZA", 'N', 3, 0, offsetof(H, CISUZA), ckByte},
    {"IMPSTARTRE", 'N', 9, 0, offsetof(H, IMPSTARTRE), ckLong},
    {"IMPSTOPREC", 'N', 9, 0, offsetof(H, IMPSTOPREC), ckLong},
    {"IMPFNAME", 'C', 35, 0, offsetof(H, IMPFNAME), ckText},
    {"DATUMEXPOR", 'D', 8, 0, offsetof(H, DATUMEXPOR), ckDate},
    {"TYPDAT", 'N', 3, 0, offsetof(H, TYPDAT), ckByte},
    {"PUVOD", 'N', 3, 0, offsetof(H, PUVOD), ckByte},
    {"OPERATOR", 'N', 9, 0, offsetof(H, OPERATOR), ckLong},
    {"STREDISKO", 'N', 5, 0, offsetof(H, STREDISKO), ckText},
    {"CMSZUSTAT", 'N', 14, 2, offsetof(H, CMSZUSTAT), ckReal},
    {"CMZUSTAT", 'N', 14, 2, offsetof(H, CMZUSTAT), ckReal},
    {"CMDEBET", 'N', 14, 2, offsetof(H, CMDEBET), ckReal},
    {"CMKREDIT", 'N', 14, 2, offsetof(H, CMKREDIT), ckReal},
    {"KODMENY", 'C', 3, 0, offsetof(H, KODMENY), ckText},
    {"KURZMENY", 'N', 14, 8, offsetof(H, KURZMENY), ckReal},
    {"CISUCETX1", 'C', 6, 0, offsetof(H, CISUCETX1), ckText},
    {"CISUCETX2", 'C', 6, 0, offsetof(H, CISUCETX2), ckText},
    {"CIZIMENA", 'L', 1, 0, offsetof(H, CIZIMENA), ckBool},
};

const TBankDbfColumn kLineColumns[] = {
    {"DOKLAD", 'N', 6, 0, offsetof(L, DOKLADPORADI), ckKeyDocument},
    {"PORADI", 'N', 3, 0, offsetof(L, DOKLADPORADI), ckKeyLine},
    {"FAKTURA", 'N', 10, 0, offsetof(L, FAKTURA), ckText},
    {"CISLOFAZAL", 'N', 10, 0, offsetof(L, CISLOFAZAL), ckText},
    {"VARSYMBOL", 'C', 10, 0, offsetof(L, VARSYMBOL), ckText},
    {"TEXTUHR", 'C', 20, 0, offsetof(L, TEXTUHR), ckText},
    {"SUAU", 'C', 6, 0, offsetof(L, SUAU), ckText},
    {"CASTKA", 'N', 14, 2, offsetof(L, CASTKA), ckReal},
    {"CASTKACM", 'N', 14, 2, offsetof(L, CASTKACM), ckReal},
    {"TYPDAT", 'N', 3, 0, offsetof(L, TYPDAT), ckByte},
    {"STRANA", 'N', 1, 0, offsetof(L, STRANA), ckByte},
    {"DATUHRADY", 'D', 8, 0, offsetof(L, DATUHRADY), ckDate},
    {"CISSTRED", 'N', 5, 0, offsetof(L, CISSTRED), ckText},
    {"CISVYKON", 'N', 4, 0, offsetof(L, CISVYKON), ckText},
    {"CISZAKAZ", 'N', 4, 0, offsetof(L, CISZAKAZ), ckText},
    {"CISSTROJ", 'N', 4, 0, offsetof(L, CISSTROJ), ckText},
    {"CISPOZEM", 'N', 5, 0, offsetof(L, CISPOZEM), ckText},
    {"OJ2", 'N', 6, 0, offsetof(L, OJ2), ckText},
    {"IMPORTREC", 'N', 9, 0, offsetof(L, IMPORTREC), ckLong},
    {"KURZMENY1", 'N', 14, 8, offsetof(L, KURZMENY1), ckReal},
    {"KURZMENY2", 'N', 14, 8, offsetof(L, KURZMENY2), ckReal},
    {"KURZMENY3", 'N', 14, 8, offsetof(L, KURZMENY3), ckReal},
    {"HODNMENY1", 'N', 14, 2, offsetof(L, HODNMENY1), ckReal},
    {"HODNMENY2", 'N', 14, 2, offsetof(L, HODNMENY2), ckReal},
    {"KRSUAUZISK", 'C', 6, 0, offsetof(L, KRSUAUZISK), ckText},
    {"KRSUAUZTRA", 'N', 6, 0, offsetof(L, KRSUAUZTRA), ckText},
    {"TRETIKURZ", 'L', 1, 0, offsetof(L, TRETIKURZ), ckBool},
    {"INTDOKLAD", 'N', 9, 0, offsetof(L, INTDOKLAD), ckLong},
};

constexpr std::string_view kDatePicture = "RRRRmmdd";

// The stored text at an offset: its length byte and characters.
std::string StoredText(const uint8_t* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }
void StoreText(uint8_t* p, size_t width, std::string_view text) {
  const size_t n = std::min(width, text.size());
  p[0] = uint8_t(n);
  std::memset(p + 1, 0, width);
  std::memcpy(p + 1, text.data(), n);
}
int32_t Long(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
std::string Whole(long v, int width) {
  char b[32];
  std::snprintf(b, sizeof b, "%*ld", width, v);
  return b;
}
long ParseWhole(std::string_view text) {
  const std::string t = common::TrimText(text);
  return t.empty() ? 0 : std::strtol(t.c_str(), nullptr, 10);
}

template <size_t N>
void WriteColumns(exchange::TDbfFile& dbf, const uint8_t* r, const TBankDbfColumn (&columns)[N]) {
  for (const TBankDbfColumn& c : columns) {
    const uint8_t* p = r + c.offset;
    std::string text;
    switch (c.kind) {
      case ckText: text = StoredText(p); break;
      case ckByte: text = Whole(*p, c.width); break;
      case ckWord: text = Whole(long(p[0]) | long(p[1]) << 8, c.width); break;
      case ckLong: text = Whole(Long(p), c.width); break;
      case ckReal: {
        TReal48 v;
        std::memcpy(v.b.data(), p, 6);
        text = common::RealToDecimalText(double(v), c.width, c.decimals);
        break;
      }
      case ckDate: text = Long(p) == 0 ? std::string(8, ' ') : common::DateToText(kDatePicture, Long(p)); break;
      case ckBool: text = *p ? "T" : "F"; break;
      case ckKeyDocument: text = codelists::Pad(StoredText(p), 9).substr(0, 6); break;
      case ckKeyLine: text = codelists::Pad(StoredText(p), 9).substr(6, 3); break;
    }
    dbf.DbfSetFieldText(c.name, text);
  }
}

template <size_t N>
void ReadColumns(exchange::TDbfFile& dbf, uint8_t* r, const TBankDbfColumn (&columns)[N]) {
  for (const TBankDbfColumn& c : columns) {
    uint8_t* p = r + c.offset;
    const std::string text = dbf.DbfGetFieldText(c.name);
    switch (c.kind) {
      case ckText: StoreText(p, c.width, common::TrimText(text)); break;
      case ckByte: *p = uint8_t(ParseWhole(text)); break;
      case ckWord: {
        const long v = ParseWhole(text);
        p[0] = uint8_t(v), p[1] = uint8_t(v >> 8);
        break;
      }
      case ckLong: {
        const int32_t v = int32_t(ParseWhole(text));
        std::memcpy(p, &v, 4);
        break;
      }
      case ckReal: {
        const TReal48 v(common::DecimalTextToReal(common::TrimText(text)));
        std::memcpy(p, v.b.data(), 6);
        break;
      }
      case ckDate: {
        const int32_t v = common::TrimText(text).empty() ? 0 : int32_t(common::TextToDate(kDatePicture, text));
        std::memcpy(p, &v, 4);
        break;
      }
      case ckBool: *p = common::TrimText(text) == "T" ? 1 : 0; break;
      case ckKeyDocument:
      case ckKeyLine: break;  // the key is set from both columns below
    }
  }
}

template <size_t N>
void DefineColumns(exchange::TDbfFile& dbf, const TBankDbfColumn (&columns)[N]) {
  for (const TBankDbfColumn& c : columns) dbf.DbfAddField(c.name, c.type, c.width, c.decimals);
}

// The engines take the names given here, not those of DBF_EXIM.INI.
struct TOwnFileNames {
  TOwnFileNames() { exchange::DbfSettings().DbfExchangeUsesIniFileNames = false; }
  ~TOwnFileNames() { exchange::DbfSettings().DbfExchangeUsesIniFileNames = true; }
};

const H& AsHeader(const uint8_t* r) { return *reinterpret_cast<const H*>(r); }
H& AsHeader(uint8_t* r) { return *reinterpret_cast<H*>(r); }
const L& AsLine(const uint8_t* r) { return *reinterpret_cast<const L*>(r); }
L& AsLine(uint8_t* r) { return *reinterpret_cast<L*>(r); }

int32_t HeaderLineCount(const uint8_t* h) { return AsHeader(h).POCETVET.Get(); }
void LineKeyOf(std::string& key, const uint8_t* h, int32_t n) { key = BankLineKey(AsHeader(h).DOKLAD.view(), n); }

// The station exchange's engine is not built yet.
void NotAvailable(std::string_view routine) {
  WriteProgramLogLine(std::string(routine) +
                      std::string(" - neprovedeno: tato část programu zatím není k dispozici"_kam));
  WarningHook(std::string("Výměna dokladů banky s jinou stanicí zatím není v této verzi programu k dispozici."_kam));
}

}  // namespace

std::string BankHeaderDbfName() { return ledger::DocumentFileBareName(kBankHeaderFileCode) + ".DBF"; }
std::string BankLineDbfName() { return ledger::DocumentFileBareName(kBankLineFileCode) + ".DBF"; }

void WriteBankHeaderDbf(exchange::TDbfFile& dbf, const TBankDocumentHeader& h) {
  WriteColumns(dbf, reinterpret_cast<const uint8_t*>(&h), kHeaderColumns);
}
void WriteBankLineDbf(exchange::TDbfFile& dbf, const TBankDocumentLine& l) {
  WriteColumns(dbf, reinterpret_cast<const uint8_t*>(&l), kLineColumns);
}
void ReadBankHeaderDbf(exchange::TDbfFile& dbf, TBankDocumentHeader& h) {
  ReadColumns(dbf, reinterpret_cast<uint8_t*>(&h), kHeaderColumns);
  NormalizeBankDocumentHeader(h);
}
void ReadBankLineDbf(exchange::TDbfFile& dbf, TBankDocumentLine& l) {
  ReadColumns(dbf, reinterpret_cast<uint8_t*>(&l), kLineColumns);
  l.DOKLADPORADI = common::RightAlignNumber(dbf.DbfGetFieldText("DOKLAD"), 6) +
                   common::RightAlignNumber(dbf.DbfGetFieldText("PORADI"), 3);
  NormalizeBankDocumentLine(l);
}

void ExportBankDocumentsDbf() {
  TBankContext& c = GetBankContext();
  std::string headerName = BankHeaderDbfName(), lineName = BankLineDbfName();
  TOwnFileNames own;
  exchange::ExportRecordsToDbf(
      c.HeaderFile, c.LineFile, 1, 1, 1, headerName, lineName, "dokladu", "999999", nullptr,
      [](exchange::TDbfFile& d) { DefineColumns(d, kHeaderColumns); },
      [](exchange::TDbfFile& d) { DefineColumns(d, kLineColumns); },
      [](exchange::TDbfFile& d, const uint8_t* r) { WriteBankHeaderDbf(d, AsHeader(r)); },
      [](exchange::TDbfFile& d, const uint8_t* r) { WriteBankLineDbf(d, AsLine(r)); }, HeaderLineCount, LineKeyOf);
}

void ImportBankDocumentsDbf() {
  TBankContext& c = GetBankContext();
  std::string headerName = BankHeaderDbfName(), lineName = BankLineDbfName();
  TOwnFileNames own;
  const int32_t keptLimit = exchange::DbfExchange().MaxLinesPerDocument;
  exchange::DbfExchange().MaxLinesPerDocument = 999;
  exchange::ImportRecordsFromDbf(
      c.HeaderFile, c.LineFile, 1, 1, headerName, lineName, "dokladu", "999999",
      [](const uint8_t* r, std::string& text) { text = AsHeader(r).DOKLAD.str(); },
      [](exchange::TDbfFile& d, uint8_t* r) { ReadBankHeaderDbf(d, AsHeader(r)); },
      [](exchange::TDbfFile& d, uint8_t* r) { ReadBankLineDbf(d, AsLine(r)); }, HeaderLineCount, LineKeyOf,
      [](bool& ok, uint8_t* h, std::string_view number) {
        AsHeader(h).DOKLAD = common::RightAlignNumber(number, 6);
        ok = true;
      },
      [](std::string_view key, uint8_t* l, bool& ok) {
        AsLine(l).DOKLADPORADI = codelists::Pad(key, 9);
        ok = true;
      },
      [](const uint8_t* h, const uint8_t* l, bool& ok) {
        ok = codelists::Pad(AsLine(l).DOKLADPORADI.view(), 9).substr(0, 6) ==
             codelists::Pad(AsHeader(h).DOKLAD.view(), 6);
      },
      nullptr);
  exchange::DbfExchange().MaxLinesPerDocument = keptLimit;
}

bool AppendBankDocumentToExchange(TBankDocumentHeader& h, int32_t record, recfile::TRecordFile* otherHeaders,
                                  recfile::TRecordFile* otherLines) {
  // Every line first: a statement with a missing line leaves nothing behind.
  std::vector<TBankDocumentLine> lines;
  for (int n = 1; n <= h.POCETVET.Get(); ++n) {
    TBankDocumentLine l{};
    if (!ReadBankLine(h, n, l)) {
      WarningHook(std::string("Záznam nebyl nalezen !~"_kam) + l.DOKLADPORADI.str());
      return false;
    }
    lines.push_back(l);
  }
  int32_t number = 0;
  if (!recfile::AddRecordOnly(otherHeaders, reinterpret_cast<uint8_t*>(&h), number)) {
    recfile::ResetEngineStatus();
    return false;
  }
  for (TBankDocumentLine& l : lines)
    if (!recfile::AddRecordOnly(otherLines, reinterpret_cast<uint8_t*>(&l), number)) {
      recfile::ResetEngineStatus();
      return false;
    }
  TBankContext& c = GetBankContext();
  TBankDocumentHeader stored{};
  const bool read = recfile::ReadRecordAt(c.HeaderFile, reinterpret_cast<uint8_t*>(&stored), record);
  h.DATUMEXPOR = common::WorkingDate();
  if (read)
    recfile::UpdateRecord(c.HeaderFile, reinterpret_cast<uint8_t*>(&stored), reinterpret_cast<uint8_t*>(&h), record);
  recfile::ResetEngineStatus();
  return true;
}

void ExportBankDocumentsToStation() { NotAvailable("ExportBankDocumentsToStation"); }
void ImportBankDocuments() { NotAvailable("ImportBankDocuments"); }

// The station exchange of bank documents gives its warning: the document exchange engine with its
// cover file and diskettes is not built.
const TStandInNote kBankStationExchangeStandIn{TStandIn{"BankStationExchange", "servicetools"}};

}  // namespace orb::bank
