// Texts of the error numbers: the engine's and the record layer's numbers
// (EngineErrorText) and the DOS and run-time error codes (DosErrorText),
// which the exit procedure and the file reports of the modules use too.
// Results are Kamenický bytes; the texts are the system's own, spelling
// included.
#pragma once
#include <string>

namespace orb::recfile {

// The text of an engine or record-layer error number (8000 to 8200 the
// record layer, 9500 + c a DOS error c, 9900 to 10480 the engine); empty
// for a number without a text. 9500 to 9899 give "DOS chyba <c>".
std::string EngineErrorText(int number);

// The text of a DOS or run-time error code followed by "."; a code without
// a text gives "Neznámá chyba.".
std::string DosErrorText(int number);

}  // namespace orb::recfile
