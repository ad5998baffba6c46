// The caller's texts that did not go out, kept in the caller's directory: a
// message built for the intake (header and body) as UNSENT.nnn, a body that
// has no header yet as DRAFT.nnn.
#pragma once

#include <string>
#include <vector>

enum class KeptKind { kUnsent, kDraft };

// Moves the file to the next free name of its series in the caller's
// directory, never over a name another session took first. 0 with the name
// (no directory part), or -1 when no name is free or the move failed: the
// file then stays where it is.
int keep_text(const std::string& path, KeptKind kind, std::string& keptName);

// The kept texts in the caller's directory, in name order.
std::vector<std::string> kept_texts();

// When the caller's directory holds kept texts: a box with how many, their
// names, and that the sysop can send them again.
void show_kept_texts();
