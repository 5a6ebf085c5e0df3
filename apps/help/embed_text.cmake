# Turns the help texts (UTF-8) into a C++ source holding them as one raw
# string, so the program carries the texts it writes into ORB.HLP.
#   cmake -DIN=<texts> -DOUT=<source.cc> -P embed_text.cmake
file(READ "${IN}" content)
string(FIND "${content}" ")orbhelp\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} holds the string delimiter )orbhelp\"")
endif()
file(WRITE "${OUT}.tmp"
  "// Made by the build from apps/help/topics.txt; do not edit.\n"
  "#include <string_view>\n"
  "namespace orb::apps {\n"
  "std::string_view ProgramHelpSource() {\n"
  "  return R\"orbhelp(${content})orbhelp\";\n"
  "}\n"
  "}  // namespace orb::apps\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${OUT}.tmp" "${OUT}")
file(REMOVE "${OUT}.tmp")
