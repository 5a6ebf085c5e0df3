// The installer's run from its list file: `setup /EXT=folder` reads
// SETUP.INF there and unpacks each archive it names into its target, with
// the LZH extraction, as the program does for a new version. What the run
// shows goes through a console of three routines, so that a test can play
// the user.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/install_choices.h"
#include "setup/install_rules.h"

namespace orb::setup {

struct TSetupConsole {
  std::function<void(std::string_view line)> writeLine;  // a console line (Kamenický)
  std::function<void(std::string_view text)> warning;    // a message to acknowledge
  std::function<bool(std::string_view text)> ask;        // a yes/no question
};
// The process's own: lines and messages to standard output in UTF-8, the
// answers read from standard input ("a" or "y" for yes; no input: no).
TSetupConsole ProcessSetupConsole();

// Unpacks every archive of the source folder that matches the state's
// archive path (its extension forced to LZH, "?" matching any character,
// names compared case-blind, in name order) into its target folder, made
// when missing. True when the sequence goes on; aborted is set by a refused
// question. Members of the program's archive that are programs (ELF or "#!")
// get execute permission.
bool ExtractArchive(TInstallState& state, const TSetupConsole& console, bool& aborted, int& exitCode);
// The list: SETUP.INF of the source folder, line by line. True when every
// line's archive was unpacked.
bool ReadSetupInf(TInstallState& state, const TSetupConsole& console, int& exitCode);

// The interactive sequence over the choices: the folders of the unit made,
// each selected archive and the four fixed ones unpacked; an archive the
// source does not hold (a build or a tool without a Linux form) is passed
// over and named in skipped. True when the sequence ran through.
bool RunInteractiveSequence(TInstallState& state, const TInstallChoices& choices, const TSetupConsole& console,
                            int& exitCode, std::vector<std::string>& skipped);

// The entry screen of an interactive installation: true starts it with the
// choices; false leaves the installer (exit code 0).
using TChoicesEditor = std::function<bool(const TInstallState& state, TInstallChoices& choices)>;

// The whole run; the exit code: 0 done or left on the entry screen, 1 usage,
// an unknown switch, a refused folder, a stop on an archive or a list that
// cannot be read. Without an editor an interactive installation cannot run
// (no screen) and ends with 1; its source is ownFolder, the installer's own.
int RunSetup(const std::vector<std::string>& params, const TSetupConsole& console,
             const TChoicesEditor& editChoices = {}, std::string_view ownFolder = {});

}  // namespace orb::setup
