/*
 * Holds the progress hooks and the interrupt flag, each created on first use.
 */
#include "base/progress.h"

namespace orb::progress {

THooks& Hooks() {
  static THooks hooks;
  return hooks;
}

bool& Interrupted() {
  static bool interrupted = false;
  return interrupted;
}

}  // namespace orb::progress
