// Writing an article as a quotation, for mail and follow-ups.
#pragma once

#include <string>

// Writes the article `articleName` (in the current directory) into `path`:
// one attribution per From line, a line ">", then every body line after "> ",
// then one empty line. The article is only read. 0, or -1 after its message.
int quote_article(const std::string& articleName, const std::string& path);
