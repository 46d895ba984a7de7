#include "triangulator/mesh_options_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/caseless_file.h"
#include "platform/ini_file.h"

namespace mesher {
namespace {

constexpr const char* kSection = "Triangulator";
constexpr const char* kDefaultMaxAreaKey = "DefaultMaxArea";
constexpr const char* kMinAngleKey = "MinAngle";

std::optional<double> parseReal(const std::string& text) {
  double value = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string formatReal(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.10g", v);
  return buffer;
}

}  // namespace

OptionsRead readMeshOptions(const std::string& path) {
  OptionsRead read;
  const platform::IniFile ini = platform::IniFile::load(platform::resolveCaseless(path));
  auto complain = [&](const std::string& key, const std::string& value,
                      const std::string& expected) {
    if (!read.problem.empty()) read.problem += ' ';
    read.problem += "Файл " + path + ": значение " + key + "=" + value + " не годится (" +
                    expected + "); взято значение по умолчанию.";
  };
  if (auto text = ini.value(kSection, kDefaultMaxAreaKey)) {
    if (auto v = parseReal(*text))
      read.options.defaultMaxArea = *v;
    else
      complain(kDefaultMaxAreaKey, *text, "нужно число");
  }
  if (auto text = ini.value(kSection, kMinAngleKey)) {
    auto v = parseReal(*text);
    if (v && *v >= kMinAngleLowest && *v <= kMinAngleHighest)
      read.options.minAngleDeg = *v;
    else
      complain(
          kMinAngleKey, *text,
          "нужно число от " + formatReal(kMinAngleLowest) + " до " + formatReal(kMinAngleHighest));
  }
  return read;
}

void writeMeshOptions(const std::string& path, const MeshOptions& options) {
  platform::IniFile ini = platform::IniFile::load(platform::resolveCaseless(path));
  ini.writeString(kSection, kDefaultMaxAreaKey, formatReal(options.defaultMaxArea));
  ini.writeString(kSection, kMinAngleKey, formatReal(options.minAngleDeg));
  ini.save(path);
}

}  // namespace mesher
