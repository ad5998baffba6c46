// Mailing an article, quoted, to its author or any address.
#pragma once

#include <string>

// The whole mail dialog for the article `articleName` in the current
// directory. Afterwards the caller enters the news directory and redraws.
void mail_article(const std::string& articleName);
