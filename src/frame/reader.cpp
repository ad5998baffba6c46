// The run's records.
#include "frame/reader.h"

Reader& reader() {
  static Reader instance;
  return instance;
}
