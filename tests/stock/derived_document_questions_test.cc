// The questions asked before an invoiced delivery note or a fully delivered
// order is taken again, and the name of a realisation protocol.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/dates.h"
#include "trade/screens/delivery_note_invoicing.h"
#include "stock/screens/order_realisation.h"

namespace orb::trade {
namespace {

TEST(DerivedDocumentQuestions, AskedOnlyForDocumentsDoneBefore) {
  std::vector<std::string> asked;
  bool answer = false;
  // The hook captures by reference, so setting answer later changes the reply, and each question's
  // text is kept for the checks below.
  QuestionHook.Set([&](std::string_view t) {
    asked.push_back(PlainMessageText(t));
    return answer;
  });
  // A zero DENXPORT counts as not yet done: both queries return true without asking. Any date
  // there brings up the question.
  TTradeDocumentHeader open{}, done{};
  done.DENXPORT = common::DMYToDate(1, 3, 2005);
  EXPECT_TRUE(DeliveryNoteInvoicedQuery(open));
  EXPECT_TRUE(OrderFullyDeliveredQuery(open));
  EXPECT_TRUE(asked.empty());
  // Once asked, the query returns the hook's reply: false here, true for the order below.
  EXPECT_FALSE(DeliveryNoteInvoicedQuery(done));
  answer = true;
  EXPECT_TRUE(OrderFullyDeliveredQuery(done));
  ASSERT_EQ(asked.size(), 2u);
  const std::string note = asked[0], order = asked[1];
  EXPECT_NE(note.find("Dodací list byl fakturován dne [01.03.2005]."), std::string::npos) << note;
  EXPECT_NE(note.find("Chcete jej znovu vybrat pro fakturaci ?"), std::string::npos) << note;
  EXPECT_NE(order.find("Tato objednávka je vykrytá v plné výšI."), std::string::npos) << order;
  EXPECT_NE(order.find("Chcete ji znovu vybrat pro realizaci ?"), std::string::npos) << order;
  // The hook refers to locals of this test, so it must not outlive them.
  QuestionHook.Reset();
}

// Both names fit one pattern: year letter counted from A for 2000, month as one hexadecimal digit,
// two-digit day, then hour and minute. So 31.12.2019 at 23:59:59 gives T, C, 31, 2359, the seconds
// dropped; kind 0 ends in LPO, kind 1 in LVO.
TEST(DerivedDocumentQuestions, RealisationProtocolNames) {
  const struct {
    // The time is given as seconds since midnight, so 09:05 is 32700.
    int d, m, y, seconds;
    uint8_t kind;
    const char* name;
  } cases[] = {
      {1, 3, 2005, 9 * 3600 + 5 * 60, 0, "F3010905.LPO"},
      {31, 12, 2019, 23 * 3600 + 59 * 60 + 59, 1, "TC312359.LVO"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RealisationProtocolName(common::DMYToDate(int16_t(c.d), int16_t(c.m), int16_t(c.y)), c.seconds, c.kind),
              c.name);
}

}  // namespace
}  // namespace orb::trade
