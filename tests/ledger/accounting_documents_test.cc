// The document files: the stored bytes of both records as the real files
// hold them, the keys and their lengths, uniqueness of the internal number,
// the normalisation of a header as a case table, the home amounts of a
// currency document against Python's decimal module, the currency tests,
// the record conversion of an older header, and the work area's lifecycle.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "codelists/core/normalisers.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "documents_fixture.h"
#include "recfile/key_encoders.h"
#include "records/shell/file_names.h"

namespace orb::ledger::test {
namespace {

class AccountingDocumentsTest : public TDocumentsTest {};

std::string FileBytes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Hex(const uint8_t* p, size_t n) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < n; ++i) (s += d[p[i] >> 4]) += d[p[i] & 15];
  return s;
}

TEST_F(AccountingDocumentsTest, RecordsAreStoredAtTheirOffsetsInTheRealFiles) {
  OpenPair();
  TAccountingDocumentHeader h = Header(7, "120", 100.0, 0, 1);
  AddDocument(h, {100.0});
  CloseAccountingDocumentFiles();

  // The header image lies in the data file byte for byte as laid out.
  const std::string dat = FileBytes(shell::GetFileName(kDocumentHeaderFileCode) + ".DAT");
  const size_t at = dat.find(std::string(reinterpret_cast<const char*>(&h), sizeof h));
  ASSERT_NE(at, std::string::npos);
  const auto* r = reinterpret_cast<const uint8_t*>(dat.data() + at);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 19), 7), std::string("\x06     7", 7));  // CISLOVETY
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 26), 7), std::string("\x06   120", 7));  // DOKLAD
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 101), 7),
            "\x06"
            "211000");                         // SUAUR
  EXPECT_EQ(Hex(r + 129, 6), "870000000048");  // KC_MADATI 100.0
  EXPECT_EQ(Hex(r + 135, 6), "000000000000");  // KC_DAL
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 352), 4),
            "\x03"
            "CZK");
  EXPECT_EQ(r[5], 1);  // POCETRADKU

  const std::string lines = FileBytes(shell::GetFileName(kDocumentLineFileCode) + ".DAT");
  TAccountingDocumentLine l = Line(h, 1, 100.0);
  const size_t lat = lines.find(std::string(reinterpret_cast<const char*>(&l), sizeof l));
  ASSERT_NE(lat, std::string::npos);
  const auto* p = reinterpret_cast<const uint8_t*>(lines.data() + lat);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 4), 9), "\x08     7 1");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 61), 7),
            "\x06"
            "518000");
  EXPECT_EQ(Hex(p + 80, 6), "870000000048");
}

TEST_F(AccountingDocumentsTest, KeysTheirLengthsAndUniqueness) {
  OpenPair();
  recfile::TRecordFile* f = DocumentWorkArea().HeaderFile;
  const int lengths[] = {6, 12, 6, 10, 20, 26, 12, 16};
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(recfile::KeyLength(f, k), lengths[k - 1]) << k;
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(recfile::KeyAllowsDuplicates(f, k), k != 3) << k;
  EXPECT_EQ(recfile::KeyLength(DocumentWorkArea().LineFile, 1), 8);

  TAccountingDocumentHeader h = Header(7, "120", 100.0, 0, 3);
  h.EVIDOKLAD = "FV-1";
  NormalizeDocumentHeader(h);
  std::string key;
  for (int k = 1; k <= 8; ++k) {
    BuildDocumentHeaderKey(key, Bytes(h), k);
    EXPECT_EQ(key.size(), size_t(lengths[k - 1])) << k;
  }
  BuildDocumentHeaderKey(key, Bytes(h), 2);
  EXPECT_EQ(key, "211000   120");
  BuildDocumentHeaderKey(key, Bytes(h), 4);
  EXPECT_EQ(key, recfile::LongKey(h.DATVYST) + "   120");
  BuildDocumentHeaderKey(key, Bytes(h), 9);
  EXPECT_EQ(key, "");

  // Line 3 of internal number 7.
  EXPECT_EQ(DocumentLineKey("7", 3), "     7 3");
  EXPECT_EQ(DocumentLineKey("     7", 12), "     712");

  // Two documents share a number; a second internal number 7 is refused.
  AddDocument(h, {30, 30, 40});
  AddDocument(Header(8, "120", 50.0, 0, 1), {50});
  TAccountingDocumentHeader twin = Header(7, "121", 10.0, 0, 0);
  EXPECT_FALSE(recfile::AddRecordWithKeys(f, Bytes(twin)));
  recfile::ResetEngineStatus();
  warnings.clear();
  ASSERT_EQ(Headers().size(), 2u);
  EXPECT_EQ(Text(Headers(1)[1].DOKLAD), "   120");
  int32_t number = 0;
  EXPECT_TRUE(recfile::FindKeyExact(DocumentWorkArea().LineFile, "     7 3", number, 1));
  // A document without lines has none in the line file.
  AddDocument(Header(9, "122", 0, 5.0, 0), {});
  EXPECT_EQ(Lines().size(), 4u);
}

