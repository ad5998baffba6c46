// The digit values of MIME's encodings: the hex digits of quoted-printable
// and of Q encoded-words, the alphabet of base64.
#pragma once

// 0..15, or -1 for a character that is no hex digit (either case).
inline int mime_hex_value(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

// 0..63, or -1 for a character outside the base64 alphabet (padding too).
inline int mime_base64_value(char c) {
  if (c >= 'A' && c <= 'Z')
    return c - 'A';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 26;
  if (c >= '0' && c <= '9')
    return c - '0' + 52;
  if (c == '+')
    return 62;
  if (c == '/')
    return 63;
  return -1;
}
