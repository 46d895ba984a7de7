#include "study.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "batch_language.h"
#include "platform/termination.h"
#include "result_set.h"
#include "run_folder.h"
#include "run_settings.h"

extern char** environ;

namespace batch {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRowResultFile = "row_result.csv";
constexpr const char* kRowLogFile = "run.log";
constexpr const char* kStudyResultsFile = "study_results.csv";

/// Study columns that are switches rather than values.
bool isSwitchColumn(const std::string& column) {
  return column == "plane-stress" || column == "plane-strain";
}

bool switchedOn(const std::string& cell) {
  return cell == "1" || cell == "yes" || cell == "да" || cell == "true";
}

std::string rowFolder(const Study& study, int row) {
  return study.resultsFolder + "row_" + std::to_string(row) + "/";
}

// ---- reading the study -----------------------------------------------------

StudyRow rowFrom(const std::vector<std::string>& header, const std::vector<std::string>& fields,
                 int number) {
  StudyRow row;
  row.number = number;
  for (std::size_t c = 0; c < header.size(); ++c) {
    const std::string cell = c < fields.size() ? fields[c] : std::string();
    if (header[c] == "model") {
      row.model = cell;
    } else if (header[c] == "task") {
      row.task = cell;
    } else if (isSwitchColumn(header[c])) {
      if (switchedOn(cell)) row.options.push_back("--" + header[c]);
    } else if (!cell.empty()) {
      row.options.push_back("--" + header[c]);
      row.options.push_back(cell);
    }
  }
  return row;
}

void checkHeader(const std::vector<std::string>& header, const std::string& file) {
  auto has = [&](const char* name) {
    return std::find(header.begin(), header.end(), name) != header.end();
  };
  if (!has("model") || !has("task"))
    throw StudyError{say("в заголовке %1 нет столбцов model и task", {file})};
  for (const std::string& column : header)
    if (column != "model" && column != "task" && !isSwitchColumn(column) &&
        !isSettingWithValue("--" + column))
      throw StudyError{say("неизвестный столбец \"%1\" в %2", {column, file})};
}

// ---- one row's outcome -----------------------------------------------------

struct RowOutcome {
  std::string status = say("не считалась");
  std::optional<double> maxU, maxV, maxPhi;
  std::vector<double> frequencies;
  // A frequency-response run: its capacitances and resonance pairs.
  std::optional<double> freeCapacitance, clampedCapacitance;
  std::vector<double> fr, fa, keff;
};

std::string shortest(double v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.10g", v);
  return buffer;
}

/// The reason on the last line of a failed run's log, without the prefix.
std::string failureReason(const std::string& log) {
  std::string last = lastLines(log, 1);
  while (!last.empty() && last.back() == '\n') last.pop_back();
  for (const std::string& prefix : {"torvis-batch: " + say("ошибка: "), std::string("torvis-batch: ")})
    if (last.rfind(prefix, 0) == 0) return last.substr(prefix.size());
  return last.empty() ? say("расчёт не удался") : last;
}

/// Column `name` of a CSV file with a header, as numbers.
std::vector<double> csvColumn(const std::string& path, const std::string& name) {
  std::ifstream in(path);
  std::string line;
  if (!std::getline(in, line)) return {};
  const auto header = splitCsvLine(line);
  const auto at = std::find(header.begin(), header.end(), name);
  if (at == header.end()) return {};
  const std::size_t c = static_cast<std::size_t>(at - header.begin());
  std::vector<double> values;
  while (std::getline(in, line)) {
    const auto fields = splitCsvLine(line);
    if (c < fields.size()) values.push_back(std::strtod(fields[c].c_str(), nullptr));
  }
  return values;
}

std::optional<double> largestMagnitude(const std::vector<double>& values) {
  if (values.empty()) return std::nullopt;
  double most = 0;
  for (double v : values) most = std::max(most, std::fabs(v));
  return most;
}

/// What a finished row left in its folder.
RowOutcome outcomeOf(const std::string& folder, const std::string& model, bool succeeded) {
  RowOutcome outcome;
  if (!succeeded) {
    outcome.status = failureReason(folder + kRowLogFile);
    return outcome;
  }
  outcome.status = "ok";
  const std::string stem = fs::path(model).stem().string();
  outcome.frequencies = csvColumn(folder + stem + "_eigenfrequencies.csv", "frequency_Hz");
  const std::string capacitances = folder + stem + "_capacitances.csv";
  if (fs::exists(capacitances)) {
    const auto free = csvColumn(capacitances, "C_free_F");
    const auto clamped = csvColumn(capacitances, "C_clamped_F");
    if (!free.empty()) outcome.freeCapacitance = free.front();
    if (!clamped.empty()) outcome.clampedCapacitance = clamped.front();
    const std::string pairs = folder + stem + "_resonances.csv";
    outcome.fr = csvColumn(pairs, "fr_Hz");
    outcome.fa = csvColumn(pairs, "fa_Hz");
    outcome.keff = csvColumn(pairs, "keff");
    return outcome;
  }
  if (outcome.frequencies.empty()) {
    outcome.maxU = largestMagnitude(csvColumn(folder + stem + ".csv", "U"));
    outcome.maxV = largestMagnitude(csvColumn(folder + stem + ".csv", "V"));
    outcome.maxPhi = largestMagnitude(csvColumn(folder + stem + ".csv", "Phi"));
  }
  return outcome;
}

std::string optionalNumber(const std::optional<double>& v) {
  return v ? shortest(*v) : std::string();
}

void writeRowResult(const Study& study, const StudyRow& row, const RowOutcome& outcome) {
  std::string header = "row,model,status,folder,max_abs_U,max_abs_V,max_abs_Phi";
  std::string line = std::to_string(row.number) + ',' + csvField(row.model) + ',' +
                     csvField(outcome.status) + ',' + csvField(rowFolder(study, row.number)) +
                     ',' + optionalNumber(outcome.maxU) + ',' + optionalNumber(outcome.maxV) +
                     ',' + optionalNumber(outcome.maxPhi);
  for (std::size_t k = 0; k < outcome.frequencies.size(); ++k) {
    header += ",f" + std::to_string(k + 1) + "_Hz";
    line += ',' + shortest(outcome.frequencies[k]);
  }
  if (outcome.freeCapacitance || outcome.clampedCapacitance) {
    header += ",C_free_F,C_clamped_F";
    line += ',' + optionalNumber(outcome.freeCapacitance) + ',' +
            optionalNumber(outcome.clampedCapacitance);
  }
  const std::size_t pairs = std::min({outcome.fr.size(), outcome.fa.size(), outcome.keff.size()});
  for (std::size_t k = 0; k < pairs; ++k) {
    const std::string n = std::to_string(k + 1);
    header += ",fr" + n + "_Hz,fa" + n + "_Hz,keff" + n;
    line += ',' + shortest(outcome.fr[k]) + ',' + shortest(outcome.fa[k]) + ',' +
            shortest(outcome.keff[k]);
  }
  makeFolder(rowFolder(study, row.number));
  writeWholeFile(rowFolder(study, row.number) + kRowResultFile, header + '\n' + line + '\n');
}

// ---- running rows ----------------------------------------------------------

/// Starts torvis-batch for `row`, its standard error into the row's log.
pid_t startRow(const Study& study, const StudyRow& row, const BatchArguments& arguments,
               const std::string& batchProgram) {
  const std::string folder = rowFolder(study, row.number);
  // The row's folder belongs to the study: what an earlier run of the row
  // left there must not pass for this run's results.
  std::error_code ec;
  fs::remove_all(folder, ec);
  makeFolder(folder);
  const std::string model = (fs::path(study.file).parent_path() / row.model).string();
  std::vector<std::string> words = {batchProgram, model, "--task", row.task, "--out", folder};
  if (!arguments.materialsFile.empty()) {
    words.push_back("--materials");
    words.push_back(arguments.materialsFile);
  }
  words.insert(words.end(), row.options.begin(), row.options.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const std::string log = folder + kRowLogFile;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  const int rc =
      posix_spawn(&pid, batchProgram.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

void report(const Study& study, const StudyRow& row, const RowOutcome& outcome, int done) {
  const std::string line =
      say("строка %1 (%2): %3 [%4 из %5]",
          {std::to_string(row.number), row.model, outcome.status, std::to_string(done),
           std::to_string(study.rows.size())});
  std::fprintf(stderr, "torvis-batch: %s\n", line.c_str());
  std::fflush(stderr);
}

/// Waits for a row's process to end. A termination signal meanwhile is
/// passed on to every running row (each ends its solver program), the rows
/// are waited for, and the study ends by that signal.
pid_t waitForRow(const std::map<pid_t, const StudyRow*>& running, int& status) {
  const platform::ChildWaitScope waiting;
  for (;;) {
    const pid_t pid = ::waitpid(-1, &status, WNOHANG);
    if (pid != 0) return pid;
    if (const int signal = platform::terminationSignal()) {
      for (const auto& [row, unused] : running) ::kill(row, SIGTERM);
      for (const auto& [row, unused] : running)
        while (::waitpid(row, &status, 0) < 0 && errno == EINTR) {
        }
      std::fprintf(stderr, "torvis-batch: %s\n",
                   say("прервано сигналом %1", {std::to_string(signal)}).c_str());
      platform::endBySignal(signal);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

/// Runs `rows` on up to `jobs` processes at once; returns how many failed.
int runRows(const Study& study, const std::vector<const StudyRow*>& rows, int jobs,
            const BatchArguments& arguments, const std::string& batchProgram) {
  std::map<pid_t, const StudyRow*> running;
  std::size_t next = 0;
  int failed = 0, done = 0;
  auto finish = [&](const StudyRow& row, bool succeeded) {
    const RowOutcome outcome = outcomeOf(rowFolder(study, row.number), row.model, succeeded);
    writeRowResult(study, row, outcome);
    failed += succeeded ? 0 : 1;
    report(study, row, outcome, ++done);
  };
  while (next < rows.size() || !running.empty()) {
    while (next < rows.size() && static_cast<int>(running.size()) < jobs) {
      const StudyRow& row = *rows[next++];
      const pid_t pid = startRow(study, row, arguments, batchProgram);
      if (pid > 0)
        running[pid] = &row;
      else
        finish(row, false);
    }
    if (running.empty()) continue;
    int status = 0;
    const pid_t pid = waitForRow(running, status);
    if (pid < 0) break;
    const auto it = running.find(pid);
    if (it == running.end()) continue;
    const StudyRow& row = *it->second;
    running.erase(it);
    finish(row, WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  return failed;
}

// ---- gathering -------------------------------------------------------------

/// Row K's line of results as (column, value) pairs; a row without its
/// file is reported as not computed.
std::vector<std::pair<std::string, std::string>> rowResult(const Study& study,
                                                           const StudyRow& row) {
  std::ifstream in(rowFolder(study, row.number) + kRowResultFile);
  std::string headerLine, line;
  if (!std::getline(in, headerLine) || !std::getline(in, line))
    return {{"row", std::to_string(row.number)},
            {"model", csvField(row.model)},
            {"status", csvField(RowOutcome{}.status)},
            {"folder", csvField(rowFolder(study, row.number))}};
  const auto header = splitCsvLine(headerLine);
  const auto fields = splitCsvLine(line);
  std::vector<std::pair<std::string, std::string>> cells;
  for (std::size_t c = 0; c < header.size(); ++c)
    cells.push_back({header[c], csvField(c < fields.size() ? fields[c] : std::string())});
  return cells;
}

/// "f1_Hz", "f2_Hz", ...
bool isFrequencyColumn(const std::string& name) {
  return name.size() > 4 && name[0] == 'f' && name.compare(name.size() - 3, 3, "_Hz") == 0 &&
         name.find_first_not_of("0123456789", 1) == name.size() - 3;
}

void gather(const Study& study) {
  std::vector<std::vector<std::pair<std::string, std::string>>> rows;
  std::size_t mostFrequencies = 0, mostPairs = 0;
  bool capacitances = false;
  for (const StudyRow& row : study.rows) {
    rows.push_back(rowResult(study, row));
    std::size_t f = 0, pairs = 0;
    for (const auto& cell : rows.back()) {
      f += isFrequencyColumn(cell.first) ? 1 : 0;
      pairs += cell.first.rfind("keff", 0) == 0 ? 1 : 0;
      capacitances = capacitances || cell.first == "C_free_F";
    }
    mostFrequencies = std::max(mostFrequencies, f);
    mostPairs = std::max(mostPairs, pairs);
  }
  // The columns every row may have, in one order: eigenfrequencies, then the
  // frequency response's capacitances and resonance pairs.
  std::vector<std::string> columns = {"row",       "model",     "status",     "folder",
                                      "max_abs_U", "max_abs_V", "max_abs_Phi"};
  for (std::size_t k = 1; k <= mostFrequencies; ++k)
    columns.push_back("f" + std::to_string(k) + "_Hz");
  if (capacitances) columns.insert(columns.end(), {"C_free_F", "C_clamped_F"});
  for (std::size_t k = 1; k <= mostPairs; ++k) {
    const std::string n = std::to_string(k);
    columns.insert(columns.end(), {"fr" + n + "_Hz", "fa" + n + "_Hz", "keff" + n});
  }
  std::ostringstream out;
  for (std::size_t c = 0; c < columns.size(); ++c) out << (c ? "," : "") << columns[c];
  out << '\n';
  for (const auto& cells : rows) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      std::string value;
      for (const auto& cell : cells)
        if (cell.first == columns[c]) value = cell.second;
      out << (c ? "," : "") << value;
    }
    out << '\n';
  }
  makeFolder(study.resultsFolder);
  writeWholeFile(study.resultsFolder + kStudyResultsFile, out.str());
  const std::string line = say("записан %1", {study.resultsFolder + kStudyResultsFile});
  std::fprintf(stderr, "torvis-batch: %s\n", line.c_str());
}

}  // namespace

std::vector<std::string> splitCsvLine(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  for (std::string& f : fields) {
    const auto first = f.find_first_not_of(' ');
    const auto last = f.find_last_not_of(' ');
    f = first == std::string::npos ? std::string() : f.substr(first, last - first + 1);
  }
  return fields;
}

std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c == '\n' ? ' ' : c;
  }
  return quoted + '"';
}

Study readStudy(const std::string& file, const std::string& outFolder) {
  std::ifstream in(file);
  if (!in) throw StudyError{say("нет файла исследования %1", {file})};
  Study study;
  study.file = fs::absolute(file).lexically_normal().string();
  const fs::path base = fs::path(study.file).parent_path();
  study.resultsFolder =
      fs::absolute(outFolder.empty() ? base / (fs::path(file).stem().string() + "_results")
                                     : fs::path(outFolder))
          .lexically_normal()
          .string();
  if (study.resultsFolder.back() != '/') study.resultsFolder += '/';
  std::string line;
  if (!std::getline(in, line)) throw StudyError{say("файл исследования %1 пуст", {file})};
  const std::vector<std::string> header = splitCsvLine(line);
  checkHeader(header, file);
  while (std::getline(in, line)) {
    if (line.find_first_not_of(" ,\r") == std::string::npos) continue;  // a blank line
    study.rows.push_back(
        rowFrom(header, splitCsvLine(line), static_cast<int>(study.rows.size()) + 1));
  }
  if (study.rows.empty()) throw StudyError{say("в файле исследования %1 нет строк", {file})};
  return study;
}

int runStudy(const BatchArguments& arguments, const std::string& batchProgram) {
  const Study study = readStudy(arguments.studyFile, arguments.outFolder);
  if (arguments.gather) {
    gather(study);
    return 0;
  }
  std::vector<const StudyRow*> rows;
  if (arguments.row != 0) {
    if (arguments.row > static_cast<int>(study.rows.size()))
      throw StudyError{say("в исследовании %1 строк, строки %2 нет",
                           {std::to_string(study.rows.size()), std::to_string(arguments.row)})};
    rows.push_back(&study.rows[static_cast<std::size_t>(arguments.row - 1)]);
  } else {
    for (const StudyRow& row : study.rows) rows.push_back(&row);
  }
  const int jobs = arguments.jobs > 0
                       ? arguments.jobs
                       : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  const int failed = runRows(study, rows, jobs, arguments, batchProgram);
  if (arguments.row == 0) gather(study);
  return failed == 0 ? 0 : 1;
}

}  // namespace batch