// Each key from its fields as they are laid out: the text fields cut or
// filled with blanks to their widths, the name and payment text as Czech
// sort keys (a leading "CH" sorts after H), the date and the amount as
// their key bytes; every key but the internal number ends in the document
// number. The text the keys are built in is reused and held a longer key.
TEST_F(AccountingDocumentsTest, HeaderKeysAreTheirFieldsLaidOut) {
  struct TCase {
    const char* doklad;
    const char* suaur;
    const char* evidoklad;
    std::string text, name;
    double md, dal;
  };
  const TCase cases[] = {
      {"   120", "211000", "FV-1", "Platba", "Novák", 100.0, 0},
      {"", "", "", "", "", 0, 0},
      {"123456", "3110  ", "1234567890", std::string(30, 'x'), std::string(22, 'y'), 0, -12.5},
      {"7", "5", "  7", "chata u lesa", "CHALUPA", 1e9, 1e9},
      {" 12", "6020", "", "Ch", std::string("Čížek Řehoř"_kam), -0.01, 0},
  };
  auto padded = [](std::string_view s, size_t n) { return codelists::Pad(s, n); };
  std::string key(40, '#');
  for (const TCase& c : cases) {
    TAccountingDocumentHeader h = Header(7, c.doklad, c.md, c.dal, 1);
    h.DOKLAD = c.doklad;
    h.SUAUR = c.suaur;
    h.EVIDOKLAD = c.evidoklad;
    h.TEXTPLATBY = c.text;
    h.JMENO = c.name;
    h.DATVYST = 738000;
    const std::string doklad = padded(h.DOKLAD.view(), 6);
    const std::string expected[] = {
        doklad,
        padded(h.SUAUR.view(), 6) + doklad,
        padded(h.CISLOVETY.view(), 6),
        recfile::LongKey(h.DATVYST) + doklad,
        common::MakeSortKey(padded(h.TEXTPLATBY.view(), 14)) + doklad,
        common::MakeSortKey(padded(h.JMENO.view(), 20)) + doklad,
        recfile::RealKey(double(h.KC_MADATI) + double(h.KC_DAL)) + doklad,
        padded(h.EVIDOKLAD.view(), 10) + doklad,
    };
    for (int k = 1; k <= 8; ++k) {
      BuildDocumentHeaderKey(key, Bytes(h), k);
      EXPECT_EQ(key, expected[k - 1]) << c.doklad << " key " << k;
    }
    BuildDocumentHeaderKey(key, Bytes(h), 0);
    EXPECT_EQ(key, "");
  }
}

struct THeaderCase {
  const char* what;
  void (*set)(TAccountingDocumentHeader&);
  void (*check)(const TAccountingDocumentHeader&);
};

