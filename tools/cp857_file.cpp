// Build-time tool: turns a UTF-8 text file (the help file's source) into the
// stored form, code page 857 with CR LF line ends. Refuses a file that is not
// UTF-8 or holds a character code page 857 lacks, naming the line.
//   cp857_file INPUT OUTPUT
#include <cstdio>
#include <fstream>
#include <string>

#include "text/convert.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s INPUT OUTPUT\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", argv[1]);
    return 2;
  }
  std::string out, line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    int unmappable = 0;
    if (!tz::IsValidUtf8(line)) unmappable = 1;
    const std::string cp = tz::Utf8ToCp857(line, &unmappable);
    if (unmappable != 0) {
      std::fprintf(stderr, "%s:%d: not representable in code page 857\n", argv[1], lineNo);
      return 1;
    }
    out += cp;
    out += "\r\n";
  }
  const std::string tmp = std::string(argv[2]) + ".tmp";
  {
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    o.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!o) {
      std::fprintf(stderr, "%s: cannot write\n", tmp.c_str());
      return 2;
    }
  }
  if (std::rename(tmp.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "%s: cannot write\n", argv[2]);
    return 2;
  }
  return 0;
}
