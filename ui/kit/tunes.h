// Tunes: short tunes for the start and the end of the program, message boxes
// and the end of printing, read from a text file the user may edit (a
// default one is written when it is missing) and played by the tone queue.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orb::ui {

// A tune record: 5-byte head (bytes 3..4 the note count N), N notes of 5
// bytes (octave, note, articulation, 16-bit duration). Nothing: no tune.
using TTuneRecord = std::optional<std::vector<uint8_t>>;
using TTuneTable = std::array<TTuneRecord, 9>;  // tunes 1..9 at 0..8

struct TTuneSettings {
  bool SoundsOn = false;
  std::string TuneFileBase = "SONGS";
};
TTuneSettings& TuneSettings();
TTuneTable& TuneTable();

bool LoadTunes(std::string_view baseName, TTuneTable& table);
void LoadProgramTunes();
void FreeTunes(TTuneTable& table);
void FreeProgramTunes();
bool WriteDefaultTuneFile(const std::string& fileName);

void PlayStartTune();            // 2
void PlayEndTune();              // 3
void PlayErrorTune();            // 4
void PlayQuestionTune();         // 5
void PlayWarningQuestionTune();  // 6
void PlayEndOfPrintTune();       // 7
void PlayReportTune();           // 8
void PlayLastTune();             // 9
void WaitForTuneEnd();

void ResetTunes();

}  // namespace orb::ui
