// Key names of the key script and the queue of scripted keys that the
// headless backend reads.
#pragma once

#include <string_view>
#include <vector>

namespace kit {

// The key code of a script name ("Enter", "ctrl-a", "F10"), any case; 0 for
// an unknown name.
int key_for_name(std::string_view name);

// Headless input: these keys, in order, are what get_key returns.
void set_script_keys(std::vector<int> keys);
bool script_loaded();
// The next scripted key, or -1 when the script is used up.
int next_script_key();

}  // namespace kit
