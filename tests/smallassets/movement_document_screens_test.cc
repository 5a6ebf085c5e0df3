// The marking counter of the movement documents' frame.
#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "smallassets/screens/movement_document_screens.h"

namespace orb::smallassets {
namespace {

TEST(SmallAssetMovementScreens, MarkingCounterEnding) {
  const struct {
    int32_t count;
    std::string_view text;
  } cases[] = {
      {0, ""},
      {1, " Vybráno : 1    věta"_kam},
      {2, " Vybráno : 2    věty"_kam},
      {4, " Vybráno : 4    věty"_kam},
      {5, " Vybráno : 5    vět "_kam},
      {1234, " Vybráno : 1234 vět "_kam},
  };
  for (const auto& c : cases) EXPECT_EQ(SmallAssetMovementMarkText(c.count), c.text) << c.count;
}

}  // namespace
}  // namespace orb::smallassets
