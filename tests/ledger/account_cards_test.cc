// The account cards: the card lines with the subtotal per account and the
// total, summing of bookings with one sort key and its compression, the
// natural accounts outside the total, the empty report, the dimension
// conditions, and the foreign-currency line.
#include "ledger/reports/account_cards.h"

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "codelists/core/dimension_texts.h"
#include "common/amounts.h"
#include "common/periods.h"
#include "ledger/core/ledger_report_run.h"

#include "ledger/ledger_reports_fixture.h"
#include "ledger/screens/report_conditions_dialogs.h"
#include "platform/clock.h"

namespace orb::ledger::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::Not;

class AccountCardsTest : public TLedgerReportsTest {
 protected:
  void SetUp() override {
    TLedgerReportsTest::SetUp();
    ReportLinkFileKind() = lfPeriod;
    shell::TInstallationRecord& ins = shell::InstallationRecord();
    ins.InsTextUK = 1;
    ins.InsKarty_Total = 1;
  }
  std::vector<std::string> Cards() {
    SortFor(22);
    OpenReport();
    PrintAccountCardsBody(link, LowestKeyRange(), HighestKeyRange(), flags, sets);
    return CloseAndRead();
  }
  TKeyFlags flags{};
  TKeyConditionSets sets;
};

const std::string kDashes48(48, '-');

// The header of the cards being written is made once, of the settings it
// would be made of on each page; once they are written, a header takes the
// settings as they are.
TEST_F(AccountCardsTest, TheHeaderOfTheCardsBeingWrittenIsThatOfItsSettings) {
  // A clock that stands: the header prints the time.
  platform::TManualClock clock;
  const platform::TClockScope standing(clock);
  const auto header = [&] {
    OpenReport();
    CardsPageHeader();
    return CloseAndRead();
  };
  for (uint8_t textForm : {1, 0}) {
    shell::InstallationRecord().InsTextUK = textForm;
    const std::vector<std::string> fresh = header();
    ASSERT_GE(fresh.size(), 6u);
    std::vector<std::string> kept;
    {
      const TCardsHeaderScope scope;
      kept = header();
    }
    EXPECT_EQ(kept, fresh);
  }
  shell::InstallationRecord().UctyKartyADenik = "211";
  EXPECT_THAT(header(), Contains(::testing::HasSubstr("za účty [211]")));
}

TEST_F(AccountCardsTest, CardsListEachAccountWithItsSubtotalAndTheTotal) {
  AddBooking("211000", "602000", 1000, 0, "1", "Tržba"_kam);
  AddBooking("211000", "501000", 0, 500, "2", "Nákup"_kam);
  AddBooking("602000", "211000", 0, 1000, "1", "Tržba"_kam);
  AddBooking("901000", "902000", 77, 0, "3");  // natural: listed, not in the total
  const std::vector<std::string> lines = Cards();
  const std::string z = A("0,00");
  std::string doubleLine;
  for (int i = 0; i < 132; ++i) doubleLine += "═";
  const std::vector<std::string> want = {
      " 211000      1          0 15.03.24 03-2024 602000 " + A("1.000,00") + " " + z + " DA+ Tržba" +
          std::string(39, ' '),
      " 211000      2          0 15.03.24 03-2024 501000 " + z + " " + A("500,00") + " DA+ Nákup" +
          std::string(39, ' '),
      "[211000] " + std::string(40, '-') + "------- 1.000,00 -------- 500,00 " + kDashes48,
      "",
      " 602000      1          0 15.03.24 03-2024 211000 " + z + " " + A("1.000,00") + " DA+ Tržba" +
          std::string(39, ' '),
      "[602000] " + std::string(40, '-') + "----------- 0,00 ------ 1.000,00 " + kDashes48,
      "",
      " 901000      3          0 15.03.24 03-2024 902000 " + A("77,00") + " " + z + " DA+ " + std::string(44, ' '),
      "[901000] " + std::string(40, '-') + "---------- 77,00 ---------- 0,00 " + kDashes48,
      "",
      doubleLine,
      "Celkem za výpis" + std::string(35, ' ') + A("1.000,00") + " " + A("1.500,00"),
      "Celkový počet položek : 4",
      "",
  };
  EXPECT_THAT(lines, ElementsAreArray(want));
}

