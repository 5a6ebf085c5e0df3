// The bank documents of a period: the stored forms of headers and lines, the
// conversion of a line of the previous layout, the period's file pair, the
// refusal to delete a statement locked by an accounting closing, and the
// context that exists only while the files are open.
#include <cstring>

#include "bank/core/statement_save.h"
#include "bank_fixture.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"

namespace orb::bank::test {
namespace {

// Nothing is open when a test body starts, so the tests that need the period files open them
// themselves. The tests of the normalisers, of the line conversion and of the posting amount work
// on records in memory.
class BankDocumentsTest : public TBankTest {};

// OBDOBI is left empty, so the normaliser derives it from the date. The result is in stored form:
// DOKLAD "2" becomes "     2" and SUAU "221" becomes "221000", which lets a test compare keys
// built from it with keys in the file. Fields that a test sets afterwards are not normalised
// again.
TBankDocumentHeader Header(std::string_view doklad, int32_t date) {
  TBankDocumentHeader h{};
  h.DOKLAD = doklad;
  h.DATZUST = date;
  h.KODBANKY = "0100";
  h.UCETBANKY = "19-2000145399";
  h.SUAU = "221";
  NormalizeBankDocumentHeader(h);
  return h;
}

TBankDocumentLine Line(std::string_view doklad, int n, double amount) {
  TBankDocumentLine l{};
  // The key of a line is the document number in six characters followed by the line number in
  // three, so Line("5", 2, 300) has the key "     5  2". The first six characters equal the stored
  // DOKLAD of the header, and that ties a line to its statement.
  l.DOKLADPORADI = common::RightAlignNumber(doklad, 6) + common::RightAlignNumber(std::to_string(n), 3);
  l.CASTKA = amount;
  l.TYPDAT = 1;
  NormalizeBankDocumentLine(l);
  return l;
}

// A currency counts as given when it starts with a capital letter. In the other cases the rate is
// overwritten too: "1EU" with rate 25 is stored as CZK with rate 1 and CIZIMENA 0, while "US"
// stays foreign, keeps its 22 and is filled to three characters.
TEST_F(BankDocumentsTest, HeaderNormalisationTakesTheHomeCurrencyAndThePeriodOfTheDate) {
  struct TCase {
    const char* currency;
    double rate;
    const char* storedCurrency;
    uint8_t foreign;
    double storedRate;
  };
  const TCase cases[] = {
      {"usd", 25, "CZK", 0, 1},  // not a capital: the home currency
      {"", 25, "CZK", 0, 1},    {"1EU", 25, "CZK", 0, 1}, {"EUR", 25, "EUR", 1, 25}, {"US", 22, "US ", 1, 22},
  };
  for (const TCase& c : cases) {
    TBankDocumentHeader h{};
    h.KODMENY = c.currency;
    h.KURZMENY = c.rate;
    // OBDOBI is empty here, so 14 March 2024 has to give "03-24" whatever the currency is.
    h.DATZUST = common::DMYToDate(14, 3, 2024);
    NormalizeBankDocumentHeader(h);
    EXPECT_EQ(h.KODMENY.str(), c.storedCurrency) << c.currency;
    EXPECT_EQ(h.CIZIMENA, c.foreign) << c.currency;
    EXPECT_EQ(double(h.KURZMENY), c.storedRate) << c.currency;
    EXPECT_EQ(h.OBDOBI.str(), "03-24");
  }
  // The period contradicts the date on purpose: February is given and the date lies in March,
  // which shows which of the two wins.
  TBankDocumentHeader h{};
  h.OBDOBI = "02-24";
  h.DATZUST = common::DMYToDate(14, 3, 2024);
  h.DOKLAD = "12";
  h.ICOZAPOCET = "  ";
  h.SUAU = "221";
  NormalizeBankDocumentHeader(h);
  EXPECT_EQ(h.OBDOBI.str(), "02-24");  // a period given stays
  EXPECT_EQ(h.DOKLAD.str(), "    12");
  // A number of blanks counts as none and is stored as eight zeros.
  EXPECT_EQ(h.ICOZAPOCET.str(), "00000000");
  // Accounts are filled with zeros on the right, unlike the document number, which is filled with
  // blanks on the left.
  EXPECT_EQ(h.SUAU.str(), "221000");
  EXPECT_EQ(h.KODBANKY.str(), "0000");
  EXPECT_EQ(h.NAZEVUCTU.str(), std::string(20, ' '));
}

// The ten-character number wins when both are given: "2024000123" with "999" stores "   123",
// because its last six characters "000123" are read as a number. With an empty long number the
// short one is widened to ten characters, and with both empty the two fields hold a right-aligned
// zero.
TEST_F(BankDocumentsTest, LineNormalisationKeepsTheInvoiceNumberAndItsShortFormInStep) {
  struct TCase {
    const char* invoice;
    const char* shortNumber;
    const char* storedInvoice;
    const char* storedShort;
  };
  const TCase cases[] = {
      {"", "12", "        12", "    12"},
      {"", "", "         0", "     0"},
      {"2024000123", "999", "2024000123", "   123"},
      {"  4711", "", "      4711", "  4711"},
  };
  for (const TCase& c : cases) {
    TBankDocumentLine l{};
    l.FAKTURA = c.invoice;
    l.FAKTURA6 = c.shortNumber;
    NormalizeBankDocumentLine(l);
    EXPECT_EQ(l.FAKTURA.str(), c.storedInvoice) << c.invoice << "/" << c.shortNumber;
    EXPECT_EQ(l.FAKTURA6.str(), c.storedShort) << c.invoice << "/" << c.shortNumber;
  }
  // A rate difference takes the station's accounts and dimensions for the
  // empty ones.
  shell::InstallationRecord().SuAuKurzovniZisk = "663000";
  // The normaliser reads these defaults from the shared installation record, so they have to be
  // set before it is called.
  shell::InstallationRecord().SuAuKurzovniZtrata = "563000";
  shell::InstallationRecord().KurzStred = "7";
  // The rates 25 and 24.5 differ, so both empty accounts are filled from the station. CISSTRED is
  // given as "3" and therefore keeps its value, widened to five characters, and does not take the
  // station's "7".
  TBankDocumentLine l{};
  l.KURZMENY1 = 25.0;
  l.KURZMENY2 = 24.5;
  l.CISSTRED = "3";
  NormalizeBankDocumentLine(l);
  EXPECT_EQ(l.KRSUAUZISK.str(), "663000");
  EXPECT_EQ(l.KRSUAUZTRA.str(), "563000");
  EXPECT_EQ(l.CISSTRED.str(), "    3");
  // With equal rates there is no difference to post, so the station's accounts set above must not
  // appear.
  TBankDocumentLine same{};
  same.KURZMENY1 = 25.0;
  same.KURZMENY2 = 25.0;
  NormalizeBankDocumentLine(same);
  EXPECT_EQ(same.KRSUAUZISK.str(), "000000");
  // The two accounts have different empty forms: six zeros in KRSUAUZISK, a right-aligned zero in
  // KRSUAUZTRA. A test for an empty account has to know both.
  EXPECT_EQ(same.KRSUAUZTRA.str(), "     0");
  EXPECT_EQ(same.CISSTROJ.str(), "   0");
}

// A line of the previous layout, as its bytes stand.
std::string PreviousLine(double amount, double rate1, double rate2, double invoiceValue) {
  // The image starts as zeros, so the bytes not written below read as empty strings, zero numbers
  // and zero dates.
  std::string image(188, '\0');
  // The fields stand at fixed byte offsets that need not suit the alignment of their types, hence
  // the copy by bytes. The caller keeps at + n within the 188 bytes; the last field written ends
  // at 106.
  auto put = [&image](size_t at, const void* p, size_t n) { std::memcpy(&image[at], p, n); };
  // A text field stores its length in the first byte: 9 here, then the nine characters of the key.
  // The length is a separate literal because a hexadecimal escape would take in the hexadecimal
  // digits that follow it, as it would with "321000" below.
  const std::string key = std::string("\x09") + "    12  1";
  put(4, key.data(), key.size());
  image[14] = 1;
  const std::string text = std::string("\x05") + "Platba";
  // Six bytes are copied, the length 5 and "Platb". The last letter of the literal stays out, in
  // agreement with the length byte.
  put(26, text.data(), 6);
  const std::string suau = std::string("\x06") + "321000";
  put(54, suau.data(), 7);
  const std::string shortNumber = std::string("\x02") + "77";
  put(61, shortNumber.data(), 3);
  const int32_t date = common::DMYToDate(5, 3, 2024);
  put(68, &date, 4);
  // Amounts and rates are stored as six-byte reals, so the doubles are converted before their
  // bytes are copied.
  const TReal48 a(amount), r1(rate1), r2(rate2), v(invoiceValue);
  put(72, &a, 6);
  image[78] = 1;
  put(88, &r1, 6);
  put(94, &r2, 6);
  put(100, &v, 6);
  return image;
}

// HODNMENY1 is the invoice value divided by rate 1 and HODNMENY2 the amount divided by rate 2:
// 1250 / 25 = 50 and -1000 / 25 = -40. The quotients are rounded to two decimals, so 100 / 3 gives
// 33.33. A zero rate leaves its value at 0 instead of dividing.
TEST_F(BankDocumentsTest, APreviousLayoutLineIsConvertedFieldByField) {
  struct TCase {
    double amount, rate1, rate2, invoiceValue;
    double hodn1, hodn2;
  };
  const TCase cases[] = {
      {-1000, 25, 25, 1250, 50, -40},
      {-1000, 25, 0, 1250, 50, 0},  // no rate 2: HODNMENY2 and CASTKACM stay 0
      {-1000, 0, 0, 1250, 0, 0},
      {100, 3, 3, 100, 33.33, 33.33},
  };
  for (const TCase& c : cases) {
    const std::string old = PreviousLine(c.amount, c.rate1, c.rate2, c.invoiceValue);
    TBankDocumentLine l{};
    // The length works in both directions: on entry 188 tells the converter which layout the
    // source has, on return it holds the length of the current layout.
    uint16_t length = 188;
    ASSERT_TRUE(
        ConvertBankLineRecord(reinterpret_cast<const uint8_t*>(old.data()), reinterpret_cast<uint8_t*>(&l), length));
    EXPECT_EQ(length, kBankLineLength);
    EXPECT_EQ(l.TYPDAT, 1);
    EXPECT_EQ(l.DOKLADPORADI.str(), "    12  1");
    EXPECT_EQ(l.DRUHUHRADY, 1);
    EXPECT_EQ(l.SUAU.str(), "321000");
    // The source holds just the short number "77"; the ten-character number is built from it.
    EXPECT_EQ(l.FAKTURA.str(), "        77");
    EXPECT_EQ(l.DATUHRADY.Get(), common::DMYToDate(5, 3, 2024));
    EXPECT_EQ(double(l.CASTKA), c.amount);
    EXPECT_EQ(l.STRANA, 1);
    EXPECT_NEAR(double(l.HODNMENY1), c.hodn1, 1e-9) << c.rate1;
    EXPECT_NEAR(double(l.HODNMENY2), c.hodn2, 1e-9) << c.rate2;
    // CASTKACM takes the same value as HODNMENY2, and KURZMENY3 below takes rate 2.
    EXPECT_NEAR(double(l.CASTKACM), c.hodn2, 1e-9);
    EXPECT_EQ(double(l.KURZMENY3), c.rate2);
  }
  // A current-layout line is copied; a deleted slot is dropped.
  TBankDocumentLine current = Line("5", 2, 300);
  // Line() has already normalised the record when these two fields are set. The 2.0 in KURZMENY3
  // and the 150.0 in CASTKACM checked below are therefore filled in by the conversion, even for a
  // line that has the current length.
  current.KURZMENY2 = 2.0;
  current.HODNMENY2 = 150.0;
  TBankDocumentLine out{};
  uint16_t length = kBankLineLength;
  ASSERT_TRUE(
      ConvertBankLineRecord(reinterpret_cast<const uint8_t*>(&current), reinterpret_cast<uint8_t*>(&out), length));
  EXPECT_EQ(double(out.CASTKA), 300);
  EXPECT_EQ(double(out.KURZMENY3), 2.0);
  EXPECT_EQ(double(out.CASTKACM), 150.0);
  // A nonzero first link marks the slot as deleted. The converter answers false, so the record is
  // not carried over.
  current.Link[0] = 7;
  EXPECT_FALSE(
      ConvertBankLineRecord(reinterpret_cast<const uint8_t*>(&current), reinterpret_cast<uint8_t*>(&out), length));
}

TEST_F(BankDocumentsTest, ThePeriodFilesOpenUnderTheirCodesAndKeyTheStatementsByAccountAndDate) {
  EXPECT_FALSE(BankDocumentFilesOpen());
  // Asking for the context before the files are open ends the program with code 502; it does not
  // return an empty context. Callers have to open the files first or hold a scope.
  EXPECT_EQ(EndCode([] { GetBankContext(); }), 502);
  ASSERT_TRUE(OpenBankDocumentFiles());
  TBankContext& c = GetBankContext();
  EXPECT_THAT(c.HeaderFile->Name, ::testing::EndsWith("UHR0324H"));
  EXPECT_THAT(c.LineFile->Name, ::testing::EndsWith("UHR0324R"));
  EXPECT_EQ(c.HeaderFile->Description, std::string("Doklady banky - hlavičky"_kam));
  // The line file refers to the header file as its master, so both have to come from the same
  // open.
  EXPECT_EQ(c.LineFile->Master, c.HeaderFile);
  // Key 2 orders one account's statements by date, then number.
  const TBankDocumentHeader later = Header("1", common::DMYToDate(20, 3, 2024));
  const TBankDocumentHeader earlier = Header("2", common::DMYToDate(5, 3, 2024));
  AddTo(c.HeaderFile, later);
  AddTo(c.HeaderFile, earlier);
  const std::vector<TBankDocumentHeader> byAccount = InKeyOrder<TBankDocumentHeader>(c.HeaderFile, 2);
  ASSERT_EQ(byAccount.size(), 2u);
  EXPECT_EQ(byAccount[0].DOKLAD.str(), "     2");
  std::string key;
  BuildBankHeaderKey(key, reinterpret_cast<const uint8_t*>(&earlier), 2);
  // The key is the bank code in four characters, the account right-aligned in sixteen, the encoded
  // date and the document number in six. The number comes last, so it decides between statements
  // of one account with the same date.
  EXPECT_EQ(key, "0100" + std::string("   19-2000145399") + recfile::LongKey(common::DMYToDate(5, 3, 2024)) + "     2");
  // Key 2 of the lines allows the same invoice twice.
  TBankDocumentLine a = Line("1", 1, 10), b = Line("1", 2, 20);
  // The invoice is set after normalisation and so has to be written in its stored form of ten
  // characters.
  a.FAKTURA = b.FAKTURA = "        55";
  AddTo(c.LineFile, a);
  AddTo(c.LineFile, b);
  EXPECT_EQ(InKeyOrder<TBankDocumentLine>(c.LineFile, 2).size(), 2u);
  CloseBankDocumentFiles();
  EXPECT_FALSE(BankDocumentFilesOpen());
}

TEST_F(BankDocumentsTest, AReaderOpensThePlainTablesAndTheStatementListAddsItsProcedures) {
  // The open of every reader: keys, the conversion of an older layout and
  // the closing's lock on deletion, no procedures of the list.
  ASSERT_TRUE(OpenBankDocumentFiles());
  {
    // The block ends the life of the reference before the files are closed, because the context
    // does not outlive them.
    TBankContext& c = GetBankContext();
    EXPECT_EQ(c.HeaderFile->ConvertRecord, &ConvertBankHeaderRecord);
    EXPECT_EQ(c.LineFile->ConvertRecord, &ConvertBankLineRecord);
    EXPECT_EQ(c.HeaderFile->CanDelete, &CheckBankDocumentDeletion);
    // A reader's deletion removes the record and its keys. The open of the list puts another
    // method here, as checked further down.
    EXPECT_EQ(c.HeaderFile->DeleteMethod, &recfile::DeleteRecordWithKeys);
    EXPECT_EQ(c.HeaderFile->KeepPlace, 0);
    TBankDocumentHeader first = Header("1", common::DMYToDate(5, 3, 2024)),
                        second = Header("2", common::DMYToDate(6, 3, 2024));
    first.POCETVET = 1;
    AddTo(c.HeaderFile, first);
    AddTo(c.HeaderFile, second);
    AddTo(c.LineFile, Line("1", 1, 100));
    EXPECT_EQ(BankDocumentHeaderCount(), 2u);
    TBankDocumentLine line{};
    EXPECT_TRUE(ReadBankLine(first, 1, line));
    EXPECT_EQ(line.DOKLADPORADI.str(), "     1  1");
    // A line that is not there is an ordinary answer: the call returns false, and the engine
    // status holds no error that a later operation could take for its own.
    EXPECT_FALSE(ReadBankLine(first, 2, line));
    EXPECT_EQ(recfile::EngineStatus().error, 0);
    // A scope inside keeps the open files as they are.
    recfile::TRecordFile* const header = c.HeaderFile;
    {
      // The scope finds the files open, so it does not own them and its end leaves them open. The
      // same header pointer afterwards shows that they were not closed and opened again either.
      const TBankFilesScope files;
      EXPECT_TRUE(files.ok());
    }
    ASSERT_TRUE(BankDocumentFilesOpen());
    EXPECT_EQ(GetBankContext().HeaderFile, header);
  }
  CloseBankDocumentFiles();
  // The statement list's open adds its procedures to the same files.
  ASSERT_TRUE(OpenBankDocumentList());
  {
    TBankContext& c = GetBankContext();
    EXPECT_EQ(c.HeaderFile->ConvertRecord, &ConvertBankHeaderRecord);
    EXPECT_EQ(c.HeaderFile->CanDelete, &CheckBankDocumentDeletion);
    EXPECT_NE(c.HeaderFile->DeleteMethod, &recfile::DeleteRecordWithKeys);
    EXPECT_EQ(c.HeaderFile->KeepPlace, 1);
    // Both statements written before the close are still there after the second open.
    EXPECT_EQ(recfile::UsedRecordCount(c.HeaderFile), 2);
  }
  CloseBankDocumentFiles();
  // A scope over closed files opens them for its time and the count opens
  // them itself.
  {
    const TBankFilesScope files;
    EXPECT_TRUE(files.ok());
    EXPECT_TRUE(BankDocumentFilesOpen());
  }
  EXPECT_FALSE(BankDocumentFilesOpen());
  // The count leaves the files in the state it found them in, here closed.
  EXPECT_EQ(BankDocumentHeaderCount(), 2u);
  EXPECT_FALSE(BankDocumentFilesOpen());
}

TEST_F(BankDocumentsTest, ALockedStatementIsNotDeletedAndAnOpenOneTakesItsLinesAlong) {
  ASSERT_TRUE(OpenBankDocumentList());
  TBankContext& c = GetBankContext();
  TBankDocumentHeader locked = Header("1", common::DMYToDate(5, 3, 2024));
  // The closing's date and number on the header make the statement locked. They are set after
  // Header() and are stored as they stand.
  locked.DATUZA = common::DMYToDate(31, 3, 2024);
  locked.CISUZA = 255;
  TBankDocumentHeader open = Header("2", common::DMYToDate(6, 3, 2024));
  // The line count of each header has to agree with the two lines added for it below.
  locked.POCETVET = 2;
  open.POCETVET = 2;
  AddTo(c.HeaderFile, locked);
  AddTo(c.HeaderFile, open);
  for (const char* doc : {"1", "2"})
    for (int n = 1; n <= 2; ++n) AddTo(c.LineFile, Line(doc, n, 100 * n));
  // The deletion works on the current record, so the statement is first looked up by its number
  // under key 1 and its record number is made current. The lookup fills a copy, which leaves the
  // caller's header unchanged.
  auto remove = [&](const TBankDocumentHeader& h) {
    TBankDocumentHeader buffer = h;
    int32_t number = 0;
    EXPECT_TRUE(recfile::ReadRecordByKeyRef(c.HeaderFile, reinterpret_cast<uint8_t*>(&buffer), 1, number));
    c.HeaderFile->CurrentRecord = number;
    return recfile::DeleteOneRecord(c.HeaderFile, reinterpret_cast<uint8_t*>(&buffer), false);
  };
  // The locked statement goes first, so that the counts after the refusal, two headers and four
  // lines, show that nothing was removed before the lock was noticed.
  EXPECT_FALSE(remove(locked));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Doklad nelze zrušit"));
  EXPECT_THAT(warnings[0], HasSubstr("Doklad je blokován účetní uzávěrkou."));
  EXPECT_EQ(recfile::UsedRecordCount(c.HeaderFile), 2);
  EXPECT_EQ(recfile::UsedRecordCount(c.LineFile), 4);
  EXPECT_TRUE(remove(open));
  EXPECT_EQ(recfile::UsedRecordCount(c.HeaderFile), 1);
  // Four lines less the two of statement 2 leave those of statement 1, in the order of their keys.
  const std::vector<TBankDocumentLine> left = InKeyOrder<TBankDocumentLine>(c.LineFile, 1);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].DOKLADPORADI.str(), "     1  1");
  EXPECT_EQ(left[1].DOKLADPORADI.str(), "     1  2");
}