TEST_F(AccountingDocumentsTest, NormalizeDocumentHeaderCases) {
  const THeaderCase cases[] = {
      {"blank currency",
       [](TAccountingDocumentHeader& h) {
         h.KODMENY = "   ";
         h.CIZIMENA = 1;
       },
       [](const TAccountingDocumentHeader& h) {
         EXPECT_EQ(Text(h.KODMENY), "CZK");
         EXPECT_EQ(h.CIZIMENA, 0);
       }},
      {"digit first",
       [](TAccountingDocumentHeader& h) {
         h.KODMENY = "1EU";
         h.CIZIMENA = 1;
       },
       [](const TAccountingDocumentHeader& h) {
         EXPECT_EQ(Text(h.KODMENY), "CZK");
         EXPECT_EQ(h.CIZIMENA, 0);
       }},
      {"lower case",
       [](TAccountingDocumentHeader& h) {
         h.KODMENY = "eur";
         h.CIZIMENA = 1;
       },
       [](const TAccountingDocumentHeader& h) {
         EXPECT_EQ(Text(h.KODMENY), "CZK");
         EXPECT_EQ(h.CIZIMENA, 0);
       }},
      {"foreign", [](TAccountingDocumentHeader& h) { h.KODMENY = "EUR"; },
       [](const TAccountingDocumentHeader& h) {
         EXPECT_EQ(Text(h.KODMENY), "EUR");
         EXPECT_EQ(h.CIZIMENA, 1);
       }},
      {"output VAT into group K",
       [](TAccountingDocumentHeader& h) {
         h.KC_MADATI = 1210.0;
         h.ZAKL_DPH_5 = 10.0;
         h.ZDPH_SS_1 = 100.0;
         h.ZDPH_ZS_0 = 1000.0;
         h.HDPH_SS_0 = 15.0;
         h.HDPH_ZS_1 = 210.0;
         h.TYPODPOCTU = 0;
       },
       [](const TAccountingDocumentHeader& h) {
         EXPECT_EQ(h.TYPODPOCTU, 2);
         EXPECT_DOUBLE_EQ(h.ZAKL_DPH_5, 110.0);
         EXPECT_DOUBLE_EQ(h.ZAKL_DPH_2, 1000.0);
         EXPECT_DOUBLE_EQ(h.DPH_5, 15.0);
         EXPECT_DOUBLE_EQ(h.DPH_23, 210.0);
         for (const TReal48* x : {&h.ZDPH_SS_0, &h.ZDPH_ZS_0, &h.HDPH_SS_0, &h.HDPH_ZS_0, &h.ZDPH_SS_1, &h.ZDPH_ZS_1,
                                  &h.HDPH_SS_1, &h.HDPH_ZS_1})
           EXPECT_TRUE(x->IsZero());
       }},
      {"input VAT keeps its group",
       [](TAccountingDocumentHeader& h) {
         h.KC_DAL = 121.0;
         h.ZDPH_ZS_1 = 100.0;
         h.TYPODPOCTU = 0;
       },
       [](const TAccountingDocumentHeader& h) {
         EXPECT_EQ(h.TYPODPOCTU, 0);
         EXPECT_DOUBLE_EQ(h.ZDPH_ZS_1, 100.0);
         EXPECT_TRUE(h.ZAKL_DPH_2.IsZero());
       }},
      {"invoice number from the short one", [](TAccountingDocumentHeader& h) { h.CISLOFA6 = "4711"; },
       [](const TAccountingDocumentHeader& h) {
         EXPECT_EQ(Text(h.CISLOFA6), "  4711");
         EXPECT_EQ(Text(h.CISLOFA), "      4711");
       }},
      {"short number from the invoice number",
       [](TAccountingDocumentHeader& h) {
         h.CISLOFA = "2024000123";
         h.CISLOFA6 = "9";
       },
       [](const TAccountingDocumentHeader& h) {
         EXPECT_EQ(Text(h.CISLOFA), "2024000123");
         EXPECT_EQ(Text(h.CISLOFA6), "   123");
       }},
      {"accounts padded with zeros",
       [](TAccountingDocumentHeader& h) {
         h.SUAUR = "311";
         h.KRSUAUZISK = " 663 ";
         h.CISUCETX1 = "";
       },
       [](const TAccountingDocumentHeader& h) {
         EXPECT_EQ(Text(h.SUAUR), "311000");
         EXPECT_EQ(Text(h.KRSUAUZISK), "663000");
         EXPECT_EQ(Text(h.CISUCETX1), "000000");
       }},
      {"numbers right-aligned, blanks a zero, texts padded",
       [](TAccountingDocumentHeader& h) {
         h.DOKLAD = "12";
         h.STREDISKO = "";
         h.JMENO = "Novák"_kam;
         h.ICO = "1234";
       },
       [](const TAccountingDocumentHeader& h) {
         EXPECT_EQ(Text(h.DOKLAD), "    12");
         EXPECT_EQ(Text(h.STREDISKO), "    0");
         EXPECT_EQ(Text(h.JMENO), std::string("Novák"_kam) + std::string(17, ' '));
         EXPECT_EQ(Text(h.ICO), "00001234");
       }},
      {"input VAT type follows the taxable date",
       [](TAccountingDocumentHeader& h) {
         h.DATUSKUTZP = 45000;
         h.TYPVSTDPH = 0;
       },
       [](const TAccountingDocumentHeader& h) { EXPECT_EQ(h.TYPVSTDPH, 1); }},
      {"no taxable date, no input VAT type", [](TAccountingDocumentHeader& h) { h.TYPVSTDPH = 3; },
       [](const TAccountingDocumentHeader& h) { EXPECT_EQ(h.TYPVSTDPH, 0); }},
  };
  for (const THeaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    TAccountingDocumentHeader h{};
    c.set(h);
    NormalizeDocumentHeader(h);
    c.check(h);
  }
}

