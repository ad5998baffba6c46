// The injected faults of the file services and their counters.
#include "platform/dos/fault_injection.h"

#include <algorithm>
#include <vector>

#include "platform/dos/ascii_case.h"

namespace dos::fault {
namespace {
// Process-wide counters without locking: the fail functions set them, the take functions use them
// up, and zero or less means no fault is pending.
int failingWrites = 0;
long diskRoom = -1;  // -1: unlimited
int failingOpens = 0;
std::string openPart;
int failingRenames = 0;
int failingRemoves = 0;
int failingSyncs = 0;
int failingFlushes = 0;
int failingCloses = 0;
int closesToSkip = 0;
std::string closePart;
std::vector<int> closeFds;  // open files whose path holds closePart

// One fault of a counted kind, when any is left.
bool take_one(int& count) {
  if (count <= 0)
    return false;
  --count;
  return true;
}
}  // namespace

void fail_writes(int count) {
  failingWrites = count;
}
// A negative budget becomes 0, because -1 in diskRoom stands for no limit.
void disk_full_after(long bytes) {
  diskRoom = bytes < 0 ? 0 : bytes;
}
void fail_opens(int count, const std::string& pathPart) {
  failingOpens = count;
  openPart = upper_ascii(pathPart);
}
void fail_renames(int count) {
  failingRenames = count;
}
void fail_removes(int count) {
  failingRemoves = count;
}

void fail_syncs(int count) {
  failingSyncs = count;
}

void fail_flushes(int count) {
  failingFlushes = count;
}

// Descriptors noted for an earlier path are dropped, so they cannot match the new one.
void fail_closes(int count, const std::string& pathPart, int skip) {
  failingCloses = count;
  closesToSkip = skip;
  closePart = upper_ascii(pathPart);
  closeFds.clear();
}

void clear() {
  failingWrites = 0;
  diskRoom = -1;
  failingOpens = 0;
  openPart.clear();
  failingRenames = 0;
  failingRemoves = 0;
  failingSyncs = 0;
  failingFlushes = 0;
  failingCloses = 0;
  closesToSkip = 0;
  closePart.clear();
  closeFds.clear();
}

// An open of another path returns before the decrement and leaves the count for a later match.
bool take_open_fault(const std::string& dosPath) {
  if (failingOpens <= 0)
    return false;
  if (!openPart.empty() && upper_ascii(dosPath).find(openPart) == std::string::npos)
    return false;
  --failingOpens;
  return true;
}

// A pending write failure comes first and leaves diskRoom untouched. Otherwise the room shrinks by
// what is granted: with 10 left, two writes of 6 get 6 and then 4, and later ones get 0.
long write_allowance(long bytes) {
  if (failingWrites > 0) {
    --failingWrites;
    return 0;
  }
  if (diskRoom < 0)
    return bytes;
  long take = bytes < diskRoom ? bytes : diskRoom;
  diskRoom -= take;
  return take;
}

bool take_rename_fault() {
  return take_one(failingRenames);
}

bool take_remove_fault() {
  return take_one(failingRemoves);
}

bool take_sync_fault() {
  return take_one(failingSyncs);
}

bool take_flush_fault() {
  return take_one(failingFlushes);
}

// Notes nothing once failingCloses has run out.
void note_open(const std::string& dosPath, int fd) {
  if (failingCloses > 0 && !closePart.empty() &&
      upper_ascii(dosPath).find(closePart) != std::string::npos)
    closeFds.push_back(fd);
}

bool take_close_fault(int fd) {
  if (!closePart.empty()) {
    auto it = std::find(closeFds.begin(), closeFds.end(), fd);
    if (it == closeFds.end())
      return false;
    // Forgotten even if this close is skipped, since the host may reuse the number for another
    // file.
    closeFds.erase(it);
  }
  // Skips are used up before failures: with count 1 and skip 2, the third matching close fails.
  if (failingCloses > 0 && closesToSkip > 0) {
    --closesToSkip;
    return false;
  }
  return take_one(failingCloses);
}

}  // namespace dos::fault
