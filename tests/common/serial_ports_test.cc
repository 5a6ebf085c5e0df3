/*
 * Drives the serial port layer through its shared state: the procedure table set up by
 * InitPortInterface, the open-port entries, the last device error and the BIOS probes. Because
 * that state outlives a test, the fixture resets it before and after each one. Tests that go
 * through the table call InitPortInterface first, then put lambdas in place of callbacks and check
 * what ran, in which order and with what result.
 */
#include "common/devices/serial_ports.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/halt.h"

namespace orb::common {
namespace {

class SerialPortsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSerialState(); }
  void TearDown() override { ResetSerialState(); }
};

TEST_F(SerialPortsTest, DefaultsSetErrorAndAnswerNothing) {
  InitPortInterface();
  TPortInterface& p = PortInterface();
  TSerialPort port;

  // Zeroed before a step so that the code read afterwards must come from that step's own calls and
  // not from an earlier one.
  LastDeviceError() = 0;
  EXPECT_FALSE(p.PortCharReady(&port));
  EXPECT_EQ(LastDeviceError(), kNoSerialDriverError);

  LastDeviceError() = 0;
  char ch = 'x';
  p.PortGetChar(&port, ch);
  EXPECT_EQ(ch, 'x');
  EXPECT_EQ(LastDeviceError(), kNoSerialDriverError);

  LastDeviceError() = 0;
  uint16_t a = 1, b = 2, c = 3, d = 4;
  p.PortBufferCounts(&port, a, b, c, d);
  // 1 + 2 + 3 + 4 = 10, so a default that cleared the counts would bring the sum below 10.
  EXPECT_EQ(a + b + c + d, 10);
  EXPECT_EQ(LastDeviceError(), kNoSerialDriverError);

  LastDeviceError() = 0;
  EXPECT_FALSE(p.PortCanSend(&port));
  EXPECT_EQ(p.PortLineStatus(&port), 0);
  EXPECT_EQ(p.PortXonXoffState(&port), 0);
  TSerialPort* opened = nullptr;
  p.PortOpen(opened, 1, 9600, 'N', 8, 1, 256, 256, 0);
  EXPECT_EQ(opened, nullptr);
  EXPECT_EQ(LastDeviceError(), kNoSerialDriverError);

  LastDeviceError() = 0;
  SerialState().DevicePutChar(&port, 'A');
  EXPECT_EQ(LastDeviceError(), kNoSerialDriverError);
}

TEST_F(SerialPortsTest, ReportErrorWithoutDriverCallsOnlyAPortsOwnErrorProc) {
  InitPortInterface();
  TSerialPort port;
  port.errorProc = DefaultPortErrorProc;
  PortInterface().PortReportError(&port, 12923);
  EXPECT_EQ(port.lastError, 12923);
  EXPECT_EQ(LastDeviceError(), 12923);

  std::vector<uint16_t> seen;
  port.errorProc = [&](TSerialPort*, uint16_t code, void*) { seen.push_back(code); };
  PortInterface().PortReportError(&port, 12921);
  EXPECT_EQ(seen, std::vector<uint16_t>{12921});
  PortInterface().PortReportError(nullptr, 5);  // no port: nothing to call
  EXPECT_EQ(LastDeviceError(), 5);
}

TEST_F(SerialPortsTest, ExitClosesOpenPortsInEntryOrder) {
  SetHaltThrows(true);
  InitPortInterface();
  std::vector<int> order;
  TSerialPort a, b;
  // The entry comes in as a reference to a pointer, so a closer can clear the caller's slot. The
  // tag is the array index plus one.
  auto closer = [&](int tag) {
    return [&order, tag](TSerialPort*& entry) {
      order.push_back(tag);
      entry = nullptr;
    };
  };
  a.close = closer(2);
  b.close = closer(5);
  SerialState().OpenPorts[1] = &a;  // entry 2
  SerialState().OpenPorts[4] = &b;  // entry 5
  RunExitChain();
  EXPECT_EQ(order, (std::vector<int>{2, 5}));
  for (TSerialPort* e : SerialState().OpenPorts) EXPECT_EQ(e, nullptr);
}

TEST_F(SerialPortsTest, RegisterTakesTheFirstFreeEntry) {
  InitPortInterface();
  TSerialPort a, b, c;
  EXPECT_EQ(RegisterOpenPort(&a), 1);
  EXPECT_EQ(RegisterOpenPort(&b), 2);
  // Entry numbers start at 1, so freeing index 0 makes 1 the next answer, ahead of the unused
  // entries. That leaves 0 to mean that the table is full.
  SerialState().OpenPorts[0] = nullptr;
  EXPECT_EQ(RegisterOpenPort(&c), 1);
  for (int i = 2; i < kOpenPortCount; ++i) SerialState().OpenPorts[i] = &a;
  EXPECT_EQ(RegisterOpenPort(&c), 0);
}

TEST_F(SerialPortsTest, PS2Detection) {
  struct {
    uint8_t modelByte;
    TSystemConfig cfg;
    bool asked, result;
  } cases[] = {
      {0xFE, {true, 0xF8, 0x00}, false, false},  // above FCh: the service is not asked
      {0xFF, {true, 0xF8, 0x00}, false, false}, {0xFC, {false, 0, 0}, true, false},  // carry set or no table
      {0xFC, {true, 0xFC, 0x03}, true, false},  {0xFC, {true, 0xFC, 0x04}, true, true},
      {0xFC, {true, 0xFC, 0x7F}, true, true},   {0xFC, {true, 0xFC, 0x80}, true, false},  // bit 7 of the submodel
      {0xF8, {true, 0xF8, 0x00}, true, true},                                             // model below FCh
      {0xFC, {true, 0xFD, 0x05}, true, false},
  };
  for (const auto& c : cases) {
    bool asked = false;
    // Both probes capture loop locals by reference and must not be called once the round is over.
    // The reset after the loop therefore comes before the next IsPS2Machine call.
    BiosProbe().modelByte = [&] { return c.modelByte; };
    BiosProbe().systemConfig = [&] {
      asked = true;
      return c.cfg;
    };
    EXPECT_EQ(IsPS2Machine(), c.result) << std::hex << int(c.modelByte) << " " << int(c.cfg.submodel);
    EXPECT_EQ(asked, c.asked);
  }
  ResetSerialState();
  EXPECT_FALSE(IsPS2Machine());  // no BIOS here
}

}  // namespace
}  // namespace orb::common
