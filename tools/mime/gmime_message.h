// An article's text parsed by GMime, and the decoded bytes of a part.
#pragma once

#include <gmime/gmime.h>

#include <string>
#include <string_view>

#include "mime/gobject_ref.h"

namespace mime {

// GMime set up once for the process.
void init_gmime();

// The article as a message; empty when GMime finds none in the text.
GRef<GMimeMessage> parse_message(std::string_view text);

// The part's content with its transfer encoding (base64, quoted-printable,
// uuencode) undone.
std::string decoded_content(GMimePart* part);

}  // namespace mime
