// uudecode FILE: decodes FILE and the numbered part files after it into the
// current directory.
#include <cstdio>
#include <string>

#include "uu/decode_run.h"

// Hands the one operand to decode_run and reports the outcome: a usage error exits with 2, a
// failed run with 1, success with 0. An operand that begins with "-" is a usage error, so a file
// "-x" has to be given as "./-x".
int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr,
                 "usage: uudecode FILE\n"
                 "Decodes FILE and, while the data goes on, the numbered files after it\n"
                 "(NAME2.UUE after NAME1.UUE, ...). Text between the sections is skipped;\n"
                 "the decoded file is written into the current directory.\n");
    return 2;
  }
  uu::DecodeReport report;
  int rc = uu::decode_run(argv[1], report);
  // Printed before the result is looked at, so a failed run shows its notes too.
  for (const auto& note : report.notes) std::fprintf(stderr, "uudecode: %s\n", note.c_str());
  if (rc != 0) {
    std::fprintf(stderr, "uudecode: %s; nothing written\n", report.error.c_str());
    return 1;
  }
  std::printf("uudecode: %s written from %zu file(s)\n", report.written.c_str(),
              report.read.size());
  return 0;
}
