// The serial driver over a pseudo-terminal pair that socat makes: the driver
// opens one end as COM1, the test plays the device on the other.
#include "exchange/core/serial_driver.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/devices/device_output.h"
#include "common/devices/serial_ports.h"
#include "exchange/pty_pair.h"
#include "platform/file.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"

namespace orb::exchange {
namespace {

using common::LastDeviceError;
using common::PortInterface;
using common::TSerialPort;
using orb::test_waits::Eventually;

// Each test gets its own socat pair, made when the fixture is constructed and ended only after
// TearDown, so the ports are closed while the far end still exists. The tests call the driver
// through PortInterface(), write and read raw bytes at the device's end, and then compare the
// queues, the line and LastDeviceError().
class SerialDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    common::ResetSerialState();
    common::InitPortInterface();
    InstallSerialDriver();
    // A fatal failure here skips the test body, but TearDown still runs.
    ASSERT_TRUE(pty.ok()) << "socat (Debian package socat) is missing or made no pair";
    // The ports as PORTY.INI of the settings folder names them: COM1 the
    // driver's end of the pair, COM2 a device that is not there.
    shell::SetProgramDirectoryOverride(pty.tmp.path());
    const std::filesystem::path ini = platform::NativeFileName(shell::GetIniFolder());
    std::filesystem::create_directories(ini);
    std::ofstream(ini / "PORTY.INI") << "[Porty]\r\nCOM1=" << pty.a << "\r\nCOM2=" << pty.tmp.path() << "/none\r\n";
    // A copy for DeviceSends; the descriptor belongs to pty, whose destructor closes it.
    device = pty.device;
  }
  void TearDown() override {
    common::ClosePortsAtExit();
    shell::SetProgramDirectoryOverride("");
    common::ResetSerialState();
  }
  // The second argument of PortOpen picks the port counted from zero: 0 is COM1 here, 1 is COM2.
  // The result is null when the driver refuses, so callers check it before use.
  TSerialPort* Open(uint16_t inSize = 128, uint16_t outSize = 128) {
    TSerialPort* p = nullptr;
    PortInterface().PortOpen(p, 0, 9600, 'N', 8, 1, inSize, outSize, 0);
    return p;
  }
  // The assertion leaves only this helper, so after a short write the test goes on and fails at
  // its next check.
  void DeviceSends(std::string_view bytes) {
    ASSERT_EQ(write(device, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  // Each round of the wait asks the driver to transmit before it reads. If the wait gives up, the
  // bytes received so far are returned, so the comparison in the test shows how far the output
  // got.
  std::string DeviceReads(size_t n, TSerialPort* p) {
    return pty.DeviceReads(n, [p] { PortInterface().PortStartTransmit(p); });
  }
  // The line as the driver reports it: "9600 N81".
  std::string Line(TSerialPort* p) {
    uint32_t baud = 0;
    char parity = 0;
    uint8_t dataBits = 0, stopBits = 0;
    PortInterface().PortGetLine(p, baud, parity, dataBits, stopBits);
    return std::to_string(baud) + " " + parity + std::to_string(dataBits) + std::to_string(stopBits);
  }
  uint16_t InUsed(TSerialPort* p) {
    uint16_t inFree = 0, outFree = 0, inUsed = 0, outUsed = 0;
    PortInterface().PortBufferCounts(p, inFree, outFree, inUsed, outUsed);
    return inUsed;
  }
  uint16_t OutUsed(TSerialPort* p) {
    uint16_t inFree = 0, outFree = 0, inUsed = 0, outUsed = 0;
    PortInterface().PortBufferCounts(p, inFree, outFree, inUsed, outUsed);
    return outUsed;
  }

  testing::TPtyPair pty;
  int device = -1;
};

TEST_F(SerialDriverTest, TextGoesOutAndCharactersComeInAt9600_8N1) {
  TSerialPort* p = Open();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(LastDeviceError(), 0);
  EXPECT_EQ(Line(p), "9600 N81");

  PortInterface().PortPutChar(p, 'X');
  common::SendToDevice(p, "Dobry den ...", common::kCustomerDisplayTimeOut);
  EXPECT_EQ(LastDeviceError(), 0);
  // 14 is the single 'X' plus the 13 characters of the text, which also shows that both ways of
  // sending keep their order.
  EXPECT_EQ(DeviceReads(14, p), "XDobry den ...");

  DeviceSends("ab");
  ASSERT_TRUE(Eventually("2 bytes in the input queue", [&] { return InUsed(p) == 2; }));
  char c = 0;
  // Peek positions count from 1, so 2 is the second waiting character. Peeking removes nothing:
  // the next read still gives 'a'.
  PortInterface().PortPeekChar(p, c, 2);
  EXPECT_EQ(c, 'b');
  PortInterface().PortGetChar(p, c);
  EXPECT_EQ(c, 'a');
  PortInterface().PortGetChar(p, c);
  EXPECT_EQ(c, 'b');
  EXPECT_EQ(LastDeviceError(), 0);
  PortInterface().PortGetChar(p, c);
  // An empty queue yields the byte 0xFF along with the error. The cast is needed because a signed
  // char would hold -1 and not equal 255.
  EXPECT_EQ(uint8_t(c), 0xFF);
  EXPECT_EQ(LastDeviceError(), kSerialNothingWaiting);
  EXPECT_EQ(p->lastError, kSerialNothingWaiting);
}

TEST_F(SerialDriverTest, RefusedRatesLeaveTheLineAndZeroChangesOnlyTheFrame) {
  TSerialPort* p = Open();
  ASSERT_NE(p, nullptr);
  uint16_t reported = 0;
  p->errorProc = [&](TSerialPort*, uint16_t code, void*) { reported = code; };
  // One below and one above the accepted range of 110 to 115200. The frame E72 passed along is
  // dropped too, since the line stays at 9600 N81.
  for (uint32_t rate : {109u, 115201u}) {
    SCOPED_TRACE(rate);
    // Cleared in each round, so that the code reported for 109 cannot pass for the one expected at
    // 115201.
    reported = 0;
    PortInterface().PortSetLine(p, rate, 'E', 7, 2);
    EXPECT_EQ(LastDeviceError(), kSerialBadBaud);
    EXPECT_EQ(reported, kSerialBadBaud) << "through the port's error procedure";
    EXPECT_EQ(Line(p), "9600 N81");
  }
  // Rate 0 keeps the 9600 already set and applies only parity, data bits and stop bits.
  PortInterface().PortSetLine(p, 0, 'E', 7, 2);
  EXPECT_EQ(LastDeviceError(), 0);
  EXPECT_EQ(Line(p), "9600 E72");
  // The edges of the range are taken.
  for (uint32_t rate : {110u, 115200u}) {
    PortInterface().PortSetLine(p, rate, 'N', 8, 1);
    EXPECT_EQ(LastDeviceError(), 0);
  }
}

TEST_F(SerialDriverTest, AFifthPortAndBadSizesAreRefused) {
  TSerialPort* p = nullptr;
  // An input size of 9 is refused, while the overflow test below opens a port with 10.
  PortInterface().PortOpen(p, 0, 9600, 'N', 8, 1, 9, 128, 0);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(LastDeviceError(), kSerialBadBufferSize);
  // 65522 still fits in uint16_t, so the driver sees the value itself and not a wrapped one.
  PortInterface().PortOpen(p, 0, 9600, 'N', 8, 1, 128, 65522, 0);
  EXPECT_EQ(LastDeviceError(), kSerialBadBufferSize);
  TSerialPort* ports[4] = {};
  // The loop variable is a reference to the pointer, so the array itself is filled. All four ports
  // open the same COM1: the limit counts open ports, not devices.
  for (TSerialPort*& q : ports) {
    q = Open();
    ASSERT_NE(q, nullptr);
  }
  EXPECT_EQ(OpenSerialPortCount(), 4);
  TSerialPort* fifth = Open();
  EXPECT_EQ(fifth, nullptr);
  EXPECT_EQ(LastDeviceError(), kSerialNoFreePort);
  PortInterface().PortClose(ports[2]);
  // PortClose takes the pointer by reference and nulls it, so the caller keeps no pointer to a
  // closed port.
  EXPECT_EQ(ports[2], nullptr);
  fifth = Open();
  EXPECT_NE(fifth, nullptr) << "a closed port frees its place";
  // A device that is not there.
  PortInterface().PortClose(fifth);
  // The close just before leaves three ports open. With four, the refusal would be for want of a
  // free place and not for the missing device.
  PortInterface().PortOpen(fifth, 1, 9600, 'N', 8, 1, 128, 128, 0);
  EXPECT_EQ(fifth, nullptr);
  EXPECT_EQ(LastDeviceError(), kSerialNoDevice);
}

TEST_F(SerialDriverTest, AFullInputDropsCharactersAndTheNextReadSaysSoOnce) {
  TSerialPort* p = Open(10, 128);
  ASSERT_NE(p, nullptr);
  auto* port = static_cast<TTermiosPort*>(p);
  DeviceSends("0123456789ABCDEFGHIJ");
  // PortCharReady is called for its effect and its answer ignored. Waiting for a count of 10 means
  // all 20 bytes have arrived before the first read; a read made earlier would free a place that a
  // later character could take.
  ASSERT_TRUE(Eventually("10 bytes past the full input queue", [&] {
    PortInterface().PortCharReady(p);
    return port->overflow == 10;
  }));
  EXPECT_EQ(InUsed(p), 10);
  char c = 0;
  PortInterface().PortGetChar(p, c);
  // The queue keeps the oldest characters and drops the newcomers. The first read delivers its
  // character and the overflow error together.
  EXPECT_EQ(c, '0');
  EXPECT_EQ(LastDeviceError(), kSerialOverflow);
  PortInterface().PortGetChar(p, c);
  EXPECT_EQ(c, '1');
  EXPECT_EQ(LastDeviceError(), 0) << "reported once";
}

TEST_F(SerialDriverTest, XoffHoldsOutputUntilXonOrAResume) {
  TSerialPort* p = Open();
  ASSERT_NE(p, nullptr);
  PortInterface().PortSetXonXoff(p, true, 100, 20);
  EXPECT_EQ(LastDeviceError(), 0);
  // State 1 means flow control is on and output may run; 2 means the device has sent XOFF (0x13)
  // and output waits for XON (0x11).
  EXPECT_EQ(PortInterface().PortXonXoffState(p), 1);
  DeviceSends("\x13");
  ASSERT_TRUE(Eventually("the XOFF taken", [&] { return PortInterface().PortXonXoffState(p) == 2; }));
  PortInterface().PortPutChar(p, 'a');
  PortInterface().PortPutChar(p, 'b');
  // Characters put while output is held are queued, not refused, and leave in their order after
  // XON.
  EXPECT_EQ(OutUsed(p), 2) << "held while XOFF stands";
  EXPECT_EQ(InUsed(p), 0) << "XOFF is no data";
  DeviceSends("\x11");
  EXPECT_EQ(DeviceReads(2, p), "ab");
  EXPECT_EQ(PortInterface().PortXonXoffState(p), 1);

  DeviceSends("\x13");
  ASSERT_TRUE(Eventually("the XOFF taken", [&] { return PortInterface().PortXonXoffState(p) == 2; }));
  PortInterface().PortPutChar(p, 'c');
  EXPECT_EQ(OutUsed(p), 1);
  PortInterface().PortSetXonXoffChars(p, 0x11, 0x11);  // the same twice: resume
  EXPECT_EQ(DeviceReads(1, p), "c");
  // Marks out of range.
  PortInterface().PortSetXonXoff(p, true, 129, 20);
  // 129 is one more than the 128 bytes of input queue that Open() asks for by default.
  EXPECT_EQ(LastDeviceError(), kSerialBadFlowMarks);
}

}  // namespace
}  // namespace orb::exchange
