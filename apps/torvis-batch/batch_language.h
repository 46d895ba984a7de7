#pragma once
// The language of torvis-batch's own messages and help: Russian, like the
// rest of the program, unless the user's locale names another language
// (LC_ALL, LC_MESSAGES or LANG, the first that is set; C and POSIX keep
// Russian), then English. The messages are written once, in Russian, with
// %1..%9 for their variable parts; the English texts are a table beside
// them, so there is no second copy of any logic. Messages that come from the
// plug-ins keep their own words.
#include <string>
#include <vector>

namespace batch {

/// Whether the locale asks for English.
bool speaksEnglish();

/// `russian` in the batch's language with %1..%9 replaced by `args`. A text
/// the table does not hold stays Russian.
std::string say(const std::string& russian, const std::vector<std::string>& args = {});

}  // namespace batch