TEST_F(AccountingDocumentsTest, NormalizeDocumentLineFitsTheStockItemAndNumbers) {
  shell::InstallationRecord().XLenSklPol = 8;
  shell::InstallationRecord().StockItemFillChar = '0';
  shell::InstallationRecord().DoplnitZPrava = 0;
  TAccountingDocumentLine l{};
  l.SKLPOLOZKA = " 123 ";
  l.ZAKAZKA = "7";
  l.RCISLOFA = "55";
  l.SUAUS = "5";
  l.CASTKA = 10.005;
  NormalizeDocumentLine(l);
  EXPECT_EQ(Text(l.SKLPOLOZKA), "00000123");
  EXPECT_EQ(Text(l.ZAKAZKA), "   7");
  EXPECT_EQ(Text(l.OJ2), "     0");
  EXPECT_EQ(Text(l.RCISLOFA), "        55");
  EXPECT_EQ(Text(l.RCISLOFA6), "    55");
  EXPECT_EQ(Text(l.SUAUS), "500000");
  EXPECT_DOUBLE_EQ(l.CASTKA, TReal48(10.01));
  EXPECT_EQ(Text(l.TEXTRADKU), std::string(35, ' '));

  shell::InstallationRecord().DoplnitZPrava = 1;
  EXPECT_EQ(NormalizeStockItemNumber("ABCDEFGHIJK"), "ABCDEFGH");
  EXPECT_EQ(NormalizeStockItemNumber("12"), "12000000");
  EXPECT_EQ(NormalizeStockItemNumber("   "), "");
}

TEST_F(AccountingDocumentsTest, NormalisedTextsAreTheFullFormsOfEveryShortText) {
  // The normalisers leave a text already in its form untouched; every text
  // of up to four characters over the characters that decide the forms,
  // with every stored length byte, comes out as the full forms make it:
  // a number right-aligned with 0 for blank, an account trimmed and filled
  // with zeros, a text padded.
  const char alphabet[] = {' ', '0', '1', '-', 'a', '\t'};
  std::vector<std::string> texts{""};
  for (size_t from = 0; texts.back().size() < 4;) {
    const size_t to = texts.size();
    for (size_t i = from; i < to; ++i)
      for (char c : alphabet) texts.push_back(texts[i] + c);
    from = to;
  }
  auto bytes = [](const auto& field) { return std::string(reinterpret_cast<const char*>(&field), sizeof field); };
  for (const std::string& t : texts) {
    for (size_t pad = 0; pad <= 2; ++pad) {
      // Stored shorter than the field, at its length and (for the account)
      // led and followed by blanks.
      const std::string text = t + std::string(pad, '2');
      TAccountingDocumentLine l{};
      l.ZAKAZKA = text;    // 4
      l.POZEMSTAJ = text;  // 5
      l.SUAUS = text;      // 6
      l.TEXTRADKU = text;  // 35
      TAccountingDocumentLine expected = l;
      expected.ZAKAZKA = common::RightAlignNumberOrZero(
          common::IsBlankOrZero(l.ZAKAZKA.view()) ? std::string_view("0") : l.ZAKAZKA.view(), 4);
      expected.POZEMSTAJ = common::RightAlignNumberOrZero(
          common::IsBlankOrZero(l.POZEMSTAJ.view()) ? std::string_view("0") : l.POZEMSTAJ.view(), 5);
      expected.SUAUS = codelists::NormalizeAccount(l.SUAUS.view());
      expected.TEXTRADKU = codelists::Pad(l.TEXTRADKU.view(), 35);
      NormalizeDocumentLine(l);
      ASSERT_EQ(bytes(l.ZAKAZKA), bytes(expected.ZAKAZKA)) << "[" << text << "]";
      ASSERT_EQ(bytes(l.POZEMSTAJ), bytes(expected.POZEMSTAJ)) << "[" << text << "]";
      ASSERT_EQ(bytes(l.SUAUS), bytes(expected.SUAUS)) << "[" << text << "]";
      ASSERT_EQ(bytes(l.TEXTRADKU), bytes(expected.TEXTRADKU)) << "[" << text << "]";
    }
  }
  // A length byte beyond the field's size is set right even where the
  // characters are already in form.
  TAccountingDocumentLine l{};
  l.ZAKAZKA = "  12";
  l.ZAKAZKA.len = 200;
  l.SUAUS = "501000";
  l.SUAUS.len = 9;
  NormalizeDocumentLine(l);
  EXPECT_EQ(l.ZAKAZKA.len, 4);
  EXPECT_EQ(Text(l.ZAKAZKA), "  12");
  EXPECT_EQ(l.SUAUS.len, 6);
  EXPECT_EQ(Text(l.SUAUS), "501000");
}

