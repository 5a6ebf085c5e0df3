/*
 * Holds the table of procedures through which the program reaches serial ports, the list of open
 * ports and the probe of the machine's model. Until a driver stores its own procedures, the slots
 * set by SetPortDefaults only record error 8905 and answer false or zero where a result is due.
 * All of this but the probe lives in one state object that Serial() prepares on first use.
 * InitPortInterface restores the defaults, empties the port list and chains the procedure that
 * closes ports at exit.
 */
#include "common/devices/serial_ports.h"

#include "base/halt.h"
#include "base/stand_ins.h"

namespace orb::common {

namespace {

TBiosProbe g_probe;

// The state takes its defaults on its first use, so that every slot answers
// (error 8905 without a driver) before the start-up reaches InitPortInterface.
TSerialState& Serial() {
  static TSerialState s;
  static bool ready = false;
  if (!ready) {
    // Set before the reset, which calls Serial() itself; the other way round the two would call
    // each other without end.
    ready = true;
    ResetSerialState();
  }
  return s;
}

void NoDriver() { Serial().LastDeviceError = kNoSerialDriverError; }

// PortReportError without a driver: records the code for the port and in
// LastDeviceError, and calls the port's own error procedure unless it is the
// default one.
void DefaultReportError(TSerialPort* p, uint16_t code) {
  Serial().LastDeviceError = code;
  // A report without a port still leaves its code in LastDeviceError.
  if (p == nullptr) return;
  p->lastError = code;
  if (!IsDefaultPortErrorProc(p->errorProc)) p->errorProc(p, code, p->errorUserData);
}

void DefaultProbe() {
  // FFh makes IsPS2Machine answer false at its first test, without asking for the system
  // configuration.
  g_probe.modelByte = [] { return uint8_t(0xFF); };
  g_probe.systemConfig = [] { return TSystemConfig{}; };
}

}  // namespace

TSerialState& SerialState() { return Serial(); }

void DefaultPortErrorProc(TSerialPort*, uint16_t, void*) {}
bool DefaultPortAbortTest() { return false; }

bool IsDefaultPortErrorProc(const TPortErrorProc& proc) {
  // A port with no error procedure counts as having the default one, which also keeps
  // DefaultReportError from calling an empty function.
  if (!proc) return true;
  using Fn = void (*)(TSerialPort*, uint16_t, void*);
  // target gives a pointer only when a plain function of this type is stored; a lambda or other
  // object gives nil and so counts as the port's own procedure.
  const Fn* f = proc.target<Fn>();
  return f != nullptr && *f == &DefaultPortErrorProc;
}

// Leaves PortReportError alone, so callers that want the full defaults set it themselves. Slots
// with reference parameters don't write to them: a caller must preset its variables or it reads
// whatever they held before.
void SetPortDefaults() {
  TPortInterface& i = Serial().Ports;
  i.PortOpen = [](TSerialPort*&, uint8_t, uint32_t, char, uint8_t, uint8_t, uint16_t, uint16_t, uint16_t) {
    NoDriver();
  };
  i.PortInit = [](TSerialPort*&, uint8_t, uint16_t, uint16_t, uint16_t) { NoDriver(); };
  i.PortClose = [](TSerialPort*&) { NoDriver(); };
  i.PortSetLine = [](TSerialPort*, uint32_t, char, uint8_t, uint8_t) { NoDriver(); };
  i.PortGetLine = [](TSerialPort*, uint32_t&, char&, uint8_t&, uint8_t&) { NoDriver(); };
  i.PortSetModemControl = [](TSerialPort*, bool, bool) { NoDriver(); };
  i.PortGetModemControl = [](TSerialPort*, bool&, bool&) { NoDriver(); };
  i.PortGetChar = [](TSerialPort*, char&) { NoDriver(); };
  i.PortPeekChar = [](TSerialPort*, char&, uint16_t) { NoDriver(); };
  i.PortPutChar = [](TSerialPort*, char) { NoDriver(); };
  i.PortStartTransmit = [](TSerialPort*) { NoDriver(); };
  i.PortCharReady = [](TSerialPort*) {
    NoDriver();
    return false;
  };
  i.PortCanSend = [](TSerialPort*) {
    NoDriver();
    return false;
  };
  i.PortSendBreak = [](TSerialPort*) { NoDriver(); };
  i.PortEnableInterrupts = [](TSerialPort*) { NoDriver(); };
  i.PortDisableInterrupts = [](TSerialPort*) { NoDriver(); };
  i.PortSaveUart = [](TSerialPort*) { NoDriver(); };
  i.PortRestoreUart = [](TSerialPort*) { NoDriver(); };
  i.PortLineStatus = [](TSerialPort*) {
    NoDriver();
    return uint8_t(0);
  };
  i.PortModemStatus = [](TSerialPort*) {
    NoDriver();
    return uint8_t(0);
  };
  i.PortSetHandshake = [](TSerialPort*, uint8_t, uint16_t, uint16_t) { NoDriver(); };
  i.PortHandshakeState = [](TSerialPort*) {
    NoDriver();
    return uint8_t(0);
  };
  i.PortSetXonXoff = [](TSerialPort*, bool, uint16_t, uint16_t) { NoDriver(); };
  i.PortXonXoffState = [](TSerialPort*) {
    NoDriver();
    return uint8_t(0);
  };
  i.PortSetXonXoffChars = [](TSerialPort*, char, char) { NoDriver(); };
  i.PortBufferCounts = [](TSerialPort*, uint16_t&, uint16_t&, uint16_t&, uint16_t&) { NoDriver(); };
  i.PortFlushBuffers = [](TSerialPort*, uint8_t) { NoDriver(); };
  i.PortSetAddress = [](uint8_t, uint16_t, uint8_t, uint8_t) { NoDriver(); };
}

void InitPortInterface() {
  SetPortDefaults();
  Serial().Ports.PortReportError = DefaultReportError;
  // Entries are only forgotten, not closed; a port still open at this point is no longer reached
  // by ClosePortsAtExit.
  Serial().OpenPorts.fill(nullptr);
  Serial().DevicePutChar = [](TSerialPort*, char) { NoDriver(); };
  // Repeated starts must not chain the exit procedure twice.
  if (!Serial().exitChained) {
    Serial().exitChained = true;
    // Taken off the chain when it runs: a later start chains it again.
    AddExitProc([] {
      Serial().exitChained = false;
      ClosePortsAtExit();
    });
  }
}

void ClosePortsAtExit() {
  for (TSerialPort*& entry : Serial().OpenPorts) {
    // Free slots and ports without a close procedure are passed over.
    if (entry != nullptr && entry->close) entry->close(entry);
  }
}

// Takes the first free slot and returns its number counted from 1, so that 0 can mean a full
// table: with the first two slots taken the result is 3.
int RegisterOpenPort(TSerialPort* port) {
  for (int n = 0; n < kOpenPortCount; ++n) {
    if (Serial().OpenPorts[n] == nullptr) {
      Serial().OpenPorts[n] = port;
      return n + 1;
    }
  }
  return 0;
}

TBiosProbe& BiosProbe() {
  // Fills in the defaults if nothing has set the probe yet, so it can be used before the serial
  // state is.
  if (!g_probe.modelByte) DefaultProbe();
  return g_probe;
}

// Narrows down in steps, and missing configuration data means no. Model FCh counts only with a
// submodel of 4 to 7Fh: FCh with 3 is refused and with 4 accepted, while a lower model needs only
// a submodel below 80h.
bool IsPS2Machine() {
  TBiosProbe& probe = BiosProbe();
  if (probe.modelByte() > 0xFC) return false;
  TSystemConfig cfg = probe.systemConfig();
  if (!cfg.present) return false;
  if (cfg.submodel & 0x80) return false;
  return cfg.model < 0xFC || (cfg.model == 0xFC && cfg.submodel > 3);
}

void ResetSerialState() {
  // The exit procedure stays on the chain through a reset, so the flag must survive it; otherwise
  // the next InitPortInterface would chain a second one.
  bool chained = Serial().exitChained;
  Serial() = TSerialState{};
  Serial().exitChained = chained;
  DefaultProbe();
  SetPortDefaults();
  Serial().Ports.PortReportError = DefaultReportError;
  Serial().DevicePutChar = [](TSerialPort*, char) { NoDriver(); };
}

// Slot 19 of the port interface without a serial driver only records the
// error code: in force until a driver stores its own.
namespace {
bool PortReportErrorAtDefault() {
  using Fn = void (*)(TSerialPort*, uint16_t);
  const Fn* f = Serial().Ports.PortReportError.target<Fn>();
  // Compares the stored function itself, so this turns false as soon as a driver stores another
  // procedure and true again after a reset.
  return f != nullptr && *f == &DefaultReportError;
}
}  // namespace
const TStandInNote kPortReportErrorStandIn{TStandIn{"PortReportError", "servicetools"}, PortReportErrorAtDefault};

}  // namespace orb::common
