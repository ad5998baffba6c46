// Making a directory named by a DOS path.
#include "platform/dos/make_dir.h"

#include <sys/stat.h>

#include "platform/dos/drives.h"

namespace dos {

int make_dir(const std::string& dosPath) {
  std::string host = resolve(dosPath);
  if (host.empty() || ::mkdir(host.c_str(), 0700) != 0)
    return -1;
  return 0;
}

}  // namespace dos