// The home amounts of a currency document: the expected values come from
// Python's decimal module, each product rounded half up, the remainder on
// the last line.
TEST_F(AccountingDocumentsTest, HomeAmountsOfACurrencyDocumentSumToTheHeader) {
  const std::string script = R"(
from decimal import Decimal as D, ROUND_HALF_UP
r = D("25.35")
q = lambda x: (r * D(x)).quantize(D("0.01"), rounding=ROUND_HALF_UP)
md = q("100.00")
lines = [q("33.33"), q("33.33"), q("33.34")]
lines[-1] += md - sum(lines)
print(md, *lines)
)";
  const orb::testing::TToolResult py = orb::testing::RunTool({"/usr/bin/python3", "-c", script}, "");
  ASSERT_EQ(py.status, 0) << py.err;
  std::istringstream in(py.out);
  double md = 0, l1 = 0, l2 = 0, l3 = 0;
  in >> md >> l1 >> l2 >> l3;
  ASSERT_GT(md, 0);

  TAccountingDocumentHeader h{};
  h.KODMENY = "EUR";
  h.CIZIMENA = 1;
  h.KURZMENY3 = 25.35;
  h.KURZMENY2 = 25.35;
  h.KC_MADATI = 100.00;  // still the entered currency amounts
  TDocumentLines lines{};
  lines[0].CASTKA = 33.33;
  lines[1].CASTKA = 33.33;
  lines[2].CASTKA = 33.34;
  ComputeDocumentHomeAmounts(h, lines);
  SwapDocumentCurrencyAmounts(h, lines);
  EXPECT_EQ(h.TRETIKURZ, 0);
  EXPECT_DOUBLE_EQ(h.KC_MADATI, TReal48(md));
  EXPECT_DOUBLE_EQ(h.MENAMD, TReal48(100.0));
  EXPECT_DOUBLE_EQ(lines[0].CASTKA, TReal48(l1));
  EXPECT_DOUBLE_EQ(lines[1].CASTKA, TReal48(l2));
  EXPECT_DOUBLE_EQ(lines[2].CASTKA, TReal48(l3));
  EXPECT_DOUBLE_EQ(lines[2].HODNMENY, TReal48(33.34));
  EXPECT_NEAR(double(lines[0].CASTKA) + double(lines[1].CASTKA) + double(lines[2].CASTKA), double(h.KC_MADATI), 1e-6);

  // A third rate is noted; a home document is left as it is.
  h.KURZMENY2 = 25.0;
  SwapDocumentCurrencyAmounts(h, lines);
  ComputeDocumentHomeAmounts(h, lines);
  EXPECT_EQ(h.TRETIKURZ, 1);
  TAccountingDocumentHeader home{};
  home.KC_MADATI = 5.0;
  ComputeDocumentHomeAmounts(home, lines);
  EXPECT_TRUE(home.MENAMD.IsZero());
}

