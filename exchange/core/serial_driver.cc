#include "exchange/core/serial_driver.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

#include "common/ini_file.h"
#include "common/number_text.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"

namespace orb::exchange {

using common::LastDeviceError;
using common::TSerialPort;

namespace {

std::array<TTermiosPort*, kMaxOpenSerialPorts> g_open{};

// A port record the driver did not open (or closed) reads as a port
// without a device and without buffers: nothing comes in, nothing goes out.
TTermiosPort* P(TSerialPort* p) {
  static TTermiosPort none;
  for (TTermiosPort* o : g_open)
    if (o != nullptr && o == p) return o;
  none = TTermiosPort{};
  return &none;
}

void Report(TSerialPort* p, uint16_t code) { common::PortInterface().PortReportError(p, code); }

// The terminal's speeds; a rate between two of them takes the lower one.
struct TSpeed {
  uint32_t baud;
  speed_t code;
};
constexpr TSpeed kSpeeds[] = {{110, B110},   {134, B134},     {150, B150},     {200, B200},     {300, B300},
                              {600, B600},   {1200, B1200},   {1800, B1800},   {2400, B2400},   {4800, B4800},
                              {9600, B9600}, {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}};

speed_t SpeedCode(uint32_t baud) {
  speed_t code = B110;
  for (const TSpeed& s : kSpeeds)
    if (s.baud <= baud) code = s.code;
  return code;
}

uint32_t SpeedBaud(speed_t code) {
  for (const TSpeed& s : kSpeeds)
    if (s.code == code) return s.baud;
  return 0;
}

void SetLines(TTermiosPort* p, bool dtr, bool rts) {
  p->dtr = dtr;
  p->rts = rts;
  int bits = TIOCM_DTR | TIOCM_RTS;
  ioctl(p->fd, TIOCMBIC, &bits);  // a pseudo-terminal has no modem lines: ignored
  bits = (dtr ? TIOCM_DTR : 0) | (rts ? TIOCM_RTS : 0);
  if (bits != 0) ioctl(p->fd, TIOCMBIS, &bits);
}

// The modem status as a UART gives it (CTS 10h, DSR 20h, RI 40h, DCD 80h);
// a device without modem lines reads as CTS and DSR on.
uint8_t ModemStatus(TTermiosPort* p) {
  int bits = 0;
  if (ioctl(p->fd, TIOCMGET, &bits) != 0) return 0x30;
  return uint8_t(((bits & TIOCM_CTS) ? 0x10 : 0) | ((bits & TIOCM_DSR) ? 0x20 : 0) | ((bits & TIOCM_RI) ? 0x40 : 0) |
                 ((bits & TIOCM_CD) ? 0x80 : 0));
}

void WriteNow(TTermiosPort* p, char c) {
  while (write(p->fd, &c, 1) < 0 && errno == EINTR) {}
}

// The receive lines are switched (dropped) when the input fills, and back
// when it has drained.
void SwitchReceiveLines(TTermiosPort* p, bool switched) {
  p->linesSwitched = switched;
  const bool dtr = (p->hardOptions & 1) ? !switched : p->dtr;
  const bool rts = (p->hardOptions & 2) ? !switched : p->rts;
  const bool keptDtr = p->dtr, keptRts = p->rts;
  SetLines(p, dtr, rts);
  p->dtr = keptDtr;
  p->rts = keptRts;
}

void TakeIn(TTermiosPort* p) {
  uint8_t buf[256];
  for (;;) {
    const ssize_t n = read(p->fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      const uint8_t c = buf[i];
      if (p->softOptions & 2) {
        if (c == uint8_t(p->xoff)) {
          p->xoffReceived = true;
          continue;
        }
        if (c == uint8_t(p->xon)) {
          p->xoffReceived = false;
          continue;
        }
      }
      if ((p->softOptions & 1) && p->in.size() >= p->softHigh && !p->xoffSent) {
        WriteNow(p, p->xoff);
        p->xoffSent = true;
      }
      if ((p->hardOptions & 3) && p->in.size() >= p->hardHigh && !p->linesSwitched) SwitchReceiveLines(p, true);
      if (p->in.size() >= p->inSize) {
        ++p->overflow;
        continue;
      }
      p->in.push_back(c);
    }
  }
}

void SendWaiting(TTermiosPort* p) {
  while (!p->out.empty()) {
    p->heldReason = 0;
    if ((p->softOptions & 2) && p->xoffReceived) {
      p->heldReason = 2;
      return;
    }
    if (p->hardOptions & 0x0C) {
      const uint8_t need = uint8_t(((p->hardOptions & 4) ? 0x20 : 0) | ((p->hardOptions & 8) ? 0x10 : 0));
      if ((ModemStatus(p) & need) != need) {
        p->heldReason = 1;
        return;
      }
    }
    std::vector<uint8_t> chunk(p->out.begin(), p->out.end());
    const ssize_t n = write(p->fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p->out.erase(p->out.begin(), p->out.begin() + n);
  }
}

void Service(TTermiosPort* p) {
  if (p == nullptr || p->fd < 0) return;
  TakeIn(p);
  SendWaiting(p);
}

void AfterTaking(TTermiosPort* p) {
  if (p->linesSwitched && p->in.size() < p->hardLow) SwitchReceiveLines(p, false);
  if (p->xoffSent && p->in.size() < p->softLow) {
    WriteNow(p, p->xon);
    p->xoffSent = false;
  }
}

bool SetFrame(TTermiosPort* p, uint32_t baud, char parity, uint8_t dataBits, uint8_t stopBits) {
  termios t{};
  if (tcgetattr(p->fd, &t) != 0) return false;
  if (baud != 0) cfsetspeed(&t, SpeedCode(baud));
  t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
  static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  t.c_cflag |= kSizes[dataBits - 5];
  if (stopBits == 2) t.c_cflag |= CSTOPB;
  switch (parity) {
    case 'O': t.c_cflag |= PARENB | PARODD; break;
    case 'E': t.c_cflag |= PARENB; break;
    case 'M': t.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case 'S': t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  return tcsetattr(p->fd, TCSANOW, &t) == 0;
}

// Parity as a letter: N, O, E, M, S or their numbers 0 to 4.
char ParityLetter(char parity) {
  static constexpr char kLetters[] = "NOEMS";
  if (parity >= 0 && parity <= 4) return kLetters[int(parity)];
  const char up = char(parity >= 'a' && parity <= 'z' ? parity - 32 : parity);
  return std::string_view(kLetters).find(up) != std::string_view::npos ? up : '\0';
}

void SetLine(TSerialPort* port, uint32_t baud, char parity, uint8_t dataBits, uint8_t stopBits) {
  LastDeviceError() = 0;
  TTermiosPort* p = P(port);
  if (baud != 0 && (baud < 110 || baud > 115200)) {
    Report(p, kSerialBadBaud);
    return;
  }
  const char letter = ParityLetter(parity);
  if (letter == '\0' || dataBits < 5 || dataBits > 8 || stopBits < 1 || stopBits > 2) {
    Report(p, kSerialBadArgument);
    return;
  }
  if (!SetFrame(p, baud, letter, dataBits, stopBits)) {
    Report(p, kSerialBadArgument);
    return;
  }
  if (baud != 0) p->baud = baud;
  p->parity = letter;
  p->dataBits = dataBits;
  p->stopBits = stopBits;
}

// The line as the device was found at the open and as set since.
void ReadBackLine(TTermiosPort* p, const termios& t) {
  p->baud = SpeedBaud(cfgetospeed(&t));
  const tcflag_t size = t.c_cflag & CSIZE;
  p->dataBits = uint8_t(size == CS5 ? 5 : size == CS6 ? 6 : size == CS7 ? 7 : 8);
  p->stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
  if (!(t.c_cflag & PARENB)) p->parity = 'N';
  else if (t.c_cflag & CMSPAR) p->parity = (t.c_cflag & PARODD) ? 'M' : 'S';
  else p->parity = (t.c_cflag & PARODD) ? 'O' : 'E';
}

void GetLine(TSerialPort* port, uint32_t& baud, char& parity, uint8_t& dataBits, uint8_t& stopBits) {
  LastDeviceError() = 0;
  const TTermiosPort* p = P(port);
  baud = p->baud;
  parity = p->parity;
  dataBits = p->dataBits;
  stopBits = p->stopBits;
}

void ClosePort(TSerialPort*& entry) {
  if (entry == nullptr) return;
  TTermiosPort* p = P(entry);
  if (p->fd < 0) return;  // not one of the driver's
  if (p->fd >= 0) {
    SendWaiting(p);
    if (p->options & spDropLinesAtClose) SetLines(p, false, false);
    if ((p->options & spRestoreAtClose) && p->foundValid) tcsetattr(p->fd, TCSANOW, &p->found);
    close(p->fd);
  }
  for (TTermiosPort*& o : g_open)
    if (o == p) o = nullptr;
  auto& list = common::SerialState().OpenPorts;
  if (p->openSlot > 0 && list[p->openSlot - 1] == p) list[p->openSlot - 1] = nullptr;
  delete p;
  entry = nullptr;
}

void InitPort(TSerialPort*& port, uint8_t com, uint16_t inSize, uint16_t outSize, uint16_t options) {
  LastDeviceError() = 0;
  port = nullptr;
  if (inSize < 10 || inSize > 65521 || outSize < 10 || outSize > 65521) {
    LastDeviceError() = kSerialBadBufferSize;
    return;
  }
  if (com > 7) {
    LastDeviceError() = kSerialBadArgument;
    return;
  }
  auto free = std::find(g_open.begin(), g_open.end(), nullptr);
  if (free == g_open.end()) {
    LastDeviceError() = kSerialNoFreePort;
    return;
  }
  auto* p = new TTermiosPort;
  p->comNumber = com;
  p->options = options;
  p->usesTransmitBuffer = true;
  p->inSize = inSize;
  p->outSize = outSize;
  p->close = ClosePort;
  p->errorProc = common::DefaultPortErrorProc;
  p->abortTest = common::DefaultPortAbortTest;
  p->device = SerialDevicePath(com);
  p->fd = open(p->device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (p->fd < 0 || tcgetattr(p->fd, &p->found) != 0) {
    if (p->fd >= 0) close(p->fd);
    delete p;
    LastDeviceError() = kSerialNoDevice;
    return;
  }
  p->foundValid = true;
  ReadBackLine(p, p->found);
  // Raw bytes both ways; the driver does the flow control itself.
  termios t = p->found;
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  tcsetattr(p->fd, TCSANOW, &t);
  p->openSlot = common::RegisterOpenPort(p);
  if (p->openSlot == 0) {
    close(p->fd);
    delete p;
    LastDeviceError() = kSerialNoFreePort;
    return;
  }
  *free = p;
  port = p;
}

void OpenPort(TSerialPort*& port, uint8_t com, uint32_t baud, char parity, uint8_t dataBits, uint8_t stopBits,
              uint16_t inSize, uint16_t outSize, uint16_t options) {
  InitPort(port, com, inSize, outSize, options);
  if (port == nullptr) return;
  SetLine(port, baud, parity, dataBits, stopBits);
  if (LastDeviceError() != 0) {
    const uint16_t code = LastDeviceError();
    ClosePort(port);
    LastDeviceError() = code;
    return;
  }
  const bool raise = (options & spRaiseLinesAtOpen) != 0;
  SetLines(P(port), raise, raise);
}

void ReportError(TSerialPort* port, uint16_t code) {
  LastDeviceError() = code;
  if (port == nullptr) return;
  port->lastError = code;
  if (!common::IsDefaultPortErrorProc(port->errorProc)) port->errorProc(port, code, port->errorUserData);
}

void GetChar(TSerialPort* port, char& ch) {
  LastDeviceError() = 0;
  TTermiosPort* p = P(port);
  Service(p);
  if (p->in.empty()) {
    ch = char(0xFF);
    Report(p, kSerialNothingWaiting);
    return;
  }
  ch = char(p->in.front());
  p->in.pop_front();
  if (p->overflow != 0) {
    p->overflow = 0;
    Report(p, kSerialOverflow);
  }
  AfterTaking(p);
}

void PeekChar(TSerialPort* port, char& ch, uint16_t n) {
  LastDeviceError() = 0;
  TTermiosPort* p = P(port);
  Service(p);
  if (n > p->inSize) {
    Report(p, kSerialBadArgument);
    return;
  }
  if (n == 0 || p->in.size() < n) {
    ch = char(0xFF);
    Report(p, kSerialNothingWaiting);
    return;
  }
  ch = char(p->in[n - 1]);
}

void PutChar(TSerialPort* port, char ch) {
  LastDeviceError() = 0;
  TTermiosPort* p = P(port);
  if (p->out.size() >= p->outSize) Service(p);
  if (p->out.size() >= p->outSize) {
    Report(p, kSerialOverflow);
    return;
  }
  p->out.push_back(uint8_t(ch));
  Service(p);
}

void SetHandshake(TSerialPort* port, uint8_t options, uint16_t high, uint16_t low) {
  LastDeviceError() = 0;
  TTermiosPort* p = P(port);
  if (options == 0) {
    if (p->linesSwitched) SwitchReceiveLines(p, false);
    p->hardOptions = 0;
    p->heldReason = 0;
    Service(p);
    return;
  }
  if ((options & 3) && (high < 10 || high > p->inSize || low < 10 || low > high)) {
    LastDeviceError() = kSerialBadFlowMarks;
    return;
  }
  p->hardOptions = options;
  p->hardHigh = high;
  p->hardLow = low;
}

void SetXonXoff(TSerialPort* port, bool on, uint16_t high, uint16_t low) {
  LastDeviceError() = 0;
  TTermiosPort* p = P(port);
  if (on && (high < 10 || high > p->inSize || low < 10 || low > high)) {
    LastDeviceError() = kSerialBadFlowMarks;
    return;
  }
  p->softOptions = on ? 3 : 0;
  p->softHigh = high;
  p->softLow = low;
  p->xoffReceived = p->xoffSent = false;
  Service(p);
}

// New XON and XOFF characters when they differ; the same character twice
// leaves them and resumes output held by an XOFF received.
void SetXonXoffChars(TSerialPort* port, char xon, char xoff) {
  TTermiosPort* p = P(port);
  if (xon != xoff) {
    p->xon = xon;
    p->xoff = xoff;
  } else if (p->xoffReceived) {
    p->xoffReceived = false;
    Service(p);
  }
}

void FlushBuffers(TSerialPort* port, uint8_t which) {
  TTermiosPort* p = P(port);
  if (which & 1) {
    tcflush(p->fd, TCIFLUSH);
    p->in.clear();
    p->overflow = 0;
    if (p->linesSwitched) SwitchReceiveLines(p, false);
    if (p->xoffSent) {
      WriteNow(p, p->xon);
      p->xoffSent = false;
    }
  }
  if (which & 2) p->out.clear();
}

}  // namespace

std::string SerialDevicePath(uint8_t com) {
  const std::string key = "COM" + std::to_string(com + 1);
  const std::string name = shell::GetIniFolder() + "\\PORTY.INI";
  if (shell::FileExists(name)) {
    common::TIniFile ini;
    common::LoadIniFile(ini, name);
    if (ini.Loaded()) {
      const std::string path = common::TrimText(common::ReadIniValue(ini, "Porty", key, ""));
      if (!path.empty()) return path;
    }
  }
  return "/dev/ttyS" + std::to_string(com);
}

void ServiceSerialPort(TSerialPort* port) { Service(P(port)); }

int OpenSerialPortCount() {
  return int(std::count_if(g_open.begin(), g_open.end(), [](TTermiosPort* p) { return p != nullptr; }));
}

void InstallSerialDriver() {
  common::TPortInterface& i = common::PortInterface();
  i.PortOpen = OpenPort;
  i.PortInit = InitPort;
  i.PortClose = ClosePort;
  i.PortSetLine = SetLine;
  i.PortGetLine = GetLine;
  i.PortSetModemControl = [](TSerialPort* p, bool dtr, bool rts) { SetLines(P(p), dtr, rts); };
  i.PortGetModemControl = [](TSerialPort* p, bool& dtr, bool& rts) {
    dtr = P(p)->dtr;
    rts = P(p)->rts;
  };
  i.PortGetChar = GetChar;
  i.PortPeekChar = PeekChar;
  i.PortPutChar = PutChar;
  i.PortStartTransmit = [](TSerialPort* p) { Service(P(p)); };
  i.PortCharReady = [](TSerialPort* p) {
    Service(P(p));
    return !P(p)->in.empty();
  };
  i.PortCanSend = [](TSerialPort* p) {
    Service(P(p));
    return P(p)->out.size() < P(p)->outSize;
  };
  i.PortSendBreak = [](TSerialPort* p) {
    SendWaiting(P(p));
    tcsendbreak(P(p)->fd, 0);
  };
  // The kernel's driver serves the device: there are no interrupts or UART
  // registers to switch, save or restore here.
  i.PortEnableInterrupts = [](TSerialPort*) {};
  i.PortDisableInterrupts = [](TSerialPort*) {};
  i.PortSaveUart = [](TSerialPort* p) { P(p)->foundValid = tcgetattr(P(p)->fd, &P(p)->found) == 0; };
  i.PortRestoreUart = [](TSerialPort* p) {
    if (P(p)->foundValid) tcsetattr(P(p)->fd, TCSANOW, &P(p)->found);
  };
  i.PortReportError = ReportError;
  i.PortLineStatus = [](TSerialPort* port) {
    TTermiosPort* p = P(port);
    Service(p);
    p->lineStatus = uint8_t((p->in.empty() ? 0 : 0x01) | (p->out.empty() ? 0x60 : 0));
    return p->lineStatus;
  };
  i.PortModemStatus = [](TSerialPort* p) { return ModemStatus(P(p)); };
  i.PortSetHandshake = SetHandshake;
  i.PortHandshakeState = [](TSerialPort* port) {
    TTermiosPort* p = P(port);
    if (p->hardOptions == 0) return uint8_t(0);
    const bool held = p->heldReason == 1;
    return uint8_t(held && p->linesSwitched ? 4 : p->linesSwitched ? 3 : held ? 2 : 1);
  };
  i.PortSetXonXoff = SetXonXoff;
  i.PortXonXoffState = [](TSerialPort* port) {
    TTermiosPort* p = P(port);
    Service(p);
    if (p->softOptions == 0) return uint8_t(0);
    return uint8_t(p->xoffReceived && p->xoffSent ? 4 : p->xoffSent ? 3 : p->xoffReceived ? 2 : 1);
  };
  i.PortSetXonXoffChars = SetXonXoffChars;
  i.PortBufferCounts = [](TSerialPort* port, uint16_t& inFree, uint16_t& outFree, uint16_t& inUsed, uint16_t& outUsed) {
    TTermiosPort* p = P(port);
    Service(p);
    inUsed = uint16_t(p->in.size());
    outUsed = uint16_t(p->out.size());
    inFree = uint16_t(p->inSize - inUsed);
    outFree = uint16_t(p->outSize - outUsed);
  };
  i.PortFlushBuffers = FlushBuffers;
  // Port addresses are the devices of the settings.
  i.PortSetAddress = [](uint8_t, uint16_t, uint8_t, uint8_t) { LastDeviceError() = 0; };
  common::SerialState().DevicePutChar = PutChar;
}

}  // namespace orb::exchange
