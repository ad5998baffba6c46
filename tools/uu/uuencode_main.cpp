// uuencode [-h N] [-s LINES] FILE BASE: encodes FILE into numbered part files.
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "uu/part_writer.h"

namespace {

// Gathers the options and the whole input file into one request, then leaves the splitting and
// writing to write_parts, which is called only once the arguments and the input have passed their
// checks. Usage errors exit with 2, a failed read or write with 1. The default gives about 1000 *
// 62 = 62000 characters a part, counting one for each line end.
constexpr long long kDefaultLines = 1000;

int usage() {
  std::fprintf(stderr,
               "usage: uuencode [-h N] [-s LINES] FILE BASE\n"
               "Encodes FILE into BASE1.UUE, BASE2.UUE, ... (BASE.UUE when one part\n"
               "holds it all); each part is marked with a section line.\n"
               "  -h N      leave N lines of room in the first part for a comment\n"
               "  -s LINES  at most LINES encoded lines per part (default %lld: about\n"
               "            62 KB a part, under the 64 KB many news servers take)\n",
               kDefaultLines);
  return 2;
}

// The whole text must be a number: "12x" stops short of the end and fails, as do an empty text and
// one too big for long long. A number below min is stored before it is refused, so use value only
// after true.
bool number(const char* text, long long min, long long& value) {
  std::string_view s(text);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size() && value >= min;
}

std::string base_name(const std::string& path) {
  std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

int main(int argc, char** argv) {
  uu::EncodeRequest request;
  request.linesPerPart = kDefaultLines;
  std::vector<std::string> operands;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option that comes last has no value and falls through to the usage text. A lone "-"
    // counts as an operand.
    if ((arg == "-h" || arg == "-s") && i + 1 < argc) {
      long long& target = arg == "-h" ? request.headroom : request.linesPerPart;
      if (!number(argv[++i], arg == "-h" ? 0 : 1, target))
        return usage();
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usage();
    } else {
      operands.push_back(arg);
    }
  }
  if (operands.size() != 2)
    return usage();
  const std::string& file = operands[0];
  std::ifstream in(file, std::ios::binary);
  struct stat st {};
  // The type is checked as well because on some systems a directory opens as a stream; errno may
  // then still be 0.
  if (!in || ::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fprintf(stderr, "uuencode: %s: %s\n", file.c_str(),
                 errno ? std::strerror(errno) : "not a file");
    return 1;
  }
  request.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    std::fprintf(stderr, "uuencode: %s: read error\n", file.c_str());
    return 1;
  }
  request.name = base_name(file);
  // Keeps the permission bits and drops the file type: 0100644 becomes 0644.
  request.mode = static_cast<unsigned>(st.st_mode) & 0777u;
  request.base = operands[1];
  std::vector<std::string> paths;
  std::string message;
  if (uu::write_parts(request, paths, message) != 0) {
    std::fprintf(stderr, "uuencode: %s\n", message.c_str());
    return 1;
  }
  std::printf("uuencode: %s in %zu part(s)\n", request.name.c_str(), paths.size());
  return 0;
}
