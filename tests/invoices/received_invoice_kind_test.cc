/*
 * Checks the invoice kind record in memory, with no file opened: one test takes a single record
 * through its defaults and access rules, the other converts a 400-byte record to the current
 * length.
 */
#include "invoices/core/received_invoice_kind.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace orb::invoices::test {
namespace {

// One digit per access byte, so character i stands for record offset 294 + i; this reads clearly
// only while the values stay within 0 to 9.
std::string AccessBytes(const TReceivedInvoiceKind& k) {
  std::string s;
  for (uint8_t b : k.Access) s += char('0' + b);
  return s;
}

TEST(ReceivedInvoiceKind, DefaultsAndAccessPresets) {
  TReceivedInvoiceKind k;
  InitReceivedInvoiceKind(k);
  // Bytes 294..341 of a new kind.
  EXPECT_EQ(AccessBytes(k), "100100100000010111001000001111000000011100111111");
  EXPECT_EQ(k.PaymentForm.str(), "P");
  EXPECT_EQ(k.VatClass, 1);
  EXPECT_EQ(k.Code.str(), "  0");
  EXPECT_EQ(k.VarSymbol.str(), "         0");
  EXPECT_EQ(k.CreditAccount.str(), "000000");
  EXPECT_EQ(k.Rows[49].CostCentre.str(), "    0");

  SetFullItemAccess(k);
  EXPECT_EQ(AccessBytes(k), "000100100000000100001000000000000000011100000000");

  struct Case {
    bool payer;
    uint8_t vatClass, access325, access326;
    uint8_t expClass, exp325, exp326;
  };
  // The record carries over between cases, so all three inputs are set anew each time. For a
  // payer, class 1 turns 2/1 into 1/0 while class 5 keeps 0/2; a non-payer's class 4 becomes 0.
  for (const Case c : {Case{true, 1, 2, 1, 1, 1, 0}, Case{true, 2, 0, 0, 2, 0, 1}, Case{true, 5, 0, 2, 5, 0, 2},
                       Case{false, 4, 0, 0, 0, 1, 2}}) {
    KindAccess(k, 325) = c.access325;
    KindAccess(k, 326) = c.access326;
    k.VatClass = c.vatClass;
    AdjustKindItemAccess(k, c.payer);
    EXPECT_EQ(k.VatClass, c.expClass);
    EXPECT_EQ(KindAccess(k, 325), c.exp325);
    EXPECT_EQ(KindAccess(k, 326), c.exp326);
    if (!c.payer) {
      for (size_t o = 327; o <= 330; ++o) EXPECT_EQ(KindAccess(k, o), 2) << o;
    }
  }
}

TEST(ReceivedInvoiceKind, ShorterRecordsAreConvertedAndDeletedOnesKept) {
  std::vector<uint8_t> old(400, 0);
  // Strings start with a length byte: 1 at offset 5 precedes "7", 5 at offset 9 precedes "Najem".
  old[5] = 1;
  old[6] = '7';
  old[9] = 5;
  std::memcpy(&old[10], "Najem", 5);
  old[offsetof(TReceivedInvoiceKind, Access) + (322 - 294)] = 1;
  // The 0xEE fill exposes fields the conversion fails to write.
  std::vector<uint8_t> out(kReceivedInvoiceKindLength, 0xEE);
  uint16_t length = 400;
  ASSERT_TRUE(ConvertReceivedInvoiceKind(old.data(), out.data(), length));
  EXPECT_EQ(length, kReceivedInvoiceKindLength);
  auto& k = *reinterpret_cast<TReceivedInvoiceKind*>(out.data());
  EXPECT_EQ(k.Code.str(), "  7");
  EXPECT_EQ(k.Name.size(), 30u);
  EXPECT_EQ(KindAccess(k, 294), 1);  // follows the exchange rate's access
  EXPECT_EQ(k.Rows[10].DebitAccount.str(), "000000");
  std::string key;
  BuildReceivedInvoiceKindKey(key, out.data(), 1);
  EXPECT_EQ(key, "  7");

  old[0] = 0xFF;  // a deleted slot
  // The first call raised the length, so it is reset to leave the 0xFF mark as the only
  // difference.
  length = 400;
  EXPECT_FALSE(ConvertReceivedInvoiceKind(old.data(), out.data(), length));
}

}  // namespace
}  // namespace orb::invoices::test
