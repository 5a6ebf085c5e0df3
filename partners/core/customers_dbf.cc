/*
 * Moves customer records to and from a dBASE table, driven by one table of field descriptors. Each
 * row of kFields names a DBF column, the record offset it belongs to and a kind that chooses the
 * conversion. DefineCustomerDbfFields, WriteCustomerDbfRecord and ReadCustomerDbfRecord walk the
 * same rows, so structure, export and import stay in step. The exchange engine runs the loop over
 * records and calls back for one record at a time. Values travel as text in both directions, and
 * an imported record is normalised after its fields are filled.
 */
#include "partners/core/customers_dbf.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/kamenicky.h"
#include "codelists/core/normalisers.h"
#include "exchange/core/dbf_exchange.h"
#include "common/date_text.h"
#include "common/enum_names.h"
#include "common/number_text.h"

namespace orb::partners {

namespace {

// How a field moves between the record and the DBF.
enum TKind : uint8_t {
  kText,      // a string field, as stored
  kDic,       // the DIČ, trimmed on export
  kIco,       // the IČ, zero-padded to 8 on import
  kBankCode,  // normalised on import
  kAccount,   // the bank account, formatted on import
  kByte,      // right-aligned in the field's width
  kByteRaw,   // the decimal text of the byte, converted untrimmed on import
  kWord,
  kWordRaw,  // the route: picture "#####" on export
  kInt32,
  kReal,
  kDate,
  kBool,
  kChar,
  kTypeName,  // export only
  kBlank,     // never filled, never read
};

// One DBF column and its place in the record. The order of the rows is the order of the columns,
// and the kind decides both directions, so a new kind needs a case in the writer and in the
// reader.
struct TField {
  const char* name;
  char type;
  // For kText and kDic the length is also the capacity used on import, so it must not exceed the
  // width of the record's string; a larger one would overwrite the next field.
  uint8_t length, decimals;
  TKind kind;
  uint16_t offset;
};

// Offsets are kept in 16 bits, which is enough for a record of 1039 bytes. The macro also takes
// array elements such as Vyber[3].
#define AT(f) uint16_t(offsetof(TCustomerRecord, f))
// CustomerDbfFieldName addresses rows from 54 on by position, so a row inserted or moved here
// shifts the names it returns. TYP and TYP_POPIS share one offset: the first carries the number,
// the second its name.
const TField kFields[kCustomerDbfFieldCount] = {
    {"CISLODBE", 'N', 6, 0, kText, AT(CislOdbe)},
    {"DEALER", 'N', 6, 0, kText, AT(Dealer)},
    {"ICOODBER", 'C', 8, 0, kIco, AT(IcoOdber)},
    {"DIC_ODBER", 'C', 16, 0, kDic, AT(DicOdber)},
    {"SUAUODBE", 'C', 6, 0, kText, AT(SuAuOdbe)},
    {"SUAUZALO", 'C', 6, 0, kText, AT(SuAuZalo)},
    {"ZEME", 'C', 2, 0, kText, AT(Zeme)},
    {"KODMENY", 'C', 3, 0, kText, AT(KodMeny)},
    {"TYP", 'N', 1, 0, kByteRaw, AT(Typ)},
    {"TYP_POPIS", 'C', 18, 0, kTypeName, AT(Typ)},
    {"FORMA_UHR", 'N', 1, 0, kByteRaw, AT(FormaUhr)},
    {"TRASA", 'N', 5, 0, kWordRaw, AT(Trasa)},
    {"PSC", 'N', 5, 0, kText, AT(Psc)},
    {"PENALE", 'N', 5, 3, kReal, AT(Penale)},
    {"SMLSPLAT", 'N', 3, 0, kReal, AT(SmlSplat)},
    {"FORMULAR", 'N', 2, 0, kByte, AT(Formular)},
    {"SKUPINA", 'N', 5, 0, kWord, AT(Skupina)},
    {"CISLCENIKU", 'N', 2, 0, kByte, AT(CislCeniku)},
    {"CENSKUPODB", 'N', 2, 0, kByte, AT(CenSkupOdb)},
    {"SKLAD_ODB", 'N', 5, 0, kText, AT(SkladOdb)},
    {"DP_ODB", 'N', 2, 0, kText, AT(DpOdb)},
    {"NAZODBE1", 'C', 25, 0, kText, AT(NazOdbe1)},
    {"NAZODBE2", 'C', 25, 0, kText, AT(NazOdbe2)},
    {"NAZODBE3", 'C', 25, 0, kText, AT(NazOdbe3)},
    {"ADRESA1", 'C', 25, 0, kText, AT(Adresa1)},
    {"ADRESA2", 'C', 25, 0, kText, AT(Adresa2)},
    {"PRIJEMC1", 'C', 20, 0, kText, AT(Prijemc1)},
    {"PRIJEMC2", 'C', 20, 0, kText, AT(Prijemc2)},
    {"KONPRIJ1", 'C', 20, 0, kText, AT(KonPrij1)},
    {"KONPRIJ2", 'C', 20, 0, kText, AT(KonPrij2)},
    {"OBECKPRIJ", 'C', 25, 0, kText, AT(ObecKPrij)},
    {"PSCK", 'C', 5, 0, kText, AT(PscK)},
    {"POLE1", 'C', 25, 0, kText, AT(Pole[0])},
    {"POLE2", 'C', 25, 0, kText, AT(Pole[1])},
    {"POLE3", 'C', 25, 0, kText, AT(Pole[2])},
    {"POLE4", 'C', 25, 0, kText, AT(Pole[3])},
    {"POLE5", 'C', 25, 0, kText, AT(Pole[4])},
    {"POLE6", 'C', 25, 0, kText, AT(Pole[5])},
    {"ZAKAZSLEVY", 'L', 1, 0, kBool, AT(ZakazSlevy)},
    {"PRIRAZKA", 'N', 6, 3, kReal, AT(Prirazka)},
    {"TYPODBER", 'N', 2, 0, kByte, AT(TypOdber)},
    {"KODBANKY", 'C', 4, 0, kBankCode, AT(KodBanky)},
    {"UCETBA", 'C', 16, 0, kAccount, AT(UcetBa)},
    {"OBLAST", 'C', 5, 0, kText, AT(Oblast)},
    {"SZASTUPCE", 'C', 25, 0, kText, AT(SZastupce)},
    {"STELEFON", 'C', 15, 0, kText, AT(STelefon)},
    {"OZASTUPCE", 'C', 25, 0, kText, AT(OZastupce)},
    {"OTELEFON", 'C', 15, 0, kText, AT(OTelefon)},
    {"FAX", 'C', 15, 0, kText, AT(Fax)},
    {"VAROVANI", 'C', 80, 0, kText, AT(Varovani)},
    {"POZNAMKA", 'C', 80, 0, kText, AT(Poznamka)},
    {"EMAIL", 'C', 40, 0, kText, AT(Email)},
    {"WWW", 'C', 40, 0, kText, AT(Www)},
    {"FIN_URAD", 'C', 3, 0, kText, AT(FinUrad)},
    {"CISDRUHX", 'C', 15, 0, kText, AT(CisDruhX)},
    {"DATUMOTEV", 'D', 8, 0, kDate, AT(DatumOtev)},
    {"DATUMUZAV", 'D', 8, 0, kDate, AT(DatumUzav)},
    {"ABC", 'C', 1, 0, kChar, AT(Abc)},
    {"A_POCATOBD", 'D', 8, 0, kDate, AT(APocatObd)},
    {"A_KONECOBD", 'D', 8, 0, kDate, AT(AKonecObd)},
    {"A_DNYCELKM", 'N', 6, 0, kInt32, AT(ADnyCelkm)},
    {"A_NAKUPH", 'N', 14, 2, kReal, AT(ANakupH)},
    {"A_PRODEJH0", 'N', 14, 2, kReal, AT(AProdejH0)},
    {"A_PRODEJH", 'N', 14, 2, kReal, AT(AProdejH)},
    {"A_MARZEH", 'N', 14, 2, kReal, AT(AMarzeH)},
    {"A_MARZEP", 'N', 14, 2, kReal, AT(AMarzeP)},
    {"A_PODILP", 'N', 12, 2, kReal, AT(APodilP)},
    {"A_FAKTURA", 'N', 14, 2, kReal, AT(AFaktura)},
    {"A_UHRADA", 'N', 14, 2, kReal, AT(AUhrada)},
    {"DATPOPRVE", 'D', 8, 0, kDate, AT(DatPoprve)},
    {"DATNAPOSLE", 'D', 8, 0, kDate, AT(DatNaposle)},
    {"PRUMSPLATN", 'N', 9, 2, kReal, AT(PrumSplatn)},
    {"UVER", 'N', 12, 2, kReal, AT(Uver)},
    {"LIMITFAKTU", 'N', 14, 2, kReal, AT(LimitFaktu)},
    {"A_DLVYSTA", 'N', 14, 2, kReal, AT(ADlVysta)},
    {"A_DLFAKTU", 'N', 14, 2, kReal, AT(ADlFaktu)},
    {"A_DLZBYVA", 'N', 14, 2, kBlank, 0},
    {"A_DLNFAKT", 'N', 9, 0, kInt32, AT(ADlNFakt)},
    {"VYBER0", 'L', 1, 0, kBool, AT(Vyber[0])},
    {"VYBER1", 'L', 1, 0, kBool, AT(Vyber[1])},
    {"VYBER2", 'L', 1, 0, kBool, AT(Vyber[2])},
    {"VYBER3", 'L', 1, 0, kBool, AT(Vyber[3])},
    {"VYBER4", 'L', 1, 0, kBool, AT(Vyber[4])},
    {"VYBER5", 'L', 1, 0, kBool, AT(Vyber[5])},
    {"VYBER6", 'L', 1, 0, kBool, AT(Vyber[6])},
    {"VYBER7", 'L', 1, 0, kBool, AT(Vyber[7])},
    {"VYBER8", 'L', 1, 0, kBool, AT(Vyber[8])},
    {"VYBER9", 'L', 1, 0, kBool, AT(Vyber[9])},
    {"A_POCETFA", 'N', 12, 0, kInt32, AT(APocetFa)},
    {"A_PRUMERFA", 'N', 12, 2, kReal, AT(APrumerFa)},
    {"LIMITON", 'L', 1, 0, kBool, AT(LimitOn)},
    {"STOPEVID", 'L', 1, 0, kBool, AT(StopEvid)},
    {"STOPANAL", 'L', 1, 0, kBool, AT(StopAnal)},
    {"STOPOBCH", 'L', 1, 0, kBool, AT(StopObch)},
};
#undef AT

// The string field at an offset: length byte, then the characters.
std::string StoredText(const uint8_t* at) { return std::string(reinterpret_cast<const char*>(at + 1), at[0]); }

// Writes the length byte and the characters, cutting a longer text to the capacity. Bytes behind
// the text are left as they were; the import has already zeroed them.
void StoreText(uint8_t* at, size_t capacity, std::string_view v) {
  const size_t n = std::min(v.size(), capacity);
  at[0] = uint8_t(n);
  std::memcpy(at + 1, v.data(), n);
}

// Pads on the left only. A text already wider than the field is returned whole, not cut.
std::string RightAligned(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// The width is a minimum: 0.05 with width 5 and 3 decimals gives "0.050", while a larger value
// simply comes out longer.
std::string RealText(double value, int width, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
  return buffer;
}

// The whole text a number, else 0.
double TextNumber(std::string_view text) {
  // Blanks around the number are allowed, and a blank field counts as 0 rather than as an error.
  const std::string t = common::TrimText(text);
  if (t.empty()) return 0;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // Anything left behind the number rejects the whole text, so "12a" gives 0 and not 12.
  // Infinities, NaN and numbers too large for a double are rejected as well.
  if (end == nullptr || *end != '\0' || !std::isfinite(v)) return 0;
  return v;
}

// Leading blanks stay, which keeps right-aligned numbers stored as text, such as the customer
// number, in their position. A text of blanks only becomes empty.
std::string TrimRight(std::string text) {
  const size_t end = text.find_last_not_of(' ');
  text.resize(end == std::string::npos ? 0 : end + 1);
  return text;
}

// Copied byte by byte because a field in the record need not lie on a four-byte boundary.
int32_t Int32At(const uint8_t* at) {
  int32_t v;
  std::memcpy(&v, at, 4);
  return v;
}

}  // namespace

// Shared by the integer kinds of the import. The fraction is cut off and the value wraps instead
// of saturating at the target width: with 8 bits "2.9" gives 2, "300" gives 44 and "-1" gives 255.
uint64_t DbfNumberLowBits(std::string_view text, int bits) {
  const double v = TextNumber(text);
  int64_t n = 0;
  // Converting a double outside the 64-bit range is undefined in C++, so values near the limits
  // are replaced before the cast.
  if (v >= 9.2e18) n = std::numeric_limits<int64_t>::max();
  else if (v <= -9.2e18) n = std::numeric_limits<int64_t>::min();
  else n = int64_t(v);
  // A shift by 64 would be undefined, so the full width gets its mask separately.
  const uint64_t mask = bits >= 64 ? ~uint64_t(0) : ((uint64_t(1) << bits) - 1);
  return uint64_t(n) & mask;
}

void DefineCustomerDbfFields(exchange::TDbfFile& dbf) {
  for (const TField& f : kFields) dbf.DbfAddField(f.name, f.type, f.length, f.decimals);
}

// Fills the DBF record buffer from the customer, one text per row. The record itself is not
// changed.
void WriteCustomerDbfRecord(exchange::TDbfFile& dbf, const TCustomerRecord& r) {
  const uint8_t* base = reinterpret_cast<const uint8_t*>(&r);
  for (const TField& f : kFields) {
    const uint8_t* at = base + f.offset;
    std::string text;
    switch (f.kind) {
      case kText:
      case kIco:
      case kBankCode:
      case kAccount: text = StoredText(at); break;
      case kDic: text = common::TrimText(StoredText(at)); break;
      case kByte: text = RightAligned(std::to_string(*at), f.length); break;
      case kByteRaw: text = std::to_string(*at); break;
      case kWord: {
        uint16_t w;
        std::memcpy(&w, at, 2);
        text = RightAligned(std::to_string(w), f.length);
        break;
      }
      case kWordRaw: {
        uint16_t w;
        std::memcpy(&w, at, 2);
        // The route goes through the picture formatter, unlike the other 16-bit number, which is
        // padded with blanks.
        text = common::FormatIntegerByPicture("#####", "#####", w);
        break;
      }
      case kInt32: text = RightAligned(std::to_string(Int32At(at)), f.length); break;
      case kReal: {
        TReal48 v;
        std::memcpy(&v, at, sizeof v);
        text = RealText(v.ToDouble(), f.length, f.decimals);
        break;
      }
      case kDate: {
        const int32_t d = Int32At(at);
        // Date 0 means no date and becomes eight blanks; other dates become year, month and day in
        // eight digits.
        text = d == 0 ? std::string(8, ' ') : common::DateToText("RRRRmmdd", d);
        break;
      }
      case kBool: text = *at != 0 ? "T" : "F"; break;
      case kChar: text = std::string(1, char(*at)); break;
      case kTypeName: text = std::string(common::VatPayerKindName(*at)); break;
      // Skips the call that sets the field, so this column is defined in the DBF but gets no value
      // here.
      case kBlank: continue;
    }
    dbf.DbfSetFieldText(f.name, text);
  }
}

void ReadCustomerDbfRecord(const exchange::TDbfFile& dbf, TCustomerRecord& r) {
  // Starts from zero bytes, so whatever has no column to read, and the rest of each string behind
  // its text, is zero and not left from the previous record.
  r = TCustomerRecord{};
  uint8_t* base = reinterpret_cast<uint8_t*>(&r);
  for (const TField& f : kFields) {
    uint8_t* at = base + f.offset;
    const std::string raw = dbf.DbfGetFieldText(f.name);
    switch (f.kind) {
      case kText:
      case kDic: StoreText(at, f.length, TrimRight(raw)); break;
      case kIco: StoreText(at, 8, common::ZeroPadNumber(common::TrimText(raw), 8)); break;
      case kBankCode: StoreText(at, 4, codelists::NormalizeBankCode(raw)); break;
      case kAccount: StoreText(at, 16, codelists::FormatBankAccountNumber(raw)); break;
      case kByte:
      case kByteRaw: *at = uint8_t(DbfNumberLowBits(raw, 8)); break;
      case kWord:
      case kWordRaw: {
        const uint16_t w = uint16_t(DbfNumberLowBits(raw, 16));
        std::memcpy(at, &w, 2);
        break;
      }
      case kInt32: {
        // Taking the low 32 bits and then reading them as signed brings negative numbers back:
        // "-5" is stored as -5.
        const int32_t v = int32_t(uint32_t(DbfNumberLowBits(raw, 32)));
        std::memcpy(at, &v, 4);
        break;
      }
      case kReal: {
        TReal48 v;
        // The assignment converts the double to the 48-bit real of the record, so the value is
        // kept with that type's precision.
        v = TextNumber(raw);
        std::memcpy(at, &v, sizeof v);
        break;
      }
      case kDate: {
        const std::string t = common::TrimText(raw);
        // A blank field is the counterpart of the exported blanks and gives date 0 without calling
        // the parser.
        const int32_t d = t.empty() ? 0 : common::TextToDate("RRRRmmdd", t);
        std::memcpy(at, &d, 4);
        break;
      }
      // Only a capital T counts as true; any other content, a blank included, gives 0.
      case kBool: *at = raw == "T" ? 1 : 0; break;
      case kChar: *at = raw.empty() ? 0 : uint8_t(raw[0]); break;
      case kTypeName:
      case kBlank: break;
    }
  }
}

// The index is not the table order: the four delivery-note columns, rows 74 to 77, come last.
// Index 20 gives row 78, VYBER0, and index 36 gives row 74, A_DLVYSTA.
std::string CustomerDbfFieldName(int index) {
  if (index < 0 || index > 39) return "";
  int field = 0;
  if (index <= 19) field = 54 + index;            // CISDRUHX ... LIMITFAKTU
  else if (index <= 29) field = 78 + index - 20;  // VYBER0 ... VYBER9
  else if (index <= 31) field = 88 + index - 30;  // A_POCETFA, A_PRUMERFA
  else if (index <= 35) field = 90 + index - 32;  // LIMITON ... STOPOBCH
  else field = 74 + index - 36;                   // A_DLVYSTA ... A_DLNFAKT
  return kFields[field].name;
}

// Hands the engine the structure and a writer for one record; the engine's raw bytes are viewed as
// a customer record.
void ExportCustomersDbf(recfile::TRecordFile* table) {
  exchange::ExportToDbf(table, 1, kCustomerDbfName, "odběratele"_kam, "999999", DefineCustomerDbfFields,
                        [](exchange::TDbfFile& dbf, const uint8_t* record) {
                          WriteCustomerDbfRecord(dbf, RecordAt<TCustomerRecord>(record));
                        });
}

// The reader fills the record in place and normalisation follows, because it needs all fields
// loaded. The buffer must hold a whole customer record.
void ImportCustomersDbf(recfile::TRecordFile* table) {
  exchange::ImportFromDbf(table, 1, kCustomerDbfName, "odběratele"_kam, "999999",
                          [](exchange::TDbfFile& dbf, uint8_t* record) {
                            ReadCustomerDbfRecord(dbf, *reinterpret_cast<TCustomerRecord*>(record));
                            NormalizeCustomerRecord(*reinterpret_cast<TCustomerRecord*>(record));
                          });
}

}  // namespace orb::partners
