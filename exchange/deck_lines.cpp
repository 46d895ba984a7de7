#include "exchange/deck_lines.h"

#include <algorithm>

#include "exchange/number_forms.h"

namespace exchange {

bool needsWideForm(long long largest) {
  return largest > kFiveColumnLimit;
}

bool isWideMesh(long long nodes, long long meshEdges, long long elements,
                long long boundaryRecords) {
  return needsWideForm(std::max({nodes, meshEdges, elements, boundaryRecords}));
}

std::string countLine(long long count, bool wide, bool i5) {
  if (wide) return formatWide(count);
  return i5 ? formatI5(count) : formatN(count);
}

std::string integerField(long long value, bool wide) {
  return wide ? formatWide(value) : formatI5(value);
}

std::string meshFieldsLine(const std::array<long long, 4>& fields, bool wide) {
  std::string line;
  for (long long v : fields) line += integerField(v, wide);
  return line;
}

std::string coordinateLine(long double x, long double y) {
  return formatR(x) + " " + formatR(y) + " " + formatR(0);
}

std::string dofKindsLine(const std::array<bool, 6>& flags) {
  std::string line;
  for (bool f : flags) line += formatL(f);
  return line;
}

std::string matrixRowLine(const long double* values, int count) {
  std::string line;
  for (int c = 0; c < count; ++c) line += formatR(values[c]) + " ";
  return line;
}

std::string nodeValuesLine(const std::array<long double, 6>& values) {
  std::string line = formatR(values[0]);
  for (std::size_t k = 1; k < values.size(); ++k) {
    line += ' ';
    line += formatR(values[k]);
  }
  return line;
}

std::string nodeConditionLine(long long node, const std::array<long long, 4>& kinds, bool wide) {
  std::string line = integerField(node, wide);
  for (long long k : kinds) {
    line += ' ';
    line += integerField(k, wide);
  }
  return line;
}

std::string edgeConditionLine(const std::array<long long, 9>& fields, bool wide) {
  std::string line;
  for (long long v : fields) line += integerField(v, wide);
  return line;
}

std::string edgeValuesLine(const std::array<long double, 12>& values) {
  std::string line;
  for (std::size_t k = 0; k < 11; ++k) line += formatR(values[k]) + " ";
  return line + formatR(values[11]) + formatR(0) + " " + formatR(0);
}

}  // namespace exchange
