// Key names of the key script and the queue of scripted keys that the
// headless backend reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kit {

// The key code of a script name ("Enter", "ctrl-a", "F10"), any case; 0 for
// an unknown name.
int key_for_name(std::string_view name);

// Parses a key script: each character one key, CR and LF skipped, "<<" a
// literal "<", "<Name>" a named key (any case). False with a message on a bad
// name or an unclosed "<".
bool parse_key_script(std::string_view script, std::vector<int>& keys, std::string& err);

// Headless input: these keys, in order, are what get_key returns (installs
// the keyboard as the kit's key source).
void set_script_keys(std::vector<int> keys);
bool script_loaded();
// The next scripted key, or -1 when the script is used up.
int next_script_key();

}  // namespace kit
