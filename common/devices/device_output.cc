/*
 * Text reaches a device in one of two ways, chosen by whether the port has a transmit buffer. With
 * a buffer, SendToDevice waits once for room for the whole text and then hands it over in one go;
 * without one, each character waits for the port by itself. LastDeviceError is the state shared by
 * all steps: it is cleared before a wait or a put, and what it holds afterwards decides whether
 * sending goes on.
 */
#include "common/devices/device_output.h"

namespace orb::common {

namespace {

void Report(TSerialPort* port, uint16_t code) {
  // The remainder keeps a code in the 10000 range however it comes in: 2921 becomes 12921, and
  // 12921 stays 12921.
  PortInterface().PortReportError(port, uint16_t(code % kDeviceReportBase + kDeviceReportBase));
}

bool Aborted(TSerialPort* port) { return port->abortTest && port->abortTest(); }

}  // namespace

uint16_t TransmitFreeSpace(TSerialPort* port) {
  // Preset to zero, so an interface that fills in nothing, such as the one without a driver, reads
  // as no room.
  uint16_t inFree = 0, outFree = 0, inUsed = 0, outUsed = 0;
  PortInterface().PortBufferCounts(port, inFree, outFree, inUsed, outUsed);
  return outFree;
}

bool WaitFailed(TSerialPort* port, const TTickDeadline& timer) {
  // The timer is asked first: when it has run out and the abort test would also answer true, the
  // result is a time-out.
  if (TickDeadlinePassed(timer)) {
    LastDeviceError() = kDeviceTimeOut;
    return true;
  }
  if (Aborted(port)) {
    LastDeviceError() = kDeviceAborted;
    return true;
  }
  return false;
}

void PutTextDirect(TSerialPort* port, std::string_view text) {
  LastDeviceError() = 0;
  if ((port->options & spNoFreeSpaceCheck) == 0 && text.size() > TransmitFreeSpace(port)) {
    LastDeviceError() = kDeviceNoRoom;
    Report(port, kDeviceNoRoom);
    return;
  }
  LastDeviceError() = 0;
  for (char ch : text) {
    PortInterface().PortPutChar(port, ch);
    if (LastDeviceError() != 0) break;
  }
}

void PutCharWaiting(TSerialPort* port, char ch, int32_t timeoutTicks) {
  LastDeviceError() = 0;
  TPortInterface& ports = PortInterface();
  if (!ports.PortCanSend(port)) {
    TTickDeadline timer;
    SetTickDeadline(timer, timeoutTicks);
    LastDeviceError() = 0;
    bool failed = false;
    for (;;) {
      if (ports.PortCanSend(port)) break;
      if (WaitFailed(port, timer)) {
        failed = true;
        break;
      }
    }
    if (failed) {
      Report(port, LastDeviceError());
      return;
    }
    // Drops what the polling may have left, so that SendToDevice stops its loop only for an error
    // of the put itself.
    LastDeviceError() = 0;
  }
  ports.PortPutChar(port, ch);
}

void SendToDevice(TSerialPort* port, std::string_view text, int32_t timeoutTicks) {
  LastDeviceError() = 0;
  TTickDeadline timer;
  SetTickDeadline(timer, timeoutTicks);
  bool waitFailed = false;
  uint16_t waitError = 0;
  if (port->usesTransmitBuffer) {
    while (TransmitFreeSpace(port) < text.size()) {
      LastDeviceError() = 0;
      if (WaitFailed(port, timer)) {
        waitFailed = true;
        waitError = LastDeviceError();
        break;
      }
    }
    if (!waitFailed) LastDeviceError() = 0;
    // With spNoFreeSpaceCheck the text is sent in spite of the failed wait, and the wait's error
    // is reported after it.
    if (waitFailed && (port->options & spNoFreeSpaceCheck) == 0) {
      Report(port, waitError);
      return;
    }
    PutTextDirect(port, text);
    if (waitFailed && (LastDeviceError() == 0 || LastDeviceError() == kDeviceNoRoom)) {
      LastDeviceError() = waitError;
      Report(port, waitError);
    }
    return;
  }
  for (char ch : text) {
    // The time-out starts anew for each character that has to wait, so a long text may take many
    // times timeoutTicks.
    PutCharWaiting(port, ch, timeoutTicks);
    if (LastDeviceError() != 0) break;
  }
}

}  // namespace orb::common
