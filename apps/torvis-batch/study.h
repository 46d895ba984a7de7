#pragma once
// Parameter studies: a CSV file whose header names the columns `model` and
// `task` and then any of the settings options without their dashes
// (`element-area`, `frequency`, `modes`, ...); every further row is one run,
// with model paths relative to the study file. Each row runs as a
// torvis-batch process of its own, in a private folder, so rows run side by
// side on as many processes as asked (or as cores). Row K's results go to
// <results>/row_K/ with its log run.log and row_result.csv (its status and
// headline numbers); study_results.csv in <results> gathers the rows.
// On a cluster every row is a job of its own (--row K) and one more step
// gathers them (--gather).
#include <string>
#include <vector>

#include "batch_arguments.h"

namespace batch {

struct StudyRow {
  int number = 0;     ///< 1-based, counted after the header
  std::string model;  ///< as written in the study file
  std::string task;
  std::vector<std::string> options;  ///< command-line words of the row's settings
};

struct Study {
  std::string file;            ///< absolute path of the study file
  std::string resultsFolder;   ///< ends with '/'
  std::vector<StudyRow> rows;
};

/// A study file that cannot be used: a command-line error.
struct StudyError {
  std::string reason;
};

/// Reads the study file; `outFolder` overrides the results folder
/// ("<study name>_results" beside the study file). Throws StudyError.
Study readStudy(const std::string& file, const std::string& outFolder);

/// Fields of one CSV line (double quotes around a field that holds commas
/// or quotes, "" for a quote inside).
std::vector<std::string> splitCsvLine(const std::string& line);
/// The field quoted for CSV where it needs to be.
std::string csvField(const std::string& text);

/// Runs the study as the arguments say (all rows on `jobs` processes, one
/// row, or the gathering only). `batchProgram` is the torvis-batch to start
/// for a row. Returns the exit code: 0 when every row run succeeded (or the
/// gathering was written), 1 otherwise.
int runStudy(const BatchArguments& arguments, const std::string& batchProgram);

}  // namespace batch