TEST_F(AccountingDocumentsTest, CurrencyAndSideQueries) {
  TAccountingDocumentHeader h = Header(1, "1", 0, 250.0, 0);
  EXPECT_EQ(DocumentSide(h), 1);
  EXPECT_DOUBLE_EQ(GetDocumentAmount(h), 250.0);
  StoreDocumentAmount(300.0, h);
  EXPECT_DOUBLE_EQ(h.KC_DAL, 300.0);
  EXPECT_EQ(GetDocumentCurrencyCode(h), "Kč "_kam);
  h.KC_DAL = 0.009;
  EXPECT_EQ(DocumentSide(h), 2);

  h.KODMENY = "USD";
  NormalizeDocumentHeader(h);
  h.KURZMENY3 = 1.0;
  h.MENAMD = 40.0;
  EXPECT_TRUE(HasDocumentCurrency(h));
  EXPECT_FALSE(IsForeignCurrencyDocument(h));  // entered at rate exactly 1.00
  EXPECT_EQ(GetDocumentForeignAmountMd(h), 0.0);
  h.KURZMENY3 = 22.5;
  EXPECT_TRUE(IsForeignCurrencyDocument(h));
  EXPECT_EQ(GetDocumentForeignAmountMd(h), 40.0);
  EXPECT_EQ(GetDocumentCurrencyCode(h), "USD");
}

TEST_F(AccountingDocumentsTest, OlderHeadersAreConvertedAndDeletedOnesDropped) {
  TAccountingDocumentHeader h{};
  h.DOKLAD = "    15";
  h.KODMENY = "EUR";
  h.KURZMENY3 = 25.0;
  h.MENAMD = 4.0;
  h.ZDPH_SS_0 = 10.0;
  h.DPH_5 = 1.5;
  h.KC_DAL = 100.0;  // an input document: group 0 stays
  std::vector<uint8_t> old(Bytes(h), Bytes(h) + 470), out(kDocumentHeaderLength, 0xEE);
  uint16_t length = 470;
  ASSERT_TRUE(ConvertDocumentHeaderRecord(old.data(), out.data(), length));
  EXPECT_EQ(length, kDocumentHeaderLength);
  const TAccountingDocumentHeader& c = AsDocumentHeader(out.data());
  EXPECT_EQ(c.CIZIMENA, 1);
  EXPECT_DOUBLE_EQ(c.KURZMENY2, 25.0);
  EXPECT_DOUBLE_EQ(c.HODNMENY2, 4.0);
  EXPECT_EQ(c.TYPVSTDPH, 1);   // an older header with group-K amounts
  EXPECT_EQ(c.TYPODPOCTU, 1);  // group 0 holds amounts
  EXPECT_EQ(c.PRIZNATDPH, 0);  // beyond the old length: zero

  old[0] = 1;  // a deleted record
  length = 470;
  EXPECT_FALSE(ConvertDocumentHeaderRecord(old.data(), out.data(), length));
  old[0] = 0;
  old[26] = 5;  // not a document header
  length = 470;
  EXPECT_FALSE(ConvertDocumentHeaderRecord(old.data(), out.data(), length));
}

TEST_F(AccountingDocumentsTest, WorkAreaLivesWithTheOpenPair) {
  EXPECT_THROW(DocumentWorkArea(), ProgramHalt);
  OpenPair();
  EXPECT_TRUE(IsDocumentWorkAreaAllocated());
  try {
    OpenAccountingDocumentFiles();
    FAIL() << "a second open must stop";
  } catch (const ProgramHalt& h) {
    EXPECT_EQ(h.code, 502);
  }
  CloseAccountingDocumentFiles();
  EXPECT_FALSE(IsDocumentWorkAreaAllocated());
  // Another period's folder: the pair opens there.
  const std::string other = dir / "JINDE";
  std::filesystem::create_directory(other);
  ASSERT_EQ(OpenAccountingDocumentFilesIn(other), 0);
  EXPECT_EQ(DocumentWorkArea().HeaderFile->Name, other + "\\DOK0324H");
  EXPECT_TRUE(DocumentWorkArea().HeaderFile->DirectoryList.empty());
}

}  // namespace
}  // namespace orb::ledger::test
