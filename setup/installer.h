// The installer: unpacks the programs and data of the accounting program
// from its LZH archives into a program folder and a data folder, after the
// choices of its entry screen, or, started with /EXT=, from the list file
// SETUP.INF of the source folder without a screen.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/setup_state.h"

namespace orb::setup {

// The installer's one state for the run.
TInstallState& InstallState();
void ResetInstallState();

// Where the installer's console lines go (Kamenický text, "\n" ends a
// line): standard output unless the screen's progress window takes them.
extern std::function<void(std::string_view text)> ConsoleOutput;
void ConsoleWrite(std::string_view text);

// The run ends early with an exit code (thrown, caught by InstallMain).
struct TInstallEnd {
  int code;
};

// The member mask list, the options and hooks of the extraction.
void PrepareExtraction();
// Unpacks every archive that matches the archive path into the target
// folder; false stops the sequence.
bool ExtractArchive();
// The member-end hook: the status of one member, reduced.
bool LzhErrorText(uint16_t method, const std::string& path, uint16_t status);
// The list-mode sequence from SETUP.INF of the source folder.
void ReadSetupInf();
// The interactive sequence over the selection; true when it ran through.
bool RunInteractiveSequence();

// The whole run: switches, entry screen (editChoices; unset in list mode),
// extraction, closing message. ownFolder is the installer's own folder, the
// source of an interactive installation. Returns the exit code.
int InstallMain(const std::vector<std::string>& params, std::string_view ownFolder,
                const std::function<bool()>& editChoices);

}  // namespace orb::setup
