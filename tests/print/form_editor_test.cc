// The form editor's font control bytes and the variables file of a form.
#include <gtest/gtest.h>

#include "print/screens/form_editor.h"

namespace orb::print {
namespace {

// The control byte is the letter's code less that of '@', so 'A' is 1 and ']' is 29. Each byte
// flips its font between on and off.
TEST(FormEditorTest, FontControlBytesBecomeTagPairsThatHoldAcrossLines) {
  struct Case {
    char letter;
    const char* on;
    const char* off;
  } cases[] = {{'A', "^16", "^17"}, {'B', "^28", "^29"}, {'C', "^18", "^19"}, {'D', "^33", "^34"},
               {'N', "^17", "^17"}, {'O', "^20", "^21"}, {'P', "^22", "^23"}, {'S', "^35", "^36"},
               {'T', "^30", "^32"}, {'V', "^31", "^32"}, {']', "^46", "^47"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    // A fresh state for each letter, so no font is open at the start.
    TFontCodeState state;
    const char ctrl = char(c.letter - '@');
    EXPECT_EQ(ConvertFontControlBytes(std::string(1, ctrl) + "text" + ctrl, state), std::string(c.on) + "text" + c.off);
    // The state holds from one line to the next.
    EXPECT_EQ(ConvertFontControlBytes(std::string(1, ctrl) + "a", state), std::string(c.on) + "a");
    // The same byte now gives the off tag, because the call before left the font on in the shared
    // state.
    EXPECT_EQ(ConvertFontControlBytes(std::string(1, ctrl), state), c.off);
  }
  TFontCodeState state;
  // Bytes 12 and 5 belong to no font and pass unchanged. The literals are split because "\x0cb"
  // would be read as one longer hex escape.
  EXPECT_EQ(ConvertFontControlBytes("a\x0c"
                                    "b\x05",
                                    state),
            "a\x0c"
            "b\x05");
}

// The folder is kept, and a '#' in the extension selects the name with '#' in place of '$'. A form
// of no known kind gets its own name with .VAR.
TEST(FormEditorTest, VariablesFileOfAForm) {
  EXPECT_EQ(DefaultVariablesFileName("FRM/UCETNA01.F01"), "FRM/U$$$$A$$.VAR");
  EXPECT_EQ(DefaultVariablesFileName("FRM/VYSLED.F01"), "FRM/VY$RO$KA.VAR");
  EXPECT_EQ(DefaultVariablesFileName("FRM/KALKUL.F02"), "FRM/VY$RO$KA.VAR");
  EXPECT_EQ(DefaultVariablesFileName("FRM/ROZBOR1.F02"), "FRM/VY$RO$KA.VAR");
  EXPECT_EQ(DefaultVariablesFileName("FRM/PRIZNANI.F#1"), "FRM/VY#RO#KA.VAR");
  EXPECT_EQ(DefaultVariablesFileName("FRM/PRN_FAKT.F01"), "FRM/PRN_FAKT.VAR");
}

}  // namespace
}  // namespace orb::print