TEST_F(AccountCardsTest, SummingFoldsBookingsOfOneKeyAndReportsTheCompression) {
  shell::InstallationRecord().InsSouctovatKarty = 1;
  // Four keys: 3, 3, 2 and 2 bookings (10 passing, 4 printed lines).
  for (double md : {10.0, 20.0, 30.0}) AddBooking("211000", "602000", md, 0, "1");
  for (double md : {1.0, 2.0, 3.0}) AddBooking("211000", "602000", md, 0, "2");
  for (double md : {4.0, 5.0}) AddBooking("211000", "604000", md, 0, "2");
  for (double md : {6.0, 7.0}) AddBooking("221000", "602000", md, 0, "2");
  const std::vector<std::string> lines = Cards();
  std::vector<std::string> bookings;
  for (const std::string& l : lines)
    if (l.rfind(" 2", 0) == 0) bookings.push_back(l.substr(0, 81));
  auto line = [](std::string account, char doc, std::string counter, std::string_view md) {
    return " " + account + "      " + doc + "          0 15.03.24 03-2024 " + counter + " " + A(md) + " " + A("0,00");
  };
  const std::vector<std::string> want = {line("211000", '1', "602000", "60,00"), line("211000", '2', "602000", "6,00"),
                                         line("211000", '2', "604000", "9,00"), line("221000", '2', "602000", "13,00")};
  EXPECT_THAT(bookings, ElementsAreArray(want));
  EXPECT_THAT(lines, Contains("Celkový počet položek : 10"));
  EXPECT_EQ(lines.back(), "Výpis proveden součtováním položek, stupeň komprese :  60,00%");
}

TEST_F(AccountCardsTest, NoPassingBookingGivesTheEmptyNoteAndNoTotals) {
  shell::InstallationRecord().UctyKartyADenik = "3";
  AddBooking("211000", "602000", 1000, 0);
  const std::vector<std::string> lines = Cards();
  const std::vector<std::string> want = {"", "[!] Prázdný výpis [!]", "",
                                         "Žádný záznam nevyhovoval podmínkám zadání výpisu ..."};
  EXPECT_THAT(lines, ElementsAreArray(want));
}

// The accounts outside the cards' set between those inside it: each
// account's bookings are listed by its own answer.
TEST_F(AccountCardsTest, OnlyTheAccountsOfTheSetAreListedWhereverTheyCome) {
  shell::InstallationRecord().UctyKartyADenik = "211,231,5";
  for (const char* account : {"211000", "221000", "231000", "311000", "501000"}) {
    AddBooking(account, "602000", 10, 0, "1");
    AddBooking(account, "602000", 20, 0, "2");
  }
  std::vector<std::string> listed;
  for (const std::string& l : Cards())
    if (l.size() > 8 && l[0] == '[') listed.push_back(l.substr(0, 8));
  EXPECT_THAT(listed, ElementsAreArray({"[211000]", "[231000]", "[501000]"}));
}

TEST_F(AccountCardsTest, RangeConditionsOfTheCostCentreFilterTheBookings) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.InsPodminkyKarty = 1;
  flags[kpCostCentre] = true;
  AddBooking("501000", "211000", 1, 0, "1", "", "100");
  AddBooking("501000", "211000", 2, 0, "1", "", "150");
  AddBooking("501000", "211000", 4, 0, "1", "", "300");
  SortFor(22);
  TKeyRange from = LowestKeyRange(), to = HighestKeyRange();
  from.part[kpCostCentre] = "  100";
  to.part[kpCostCentre] = "  200";
  OpenReport();
  PrintAccountCardsBody(link, from, to, flags, sets);
  const std::vector<std::string> lines = CloseAndRead();
  // The total holds the passing bookings; the item count is the file's.
  EXPECT_THAT(lines, Contains("Celkový počet položek : 3"));
  EXPECT_THAT(lines, Contains("Celkem za výpis" + std::string(35, ' ') + A("3,00") + " " + A("0,00")));
}

