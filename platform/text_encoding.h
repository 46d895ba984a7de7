#pragma once
// Conversion between the in-memory text (UTF-8) and the Windows-1251 bytes
// that every text file and record of the system holds on disk.
#include <string>
#include <string_view>

namespace platform {

/// UTF-8 text to Windows-1251 bytes. A character with no Windows-1251 form
/// becomes '?'.
std::string utf8ToCp1251(std::string_view utf8);

/// Windows-1251 bytes to UTF-8 text (every byte has a mapping).
std::string cp1251ToUtf8(std::string_view cp1251);

/// True when the bytes form valid UTF-8 (plain ASCII included).
bool isValidUtf8(std::string_view bytes);

/// Text read from a file: kept as it is when it is valid UTF-8, otherwise
/// taken as Windows-1251 and converted.
std::string decodeFileText(std::string_view bytes);

/// Number of characters (code points) of UTF-8 text.
std::size_t utf8Length(std::string_view utf8);

/// The first `count` characters of UTF-8 text (never cuts a character).
std::string utf8Left(std::string_view utf8, std::size_t count);

/// Upper case of UTF-8 text for Latin and Cyrillic letters (as the Windows
/// upper-case function of the Russian locale does); other characters stay.
std::string utf8Upper(std::string_view utf8);

}  // namespace platform
