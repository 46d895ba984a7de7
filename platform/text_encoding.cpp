/*
 * Converts text between UTF-8 and Windows-1251 and offers a few character-aware helpers for UTF-8
 * strings. Each direction goes through a code point: decodeOne reads one UTF-8 sequence and
 * appendUtf8 writes one. The 128-entry table covers the Windows-1251 bytes 0x80..0xBF, and the
 * Cyrillic letter block C0..FF is computed by offset. decodeFileText uses the validity check to
 * choose between keeping bytes and converting them.
 */
#include "platform/text_encoding.h"

#include <array>
#include <cstdint>

namespace platform {
namespace {

// Unicode code points of the Windows-1251 bytes 0x80..0xFF (0 = unassigned).
constexpr std::array<char32_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};  // C0..FF map to U+0410..U+044F and are computed.

// Precondition: b >= 0x80, otherwise the index below goes negative. A table entry of 0 is passed
// back unchanged for the caller to replace.
char32_t highByteToCodePoint(unsigned char b) {
  // For example, byte 0xC6 gives 0x0410 + 6 = U+0416.
  if (b >= 0xC0) return 0x0410 + (b - 0xC0);
  return kHighHalf[b - 0x80];
}

int codePointToCp1251(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  // Inverse of the computed range: U+0416 gives 0xC0 + 6 = 0xC6.
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<int>(0xC0 + (cp - 0x0410));
  // Linear search over the first 64 entries, since the bytes C0..FF were already handled by the
  // offset above. The cp != 0 test keeps an unassigned entry from ever matching.
  for (int i = 0; i < 64; ++i)
    if (kHighHalf[i] == cp && cp != 0) return 0x80 + i;
  return -1;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // For example, U+0416 is below 0x800, so it takes two bytes: 0xC0 | 0x10 = 0xD0, then 0x80 |
    // 0x16 = 0x96.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when invalid.
std::size_t decodeOne(std::string_view s, std::size_t i, char32_t& cp) {
  // Precondition: i < s.size(). Callers loop only while that holds.
  const auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t len = 0;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else
    return 0;
  // A truncated sequence at the end of the input counts as invalid rather than reading past the
  // end.
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Reject overlong forms, surrogates and values past U+10FFFF.
  if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return 0;
  // For example, C0 80 decodes to 0 with length 2 and is rejected above as overlong.
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  return len;
}

}  // namespace

std::string utf8ToCp1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    std::size_t len = decodeOne(utf8, i, cp);
    // Only the lead byte is copied. Any following bytes are then examined again as the start of
    // their own sequences.
    if (len == 0) {  // stray byte: keep it as it is
      out += utf8[i];
      ++i;
      continue;
    }
    const int b = codePointToCp1251(cp);
    // A return of -1 means the code point has no Windows-1251 byte.
    out += b < 0 ? '?' : static_cast<char>(b);
    i += len;
  }
  return out;
}

std::string cp1251ToUtf8(std::string_view cp1251) {
  std::string out;
  // This is only an estimate: high bytes can expand to three UTF-8 bytes, and the string grows
  // past the reserve as needed.
  out.reserve(cp1251.size() * 2);
  for (char ch : cp1251) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out += ch;
    } else {
      const char32_t cp = highByteToCodePoint(b);
      // An unassigned byte, whose table entry is 0, becomes '?'.
      appendUtf8(out, cp == 0 ? U'?' : cp);
    }
  }
  return out;
}

bool isValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t cp = 0;
    const std::size_t len = decodeOne(bytes, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string decodeFileText(std::string_view bytes) {
  // Pure ASCII is valid UTF-8, so it is returned unchanged.
  return isValidUtf8(bytes) ? std::string(bytes) : cp1251ToUtf8(bytes);
}

std::size_t utf8Length(std::string_view utf8) {
  std::size_t n = 0;
  for (char ch : utf8)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
  return n;
}

std::string utf8Left(std::string_view utf8, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
      // Stops at the lead byte of character count+1. For "Жa" with count 1, that is i = 2, giving
      // the two bytes of "Ж". A count of 0 gives an empty string.
      if (seen == count) return std::string(utf8.substr(0, i));
      ++seen;
    }
  }
  return std::string(utf8);
}

std::string utf8Upper(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    std::size_t len = decodeOne(utf8, i, cp);
    if (len == 0) {
      out += utf8[i];
      ++i;
      continue;
    }
    // Cyrillic а..я (U+0430..U+044F) shifts down to U+0410..U+042F, and U+0450..U+045F to
    // U+0400..U+040F. For example, U+0451 becomes U+0401.
    if (cp >= U'a' && cp <= U'z')
      cp -= 32;
    else if (cp >= 0x0430 && cp <= 0x044F)
      cp -= 0x20;
    else if (cp >= 0x0450 && cp <= 0x045F)
      cp -= 0x50;
    else if (cp == 0x0491)
      cp = 0x0490;
    appendUtf8(out, cp);
    i += len;
  }
  return out;
}

}  // namespace platform