TEST_F(BankDocumentsTest, APostingAmountIsNegatedOnTheDebitSide) {
  struct TCase {
    double amount;
    uint8_t side;
    double posting;
  };
  for (const TCase& c : {TCase{100, 0, 100}, TCase{100, 1, -100}, TCase{-40, 1, 40}, TCase{0, 1, 0}}) {
    TBankDocumentLine l{};
    l.CASTKA = c.amount;
    l.STRANA = c.side;
    EXPECT_EQ(BankLinePostingAmount(l), c.posting);
    // Negating 0.0 gives -0.0, which compares equal to 0 and would pass the line above. The sign
    // bit tells them apart, so a zero amount on side 1 must not come out as a negative zero.
    EXPECT_FALSE(std::signbit(BankLinePostingAmount(l)) && c.posting == 0);
  }
  // The noun follows the count: singular for 1, one plural for 0 and 4, another from 5. The
  // singular has a blank at its end, which keeps the texts equally long.
  EXPECT_EQ(BankSelectionText(1), std::string(" Výběr :    1 doklad "_kam));
  EXPECT_EQ(BankSelectionText(0), std::string(" Výběr :    0 doklady"_kam));
  EXPECT_EQ(BankSelectionText(4), std::string(" Výběr :    4 doklady"_kam));
  EXPECT_EQ(BankSelectionText(5), std::string(" Výběr :    5 dokladů"_kam));
}

}  // namespace
}  // namespace orb::bank::test
