// The record lengths, index counts and key descriptors of every bank table,
// in one table, as the set-up routines give them to the record layer.
#include "bank_fixture.h"

namespace orb::bank::test {
namespace {

class BankTablesTest : public TBankTest {};

// Binds the table name, so that this set-up fits the one-argument function pointer of the case
// table.
void SetupHeaders(recfile::PRecordFile& f) { InitBankDocumentHeaderFile(f, "UHR0324H"); }
void SetupLines(recfile::PRecordFile& f) { InitBankDocumentLineFile(f, "UHR0324R"); }
void SetupOrders(recfile::PRecordFile& f) { SetupPaymentOrderFile(f, false); }

TEST_F(BankTablesTest, LengthsAndKeys) {
  struct TKey {
    int number, length, duplicates;
  };
  struct TCase {
    const char* table;
    void (*setup)(recfile::PRecordFile&);
    int length, keys;
    // Holds only the keys worth spelling out, while `keys` counts all of them: PRIKAZY has 13
    // indexes and six described here.
    std::vector<TKey> described;
  };
  const TCase cases[] = {
      {"headers", SetupHeaders, 304, 2, {{1, 6, 0}, {2, 30, 0}}},
      {"lines", SetupLines, 188, 2, {{1, 9, 0}, {2, 10, 1}}},
      {"BANKA", SetupBankAccountFile, 750, 2, {{1, 20, 0}, {2, 50, 1}}},
      {"KSYMB", SetupConstantSymbolFile, 31, 2, {{1, 4, 0}, {2, 20, 1}}},
      {"CIS_UCBA", SetupBankPostingCodeFile, 132, 3, {{1, 6, 0}, {2, 30, 1}, {3, 36, 1}}},
      {"PRIKAZY", SetupOrders, 281, 13, {{1, 28, 1}, {5, 34, 1}, {6, 20, 1}, {7, 13, 1}, {8, 4, 1}, {11, 40, 1}}},
  };
  for (const TCase& c : cases) {
    // Each case starts from a null pointer that its set-up fills. The checks below are EXPECT, not
    // ASSERT, so a wrong length still reaches the disposal and the remaining tables are still
    // tested.
    recfile::PRecordFile f = nullptr;
    c.setup(f);
    EXPECT_EQ(f->RecordLength, c.length) << c.table;
    EXPECT_EQ(f->IndexCount, c.keys) << c.table;
    const recfile::TKeyDescriptors keys = recfile::TableKeyDescriptors(f);
    for (const TKey& k : c.described) {
      // The key's number is itself the subscript into the descriptors, which is why the described
      // keys may skip numbers, as PRIKAZY does from 1 to 5.
      EXPECT_EQ(keys[k.number].length, k.length) << c.table << " key " << k.number;
      EXPECT_EQ(keys[k.number].duplicates, k.duplicates) << c.table << " key " << k.number;
    }
    recfile::DisposeRecordFile(f);
  }
}

}  // namespace
}  // namespace orb::bank::test
