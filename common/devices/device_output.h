// Device output with a time-out: sends a text to a device on a serial port
// through the serial-port interface, waiting at most a number of timer ticks
// for room in the port's transmit path. A failure is reported once through
// the interface's PortReportError with the code 10000 + n (12921 no room in
// the transmit buffer, 12923 time-out, 12926 aborted) and stays in
// LastDeviceError; callers skip further output while it is not 0.
#pragma once
#include <cstdint>
#include <string_view>

#include "common/devices/serial_ports.h"
#include "common/devices/ticks.h"

namespace orb::common {

inline constexpr uint16_t kDeviceNoRoom = 2921;
inline constexpr uint16_t kDeviceTimeOut = 2923;
inline constexpr uint16_t kDeviceAborted = 2926;
inline constexpr uint16_t kDeviceReportBase = 10000;
// The customer display's time-out.
inline constexpr int32_t kCustomerDisplayTimeOut = 200;

void SendToDevice(TSerialPort* port, std::string_view text, int32_t timeoutTicks);
void PutCharWaiting(TSerialPort* port, char ch, int32_t timeoutTicks);
void PutTextDirect(TSerialPort* port, std::string_view text);
uint16_t TransmitFreeSpace(TSerialPort* port);
// True with LastDeviceError 2923 when the timer has run out, or 2926 when
// the port's abort test answers true; false otherwise.
bool WaitFailed(TSerialPort* port, const TTickDeadline& timer);

}  // namespace orb::common
