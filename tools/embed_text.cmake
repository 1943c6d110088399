# Build-time step: writes a C++ source that holds a UTF-8 text file as one
# string, so that the program carries the text in every edition (the web page
# too) and needs no file to find at run time.
#   cmake -DINPUT=file.txt -DOUTPUT=file.cpp -DFUNCTION=Name -P embed_text.cmake
file(READ "${INPUT}" content)
string(FIND "${content}" ")tz_text\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the raw string's end mark")
endif()
set(body "// Written at build time from ${INPUT}; edit that file instead.\n")
string(APPEND body "#include <string_view>\n\nnamespace tz {\n\n")
string(APPEND body "std::string_view ${FUNCTION}() {\n  static constexpr char kText[] = R\"tz_text(")
string(APPEND body "${content}")
string(APPEND body ")tz_text\";\n  return {kText, sizeof kText - 1};\n}\n\n}  // namespace tz\n")
file(WRITE "${OUTPUT}.tmp" "${body}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
