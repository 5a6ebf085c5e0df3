// The constant symbols and the bank posting codes: the stored forms and
// keys, the lookups of a symbol however it was typed, KSYMB.DBF as
// python3-dbfread reads it and imported back, and the posting codes' search
// key over the absolute amount.
#include "bank/screens/bank_init.h"
#include "bank_fixture.h"
#include "platform/keys.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "recfile/key_encoders.h"
#include "recfile/record_ops.h"
#include "exchange/core/dbf_settings.h"
#include "common/codepage.h"

namespace orb::bank::test {
namespace {

class BankCodeListsTest : public TBankTest {};

// Returns the record in its stored form, as the lookups compare normalised symbols: "8" becomes "
// 8" and "0308" becomes " 308".
TConstantSymbolRecord Symbol(std::string_view symbol, std::string_view name) {
  TConstantSymbolRecord r{};
  r.Symbol = symbol;
  r.Name = name;
  NormalizeConstantSymbol(r);
  return r;
}

TEST_F(BankCodeListsTest, ASymbolIsFoundHoweverItWasTyped) {
  OpenConstantSymbolFile();
  AddTo(ConstantSymbols().File, Symbol("8", "Bezhotovostní platba"_kam));
  AddTo(ConstantSymbols().File, Symbol("0308", "Platba za služby"_kam));
  // Adding works from the record passed in and leaves the list's shared current record empty.
  EXPECT_EQ(ConstantSymbols().Record.Symbol.str(), "");
  for (const char* typed : {"8", "0008", "   8"})
    EXPECT_EQ(GetConstantSymbolName(typed), codelists::Pad("Bezhotovostní platba"_kam, 20)) << typed;
  EXPECT_EQ(GetConstantSymbolName("308"), codelists::Pad("Platba za služby"_kam, 20));
  // An unknown symbol gives 20 blanks, the full width of a name, and not an empty string.
  EXPECT_EQ(GetConstantSymbolName("9"), std::string(20, ' '));
  // Another module's field: a known symbol passes however it was typed.
  ui::TEntryField field = codelists::test::Typed("0008");
  uint8_t code = 0;
  std::string message;
  EXPECT_TRUE(ValidateConstantSymbol(field, code, message)) << message;
  EXPECT_TRUE(warnings.empty());
  // A 20-character name is kept whole, a longer one cut.
  TConstantSymbolRecord r{};
  // The literal is converted to a code page with one byte per character, so it fills the 20 bytes
  // exactly; in UTF-8 its three accented letters would make it 23.
  r.Name = "Dvacet znaků přesně!"_kam;
  NormalizeConstantSymbol(r);
  EXPECT_EQ(r.Name.str(), std::string("Dvacet znaků přesně!"_kam));
  // An empty symbol stays blank and is not turned into a zero, unlike the variable symbol of a
  // posting code.
  EXPECT_EQ(r.Symbol.str(), "    ");
  // A new symbol proposes the next free number.
  InitNewConstantSymbolRecord();
  // One above the highest stored symbol, 308; the gap after 8 is not filled.
  EXPECT_EQ(ConstantSymbols().Record.Symbol.str(), " 309");
}

TEST_F(BankCodeListsTest, KsymbDbfHoldsTheTwoFieldsAndComesBack) {
  OpenConstantSymbolFile();
  AddTo(ConstantSymbols().File, Symbol("8", "Bezhotovostní"_kam));
  AddTo(ConstantSymbols().File, Symbol("1148", "Záloha daně"_kam));
  exchange::ExchangeCodePage() = common::cpWindows;  // the code page the dump reads
  ExportConstantSymbolsDbf(ConstantSymbols().File);
  const std::string dump = DbfDump(dir / "KSYMB.DBF");
  // The symbol is exported as a numeric field, so its padding is lost and "   8" reads back as 8.
  EXPECT_THAT(dump, HasSubstr("F CISKSYMB N 4 0\nF NAZKSYMB C 20 0\n"));
  EXPECT_THAT(dump, HasSubstr("R 0 CISKSYMB 8\n"));
  EXPECT_THAT(dump, HasSubstr("R 1 CISKSYMB 1148\n"));
  EXPECT_THAT(dump, HasSubstr("R 1 NAZKSYMB Záloha daně\n"));
  codelists::test::ExpectRoundTrip<TConstantSymbolRecord>(
      ConstantSymbols().File, ExportConstantSymbolsDbf, ImportConstantSymbolsDbf, OpenConstantSymbolFile,
      CloseConstantSymbolFile, shell::GetFileName(kConstantSymbolFileCode));
}

TEST_F(BankCodeListsTest, PostingCodesShareTheSearchKeyOfTheAbsoluteAmount) {
  // Builds a normalised posting code; only the code, amount, symbol and text vary between the
  // rules.
  auto rule = [](const char* code, double amount, const char* symbol, const char* text) {
    TBankPostingCodeRecord r{};
    r.Kod = code;
    r.Nazev = "Poplatky";
    r.Castka = amount;
    r.VarSymbol = symbol;
    r.TextUhrady = text;
    r.SuAu = "568";
    NormalizeBankPostingCode(r);
    return r;
  };
  // The same rule for money in and money out: only the code and the sign of the amount differ.
  const TBankPostingCodeRecord in = rule("1", 500, "77", "Poplatek"), out = rule("2", -500, "77", "Poplatek");
  std::string a, b;
  BuildBankPostingCodeKey(a, reinterpret_cast<const uint8_t*>(&in), 3);
  BuildBankPostingCodeKey(b, reinterpret_cast<const uint8_t*>(&out), 3);
  EXPECT_EQ(a, b);
  // Key 3 is the text in 20 characters, the variable symbol right-aligned in 10 and the encoded
  // amount in the remaining 6, which makes 36. The amount goes in without its sign, so -500 is
  // encoded as 500.
  EXPECT_EQ(a, codelists::Pad("Poplatek", 20) + "        77" + recfile::RealKey(500.0));
  EXPECT_EQ(a.size(), 36u);
  const TBankPostingCodeRecord empty = rule("3", 0, "", "");
  // A missing variable symbol is stored as a right-aligned zero, so it has a definite value in the
  // search key. The account is filled with zeros on the right instead: 568 becomes 568000.
  EXPECT_EQ(empty.VarSymbol.str(), "         0");
  EXPECT_EQ(empty.Kod.str(), "     3");
  EXPECT_EQ(empty.SuAu.str(), "568000");
  EXPECT_EQ(empty.Stredisko.str(), "    0");
  BuildBankPostingCodeKey(a, reinterpret_cast<const uint8_t*>(&empty), 3);
  EXPECT_EQ(a.substr(20, 10), "         0");
  // The statement entry's lookup: a normalised search record, key 3 exact.
  OpenBankPostingCodeFile();
  AddTo(PostingCodes().File, in);
  AddTo(PostingCodes().File, out);
  InitNewBankPostingCodeRecord();
  // Codes 1 and 2 are stored, so 3 is proposed.
  EXPECT_EQ(PostingCodes().Record.Kod.str(), "     3");
  // A reference to the shared record, so the search values overwrite the new record just prepared.
  // Its code 3 does not disturb the search, because key 3 leaves the code out.
  TBankPostingCodeRecord& search = PostingCodes().Record;
  search.VarSymbol = "77";
  search.Castka = -500.0;
  search.TextUhrady = "Poplatek";
  NormalizeBankPostingCode(search);
  BuildBankPostingCodeKey(a, reinterpret_cast<const uint8_t*>(&search), 3);
  int32_t number = 0;
  EXPECT_TRUE(recfile::FindKeyExact(PostingCodes().File, a, number, 3));
  // Key 3 allows duplicates: both rules stand under it, and an exact search returns the number of
  // just one.
  EXPECT_EQ(InKeyOrder<TBankPostingCodeRecord>(PostingCodes().File, 3).size(), 2u);
  CloseBankPostingCodeFile();
  // With the file closed, preparing a new record is expected to end with code 502.
  EXPECT_EQ(EndCode([] { InitNewBankPostingCodeRecord(); }), 502);
}

TEST_F(BankCodeListsTest, Command414ProposesTheNextSymbolForANewRecord) {
  // The registrations are emptied before the bank module adds its own, and again at the end so
  // that none reach the next test.
  shell::ClearModuleEntries();
  shell::ResetFileSets();
  InitBankModule();
  OpenConstantSymbolFile();
  AddTo(ConstantSymbols().File, Symbol("308", "Platba za služby"_kam));
  // Closed before the command runs, because the command opens the file for itself and must leave
  // it closed, as checked below.
  CloseConstantSymbolFile();
  std::vector<std::string> screens;
  // Keeps a picture of the screen at each browse command; the first shows the list before the new
  // record is entered.
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    screens.push_back(Screen());
    return true;
  });
  L(platform::KeyF(3));
  // The keys are queued before the dispatcher is called, as it returns only after the list has
  // been left.
  Keys().Key(platform::kKeyEnter);  // the proposed number kept
  Keys().Type("Zálohy"_kam).Key(platform::kKeyEnter);
  Keys().Key(platform::KeyF(2));
  Keys().Key(platform::kKeyEsc);  // the next new record, left unchanged
  L(platform::kKeyEsc);
  EXPECT_FALSE(shell::CommandDispatcher(kConstantSymbolCommand));
  // No key may be left over, which shows that the dialogs took exactly the steps scripted above.
  EXPECT_EQ(Keys().Pending(), 0u);
  ASSERT_FALSE(screens.empty());
  EXPECT_THAT(screens[0], HasSubstr(" Konstantní symboly "));
  EXPECT_THAT(screens[0], HasSubstr("    KS NÁZEV SYMBOLU"));
  EXPECT_THAT(screens[0], HasSubstr("   308 Platba za služby"));
  EXPECT_FALSE(IsConstantSymbolFileOpen());
  OpenConstantSymbolFile();
  // Read back from the reopened file: the proposed 308 + 1 was stored with the typed name, padded
  // to 20.
  EXPECT_EQ(GetConstantSymbolName("309"), codelists::Pad("Zálohy"_kam, 20));
  shell::ClearModuleEntries();
  shell::ResetFileSets();
}

}  // namespace
}  // namespace orb::bank::test
