// The installed key source behind get_key.
#include "platform/kit/key_source.h"

#include "platform/kit/keys.h"

namespace kit {
namespace {
KeySource installed = nullptr;
}  // namespace

void set_key_source(KeySource source) {
  installed = source;
}

int get_key() {
  return installed ? installed() : kEsc;
}

}  // namespace kit
