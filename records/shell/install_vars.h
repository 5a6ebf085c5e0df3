// The bounds of the installation record's named settings and their check.
//
// Every named BOOL, BYTE, WORD, REAL and STRING field of the installation
// record has one entry here: the display name written in the program log,
// its kind, its offset and its bounds (for a STRING its length). The same
// table serves the settings editors, so an editor accepts exactly what the
// check accepts (InstallVariableBounds), and no value is ever corrected
// behind the user's back after it was accepted.
//
// ValidateInstallVariables corrects every value out of bounds to the nearest
// bound and writes one log line per correction: a BOOL of 2 or more becomes
// 1, a number above its maximum the maximum and below its minimum the
// minimum, a STRING whose length byte is too large keeps its first n
// characters. It never refuses a record and never asks anything.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orb::shell {

struct TInstallationRecord;

enum TInstallVarKind : uint8_t { ikBool, ikByte, ikWord, ikReal, ikString };

struct TInstallVariable {
  const char* name;  // display name as logged (cut to 20 characters)
  TInstallVarKind kind;
  uint16_t offset;  // of the first element
  double min, max;  // for ikString: 0 and the length n
  uint8_t count;    // elements of an array, 1 for a plain field
  uint8_t stride;   // bytes between elements
};

// Numeric and text checks first, then the BOOL checks, each in record order.
std::span<const TInstallVariable> InstallVariables();

// The entry that covers the byte at offset (any element of an array); null
// for a field without a check.
const TInstallVariable* FindInstallVariable(uint16_t offset);
// The bounds an editor of the field at offset must keep to; false for a
// field without a check.
bool InstallVariableBounds(uint16_t offset, double& min, double& max);

// Checks the record (log lines through WriteProgramLogLine); the overload
// without an argument checks the in-memory record.
void ValidateInstallVariables(TInstallationRecord& rec);
void ValidateInstallVariables();

// The log text of one correction (without date and time).
std::string InstallVariableLogLine(const TInstallVariable& v, double oldValue);

}  // namespace orb::shell
