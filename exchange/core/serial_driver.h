// The serial driver of the customer display over the Linux terminal
// interface. It fills the program-wide port interface (common/
// serial_ports.h) and keeps, per open port, the input and output ring
// buffers, XON/XOFF and modem-line flow control and the error numbers the
// rest of the program knows.
//
// There are no UARTs, interrupt lines or BIOS port tables to probe: the COM
// index 0 to 7 names a device from the settings (PORTY.INI in the INI
// folder, section "[Porty]", "COM1=/dev/ttyUSB0"; default /dev/ttyS0 for
// COM1 ...). The buffers are filled and drained whenever the program calls
// an operation of the port (in place of the interrupt routine): what the
// device has sent is taken in, with the flow control applied, and what is
// waiting is sent unless flow control holds it.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include <termios.h>

#include "common/devices/serial_ports.h"

namespace orb::exchange {

// Error numbers (an error passed through PortReportError carries 10000).
inline constexpr uint16_t kSerialNoMemory = 8;
inline constexpr uint16_t kSerialNoFreePort = 2900;
inline constexpr uint16_t kSerialOverflow = 12921;  // input dropped, or output full
inline constexpr uint16_t kSerialNothingWaiting = 12922;
inline constexpr uint16_t kSerialBadBufferSize = 8901;
inline constexpr uint16_t kSerialBadBaud = 18903;
inline constexpr uint16_t kSerialBadArgument = 18904;
inline constexpr uint16_t kSerialNoDevice = 8906;
inline constexpr uint16_t kSerialBadFlowMarks = 18901;
inline constexpr int kMaxOpenSerialPorts = 4;

// Port options.
inline constexpr uint16_t spRestoreAtClose = 0x10;  // the device's settings as found
inline constexpr uint16_t spDropLinesAtClose = 0x20;
inline constexpr uint16_t spRaiseLinesAtOpen = 0x40;

// One open port.
struct TTermiosPort : common::TSerialPort {
  int fd = -1;
  int openSlot = 0;  // entry of the program's open-port list
  std::string device;
  termios found{};  // the device's settings when it was opened
  bool foundValid = false;
  uint16_t inSize = 0, outSize = 0;
  std::deque<uint8_t> in, out;
  uint32_t overflow = 0;  // characters lost because the input was full
  // XON/XOFF: bit 0 send XOFF when the input fills, bit 1 obey XOFF/XON.
  uint8_t softOptions = 0;
  uint16_t softHigh = 0, softLow = 0;
  bool xoffReceived = false, xoffSent = false;
  char xon = 0x11, xoff = 0x13;
  // Modem lines: bit 0 DTR and bit 1 RTS dropped when the input fills,
  // bit 2 wait for DSR and bit 3 for CTS before sending.
  uint8_t hardOptions = 0;
  uint16_t hardHigh = 0, hardLow = 0;
  bool linesSwitched = false;
  uint8_t heldReason = 0;  // 0 free, 1 modem lines, 2 XOFF
  bool dtr = false, rts = false;
  uint8_t lineStatus = 0;
  // The line as last set (a pseudo-terminal keeps only the rate).
  uint32_t baud = 0;
  char parity = 'N';
  uint8_t dataBits = 8, stopBits = 1;
};

// The device of a COM index (0 is COM1): the key COM<n> of the section
// [Porty] of PORTY.INI in the settings folder, else /dev/ttyS<index>.
std::string SerialDevicePath(uint8_t com);

// Fills the port interface with the driver and makes its put-char the
// program's device put-char.
void InstallSerialDriver();
// Takes in what the device sent and sends what waits (every operation does
// it first).
void ServiceSerialPort(common::TSerialPort* port);
// The ports the driver has open.
int OpenSerialPortCount();

}  // namespace orb::exchange
