// Payment forms and their rounding, the payment-form field's step, tax
// identification numbers with their country prefixes and the old Czech
// form, the partner-country scope and the station column.
#include <gtest/gtest.h>

#include <string>

#include "base/kamenicky.h"
#include "codelists/account_sets_fixture.h"
#include "codelists/core/payment_forms.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "ui/entry/entry_screen.h"

namespace orb::codelists {
namespace {

// Checks the fixed-width texts first, then the rounding texts, which depend on two settings in the
// installation record. The expected strings are UTF-8 while the code lists work in Kamenicky, so
// one side is converted before each comparison.
TEST(PaymentForms, SevenTextsOfFifteenCharactersAndTheirRounding) {
  const char* texts[] = {"Převodní příkaz", "Složenka       ", "Inkasní příkaz ", "Dobropis       ",
                         "V hotovosti    ", "Na dobírku     ", "Srážkou ze mzdy"};
  // `texts` holds seven entries, so a form added to kPaymentForms needs its text here too, or the
  // loop reads past the array. The size check works on Kamenicky, where a letter with a diacritic
  // is one byte; the UTF-8 literals are longer than 15 bytes.
  for (int i = 0; i < kPaymentForms; ++i) {
    EXPECT_EQ(PaymentFormText(i), Utf8ToKamenicky(texts[i])) << i;
    EXPECT_EQ(PaymentFormText(i).size(), 15u) << i;
  }
  // Forms are numbered from 0 to 6, so 7 is the first number without a form and gives an empty
  // text.
  EXPECT_EQ(PaymentFormText(7), "");
  shell::TInstallationRecord& r = shell::InstallationRecord();
  // The record is a reference to shared state, so both settings are kept and put back at the end.
  // EXPECT does not leave the test on a failure, so the restoring lines are still reached.
  const uint8_t keptHs = r.ZaokrouhleniHS, keptPp = r.ZaokrouhleniPP;
  r.ZaokrouhleniHS = 3;
  r.ZaokrouhleniPP = 1;
  for (int i = 0; i < kPaymentForms; ++i) {
    // The two settings differ on purpose, so that a form reading the wrong one shows up. Form 4
    // follows ZaokrouhleniHS = 3 and gives "- na padesátníky", form 0 follows ZaokrouhleniPP = 1
    // and gives "- na celé". Each text is padded to 18 characters.
    const bool cash = i == 1 || i == 4 || i == 5 || i == 6;
    EXPECT_EQ(KamenickyToUtf8(RoundingText(i)), cash ? "- na padesátníky  " : "- na celé         ") << i;
  }
  r.ZaokrouhleniHS = 7;
  EXPECT_EQ(RoundingText(4), "???");
  // Here the setting is passed directly, so the 7 left in the record does not matter. Settings 1
  // and 3 were covered through the forms above.
  EXPECT_EQ(KamenickyToUtf8(RoundingSettingText(0)), "- na setiny       ");
  EXPECT_EQ(KamenickyToUtf8(RoundingSettingText(2)), "- na desetiny     ");
  r.ZaokrouhleniHS = keptHs;
  r.ZaokrouhleniPP = keptPp;
}

TEST(PaymentForms, FieldStepWrapsAroundTheForms) {
  ui::LastEntryCommand() = 0;
  // Starts on the last form, so that +1 has to wrap from 6 to 0 and the following -1 from 0 back
  // to 6. Without the wrap the uint8_t would go from 0 to 255.
  uint8_t form = 6;
  std::string text;
  PaymentFormFieldStep(form, 1, text);
  EXPECT_EQ(form, 0);
  EXPECT_EQ(text, PaymentFormText(0));
  PaymentFormFieldStep(form, -1, text);
  EXPECT_EQ(form, 6);
  EXPECT_EQ(text, PaymentFormText(6));
  PaymentFormFieldStep(form, -1, text);
  EXPECT_EQ(form, 5);
  // A step of 0 keeps form 5 and its text, and none of the steps leaves the panel open.
  PaymentFormFieldStep(form, 0, text);
  EXPECT_EQ(form, 5);
  EXPECT_EQ(text, PaymentFormText(5));
  EXPECT_FALSE(PaymentFormPanelOpen());
}

TEST(TaxIds, PrefixesAndTheOldCzechForm) {
  EXPECT_EQ(CountryPrefixOfTaxId("CZ12345678"), "CZ");
  EXPECT_EQ(CountryPrefixOfTaxId("123-12345678"), "");
  // A letter in second place is not enough: with a digit in front there is no prefix.
  EXPECT_EQ(CountryPrefixOfTaxId("1A345"), "");
  EXPECT_TRUE(HasCountryPrefix("SK2020123456"));
  // Two letters alone do not make a prefix either: XY is refused where SK passes. A comma among
  // the first two characters is refused as well.
  EXPECT_FALSE(HasCountryPrefix("XY123"));
  EXPECT_FALSE(HasCountryPrefix("T,123"));
  EXPECT_TRUE(IsForeignEuTaxId("SK2020123456", "CZ"));
  EXPECT_FALSE(IsForeignEuTaxId("CZ12345678", "CZ"));
  EXPECT_EQ(StripCountryPrefix("SK2020123456"), "2020123456");
  EXPECT_EQ(StripCountryPrefix("1234567890"), "1234567890");
  EXPECT_EQ(TaxOfficeCodeOfTaxId("123-45678901"), "123");
  EXPECT_EQ(TaxOfficeCodeOfTaxId("12345678"), "");
  // The office part "123-" is dropped and the country put in front, then the result is padded to
  // the 16 characters of the field: 10 characters and 6 blanks. A number already in country form
  // comes back as it was, without padding.
  EXPECT_EQ(TaxIdInCountryForm("CZ", "123-45678901"), "CZ45678901      ");
  EXPECT_EQ(TaxIdInCountryForm("CZ", "CZ45678901"), "CZ45678901");
  std::string dic = "123-45678901", office;
  // Both strings are passed in and changed in place. With false neither is touched; with true the
  // number is rewritten and the office code "123" moves to its own string.
  ConvertOldTaxId(dic, office, false);
  EXPECT_EQ(dic, "123-45678901");
  EXPECT_EQ(office, "");
  ConvertOldTaxId(dic, office, true);
  EXPECT_EQ(dic, "CZ45678901      ");
  EXPECT_EQ(office, "123");
}

TEST(TaxIds, ClassificationOfOldFormsByTheHomeCountry) {
  struct TCase {
    const char* dic;
    const char* home;
    uint8_t kind;
    const char* country;  // as written, "-" when untouched
  };
  // In these rows kind 0 is the old form of the home country, kind 3 the old form of the other
  // one, whose code is then written to `country`, and kind 1 neither. "12-345" has a dash but fits
  // neither the 3-8 nor the 7-2 split of digits, so it is kind 1.
  const TCase cases[] = {
      {"123-45678901", "CZ", 0, "-"}, {"45678901", "CZ", 1, "-"},      {"12-345", "CZ", 1, "-"},
      {"1234567-89", "CZ", 3, "SK"},  {"123-45678901", "SK", 3, "CZ"}, {"2020123456", "SK", 1, "-"},
      {"1234567-89", "SK", 0, "-"},
  };
  for (const TCase& c : cases) {
    // Both start values are ones no case expects from the call as a result, so a kind left
    // unwritten or a country written needlessly is noticed.
    std::string country = "-";
    uint8_t kind = 99;
    ClassifyOldTaxId(c.dic, c.home, country, kind);
    EXPECT_EQ(kind, c.kind) << c.dic << " at home in " << c.home;
    EXPECT_EQ(country, c.country) << c.dic << " at home in " << c.home;
  }
}

// The masks do not overlap and add up: 7 for the home country, 24 for DE and 96 for US make 127,
// the full scope. An empty country or a false last argument gives the full scope.
TEST(PartnerScope, MaskByCountry) {
  EXPECT_EQ(PartnerCountryScope("", "CZ", true), 127);
  EXPECT_EQ(PartnerCountryScope("DE", "CZ", false), 127);
  EXPECT_EQ(PartnerCountryScope("CZ", "CZ", true), 7);
  EXPECT_EQ(PartnerCountryScope("DE", "CZ", true), 24);
  EXPECT_EQ(PartnerCountryScope("US", "CZ", true), 96);
}

TEST(StationColumn, WithAndWithoutPasswords) {
  // The station is right-aligned in two places. Rows and headers must keep equal widths, 3
  // characters without passwords and 10 with them, or the columns shift.
  EXPECT_EQ(FormatStationAndPassword(7, 123, false), " 7 ");
  EXPECT_EQ(FormatStationAndPassword(12, 123, true), "12    123 ");
  EXPECT_EQ(StationAndPasswordHeader(false), "ST ");
  EXPECT_EQ(StationAndPasswordHeader(true), "ST  HESLO ");
}

// A partner-like table: link word, DIČ (16) and tax office code (3).
constexpr uint16_t kPartnerLength = 4 + 17 + 4;
// The key is the raw image of the number at offset 4, behind the link word: one length byte and 16
// characters. Its 17 bytes must agree with the length given in PartnerKeyDescriptors.
void PartnerKeys(std::string& key, const uint8_t* record, int) {
  key.assign(reinterpret_cast<const char*>(record + 4), 17);
}
void PartnerKeyDescriptors(recfile::TKeyDescriptors& keys) { keys[1] = {17, 1, 1, 0}; }

class TaxIdFile : public test::TAccountSetsTest {
 protected:
  // Creates the table and adds one record per number. The caller owns the returned file and has to
  // close and dispose of it.
  recfile::PRecordFile Partners(std::initializer_list<std::string> ids) {
    recfile::PRecordFile t = nullptr;
    recfile::InitRecordFile(t);
    t->Name = dir / "PARTNERI";
    t->RecordLength = kPartnerLength;
    t->IndexCount = 1;
    t->KeyBuilder = PartnerKeys;
    t->DescribeKeys = PartnerKeyDescriptors;
    EXPECT_TRUE(recfile::OpenRecordFile(t));
    for (const std::string& id : ids) {
      // The zero fill also makes the office code at offset 21 an empty string, as its length byte
      // is 0.
      std::vector<uint8_t> r(kPartnerLength, 0);
      TStr<16> dic(id);
      std::memcpy(&r[4], &dic, sizeof dic);
      EXPECT_TRUE(recfile::AddRecordWithKeys(t, r.data()));
    }
    return t;
  }
  // Returns each record as "number/office" in file order, not key order. Both fields are read by
  // their length bytes at offsets 4 and 21, so padding blanks stay visible.
  static std::vector<std::string> Ids(recfile::TRecordFile* t) {
    std::vector<std::string> out;
    std::vector<uint8_t> r(kPartnerLength);
    // Data records start at 1, and the file size counts record 0 as well, hence the strict
    // comparison.
    for (int32_t i = 1; i < recfile::FileSizeInRecords(t); ++i)
      if (recfile::ReadRecordAt(t, r.data(), i))
        out.push_back(std::string(reinterpret_cast<const char*>(&r[5]), r[4]) + "/" +
                      std::string(reinterpret_cast<const char*>(&r[22]), r[21]));
    return out;
  }
  // The callback given to ConvertTaxIdsInFile. It copies the two fields out of the raw record,
  // converts them and copies them back, so the link word stays untouched; `convert` is passed
  // straight on.
  static void Convert(uint8_t* record, bool convert) {
    TStr<16> dic;
    TStr<3> office;
    std::memcpy(&dic, record + 4, sizeof dic);
    std::memcpy(&office, record + 21, sizeof office);
    std::string id = dic.str(), code = office.str();
    ConvertOldTaxId(id, code, convert);
    dic = id;
    office = code;
    std::memcpy(record + 4, &dic, sizeof dic);
    std::memcpy(record + 21, &office, sizeof office);
  }
  std::vector<std::string> reports;
};

TEST_F(TaxIdFile, OldCzechFormsAreConvertedAndCounted) {
  ReportHook.Set([this](std::string_view t) { reports.push_back(PlainMessageText(t)); });
  recfile::PRecordFile t = Partners({"123-45678901", "CZ11111111", "456-22222222"});
  // The answer has to be scripted before the conversion, which asks its question while it runs.
  ScriptAnswers({true});
  ConvertTaxIdsInFile(Convert, t);
  ASSERT_EQ(AskedQuestions().size(), 1u);
  EXPECT_NE(PlainMessageText(AskedQuestions()[0]).find("Převedená DIČ nelze vrátit zpět do původního tvaru."),
            std::string::npos);
  // The middle number is already in country form, so it keeps its length and gets no office code.
  // That is why the report counts 2 of the 3 records.
  EXPECT_EQ(Ids(t), (std::vector<std::string>{"CZ45678901      /123", "CZ11111111/", "CZ22222222      /456"}));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Převedeno 2 záznamů."), std::string::npos) << reports[0];
  // Nothing left to convert: nothing is rewritten and the report says so.
  ScriptAnswers({true});
  ConvertTaxIdsInFile(Convert, t);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[1].find("Žádné vyhovující číslo pro převod."), std::string::npos) << reports[1];
  // "Ne" leaves the file alone.
  recfile::PRecordFile keep = t;
  // The old table is closed and disposed of before its files are removed, so that Partners can
  // create a new one under the same name.
  recfile::CloseRecordFile(keep);
  recfile::DisposeRecordFile(keep);
  std::filesystem::remove(dir / "PARTNERI.DAT");
  std::filesystem::remove(dir / "PARTNERI.IX");
  recfile::PRecordFile u = Partners({"789-33333333"});
  ScriptAnswers({false});
  ConvertTaxIdsInFile(Convert, u);
  // After a "no" the number keeps its old form, the office stays empty and no third report is
  // added.
  EXPECT_EQ(Ids(u), (std::vector<std::string>{"789-33333333/"}));
  EXPECT_EQ(reports.size(), 2u);
  recfile::CloseRecordFile(u);
  recfile::DisposeRecordFile(u);
}

}  // namespace
}  // namespace orb::codelists
