// Page-image forms: the fixed-layout forms of trade-document prints. A page
// image of lines up to 140 characters in six parts (parts 1-3 into area A,
// parts 4-6 into area C) with field markers "@" + name, then ten quoted
// texts. This unit holds the buffers, the loader and the marker search; the
// prints that fill the markers belong to the trade documents.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orb::print {

inline constexpr int kPageImageLineWidth = 140;
inline constexpr int kPageImageAreaLines = 85;
inline constexpr int kPageImageAreaSize = kPageImageLineWidth * kPageImageAreaLines;  // 11900
inline constexpr int kPageImageTable1Size = 51183;
inline constexpr int kPageImageTable2Size = 4158;
inline constexpr int kPageImageTextCount = 10;
inline constexpr int kPageImageTextLength = 20;
inline constexpr int kPageImageTextsSize = 11 * (kPageImageTextLength + 1);  // 231

// The six program-wide blocks; an empty vector is a block that could not be
// allocated (the caller must not use it).
struct TFormBuffers {
  std::vector<uint8_t> areaA, areaB, table1, table2, areaC, texts;
  // For each part the number of its last line within its area.
  std::array<uint8_t, 6> partEnds{};
  // Markers found in area A by LoadFormBuffers.
  int fieldCounter = 0;
};
TFormBuffers& FormBuffers();

void AllocFormBuffers();
void FreeFormBuffers();

// Reads forms folder + name into areas A and C, the part end counts and the
// texts. False with a message when the file is missing, cannot be read, or
// does not fit the buffers (an area over 85 lines, a text that is not quoted
// or longer than 20 characters).
bool LoadFormDefinitionChecked(std::string_view fileName);
// The ten texts (text i at offset i * 21, a length byte then the characters).
std::string PageImageText(int index);

// Finds the first "@" + name in area A, blanks it, counts it and answers its
// 1-based byte offset; -1 when it is not there.
int LoadFormBuffers(std::string_view markerName);
// The same in area C, without counting.
int LoadFormDefinition(std::string_view markerName);

}  // namespace orb::print