TEST_F(AccountCardsTest, MultiYearCardsSubtotalEachYearBeforeTheAccount) {
  ReportLinkFileKind() = lfAllYears;
  shell::InstallationRecord().InsKarty_Total = 0;
  AddBooking("211000", "602000", 1, 0, "1", "", "", "11-23");
  AddBooking("211000", "602000", 2, 0, "1", "", "", "03-24");
  AddBooking("221000", "602000", 4, 0, "1", "", "", "03-24");
  SortFor(24);
  OpenReport();
  PrintAccountCardsBody(link, LowestKeyRange(), HighestKeyRange(), flags, sets);
  std::vector<std::string> shown;
  for (const std::string& l : CloseAndRead())
    if (!l.empty()) shown.push_back(l.substr(0, 22));
  const std::vector<std::string> want = {" 211000 11-2023      1", "[211000_2023] --------", " 211000 03-2024      1",
                                         "[211000_2024] --------", "[211000] -------------", " 221000 03-2024      1",
                                         "[221000_2024] --------", "[221000] -------------"};
  EXPECT_THAT(shown, ElementsAreArray(want));
}

// The card line as a TLineText takes it piece by piece: the line the
// cards print, written here from its columns.
std::string CardLineOfPieces(const TLinkRecord& r, bool textForm) {
  TLineText line;
  const char marker = r.CorrectionKind == 1 ? '\xFE' : r.CorrectionKind == 2 ? '*' : ' ';
  const bool allYears = ReportLinkFileKind() == lfAllYears;
  const std::string period(BookingPeriodText(r.OBDOBI.Get())), date(BookingDateText(r.DATUM.Get()));
  line.Char(marker).Field(r.SUAU_R).Char(' ');
  if (allYears) line.Text(period).Char(' ').Field(r.DOKLAD).Char(' ').Field(r.FAKTURA);
  else line.Field(r.DOKLAD).Char(' ').Field(r.FAKTURA).Char(' ').Text(date);
  line.Char(' ').Text(allYears ? date : period);
  line.Char(' ').Field(r.SUAU_S).Char(' ').Amount(r.MD.ToDouble()).Char(' ').Amount(r.DAL.ToDouble());
  line.Char(' ').Field(r.TYP).Char(' ');
  if (textForm) return std::string(line.Text(std::string_view(r.TEXT, 44)).View());
  const size_t start = line.size();
  const int fields[] = {10, 8, 6, 7, 9, 11};  // the dimension levels 3 .. 8
  for (int level = 3; level <= 8; ++level)
    if (codelists::IsDimensionUsed(level)) line.Char(' ').Text(GetLinkRecordField(r, fields[level - 3]));
  if (const size_t used = line.size() - start; used < 43)
    line.Char(' ').Text(std::string_view(r.TEXT, sizeof r.TEXT).substr(0, 43 - used));
  return std::string(line.View());
}

// The card line written at its places is the line of its pieces: in both
// forms of the description, for the month's and the several years' cards,
// with every set of dimension levels in use, over bookings of random
// fields and amounts (a fixed seed); and by a form kept over the lines,
// which keeps the texts of the day and the period met last, for days and
// periods met again and not.
TEST_F(AccountCardsTest, TheCardLineIsTheLineOfItsPieces) {
  auto& dimensions = codelists::GetDimensionTexts();
  uint8_t kept[9];
  for (int n = 0; n < 9; ++n) kept[n] = dimensions[size_t(n)].Used;
  std::mt19937 random(316);
  const auto amount = [&random]() -> double {
    return random() % 3 == 0 ? 0.0 : double(int64_t(random() % 2000000001) - 1000000000) / 100.0;
  };
  TCardLineForm keptForms[2];  // of the text form, for each kind
  for (int k = 0; k < 2; ++k) {
    ReportLinkFileKind() = k == 0 ? lfPeriod : lfAllYears;
    keptForms[k] = CardLineForm(true);
  }
  for (int i = 0; i < 300; ++i) {
    TLinkRecord r;
    ClearLinkRecord(r);
    auto* bytes = reinterpret_cast<uint8_t*>(&r);
    for (size_t b = offsetof(TLinkRecord, SUAU_R); b < offsetof(TLinkRecord, DATUM_VYST); ++b)
      bytes[b] = uint8_t(0x20 + random() % 0xE0);
    const bool few = random() % 2 == 0;
    r.DATUM =
        few ? common::DMYToDate(int16_t(1 + random() % 2), 3, 2024)
            : common::DMYToDate(int16_t(1 + random() % 28), int16_t(1 + random() % 12), int16_t(1990 + random() % 40));
    r.OBDOBI = uint16_t(common::PeriodNumber(few ? "03-24" : common::PeriodNumberToText(int(100 + random() % 4000))));
    r.MD = amount();
    r.DAL = amount();
    r.CorrectionKind = uint8_t(random() % 4);
    const uint32_t levels = random();
    for (int level = 3; level <= 8; ++level) dimensions[size_t(level)].Used = (levels >> level) & 1;
    for (const uint8_t kind : {lfPeriod, lfAllYears}) {
      ReportLinkFileKind() = kind;
      for (const bool textForm : {false, true})
        ASSERT_EQ(FormatAccountCardText(r, textForm), CardLineOfPieces(r, textForm))
            << "booking " << i << " kind " << int(kind) << " text form " << textForm;
      ASSERT_EQ(FormatAccountCardText(r, keptForms[kind == lfPeriod ? 0 : 1]), CardLineOfPieces(r, true))
          << "booking " << i << " kind " << int(kind) << " by the kept form";
    }
  }
  for (int n = 0; n < 9; ++n) dimensions[size_t(n)].Used = kept[n];
}

