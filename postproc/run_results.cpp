#include "postproc/run_results.h"

#include <cmath>
#include <fstream>

#include "platform/caseless_file.h"
#include "platform/text_encoding.h"
#include "plugin_host/postprocessor_launch.h"
#include "postproc/eigenfrequency_file.h"
#include "postproc/postprocessor_files.h"
#include "postproc/solver_files.h"

namespace postproc {
namespace {

constexpr const char* kResultFile = "DEFORM.TXT";
constexpr const char* kRunLog = "REZULT1.TXT";
constexpr const char* kParameterFile = "DATA1.TXT";

bool finiteSolution(const model::Object_2D& model) {
  for (int i = 1; i < model.Nodes.Count(); ++i)
    if (const auto* n = model.Nodes.get(i))
      for (int slot = 1; slot <= 3; ++slot)
        if (!std::isfinite(n->Results[slot])) return false;
  return true;
}

RunStatus failed(std::string message) {
  return {false, std::move(message)};
}

/// The first non-empty line of a text file (Windows-1251 or UTF-8).
std::string firstLine(const std::string& path) {
  std::ifstream in(platform::resolveCaseless(path), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) return platform::decodeFileText(line);
  }
  return "";
}

}  // namespace

RunResults::RunResults(std::string solversFolder) : folder_(std::move(solversFolder)) {}

void RunResults::removeOldResults() const {
  postproc::removeOldResults(folder_);
}

void RunResults::clearDerived(model::Object_2D& model) {
  for (int i = 1; i < model.Nodes.Count(); ++i)
    if (auto* n = model.Nodes.get(i))
      for (int slot = 4; slot <= 35; ++slot) n->Results[static_cast<std::size_t>(slot)] = 0;
}

bool RunResults::frequencyResponse() const {
  return platform::findCaseless(folder_, fem::kImpedanceFile).has_value();
}

std::vector<fem::ImpedancePoint> RunResults::impedanceCurve() const {
  return fem::readImpedanceTable(folder_);
}

fem::ResonanceTable RunResults::resonanceTable() const {
  return fem::readResonanceTable(folder_);
}

RunStatus RunResults::judgeComputation(model::Object_2D& model, bool multiValue) {
  mode_ = 0;
  clearDerived(model);
  if (frequencyResponse()) {
    try {
      impedanceCurve();
      resonanceTable();
    } catch (const std::exception& e) {
      return failed(std::string("программа расчёта не записала годную частотную характеристику (") +
                    e.what() + ")");
    }
    return {};
  }
  if (multiValue) {
    const auto omegas = angularFrequencies();
    if (!omegas || omegas->empty())
      return failed("программа расчёта не нашла собственных частот (файл " +
                    std::string(kEigenfrequencyFile) + (omegas ? " пуст)" : " не записан)"));
    if (!loadMode(1, model))
      return failed("нет формы колебаний 1 в файле " + std::string(kModeShapeFile));
  } else {
    const int nodes = model.Nodes.Count() - 1;
    const int lines = countNodalResultLines(folder_ + kResultFile);
    if (lines < nodes)
      return failed("программа расчёта не записала результаты: в " + std::string(kResultFile) +
                    " " + std::to_string(lines) + " строк вместо " + std::to_string(nodes) +
                    " и более");
  }
  const std::vector<int> steps = failedSolutionSteps(folder_ + kRunLog);
  if (!steps.empty())
    return failed("решение не удалось: журнал " + std::string(kRunLog) + " сообщает IFLAG " +
                  std::to_string(steps.front()) + " (вырожденная система: проверьте закрепления)");
  if (!finiteSolution(model))
    return failed(std::string(multiValue ? "формы колебаний" : "результаты") +
                  " содержат нечисловые значения: система вырождена (проверьте закрепления)");
  return {};
}

std::optional<std::vector<double>> RunResults::angularFrequencies() const {
  return readAngularFrequencies(folder_ + kEigenfrequencyFile);
}

std::vector<std::string> RunResults::eigenfrequencyItems() const {
  return ReadEigenfrequencies(folder_ + kEigenfrequencyFile);
}

std::optional<double> RunResults::runAngularFrequency() const {
  return readRunAngularFrequency(folder_ + kParameterFile);
}

bool RunResults::loadMode(int k, model::Object_2D& model) {
  const bool read = ReadModeShape(folder_ + kModeShapeFile, k, model);
  if (k != mode_) clearDerived(model);
  if (!read) return false;
  mode_ = k;
  return true;
}

RunResults::Postprocessed RunResults::runPostprocessor(
    const std::string& value, const std::string& taskType, model::Object_2D& model,
    const platform::WaitHooks& hooks, platform::UserMessages& messages, bool writeSelection,
    const std::function<void()>& advanceProgress) {
  constexpr const char* kCaption = "TORVIS DLL Manager";
  Postprocessed out;
  if (value.empty()) {
    out.status = failed("Для типа задачи \"" + taskType + "\" постпроцессор не задан.");
    messages.show(kCaption, out.status.message);
    return out;
  }
  writeModeSelection(folder_, std::max(mode_, 1));
  platform::removeCaseVariants(folder_ + kPostprocessorErrorFile);
  int exitCode = 0;
  out.quantities = plugin_host::RunPostprocessor(value, folder_, model, hooks, messages,
                                                 advanceProgress, writeSelection, &exitCode);
  if (exitCode == -1) {
    out.status = failed("Файл " + folder_ + value + " не найден");
  } else if (exitCode != 0) {
    const std::string reason = firstLine(folder_ + kPostprocessorErrorFile);
    out.status =
        failed("Постпроцессор завершился с ошибкой" +
               (reason.empty() ? " (код " + std::to_string(exitCode) + ")" : ": " + reason));
    messages.show(kCaption, out.status.message);
  }
  return out;
}

}  // namespace postproc
