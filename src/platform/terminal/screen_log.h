// The screen log of headless runs: a block with the cursor and the 25 rows
// (and optionally their attributes) before every key read and at the end.
#pragma once

#include <string>
#include <string_view>

#include "platform/kit/screen.h"

namespace kit {

// One block: the header line, "cursor R C", 25 rows of 80 characters in
// UTF-8, then with `attrs` 25 rows of 80 two-digit hex attributes.
std::string format_screen_block(std::string_view header, const ScreenModel& model, bool attrs);

// Appends "--- key N ---" (N counting from 1) when TIDEPOOL_SCREEN names a log.
void log_before_key();
// Appends "--- exit S ---".
void log_at_exit(int status);

}  // namespace kit
