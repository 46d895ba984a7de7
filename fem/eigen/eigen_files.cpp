#include "fem/eigen/eigen_files.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "exchange/fixed_reader.h"
#include "fem/result_files.h"
#include "platform/caseless_file.h"
#include "platform/text_encoding.h"

namespace fem {

using exchange::formatE;
using exchange::formatI;
using exchange::formatIWide;
using exchange::kLineEnd;

namespace {

/// A result or scratch file written line by line through a buffer.
class LineFile {
 public:
  LineFile(const std::filesystem::path& folder, const std::string& name) : path_(folder / name) {
    platform::removeCaseVariants(path_);
    out_.open(path_, std::ios::binary | std::ios::trunc);
    if (!out_) throw std::runtime_error(path_.filename().string() + ": cannot be created");
    buffer_.reserve(kChunk + 256);
  }
  void line(const std::string& text) {
    buffer_ += text;
    endLine();
  }
  void integer(long long v) { line(formatIWide(v, 5)); }
  void real(double v) {
    appendFortranD21(buffer_, v);
    endLine();
  }
  void reals(const double* v, size_t count) {
    for (size_t i = 0; i < count; ++i) real(v[i]);
  }
  void close() {
    flush();
    out_.close();
    if (!out_) throw std::runtime_error(path_.filename().string() + ": write failed");
  }

 private:
  static constexpr size_t kChunk = 1 << 20;
  void endLine() {
    buffer_ += kLineEnd;
    if (buffer_.size() >= kChunk) flush();
  }
  void flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }

  std::filesystem::path path_;
  std::ofstream out_;
  std::string buffer_;
};

/// Envelope index in the files' 1-based form: XENV(i) = xenv[i-1] + 1.
void writeIndex(LineFile& f, const EnvelopeMatrix& a) {
  for (long long x : a.XENV) f.integer(x + 1);
}

void writeIndexFile(const std::filesystem::path& folder, const std::string& name,
                    const EnvelopeMatrix& a) {
  LineFile f(folder, name);
  writeIndex(f, a);
  f.close();
}

void writeValues(const std::filesystem::path& folder, const std::string& name,
                 const std::vector<double>& v) {
  LineFile f(folder, name);
  f.reals(v.data(), v.size());
  f.close();
}

void writeIntegers(const std::filesystem::path& folder, const std::string& name,
                   const std::vector<int>& v, int offset) {
  LineFile f(folder, name);
  for (int x : v) f.integer(x + offset);
  f.close();
}

}  // namespace

void appendFortranE(std::string& out, double value, int width, int digits, char letter) {
  // Fast form: ±0.<digits>L±XX filling the width exactly, for finite values
  // with a two-digit exponent; anything else goes to the general formatter.
  if (width != digits + 7 || digits > 20 || !std::isfinite(value)) {
    out += formatE(value, width, digits, letter);
    return;
  }
  char text[32];
  text[0] = value < 0 ? '-' : ' ';
  text[1] = '0';
  text[2] = '.';
  int exponent = 0;
  if (value == 0.0) {
    std::memset(text + 3, '0', digits);
  } else {
    // d.ddd…e±XX, rounded as printf rounds; the Fortran exponent is one
    // higher.
    char shortest[48];
    const auto [end, error] = std::to_chars(shortest, shortest + sizeof shortest, std::fabs(value),
                                            std::chars_format::scientific, digits - 1);
    if (error != std::errc()) {
      out += formatE(value, width, digits, letter);
      return;
    }
    *end = '\0';
    const char* e = std::strchr(shortest, 'e');
    exponent = std::atoi(e + 1) + 1;
    text[3] = shortest[0];
    std::memcpy(text + 4, shortest + 2, digits - 1);
  }
  if (exponent > 99 || exponent < -99) {
    out += formatE(value, width, digits, letter);
    return;
  }
  char* x = text + 3 + digits;
  x[0] = letter;
  x[1] = exponent < 0 ? '-' : '+';
  const int magnitude = exponent < 0 ? -exponent : exponent;
  x[2] = static_cast<char>('0' + magnitude / 10);
  x[3] = static_cast<char>('0' + magnitude % 10);
  out.append(text, width);
}

void appendFortranD21(std::string& out, double value) {
  appendFortranE(out, value, 21, 14, 'D');
}

void appendNodalLine(std::string& out, int number, double u, double v, double phi) {
  out += formatIWide(number, 5);
  for (double x : {u, v, phi}) {
    out += ' ';
    appendFortranE(out, x, 21, 14, 'E');
  }
}

