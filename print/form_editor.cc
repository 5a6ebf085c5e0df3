/*
 * Turns font control bytes into printer tags and derives a default variables file from a form's
 * name. ConvertFontControlBytes looks control bytes up in a fixed table and flips their flags in
 * the caller's state, so the same state must be passed for consecutive lines.
 * DefaultVariablesFileName judges by the name alone and does not look whether the file exists.
 */
#include "print/form_editor.h"

#include "print/form_chooser.h"

namespace orb::print {
namespace {

struct TFontCode {
  uint8_t byte;
  const char* on;
  const char* off;
};

// Every byte must stay below 32, since it is also the index into TFontCodeState::on.
constexpr TFontCode kFontCodes[] = {
    {1, "^16", "^17"},  {2, "^28", "^29"},  {3, "^18", "^19"},  {4, "^33", "^34"},
    {14, "^17", "^17"}, {15, "^20", "^21"}, {16, "^22", "^23"}, {19, "^35", "^36"},
    {20, "^30", "^32"}, {22, "^31", "^32"}, {29, "^46", "^47"},
};

const TFontCode* FindFontCode(uint8_t byte) {
  for (const TFontCode& c : kFontCodes)
    if (c.byte == byte) return &c;
  return nullptr;
}

}  // namespace

std::string ConvertFontControlBytes(std::string_view line, TFontCodeState& state) {
  std::string out;
  out.reserve(line.size());
  for (const char ch : line) {
    const uint8_t b = uint8_t(ch);
    const TFontCode* code = b < 32 ? FindFontCode(b) : nullptr;
    if (!code) {
      out += ch;
      continue;
    }
    // With the flag off at first, byte 2, "A", byte 2 becomes "^28A^29"; an odd count leaves the
    // attribute on for the next line.
    bool& on = state.on[b];
    on = !on;
    out += on ? code->on : code->off;
  }
  return out;
}

std::string DefaultVariablesFileName(std::string_view formFile) {
  std::string folder, name;
  SplitFormMask(formFile, folder, name);
  const size_t dot = name.find('.');
  const std::string part = name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  auto upper = [](std::string s) {
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
  };
  const std::string p = upper(part);
  std::string file;
  // The first rule that fits wins: "U1234A.F#1" takes the U file although its extension has the
  // "#".
  if (!p.empty() && p[0] == 'U' && p.size() >= 6 && p[5] == 'A') file = "U$$$$A$$.VAR";
  else if (p.rfind("VY", 0) == 0 || p.rfind("KALKUL", 0) == 0 || p.rfind("ROZBOR", 0) == 0) file = "VY$RO$KA.VAR";
  else if (ext.size() >= 2 && ext[1] == '#') file = "VY#RO#KA.VAR";
  else file = part + ".VAR";
  return JoinFormPath(folder, file);
}

}  // namespace orb::print
