#pragma once
// File names matched without regard to letter case: the system's file names
// are caseless, so "DATA19.TXT" and "data19.txt" name the same file. Writers remove the other case variants of a name before they
// create it, so that one name never has two files.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

/// Path of an existing file in `folder` whose name equals `name` ignoring
/// ASCII letter case; an exact match is preferred. Empty when none exists.
std::optional<std::filesystem::path> findCaseless(const std::filesystem::path& folder,
                                                  const std::string& name);

/// Resolves a path whose last component may differ in case from the file on
/// disk; returns the path unchanged when nothing matches.
std::filesystem::path resolveCaseless(const std::filesystem::path& path);

/// Removes every file in the folder of `path` whose name equals the last
/// component of `path` ignoring case (the exact name included). Used by
/// writers before they create `path`.
void removeCaseVariants(const std::filesystem::path& path);

/// Removes the files in the folder of `path` whose name equals the last
/// component of `path` ignoring case, except the file of exactly that name:
/// a writer that moves a finished file over `path` calls it first, so an
/// existing file is replaced in one step and never lost on the way.
void removeOtherCaseVariants(const std::filesystem::path& path);

}  // namespace platform
