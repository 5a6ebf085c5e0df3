// The customer display at the program's start: the start switch /T1 opens
// COM1 at 9600 8N1 and greets on the display; a port that can't be opened
// is shown in a warning and the program goes on without the display. At
// the end the display says that the till is closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "apps/program_fixture.h"
#include "base/kamenicky.h"
#include "common/devices/serial_ports.h"
#include "exchange/pty_pair.h"

namespace orb {
namespace {

class CustomerDisplayStart : public testing::TProgramTest {
 protected:
  // PORTY.INI of station 1's settings folder (INI01 of the unit): COM1 and
  // COM2 on these devices.
  void WritePorts(const std::string& com1, const std::string& com2) const {
    const std::filesystem::path ini = std::filesystem::path(unit) / "INI01";
    std::filesystem::create_directories(ini);
    std::ofstream(ini / "PORTY.INI") << "[Porty]\r\nCOM1=" << com1 << "\r\nCOM2=" << com2 << "\r\n";
  }
  std::vector<std::string> warnings;
};

TEST_F(CustomerDisplayStart, TheDisplayPortOpensAndGreets) {
  exchange::testing::TPtyPair pty;
  ASSERT_TRUE(pty.ok()) << "socat (Debian package socat) is missing";
  WritePorts(pty.a, "/nonexistent");
  extraArgs = {"/T1"};
  beforeStartUp = [this] { WarningHook.Set([this](std::string_view t) { warnings.emplace_back(t); }); };
  std::string shown;
  bool open = false;
  const int code = Run([&] {
    common::TSerialPort* port = shell::CustomerDisplayPort();
    open = port != nullptr;
    if (open) shown = pty.DeviceReads(19, [port] { common::PortInterface().PortStartTransmit(port); });
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(open);
  EXPECT_TRUE(warnings.empty());
  // The display's reset sequence, then the greeting.
  EXPECT_EQ(shown, std::string("\x04\x01\x43\x31\x58\x17", 6) + "Dobry den ...");
  // At the end the display says the till is closed before its port goes.
  EXPECT_EQ(pty.DeviceReads(24, [] {}), std::string("\x04\x01\x43\x31\x58\x17", 6) + "Pokladna uzavrena.");
}

TEST_F(CustomerDisplayStart, APortThatCannotBeOpenedIsShownAndTheProgramGoesOn) {
  WritePorts(unit + "/no_such_port", unit + "/no_such_port");
  extraArgs = {"/T2"};
  beforeStartUp = [this] { WarningHook.Set([this](std::string_view t) { warnings.emplace_back(t); }); };
  bool reached = false;
  const int code = Run([&] {
    reached = true;
    EXPECT_EQ(shell::CustomerDisplayPort(), nullptr);
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(reached) << "the start goes on";
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Chyba otevření : 8906"_kam), std::string::npos);
  EXPECT_NE(warnings[0].find("Pro výstup na \x02pokladní display\x02 je nastaven \x01"
                             "COM2\x01, který nelze otevřít."_kam),
            std::string::npos);
}

}  // namespace
}  // namespace orb
