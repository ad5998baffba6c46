// The caller's personal settings and their file usertp.cfg (508 bytes).
#include "frame/user_setup.h"

#include <cstring>

#include "frame/confirm_box.h"
#include "frame/message_box.h"
#include "platform/dos/dos_file.h"

namespace {

constexpr long kFileSize = 4 + HeaderKeywords::kSlots * HeaderKeywords::kSlotSize;

int16_t get16(const unsigned char* p) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

void put16(unsigned char* p, int16_t value) {
  uint16_t u = static_cast<uint16_t>(value);
  p[0] = static_cast<unsigned char>(u & 0xFF);
  p[1] = static_cast<unsigned char>(u >> 8);
}

std::string setup_path(const std::string& userDir) {
  return userDir + "\\usertp.cfg";
}

}  // namespace

void UserSetup::load(const std::string& userDir) {
  dos::File file;
  if (file.open(setup_path(userDir), "rb") != 0)
    return;
  unsigned char data[kFileSize];
  long have = 0;
  while (have < kFileSize) {
    long want = kFileSize - have;
    long got = file.read(data + have, want);
    if (got <= 0)
      break;
    have += got;
    if (got < want)  // the end of the file: no call only to hear so
      break;
  }
  file.close();

  // A short file keeps the defaults of the fields it does not reach.
  if (have >= 2)
    subjectCompareLength = get16(data);
  if (have >= 4)
    sortType = get16(data + 2);
  for (int i = 0; i < HeaderKeywords::kSlots; ++i) {
    long start = 4 + i * HeaderKeywords::kSlotSize;
    if (have < start + HeaderKeywords::kSlotSize)
      break;
    std::memcpy(keywords.slots[i], data + start, HeaderKeywords::kSlotSize);
    // A slot without its NUL still ends inside the slot.
    keywords.slots[i][HeaderKeywords::kSlotSize - 1] = '\0';
  }
  if (subjectCompareLength < 2 || subjectCompareLength > 57)
    subjectCompareLength = 57;
  if (sortType < 0 || sortType > 10)
    sortType = 0;
}

int UserSetup::write_file(const std::string& userDir) const {
  unsigned char data[kFileSize];
  std::memset(data, 0, sizeof data);
  put16(data, subjectCompareLength);
  put16(data + 2, sortType);
  for (int i = 0; i < HeaderKeywords::kSlots; ++i) {
    std::string text = keywords.keyword(i);
    std::memcpy(data + 4 + i * HeaderKeywords::kSlotSize, text.data(), text.size());
  }

  // Written beside the old file under a fresh name of our own and put in its
  // place only when complete, so a full disk never leaves half a setup behind
  // and no file of the caller's is overwritten on the way.
  std::string path = setup_path(userDir);
  std::string fresh = dos::create_temp_file(userDir);
  if (fresh.empty())
    return -1;
  dos::File file;
  if (file.open(fresh, "wb") != 0) {
    dos::remove_file(fresh);
    return -1;
  }
  bool ok = file.write(data, kFileSize) == kFileSize;
  ok = file.close() == 0 && ok;
  if (!ok || dos::rename_file(fresh, path) != 0) {
    dos::remove_file(fresh);
    return -1;
  }
  return 0;
}

int UserSetup::save(const std::string& userDir) {
  if (ConfirmBox::ask(" Write user config file (Y/N) ? ") == 0)
    return 0;
  if (write_file(userDir) != 0) {
    MessageBox::show("!!! CAN'T WRITE CONFIG FILE !!!");
    return 0;
  }
  return -1;
}
