// The linking record: the cleared record byte for byte, the field table, the
// normaliser as a table of cases, the mirror of a posting and the conversion
// of a shorter stored record.
#include <cstring>
#include <random>
#include <vector>

#include "link_fixture.h"
#include "common/periods.h"

namespace orb::ledger::test {
namespace {

using LinkRecordTest = TLinkTest;

// The image of the record as stored, bytes 0 included, because the length is passed along with the
// pointer. Comparing images instead of fields also covers bytes that have no name in the tests,
// such as the spare one at 184.
std::string Bytes(const TLinkRecord& r) { return std::string(reinterpret_cast<const char*>(&r), sizeof r); }

// The wanted image starts as zeros, so a byte not put below must come out of ClearLinkRecord as 0.
// The ICO literal is split in two because a hex escape would take the zeros after it as further
// digits; it stands for the length byte 8 followed by eight characters 0.
TEST_F(LinkRecordTest, TheClearedRecordHasItsDefaultTextsAtTheirOffsets) {
  // The expected image, written byte by byte from the layout.
  std::string want(225, '\0');
  // Overwrites as many bytes as the text has and so keeps the image at 225 bytes; a text reaching
  // past the end would lengthen it and fail the comparison.
  auto put = [&](size_t at, std::string_view text) { want.replace(at, text.size(), text); };
  put(36, "000000");  // SUAU_R
  put(42, "000000");  // SUAU_S
  put(48, "???");     // TYP
  put(51, "     0");  // DOKLAD
  put(57, "     0");  // InvoiceShort
  put(63, "   0");    // ZAKAZKA
  put(67, "   0");    // STROJ
  put(71, "   0");    // VYKON
  put(75, "    0");   // POZEMEK
  put(80, "    0");   // STREDISKO
  put(85, "     0");  // OJ2
  put(91, "    0");   // SKLAD
  // 96: POHYB, the byte 0
  put(97, std::string(15, '0'));   // TECHNOL
  put(112, std::string(50, ' '));  // TEXT
  put(162, "         0");          // VARSYMBOL
  put(172, "         0");          // FAKTURA
  // 182, 183, 184: QualityClass, SalesChannel, spare
  put(189,
      "\x08"
      "00000000");  // ICO, string[8]
  TLinkRecord r;
  // A byte that ClearLinkRecord leaves alone keeps 0x5A and shows up in the comparison. The cast
  // to void* states that writing over the object's raw bytes is intended.
  std::memset(static_cast<void*>(&r), 0x5A, sizeof r);  // whatever was there before
  ClearLinkRecord(r);
  EXPECT_EQ(Bytes(r), want);

  // OBDOBI of 03-24 is the word (24 + 100) x 100 + 3, little-endian.
  r.OBDOBI = uint16_t(common::PeriodNumber("03-24"));
  // 12403 is 0x3073, so offset 8 holds 0x73 (115) and offset 9 holds 0x30 (48): 115 + 48 x 256 =
  // 12403. The shift binds tighter than the bitwise or.
  EXPECT_EQ(uint8_t(Bytes(r)[8]) | uint8_t(Bytes(r)[9]) << 8, 12403);
}

// Field numbers 1 to 19 cover offsets 36 to 183 without a gap, each field starting where the one
// before it ends. A wrong offset or width in the table would therefore touch a neighbour, which
// the comparison of whole images shows. Fields 13, 18 and 19 are single bytes and are written here
// as one character.
TEST_F(LinkRecordTest, FieldsAreAddressedByNumberAtTheirWidths) {
  struct {
    int n;
    size_t offset, width;
  } fields[] = {{1, 36, 6},    {2, 42, 6},    {3, 48, 3},    {4, 51, 6},   {5, 57, 6},  {6, 63, 4},  {7, 67, 4},
                {8, 71, 4},    {9, 75, 5},    {10, 80, 5},   {11, 85, 6},  {12, 91, 5}, {13, 96, 1}, {14, 97, 15},
                {15, 112, 50}, {16, 162, 10}, {17, 172, 10}, {18, 182, 1}, {19, 183, 1}};
  for (auto& f : fields) {
    TLinkRecord r;
    ClearLinkRecord(r);
    const std::string before = Bytes(r);
    // Field 1, for example, gets nine characters and may store six, at 36 to 41; a seventh would
    // land in field 2 at 42.
    SetLinkRecordField(r, f.n, std::string(f.width + 3, 'x'));  // the surplus is not stored
    std::string want = before;
    want.replace(f.offset, f.width, std::string(f.width, 'x'));
    EXPECT_EQ(Bytes(r), want) << f.n;
    EXPECT_EQ(GetLinkRecordField(r, f.n), std::string(f.width, 'x')) << f.n;
    // The blanks must replace what the longer text left behind: a field of width 4 goes from
    // "xxxx" to "y" and three blanks. For the one-byte fields there is nothing to pad.
    SetLinkRecordField(r, f.n, "y");  // a short text is padded with blanks
    EXPECT_EQ(GetLinkRecordField(r, f.n), "y" + std::string(f.width - 1, ' ')) << f.n;
  }
  TLinkRecord r;
  ClearLinkRecord(r);
  const std::string before = Bytes(r);
  // 0 and 20 are the numbers just outside the table on either side. Writing to them changes no
  // byte and reading them gives an empty text, not an error.
  SetLinkRecordField(r, 0, "zzz");
  SetLinkRecordField(r, 20, "zzz");
  EXPECT_EQ(Bytes(r), before);
  EXPECT_EQ(GetLinkRecordField(r, 0), "");
  EXPECT_EQ(GetLinkRecordField(r, 20), "");
}

TEST_F(LinkRecordTest, TheNormaliserBringsEveryFieldToItsStoredForm) {
  // One case of the table: prepare changes a freshly cleared record, and check looks at it after
  // NormalizeLinkRecord. Both are plain function pointers, so the lambdas cannot capture anything
  // and a case cannot depend on another.
  struct TCase {
    const char* what;
    void (*prepare)(TLinkRecord&);
    void (*check)(const TLinkRecord&);
  };
  const TCase cases[] = {
      {"blank FAKTURA takes InvoiceShort",
       [](TLinkRecord& r) {
         // An empty text makes the field ten blanks; the cleared record would have a right-aligned
         // 0 there.
         Set(r.FAKTURA, "");
         Set(r.InvoiceShort, "1234");
       },
       [](const TLinkRecord& r) {
         EXPECT_EQ(Get(r.FAKTURA), "      1234");
         EXPECT_EQ(Get(r.InvoiceShort), "  1234");
       }},
      {"zero FAKTURA counts as blank",
       [](TLinkRecord& r) {
         // If the zeros counted as a number, the 77 in the short form would be lost, since a
         // filled FAKTURA decides the short form.
         Set(r.FAKTURA, "0000000000");
         Set(r.InvoiceShort, "77    ");
       },
       [](const TLinkRecord& r) {
         EXPECT_EQ(Get(r.FAKTURA), "        77");
         EXPECT_EQ(Get(r.InvoiceShort), "    77");
       }},
      {"both blank give zero texts",
       [](TLinkRecord& r) {
         Set(r.FAKTURA, "");
         Set(r.InvoiceShort, "");
       },
       [](const TLinkRecord& r) {
         EXPECT_EQ(Get(r.FAKTURA), "         0");
         EXPECT_EQ(Get(r.InvoiceShort), "     0");
       }},
      {"the short form is the tail of FAKTURA without its leading zeros",
       [](TLinkRecord& r) {
         // With both filled, FAKTURA wins and 999999 is overwritten. The last six characters of
         // 2400000123 are 000123; without the leading zeros that is 123, right-aligned to six.
         Set(r.FAKTURA, "2400000123");
         Set(r.InvoiceShort, "999999");
       },
       [](const TLinkRecord& r) {
         EXPECT_EQ(Get(r.FAKTURA), "2400000123");
         EXPECT_EQ(Get(r.InvoiceShort), "   123");
       }},
      {"a tail of FAKTURA without leading zeros is the short form as it stands",
       [](TLinkRecord& r) {
         // The last six characters are 120034. Zeros inside the number stay; leading ones would
         // go.
         Set(r.FAKTURA, "    120034");
         Set(r.InvoiceShort, "     9");
       },
       [](const TLinkRecord& r) {
         EXPECT_EQ(Get(r.FAKTURA), "    120034");
         EXPECT_EQ(Get(r.InvoiceShort), "120034");
       }},
      {"a right-aligned short form with a minus goes to a blank FAKTURA as it stands",
       [](TLinkRecord& r) {
         Set(r.FAKTURA, "");
         Set(r.InvoiceShort, "   -12");
       },
       [](const TLinkRecord& r) {
         EXPECT_EQ(Get(r.FAKTURA), "       -12");
         EXPECT_EQ(Get(r.InvoiceShort), "   -12");
       }},
      {"a left-aligned FAKTURA is right-aligned first", [](TLinkRecord& r) { Set(r.FAKTURA, "5123"); },
       [](const TLinkRecord& r) {
         // The alignment has to come before the tail is taken: the last six characters of the
         // left-aligned field are blanks, while those of the aligned one are two blanks and 5123.
         EXPECT_EQ(Get(r.FAKTURA), "      5123");
         EXPECT_EQ(Get(r.InvoiceShort), "  5123");
       }},
      {"numbers and dimension codes right-aligned, empty ones zero",
       [](TLinkRecord& r) {
         Set(r.DOKLAD, "42");
         Set(r.ZAKAZKA, "7");
         Set(r.STROJ, "");
         // The leading zero is dropped as well, so 012 and 12 end up as the same code.
         Set(r.VYKON, "012");
         Set(r.POZEMEK, "3");
         Set(r.STREDISKO, "101");
         Set(r.OJ2, "");
         Set(r.SKLAD, "9");
         Set(r.VARSYMBOL, "555");
       },
       [](const TLinkRecord& r) {
         EXPECT_EQ(Get(r.DOKLAD), "    42");
         EXPECT_EQ(Get(r.ZAKAZKA), "   7");
         EXPECT_EQ(Get(r.STROJ), "   0");
         EXPECT_EQ(Get(r.VYKON), "  12");
         EXPECT_EQ(Get(r.POZEMEK), "    3");
         EXPECT_EQ(Get(r.STREDISKO), "  101");
         EXPECT_EQ(Get(r.OJ2), "     0");
         EXPECT_EQ(Get(r.SKLAD), "    9");
         EXPECT_EQ(Get(r.VARSYMBOL), "       555");
       }},
      {"TEXT padded with blanks after the writer's bytes 0",
       [](TLinkRecord& r) {
         // The 7 bytes of the word stay and the 43 bytes 0 after it become blanks, filling the 50
         // of the field.
         std::memset(r.TEXT, 0, sizeof r.TEXT);
         std::memcpy(r.TEXT, "Faktura", 7);
       },
       [](const TLinkRecord& r) { EXPECT_EQ(Get(r.TEXT), "Faktura" + std::string(43, ' ')); }},
      {"ICO right-aligned and zero-filled", [](TLinkRecord& r) { r.ICO = "4711"; },
       [](const TLinkRecord& r) { EXPECT_EQ(r.ICO.str(), "00004711"); }},
      {"blank ICO", [](TLinkRecord& r) { r.ICO = "   "; },
       [](const TLinkRecord& r) { EXPECT_EQ(r.ICO.str(), "00000000"); }},
      {"blank CM_KOD becomes CZK", [](TLinkRecord& r) { r.CM_KOD = "  "; },
       [](const TLinkRecord& r) { EXPECT_EQ(r.CM_KOD.str(), "CZK"); }},
      {"empty CM_KOD becomes CZK", [](TLinkRecord& r) { r.CM_KOD = ""; },
       [](const TLinkRecord& r) { EXPECT_EQ(r.CM_KOD.str(), "CZK"); }},
      {"a short CM_KOD is padded to 3", [](TLinkRecord& r) { r.CM_KOD = "EU"; },
       [](const TLinkRecord& r) { EXPECT_EQ(r.CM_KOD.str(), "EU "); }},
      {"a CM_KOD of 3 with a blank in front is trimmed and padded", [](TLinkRecord& r) { r.CM_KOD = " EU"; },
       [](const TLinkRecord& r) { EXPECT_EQ(r.CM_KOD.str(), "EU "); }},
      {"DATUM_VYST takes DATUM when 0",
       [](TLinkRecord& r) {
         // A date of 0 means not filled in; the next case shows that any date already there is not
         // replaced by DATUM.
         r.DATUM = 45123;
         r.DATUM_VYST = 0;
       },
       [](const TLinkRecord& r) { EXPECT_EQ(int32_t(r.DATUM_VYST), 45123); }},
      {"DATUM_VYST kept when set",
       [](TLinkRecord& r) {
         r.DATUM = 45123;
         r.DATUM_VYST = 45001;
       },
       [](const TLinkRecord& r) { EXPECT_EQ(int32_t(r.DATUM_VYST), 45001); }},
      {"MD and DAL rounded half up to hundredths, other amounts kept",
       [](TLinkRecord& r) {
         // 10.125 and 0.375 are exact in binary, so both are true halves: rounding half to even
         // would give 10.12 for the first. The case needs rounding switched on, as the fixture's
         // ResetAmountSettings leaves it.
         r.MD = 10.125;
         r.DAL = 0.375;
         r.KUSY = 1.23456;
         r.CM_MADATI = 2.345678;
       },
       [](const TLinkRecord& r) {
         EXPECT_EQ(r.MD, TReal48(10.13));
         EXPECT_EQ(r.DAL, TReal48(0.38));
         EXPECT_EQ(r.KUSY, TReal48(1.23456));
         EXPECT_EQ(r.CM_MADATI, TReal48(2.345678));
       }},
      {"accounts, TYP, POHYB, TECHNOL and the class bytes untouched",
       [](TLinkRecord& r) {
         // The blank inside the account must survive: the normaliser does not close up, align or
         // zero-fill accounts, and leaves TECHNOL left as it was typed, leading blanks included.
         Set(r.SUAU_R, "31 1");
         Set(r.SUAU_S, "");
         Set(r.TYP, "a");
         r.POHYB = 77;
         Set(r.TECHNOL, "  12");
         r.QualityClass = 3;
         r.SalesChannel = 200;
       },
       [](const TLinkRecord& r) {
         EXPECT_EQ(Get(r.SUAU_R), "31 1  ");
         EXPECT_EQ(Get(r.SUAU_S), "      ");
         EXPECT_EQ(Get(r.TYP), "a  ");
         EXPECT_EQ(r.POHYB, 77);
         EXPECT_EQ(Get(r.TECHNOL), "  12           ");
         EXPECT_EQ(r.QualityClass, 3);
         EXPECT_EQ(r.SalesChannel, 200);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TLinkRecord r;
    // Clearing inside the loop gives each case the default texts in the fields it does not set.
    ClearLinkRecord(r);
    c.prepare(r);
    NormalizeLinkRecord(r);
    c.check(r);
  }
}

// A base whose document fields were brought to their stored form first goes
// through the normaliser to the bytes the base as it came gives: over every
// combination of number shapes in DOKLAD, FAKTURA, its short form and
// VARSYMBOL.
TEST_F(LinkRecordTest, DocumentFieldsNormalisedFirstGiveTheSameRecord) {
  // 20 shapes in three fields and 4 in VARSYMBOL make 32000 records. Set cuts a shape to the width
  // of its field, so 2400000123 goes into DOKLAD as 240000.
  const char* const shapes[] = {"",      "0",   "0000000000", "123",        "  123",      "123   ",   "-12",
                                "1-2",   "x5",  "2400000123", "    120034", "12 34",      "ABC",      "000042",
                                "9 9 9", "  0", "-",          "1234567890", "  12345678", "0000-0001"};
  for (const char* doklad : shapes)
    for (const char* faktura : shapes)
      for (const char* invoiceShort : shapes)
        for (const char* varsymbol : {"", "2024015", "   77", "0x"}) {
          TLinkRecord base;
          ClearLinkRecord(base);
          Set(base.DOKLAD, doklad);
          Set(base.FAKTURA, faktura);
          Set(base.InvoiceShort, invoiceShort);
          Set(base.VARSYMBOL, varsymbol);
          base.MD = 12.345;
          TLinkRecord once = base, first = base;
          NormalizeLinkRecord(once);
          NormalizeLinkDocumentFields(first);
          NormalizeLinkRecord(first);
          // ASSERT ends the test at the first difference instead of reporting thousands of them.
          ASSERT_EQ(Bytes(first), Bytes(once))
              << "[" << doklad << "] [" << faktura << "] [" << invoiceShort << "] [" << varsymbol << "]";
        }
}

// Numbers put straight into their stored form (PutLinkNumber, then the
// invoice numbers completed from each other) are the bytes of the texts put
// as they are and normalised: over texts of every shape, shorter than, as
// long as and longer than fields of four, five, six and ten characters,
// bytes below a blank among them.
TEST_F(LinkRecordTest, NumbersPutInStoredFormAreThoseOfTheTextsPutAndNormalised) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the length of the literals holding a byte 0; made from a plain pointer,
  // the text would end before that byte.
  const std::string_view shapes[] = {
      "",       "0",          "0000000000", "123",   "  123",  "123   ", "-12",       "1-2",    "x5",
      "x",      "2400000123", "    120034", "12 34", "ABC",    "000042", "9 9 9",     "  0",    " 0",
      "-",      "1234567890", "  12345678", "   0",  "    0",  "     0", "0000-0001", "\t7"sv,  "7\0"sv,
      "\0\0"sv, "   12",      "  -1",       "12345", "123456", "1234",   "   9",      "    12", "12345678901"};
  for (const std::string_view a : shapes)
    for (const std::string_view b : shapes) {
      TLinkRecord raw;
      ClearLinkRecord(raw);
      // Both records start from the same cleared image, so InvoiceShort holds its default 0 in
      // each and the outcome for the invoice numbers depends on b alone.
      TLinkRecord put = raw;
      Set(raw.DOKLAD, a);
      Set(raw.FAKTURA, b);
      Set(raw.VARSYMBOL, a);
      Set(raw.ZAKAZKA, a);
      Set(raw.POZEMEK, b);
      Set(raw.OJ2, b);
      NormalizeLinkRecord(raw);
      PutLinkNumber(put.DOKLAD, a);
      PutLinkNumber(put.FAKTURA, b);
      // Has to follow the put of FAKTURA, because it fills InvoiceShort from that field. The other
      // puts do not depend on this order.
      CompleteLinkInvoiceNumbers(put);
      PutLinkNumber(put.VARSYMBOL, a);
      PutLinkNumber(put.ZAKAZKA, a);
      PutLinkNumber(put.POZEMEK, b);
      PutLinkNumber(put.OJ2, b);
      SCOPED_TRACE("[" + std::string(a) + "] [" + std::string(b) + "]");
      // Compared by field, not by image: raw went through the whole normaliser and has, for
      // instance, CZK in CM_KOD, which put never received.
      EXPECT_EQ(Get(put.DOKLAD), Get(raw.DOKLAD));
      EXPECT_EQ(Get(put.FAKTURA), Get(raw.FAKTURA));
      EXPECT_EQ(Get(put.InvoiceShort), Get(raw.InvoiceShort));
      EXPECT_EQ(Get(put.VARSYMBOL), Get(raw.VARSYMBOL));
      EXPECT_EQ(Get(put.ZAKAZKA), Get(raw.ZAKAZKA));
      EXPECT_EQ(Get(put.POZEMEK), Get(raw.POZEMEK));
      EXPECT_EQ(Get(put.OJ2), Get(raw.OJ2));
    }
}

// PutLinkNumber's quick forms give PutLinkNumberText's bytes: every text of
// up to 5 characters of blanks, zeros, other digits, minuses, letters and
// bytes below a blank, and a sample of longer ones, into fields of two,
// four, five, six, eight and ten characters.
template <size_t N>
void ExpectPutLinkNumberAsText(const std::string& text) {
  // Both buffers start with the same mark, a character that does not occur in the texts, so a byte
  // written by one function and left alone by the other makes them differ.
  char quick[N], slow[N];
  std::memset(quick, '?', N);
  std::memset(slow, '?', N);
  PutLinkNumber(quick, text);
  PutLinkNumberText(slow, N, text);
  // ASSERT leaves this helper only; the loops of the calling test go on with the next width and
  // text.
  ASSERT_EQ(std::string(quick, N), std::string(slow, N)) << "[" << text << "] into " << N;
}

TEST_F(LinkRecordTest, NumbersPutQuicklyAreTheTextsPutAndAligned) {
  // The length 7 is given so that the byte 0 at the end belongs to the alphabet; without it the
  // string would stop after x.
  const std::string alphabet(" 019-x\0", 7);
  // The field width is a template argument and cannot come from a loop, so the widths are written
  // out.
  auto all = [](const std::string& t) {
    ExpectPutLinkNumberAsText<2>(t);
    ExpectPutLinkNumberAsText<4>(t);
    ExpectPutLinkNumberAsText<5>(t);
    ExpectPutLinkNumberAsText<6>(t);
    ExpectPutLinkNumberAsText<8>(t);
    ExpectPutLinkNumberAsText<10>(t);
  };
  // Every text of 0 to 5 characters: 1 + 7 + 49 + 343 + 2401 + 16807 = 19608 texts, each put into
  // six widths.
  for (size_t length = 0; length <= 5; ++length) {
    std::vector<size_t> digits(length, 0);
    for (;;) {
      std::string text(length, ' ');
      for (size_t i = 0; i < length; ++i) text[i] = alphabet[digits[i]];
      all(text);
      // Counts up by one in base 7, lowest place first: a place that reaches 7 returns to 0 and
      // carries, so {6, 0} becomes {0, 1}. When the carry runs past the last place, the texts of
      // this length are done. For length 0 that happens at once, after the empty text was checked.
      size_t i = 0;
      while (i < length && ++digits[i] == alphabet.size()) digits[i++] = 0;
      if (i == length) break;
    }
  }
  // The fixed seed repeats the same sample on each run with the same standard library, so a
  // failure can be reproduced. Lengths 6 to 12 begin where the full enumeration ends and go past
  // the widest field of ten.
  std::mt19937 rng(7);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1), lengths(6, 12), blanks(0, 12);
  for (int k = 0; k < 100000; ++k) {
    std::string text(lengths(rng), ' ');
    // Leading blanks are forced, since random characters would seldom give a long right-aligned
    // text. When front reaches the length, the text is blanks throughout.
    const size_t front = blanks(rng);
    for (size_t i = front; i < text.size(); ++i) text[i] = alphabet[pick(rng)];
    all(text);
  }
}

// The mirror of a record in stored form made in stored form at once: the
// bytes of swapping and normalising the whole, over company numbers of any
// shape, amounts that round again on their new side (at the 6-byte form's
// precision) or go beyond the whole-number rounding, both settings of the
// rounding switch.
TEST_F(LinkRecordTest, TheStoredMirrorIsTheNormalisedMirror) {
  const char* const companies[] = {"", "12345678", "1234", "ABC", "00000000", "  123", "1234567A"};
  // A 6-byte real has 40 significant bits, so just below 2 to the 35th (34359738368) its step is
  // 1/32, coarser than a hundredth. A rounded amount is then not exactly a number of hundredths,
  // and rounding it again on the other side has to be compared too.
  const double amounts[] = {0, 12.345, 0.005, -2.675, 1234567.125, 34359738367.99, 99999999999.995, 1e15};
  for (const bool rounding : {true, false})
    for (const char* company : companies)
      for (const double md : amounts)
        for (const double dal : {0.0, 0.015, 25999999.995}) {
          // Set for each record, and false when the loops end; the next test's SetUp resets the
          // amount settings.
          common::AmountSettings.normalizaceDat = rounding;
          TLinkRecord r = Posting("311000", "604000", md);
          r.ICO = company;
          Set(r.FAKTURA, "2024001");
          Set(r.STREDISKO, "12");
          r.MD = md;
          r.DAL = dal;
          r.CM_MADATI = md;
          // SwapStoredLinkRecordSides expects a record already in stored form, so this has to come
          // before the copies are made.
          NormalizeLinkRecord(r);
          TLinkRecord stored = r, whole = r;
          SwapStoredLinkRecordSides(stored);
          SwapLinkRecordSides(whole);
          // The long way round needs this step because SwapLinkRecordSides exchanges the sides
          // without normalising the result.
          NormalizeLinkRecord(whole);
          ASSERT_EQ(Bytes(stored), Bytes(whole)) << "[" << company << "] " << md << " " << dal << " " << rounding;
        }
}

TEST_F(LinkRecordTest, RoundingFollowsTheRegistersSwitch) {
  common::AmountSettings.normalizaceDat = false;
  TLinkRecord r;
  ClearLinkRecord(r);
  // The same amount that becomes 10.13 with the switch on. It is exact in the 6-byte form, so
  // equality here means it was not touched.
  r.MD = 10.125;
  NormalizeLinkRecord(r);
  EXPECT_EQ(r.MD, TReal48(10.125));
}

TEST_F(LinkRecordTest, TheMirrorSwapsAccountsAndAmountsAndMarksTheType) {
  TLinkRecord r = Posting("311000", "602000", 1210.5);
  r.DAL = 0.0;
  r.CM_MADATI = 50.0;
  r.CM_DAL = 0.0;
  r.CM_KURZ = 24.21;
  Set(r.TYP, "xA+");
  // TEXT has a letter beyond ASCII, and CM_KURZ above is not 0, so the byte comparison at the end
  // would show a change to either. The rate belongs to both sides and is not swapped.
  Set(r.TEXT, "Tržba"_kam);
  const TLinkRecord before = r;
  SwapLinkRecordSides(r);
  // Only the third character turns from + to -; the first two stay.
  EXPECT_EQ(Get(r.TYP), "xA-");
  EXPECT_EQ(Get(r.SUAU_R), "602000");
  EXPECT_EQ(Get(r.SUAU_S), "311000");
  EXPECT_EQ(r.MD, TReal48(0.0));
  EXPECT_EQ(r.DAL, TReal48(1210.5));
  EXPECT_EQ(r.CM_MADATI, TReal48(0.0));
  EXPECT_EQ(r.CM_DAL, TReal48(50.0));
  // Nothing else changed: put the swapped fields back and compare the rest.
  TLinkRecord back = r;
  std::memcpy(back.SUAU_R, before.SUAU_R, 6);
  std::memcpy(back.SUAU_S, before.SUAU_S, 6);
  back.TYP[2] = '+';
  back.MD = before.MD;
  back.DAL = before.DAL;
  back.CM_MADATI = before.CM_MADATI;
  back.CM_DAL = before.CM_DAL;
  EXPECT_EQ(Bytes(back), Bytes(before));
}

TEST_F(LinkRecordTest, TheSourceCodeIsTheMovementKindInTwoCharacters) {
  // The number is right-aligned in two characters. From 100 up the first two digits are kept and
  // the last is lost: 255 gives 25.
  const std::pair<uint8_t, const char*> cases[] = {{0, " 0"},  {7, " 7"},   {42, "42"},
                                                   {99, "99"}, {100, "10"}, {255, "25"}};
  for (auto& [kind, text] : cases) {
    TLinkRecord r;
    ClearLinkRecord(r);
    r.POHYB = kind;
    EXPECT_EQ(GetLinkRecordSourceCode(r), text);
  }
}

TEST_F(LinkRecordTest, AnOlderShorterRecordIsCopiedIntoAClearedImageAndNormalised) {
  // A live 185-byte record: everything before DATUM_VYST.
  TLinkRecord full = Posting("602000", "311000", 0.0);
  Set(full.FAKTURA, "123");
  uint8_t old[185];
  // The shorter layout is a prefix of the present one, so the first 185 bytes of a current record
  // make a valid older one.
  std::memcpy(old, &full, sizeof old);
  uint8_t out[225];
  // What lies behind byte 185 must come from the conversion, not from the buffer: a tail left at
  // 0x77 would fail the checks of ICO, CM_KOD, RecordNo and DATUM_VYST.
  std::memset(out, 0x77, sizeof out);
  uint16_t length = 185;
  ASSERT_TRUE(ConvertLinkRecord(old, out, length));
  const TLinkRecord& r = AsLinkRecord(out);
  EXPECT_EQ(std::string(r.SUAU_R, 6), "602000");
  EXPECT_EQ(std::string(r.FAKTURA, 10), "       123");
  // The older record held the default 0 here; the 123 is derived from FAKTURA during the
  // conversion.
  EXPECT_EQ(std::string(r.InvoiceShort, 6), "   123");
  EXPECT_EQ(r.ICO.str(), "00000000");  // the missing field, normalised
  EXPECT_EQ(r.CM_KOD.str(), "CZK");
  EXPECT_EQ(int32_t(r.RecordNo), 0);
  // The cleared image has 0 in this field, so the normaliser fills it with the DATUM that Posting
  // set.
  EXPECT_EQ(int32_t(r.DATUM_VYST), 45000);

  // The first byte is 0 in a live record. The rest of the buffer is unchanged and was accepted
  // above, so this byte alone makes the conversion return false.
  old[0] = 1;  // a deleted record is dropped
  EXPECT_FALSE(ConvertLinkRecord(old, out, length));
}

}  // namespace
}  // namespace orb::ledger::test
