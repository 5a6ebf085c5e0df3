// The serial-port interface: the program reaches serial ports (the customer
// display, device output) only through this table of procedure variables.
// Until a serial driver fills it, every entry is a harmless default that sets
// LastDeviceError to 8905 and answers false or 0. The unit also keeps the
// list of open port records and closes them when the program ends.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

namespace orb::common {

inline constexpr uint16_t kNoSerialDriverError = 8905;
inline constexpr int kOpenPortCount = 36;

// Option flag of a port: no free-space check before a block write.
inline constexpr uint16_t spNoFreeSpaceCheck = 0x04;

struct TSerialPort;
using TPortCloseProc = std::function<void(TSerialPort*& entry)>;
using TPortErrorProc = std::function<void(TSerialPort* port, uint16_t code, void* userData)>;
using TPortAbortTest = std::function<bool()>;

// The part of the serial driver's port record that the units here read. The
// driver creates the records; a record lives in an OpenPorts entry while the
// port is open.
struct TSerialPort {
  uint8_t comNumber = 0;
  uint16_t options = 0;  // spNoFreeSpaceCheck ...
  bool usesTransmitBuffer = false;
  TPortCloseProc close;      // closes the port and sets the entry to null
  TPortErrorProc errorProc;  // DefaultPortErrorProc until the driver sets another
  void* errorUserData = nullptr;
  TPortAbortTest abortTest;  // DefaultPortAbortTest: never
  uint16_t lastError = 0;    // the code PortReportError recorded for the port
};

// The 29 entries of the interface, in their order (1 to 29).
struct TPortInterface {
  std::function<void(TSerialPort*& port, uint8_t com, uint32_t baud, char parity, uint8_t dataBits, uint8_t stopBits,
                     uint16_t inSize, uint16_t outSize, uint16_t options)>
      PortOpen;  // 1
  std::function<void(TSerialPort*& port, uint8_t com, uint16_t inSize, uint16_t outSize, uint16_t options)>
      PortInit;                                                                                                     // 2
  std::function<void(TSerialPort*& entry)> PortClose;                                                               // 3
  std::function<void(TSerialPort* p, uint32_t baud, char parity, uint8_t dataBits, uint8_t stopBits)> PortSetLine;  // 4
  std::function<void(TSerialPort* p, uint32_t& baud, char& parity, uint8_t& dataBits, uint8_t& stopBits)>
      PortGetLine;                                                                                            // 5
  std::function<void(TSerialPort* p, bool dtr, bool rts)> PortSetModemControl;                                // 6
  std::function<void(TSerialPort* p, bool& dtr, bool& rts)> PortGetModemControl;                              // 7
  std::function<void(TSerialPort* p, char& ch)> PortGetChar;                                                  // 8
  std::function<void(TSerialPort* p, char& ch, uint16_t n)> PortPeekChar;                                     // 9
  std::function<void(TSerialPort* p, char ch)> PortPutChar;                                                   // 10
  std::function<void(TSerialPort* p)> PortStartTransmit;                                                      // 11
  std::function<bool(TSerialPort* p)> PortCharReady;                                                          // 12
  std::function<bool(TSerialPort* p)> PortCanSend;                                                            // 13
  std::function<void(TSerialPort* p)> PortSendBreak;                                                          // 14
  std::function<void(TSerialPort* p)> PortEnableInterrupts;                                                   // 15
  std::function<void(TSerialPort* p)> PortDisableInterrupts;                                                  // 16
  std::function<void(TSerialPort* p)> PortSaveUart;                                                           // 17
  std::function<void(TSerialPort* p)> PortRestoreUart;                                                        // 18
  std::function<void(TSerialPort* p, uint16_t code)> PortReportError;                                         // 19
  std::function<uint8_t(TSerialPort* p)> PortLineStatus;                                                      // 20
  std::function<uint8_t(TSerialPort* p)> PortModemStatus;                                                     // 21
  std::function<void(TSerialPort* p, uint8_t options, uint16_t stopAt, uint16_t resumeAt)> PortSetHandshake;  // 22
  std::function<uint8_t(TSerialPort* p)> PortHandshakeState;                                                  // 23
  std::function<void(TSerialPort* p, bool on, uint16_t stopAt, uint16_t resumeAt)> PortSetXonXoff;            // 24
  std::function<uint8_t(TSerialPort* p)> PortXonXoffState;                                                    // 25
  std::function<void(TSerialPort* p, char xon, char xoff)> PortSetXonXoffChars;                               // 26
  std::function<void(TSerialPort* p, uint16_t& inFree, uint16_t& outFree, uint16_t& inUsed,
                     uint16_t& outUsed)>
      PortBufferCounts;                                                                                // 27
  std::function<void(TSerialPort* p, uint8_t which)> PortFlushBuffers;                                 // 28
  std::function<void(uint8_t com, uint16_t baseAddress, uint8_t irq, uint8_t vector)> PortSetAddress;  // 29
};

struct TSerialState {
  uint16_t LastDeviceError = 0;
  std::array<TSerialPort*, kOpenPortCount> OpenPorts{};  // entries 1..36 at [0..35]
  TPortInterface Ports;
  std::function<void(TSerialPort* p, char ch)> DevicePutChar;
  bool exitChained = false;
};
TSerialState& SerialState();
inline TPortInterface& PortInterface() { return SerialState().Ports; }
inline uint16_t& LastDeviceError() { return SerialState().LastDeviceError; }

// Sets slots 1 to 18 and 20 to 29 to the defaults (each sets LastDeviceError
// := 8905 and answers false or 0, writing no output parameter).
void SetPortDefaults();
// The unit's start: the defaults, slot 19's default as well (this build has
// no driver that must fill it first), all OpenPorts entries null,
// DevicePutChar to its default, ClosePortsAtExit chained into the exit
// procedures (once).
void InitPortInterface();
// Closes, for entries 1 to 36 in order, every open port through its own
// close procedure (which clears the entry).
void ClosePortsAtExit();
// The first free OpenPorts entry (1..36) receives port; 0 when all are taken.
int RegisterOpenPort(TSerialPort* port);

// The port defaults the driver puts into every record it opens.
void DefaultPortErrorProc(TSerialPort* port, uint16_t code, void* userData);
bool DefaultPortAbortTest();
bool IsDefaultPortErrorProc(const TPortErrorProc& proc);

// PS/2 detection: BIOS model byte (F000:FFFEh) and the system-configuration
// table (INT 15h C0h). There is no BIOS under Linux: the model-byte hook
// answers FFh (not a PS/2), the configuration hook answers no table.
struct TSystemConfig {
  bool present = false;  // false: carry set or address 0000:0000
  uint8_t model = 0, submodel = 0;
};
struct TBiosProbe {
  std::function<uint8_t()> modelByte;
  std::function<TSystemConfig()> systemConfig;
};
TBiosProbe& BiosProbe();
bool IsPS2Machine();

// Back to load time (defaults in every slot, no open ports, error 0).
void ResetSerialState();

}  // namespace orb::common