void writeScratchFiles(const std::filesystem::path& folder, const EnvelopeMatrix& k,
                       const EnvelopeMatrix& m, const std::vector<double>& sign,
                       const CondensedSystem& s, const EigenScale& scale) {
  const int neqns = k.NEQNS;
  {
    LineFile f(folder, "DATA100.TXT");
    f.integer(neqns);
    f.line(formatIWide(s.nu(), 5) + formatIWide(s.nu(), 5) + formatIWide(s.nphi(), 5) +
           formatIWide(s.nc(), 5));
    f.real(scale.s1);
    f.real(scale.s2);
    f.close();
  }
  writeIndexFile(folder, "DATA107.TXT", k);
  {
    // XENVS(NEQNS+1) + 1 values each: the envelope and two trailing zeros.
    LineFile f(folder, "DATA108.TXT");
    for (const EnvelopeMatrix* a : {&k, &m}) {
      f.reals(a->ENV.data(), a->ENV.size());
      f.real(0.0);
      f.real(0.0);
    }
    f.close();
  }
  {
    LineFile f(folder, "DATA109.TXT");
    f.reals(k.DIAG.data(), k.DIAG.size());
    f.reals(m.DIAG.data(), m.DIAG.size());
    f.reals(sign.data(), sign.size());
    f.close();
  }
  {
    LineFile f(folder, "DATA101.TXT");
    writeIndex(f, s.kuu);
    for (int e : s.displacementEquations) f.integer(e + 1);
    f.close();
  }
  writeValues(folder, "DATA102.TXT", s.kuu.ENV);
  writeValues(folder, "DATA103.TXT", s.kuu.DIAG);
  writeIndexFile(folder, "DATA104.TXT", s.muu);
  writeValues(folder, "DATA105.TXT", s.muu.ENV);
  writeValues(folder, "DATA106.TXT", s.muu.DIAG);
  writeIndexFile(folder, "DATA110.TXT", s.phiFactor);
  writeValues(folder, "DATA111.TXT", s.phiFactor.ENV);
  writeValues(folder, "DATA112.TXT", s.phiFactor.DIAG);
  writeIntegers(folder, "DATA113.TXT", s.couplingRow, 1);
  writeIntegers(folder, "DATA114.TXT", s.couplingColumn, 1);
  writeValues(folder, "DATA115.TXT", s.couplingValue);
}

void clearResultFiles(const std::filesystem::path& folder) {
  for (const char* name :
       {"DEFORM.TXT", "DEFORMf.TXT", "DATA1000.TXT", "DATA116.TXT", "DATA300.TXT"}) {
    LineFile f(folder, name);
    f.close();
  }
}

void writeFrequencies(const std::filesystem::path& folder, const std::vector<PassResult>& passes) {
  LineFile f(folder, "DATA1000.TXT");
  for (const PassResult& p : passes) f.reals(p.omega.data(), p.omega.size());
  f.close();
}

void writeRawVectors(const std::filesystem::path& folder, const std::vector<PassResult>& passes,
                     int n) {
  LineFile f(folder, "DATA116.TXT");
  for (const PassResult& p : passes) {
    const size_t modes = p.vectors.size() / std::max<size_t>(1, n);
    f.integer(static_cast<long long>(modes));
    f.reals(p.vectors.data(), modes * n);
  }
  f.close();
}

void writePassCount(const std::filesystem::path& folder, int passes) {
  LineFile f(folder, "DATA300.TXT");
  f.integer(passes);
  f.close();
}

std::string nodalLine(int number, double u, double v, double phi) {
  std::string line;
  appendNodalLine(line, number, u, v, phi);
  return line;
}

void writeModeShapes(const std::filesystem::path& folder, const std::vector<ModeShape>& modes) {
  LineFile withCounts(folder, "DEFORMf.TXT");
  LineFile plain(folder, "DEFORM.TXT");
  for (const ModeShape& mode : modes) {
    const int nfull = static_cast<int>(mode.u.size());
    withCounts.integer(nfull);
    std::string text;
    for (int n = 0; n < nfull; ++n) {
      text.clear();
      appendNodalLine(text, n + 1, mode.u[n], mode.v[n], mode.phi[n]);
      withCounts.line(text);
      plain.line(text);
    }
  }
  withCounts.close();
  plain.close();
}

std::string runLogText(double omega, const EigenScale& scale, int choleskyFlag,
                       const std::vector<ModeShape>& modes) {
  std::string text = " OMEGA=" + formatE(omega, 12, 5, 'D') + kLineEnd;
  // The scale factors of length, stiffness and mass, and the two products
  // that enter the frequencies: s1 and s2.
  for (double v : {1.0, scale.s1, scale.s2, scale.s1, scale.s2})
    text += formatE(v, 21, 14, 'D') + kLineEnd;
  text += formatIWide(choleskyFlag, 5) + kLineEnd;
  const std::string heading = platform::utf8ToCp1251("Решение системы исходная нумерация");
  const std::string node = platform::utf8ToCp1251("УЗЕЛ N=");
  for (const ModeShape& mode : modes) {
    text += heading + kLineEnd;
    for (size_t n = 0; n < mode.u.size(); ++n) {
      text += node;
      text += formatI(static_cast<long long>(n + 1), 3);
      text += " u=";
      appendFortranE(text, mode.u[n], 17, 10, 'D');
      text += " v=";
      appendFortranE(text, mode.v[n], 17, 10, 'D');
      text += " fi=";
      appendFortranE(text, mode.phi[n], 17, 10, 'D');
      text += kLineEnd;
    }
  }
  return text;
}

}  // namespace fem
