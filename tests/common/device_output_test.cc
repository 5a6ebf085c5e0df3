/*
 * Sends texts to a serial device through a fake port driver and compares the characters that went
 * out, the codes reported and the last device error. The driver's hooks read its fields at call
 * time, so a test sets its scene by changing driver_ and port_ before the send. Time is a counter
 * that grows by one with each reading, so a time-out passes without real waiting. The serial state
 * is global and is therefore reset before and after each test.
 */
#include "common/devices/device_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orb::common {
namespace {

// A port whose driver the test plays: room in the transmit buffer, whether a
// character can be taken, what was sent and what was reported.
struct TFakeDriver {
  uint16_t outFree = 100;
  bool canSend = true;
  // With 3, the first three polls are refused and the fourth succeeds, since polls grows before
  // the comparison; canSend then stays true. A negative value leaves canSend as the test set it.
  int readyAfterPolls = -1;  // canSend becomes true after this many polls
  int polls = 0;
  std::string sent;
  std::vector<uint16_t> reports;
  // Compared with the count of characters already sent, so -1 can never match.
  int failPutAt = -1;  // the n-th put (0-based) sets this error
  uint16_t putError = 0;

  // The lambdas hold this object's address: it must stay in place while the hooks are installed.
  void Install() {
    InitPortInterface();
    TPortInterface& p = PortInterface();
    p.PortBufferCounts = [this](TSerialPort*, uint16_t& inFree, uint16_t& out, uint16_t& inUsed, uint16_t& outUsed) {
      inFree = 0;
      inUsed = 0;
      outUsed = 0;
      out = outFree;
    };
    p.PortCanSend = [this](TSerialPort*) {
      ++polls;
      if (readyAfterPolls >= 0 && polls > readyAfterPolls) canSend = true;
      return canSend;
    };
    p.PortPutChar = [this](TSerialPort*, char ch) {
      if (int(sent.size()) == failPutAt) {
        LastDeviceError() = putError;
        return;
      }
      sent.push_back(ch);
    };
    p.PortReportError = [this](TSerialPort*, uint16_t code) { reports.push_back(code); };
  }
};

class DeviceOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSerialState();
    ticks_ = 1000;
    TickCounterHook.Set([this] { return ticks_++; });  // time moves with every look
    driver_.Install();
    port_.abortTest = DefaultPortAbortTest;
  }
  void TearDown() override {
    TickCounterHook.Reset();
    ResetSerialState();
  }
  int32_t ticks_ = 0;
  TFakeDriver driver_;
  TSerialPort port_;
};

TEST_F(DeviceOutputTest, UnbufferedDeviceNeverReadyTimesOutOnce) {
  driver_.canSend = false;
  SendToDevice(&port_, "Dobry den", kCustomerDisplayTimeOut);
  EXPECT_EQ(driver_.sent, "");
  EXPECT_EQ(driver_.reports, std::vector<uint16_t>{12923});
  EXPECT_EQ(LastDeviceError(), kDeviceTimeOut);
  // ticks_ began at 1000, so the difference is the number of clock readings, which is the time the
  // wait believes has passed.
  EXPECT_GE(ticks_ - 1000, kCustomerDisplayTimeOut);
}

TEST_F(DeviceOutputTest, UnbufferedDeviceWaitsForEachCharacter) {
  driver_.canSend = false;
  driver_.readyAfterPolls = 3;
  SendToDevice(&port_, "ABC", 50);
  EXPECT_EQ(driver_.sent, "ABC");
  EXPECT_TRUE(driver_.reports.empty());
  EXPECT_EQ(LastDeviceError(), 0);
}

TEST_F(DeviceOutputTest, AbortStopsTheWait) {
  driver_.canSend = false;
  port_.abortTest = [] { return true; };
  SendToDevice(&port_, "X", 200);
  EXPECT_EQ(driver_.reports, std::vector<uint16_t>{12926});
  EXPECT_EQ(LastDeviceError(), kDeviceAborted);
  // The limit was 200 ticks; fewer than 10 shows that the abort test ended the wait and not the
  // clock.
  EXPECT_LT(ticks_ - 1000, 10);
}

TEST_F(DeviceOutputTest, BufferedPortWithoutRoomReportsBeforeSending) {
  port_.usesTransmitBuffer = true;
  // Three free places for six characters: the room is judged for the whole text, so not even "ABC"
  // goes out.
  driver_.outFree = 3;
  SendToDevice(&port_, "ABCDEF", 20);
  EXPECT_EQ(driver_.sent, "");
  EXPECT_EQ(driver_.reports, std::vector<uint16_t>{12923});

  // Direct writing refuses a text longer than the room with 12921.
  driver_.reports.clear();
  PutTextDirect(&port_, "ABCDEF");
  EXPECT_EQ(driver_.sent, "");
  EXPECT_EQ(driver_.reports, std::vector<uint16_t>{12921});
}

TEST_F(DeviceOutputTest, BufferedPortWithFlag04WritesAnywayAndReportsTheWait) {
  port_.usesTransmitBuffer = true;
  // The wait still runs out and reports 12923, but with this option the text is written afterwards
  // instead of being dropped.
  port_.options = spNoFreeSpaceCheck;
  driver_.outFree = 3;
  SendToDevice(&port_, "ABCDEF", 20);
  EXPECT_EQ(driver_.sent, "ABCDEF");
  EXPECT_EQ(driver_.reports, std::vector<uint16_t>{12923});
}

TEST_F(DeviceOutputTest, BufferedPortWithRoomSendsAtOnce) {
  port_.usesTransmitBuffer = true;
  SendToDevice(&port_, "Celkem 120,00", 200);
  EXPECT_EQ(driver_.sent, "Celkem 120,00");
  EXPECT_TRUE(driver_.reports.empty());
  EXPECT_EQ(LastDeviceError(), 0);
}

TEST_F(DeviceOutputTest, DriverErrorStopsTheText) {
  port_.usesTransmitBuffer = true;
  driver_.failPutAt = 2;
  driver_.putError = 2930;
  SendToDevice(&port_, "ABCDEF", 200);
  EXPECT_EQ(driver_.sent, "AB");
  EXPECT_EQ(LastDeviceError(), 2930);
}

TEST_F(DeviceOutputTest, EmptyTextSendsAndReportsNothing) {
  for (bool buffered : {false, true}) {
    port_.usesTransmitBuffer = buffered;
    // Neither kind of port could send now, so a wait begun for the empty text would show up as a
    // report.
    driver_.canSend = false;
    driver_.outFree = 0;
    SendToDevice(&port_, "", 200);
    EXPECT_EQ(driver_.sent, "");
    EXPECT_TRUE(driver_.reports.empty());
    EXPECT_EQ(LastDeviceError(), 0);
  }
}

TEST_F(DeviceOutputTest, WithoutADriverTheTimeOutStillEnds) {
  // Drops the fake driver that SetUp installed; the code now has to arrive through the port's own
  // errorProc.
  ResetSerialState();
  InitPortInterface();
  std::vector<uint16_t> seen;
  port_.errorProc = [&](TSerialPort*, uint16_t code, void*) { seen.push_back(code); };
  SendToDevice(&port_, "A", 30);
  EXPECT_EQ(seen, std::vector<uint16_t>{12923});
}

}  // namespace
}  // namespace orb::common
