// Makes the manual page korvane-dem(1) from its source and the commands'
// own help, so that the page names every command and option the help does.
// Usage: korvane-dem-manual SOURCE PAGE
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "demtool/tool_manual.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: korvane-dem-manual SOURCE PAGE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in) {
    std::fprintf(stderr, "korvane-dem-manual: cannot read %s\n", argv[1]);
    return 1;
  }
  try {
    const std::string page = korvane::ManualPage(source, korvane::CommandHelps());
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << page;
    out.close();
    if (!out) {
      std::fprintf(stderr, "korvane-dem-manual: cannot write %s\n", argv[2]);
      return 1;
    }
  } catch (const korvane::ManualError& error) {
    std::fprintf(stderr, "korvane-dem-manual: %s: %s\n", argv[1], error.message.c_str());
    return 1;
  }
  return 0;
}