// The running sums of the cards round as RoundToHundredthsIfOn rounds the
// sum, bit for bit, with the rounding on and off: for amounts of whole
// hundredths as doubles and as six-byte reals and not, values a quarter of
// a hundredth and half of one off a hundredth, zeros of both signs, sums
// near 2^40, 2^44 and 2^46, and values that are no number.
TEST_F(AccountCardsTest, TheRunningSumsRoundAsTheRoundingDoes) {
  const bool keptRounding = common::AmountSettings.normalizaceDat;
  std::mt19937_64 random(198);
  const double specials[] = {0.0,
                             -0.0,
                             0.01,
                             -0.01,
                             0.005,
                             -0.005,
                             1.0 / 3,
                             17592186044416.0,
                             17592186044415.99,
                             70368744177664.0,
                             -70368744177663.5,
                             1e300,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
  const double offsets[] = {0.0025, -0.0025, 0.00249, 0.00251, 0.005, -0.005, 0.00499, 1e-9};
  const auto hundredths = [&random]() {
    const int64_t q = int64_t(random() % 2000000001) - 1000000000;
    return double(random() % 8 == 0 ? q << 20 : q) / 100.0;  // up to about 2^47
  };
  const auto value = [&]() -> double {
    switch (random() % 6) {
      case 0: return specials[random() % std::size(specials)];
      case 1: return hundredths();
      case 2: return TReal48::FromDouble(hundredths()).ToDouble();
      case 3: return hundredths() + offsets[random() % std::size(offsets)];
      case 4: return double(int64_t(random() % 4000000001) - 2000000000) / 3.0;
      default: return std::ldexp(double(int64_t(random() >> 11)) - 4503599627370496.0, int(random() % 60) - 60);
    }
  };
  for (const bool on : {true, false}) {
    common::AmountSettings.normalizaceDat = on;
    for (int i = 0; i < 50000; ++i) {
      const double sum = value(), amount = value();
      double want = sum + amount;
      common::RoundToHundredthsIfOn(want);
      const double got = CardsRoundedSum(sum, amount);
      ASSERT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want))
          << std::hexfloat << sum << " + " << amount << " rounding " << on;
    }
  }
  common::AmountSettings.normalizaceDat = keptRounding;
}

TEST_F(AccountCardsTest, OnlyAForeignCurrencyGetsItsSecondLine) {
  CardForeignCurrencyLine() = 1;
  TLinkRecord r;
  ClearLinkRecord(r);
  SetLinkRecordField(r, 1, "221000");
  r.CM_MADATI = 40;
  r.CM_KURZ = 25.125;
  for (const char* code : {"", "CZK"}) {
    r.CM_KOD = code;
    EXPECT_EQ(FormatForeignCurrencyText(r), "") << code;
  }
  r.CM_KOD = "EUR";
  EXPECT_EQ(FormatForeignCurrencyText(r), " ******" + std::string(15, ' ') + "(EUR) Kurz: 25.12500000" +
                                              std::string(5, ' ') + A("40,00") + " " + A("0,00") + " EUR");
  CardForeignCurrencyLine() = 0;
  EXPECT_EQ(FormatForeignCurrencyText(r), "");
}

}  // namespace
}  // namespace orb::ledger::test
