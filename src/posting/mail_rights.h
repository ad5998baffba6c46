// Who may send mail, and where to.
#pragma once

#include <string>

// 1 when the caller may mail to the address (any address needs mailLevel, one
// with "!" or "@" netmailLevel too); -1 after the refusal has been shown.
int may_mail(const std::string& address);

// 1 when the address is fit for the RMAIL command line: no "<", ">" or "|",
// and no word that begins with "-"; -1 after a box saying why not.
int check_mail_address(const std::string& address);
