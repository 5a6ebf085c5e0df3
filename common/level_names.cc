/*
 * Gives DimensionTextHook its starting routine, a lookup in a fixed table of sixteen names, which
 * answers until another routine is stored in the hook.
 */
#include "common/level_names.h"

#include <string_view>

#include "base/kamenicky.h"

namespace orb::common {
namespace {

// Stand-in names of the analytic levels until the code lists give theirs.
constexpr std::string_view kLevelNames[16] = {"podnik"_kam,
                                              "závod"_kam,
                                              "skupina středisek"_kam,
                                              "středisko"_kam,
                                              "výkon"_kam,
                                              "středisko-výkon"_kam,
                                              "zakázka"_kam,
                                              "středisko-zakázka"_kam,
                                              "stř.-výkon-zakázka"_kam,
                                              "stroj"_kam,
                                              "středisko-stroj"_kam,
                                              "stř.-výkon-stroj"_kam,
                                              "pozemek"_kam,
                                              "středisko-pozemek"_kam,
                                              "stř.-pozemek-výkon"_kam,
                                              "OJ2"_kam};

// The range test stands before the index, so a level outside the table gives an empty text instead
// of a read past its ends: 15 gives "OJ2", while 16 and -1 give "". The bound repeats the table's
// size and must change together with it.
std::string LevelName(int level) { return level >= 0 && level < 16 ? std::string(kLevelNames[level]) : std::string(); }

}  // namespace

THook<std::string(int)> DimensionTextHook(LevelName);

}  // namespace orb::common
