// Writing a help file in the layout the help viewer reads (help_viewer.h,
// docs/formats.md): the topics' names and texts, the order of the topic
// list, and each text compressed over the 15 characters the texts use most.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace orb::ui {

struct THelpTopicText {
  std::string name;  // Kamenický
  std::string text;  // Kamenický with the control bytes, the end byte added; empty: no such topic
};

// The whole file: topic n is topics[n - 1]; the list shows the topics of
// listOrder in that order; width is the help window's, frame included.
std::string BuildHelpFile(const std::vector<THelpTopicText>& topics, const std::vector<uint16_t>& listOrder,
                          uint8_t width);

}  // namespace orb::ui
