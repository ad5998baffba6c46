// The name typed for saving tagged articles: which of the three forms it
// asks for and whether it is allowed.
#pragma once

#include <string>

enum class SaveForm {
  kNumberedExtension,  // "notes.*": NOTES.001, NOTES.002, ...
  kNumberedName,       // "picture*": PICTUR1.UUE, PICTUR2.UUE, ...
  kOneFile,            // "saved.txt": every article appended to one file
};

struct SaveName {
  SaveForm form = SaveForm::kOneFile;
  std::string name;  // upper case, cut for its form, below userDir
};

// 0 and the form and name, or -1 when the name is not valid for its form.
int parse_save_name(const std::string& typed, SaveName& out);
