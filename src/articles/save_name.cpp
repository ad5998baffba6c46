// The name typed for saving tagged articles.
#include "articles/save_name.h"

#include "frame/text_utils.h"
#include "platform/dos/ascii_case.h"

namespace {

constexpr const char* kNumberedChars = "\\ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
constexpr const char* kOneFileChars = "\\ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.";
constexpr int kNameRoom = 140;
constexpr std::size_t kNumberedNameLength = 6;

bool only(const std::string& text, const char* allowed) {
  return text.find_first_not_of(allowed) == std::string::npos;
}

std::string cut_name(const std::string& typed, std::size_t end) {
  std::string name = dos::upper_ascii(typed.substr(0, end));
  trim_to(name, kNameRoom);
  return name;
}

// Up to the last backslash, then at most six characters: numbers and ".UUE"
// still make a DOS name of eight and three.
void shorten_last_part(std::string& name) {
  std::size_t slash = name.rfind('\\');
  std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  if (name.size() > start + kNumberedNameLength)
    name.resize(start + kNumberedNameLength);
}

bool one_file_name_ok(const std::string& name) {
  if (!only(name, kOneFileChars))
    return false;
  std::size_t dot = name.find('.');
  if (dot == std::string::npos)
    return true;
  return name.find('.', dot + 1) == std::string::npos && name.size() - dot <= 4;
}

}  // namespace

int parse_save_name(const std::string& typed, SaveName& out) {
  SaveName parsed;
  std::size_t wild = typed.find(".*");
  if (wild != std::string::npos) {
    parsed.form = SaveForm::kNumberedExtension;
    parsed.name = cut_name(typed, wild);
    // Numbers need a name in front: ".001" is no DOS name.
    if (!only(parsed.name, kNumberedChars) || parsed.name.empty() || parsed.name.back() == '\\')
      return -1;
  } else if (typed.find('.') == std::string::npos && typed.find('*') != std::string::npos) {
    parsed.form = SaveForm::kNumberedName;
    parsed.name = cut_name(typed, typed.find('*'));
    if (!only(parsed.name, kNumberedChars))
      return -1;
    shorten_last_part(parsed.name);
  } else {
    parsed.form = SaveForm::kOneFile;
    parsed.name = cut_name(typed, std::string::npos);
    if (!one_file_name_ok(parsed.name))
      return -1;
  }
  out = parsed;
  return 0;
}
