#include "batch_run.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <system_error>

#include <unistd.h>

#include "batch_language.h"
#include "batch_messages.h"
#include "folder_lock.h"
#include "materials/material_object.h"
#include "model/object_2d.h"
#include "model/shape_file.h"
#include "platform/caseless_file.h"
#include "platform/io_error.h"
#include "platform/termination.h"
#include "plugin_host/plugin_command.h"
#include "plugin_host/task_registry.h"
#include "postproc/eigenfrequency_file.h"
#include "postproc/run_results.h"
#include "result_files.h"
#include "result_set.h"
#include "run_folder.h"
#include "run_settings.h"

#ifdef TORVIS_IMPEDANCE_PICTURE
#include <QApplication>

#include "frontend/impedance_chart.h"
#endif

namespace batch {
namespace {

namespace fs = std::filesystem;

/// Seconds since `start`, as " (1.23 с)".
std::string elapsed(std::chrono::steady_clock::time_point start) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, say(" (%1 с)", {"%.2f"}).c_str(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return buffer;
}

void progress(const std::string& line) {
  std::fprintf(stderr, "torvis-batch: %s\n", line.c_str());
  std::fflush(stderr);
}

[[noreturn]] void fail(std::string reason) {
  throw BatchFailure{std::move(reason)};
}

/// Where a run's plug-ins come from and where they work.
struct Workplace {
  std::string programFolder;  ///< holds torvis_tasks.ini and the solvers folder
  std::string work;           ///< the folder the plug-ins and programs work in, ending in '/'
};

/// Installs the batch sink as the process-wide one for the run.
class SinkGuard {
 public:
  explicit SinkGuard(platform::UserMessages& sink) { platform::setMessageSink(&sink); }
  ~SinkGuard() { platform::setMessageSink(nullptr); }
  SinkGuard(const SinkGuard&) = delete;
  SinkGuard& operator=(const SinkGuard&) = delete;
};

/// The last message shown, as a reason ("caption: text"), or `fallback`.
std::string lastMessage(const BatchMessages& messages, const std::string& fallback) {
  if (messages.shown().empty()) return fallback;
  const auto& m = messages.shown().back();
  return m.caption + ": " + m.text;
}

bool fileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(platform::resolveCaseless(path), ec);
}

void checkTaskType(const std::string& registry, const std::string& taskType) {
  if (!fileExists(registry)) fail(say("нет реестра типов задач %1", {registry}));
  plugin_host::TaskRegistry tasks(registry);
  if (tasks.exists(taskType)) return;
  std::string known;
  for (const std::string& name : tasks.taskTypes())
    known += (known.empty() ? "\"" : ", \"") + name + "\"";
  fail(say("тип задачи \"%1\" не найден в %2", {taskType, registry}) +
       (known.empty() ? "" : say("; есть: %1", {known})));
}

void loadModel(model::Object_2D& model, const std::string& file, BatchMessages& messages) {
  if (!fileExists(file)) fail(say("нет файла модели %1", {file}));
  if (!model::loadShapeFile(model, file, messages))
    fail(lastMessage(messages, say("не удалось прочитать файл модели %1", {file})));
  progress(say("модель %1: вершин %2, рёбер %3, областей и отверстий %4",
               {file, std::to_string(model.Vertices.Count() - 1),
                std::to_string(model.Edges.Count() - 1), std::to_string(model.Areas.Count() - 1)}));
}

void connectMaterials(model::Object_2D& model, const std::string& baseFile,
                      BatchMessages& messages) {
  // Opening a missing base would create an empty file: refuse instead.
  if (!fileExists(baseFile)) fail(say("нет базы материалов %1", {baseFile}));
  materials::MaterialObject base;
  base.openBase(platform::resolveCaseless(baseFile).string());
  if (!base.isOpen()) fail(say("не удаётся открыть базу материалов %1", {baseFile}));
  model::reconnectMaterials(model, base, messages);
  for (int a = 1; a < model.Areas.Count(); ++a) {
    const model::SubAreaPoint* area = model.Areas.get(a);
    if (!area || area->IsHole || area->MaterialIndex != -1) continue;
    progress(say("область \"%1\": материала \"%2\" нет в базе %3",
                 {area->Name, area->MaterialName, baseFile}) +
             (materials::isBlank(area->Material) ? ""
                                                 : say("; считается с копией из файла модели")));
  }
}

/// Announces "<stage> (<plug-in>)" with the plug-in the task type registers
/// under `key`, then calls its `entry` on the model with fresh messages;
/// fails with the plug-in's last message, else `notCalled`, when it could not
/// be called. Returns when the call started.
std::chrono::steady_clock::time_point runPlugin(model::Object_2D& model, const Workplace& place,
                                                const std::string& taskType, const char* key,
                                                plugin_host::PluginEntry entry,
                                                const std::string& stage,
                                                const std::string& notCalled,
                                                BatchMessages& messages) {
  progress(stage + " (" +
           plugin_host::TaskRegistry(plugin_host::registryPath(place.programFolder))
               .value(taskType, key) +
           ")");
  messages.clear();
  const auto start = std::chrono::steady_clock::now();
  model::Object_2D* variable = &model;
  const bool called =
      plugin_host::runTaskCommand(place.programFolder, taskType, key, entry, &variable, messages,
                                  place.work);
  if (const int signal = platform::terminationSignal()) throw BatchTerminated{signal};
  if (!called) fail(lastMessage(messages, notCalled));
  return start;
}

void buildMesh(model::Object_2D& model, const Workplace& place, const std::string& taskType,
               BatchMessages& messages) {
  const auto start = runPlugin(model, place, taskType, plugin_host::kTriangulatorKey,
                               plugin_host::PluginEntry::BuildMesh2D, say("построение разбиения"),
                               say("триангулятор не вызван"), messages);
  if (model.Nodes.Count() <= 1 || model.Elements.Count() <= 1)
    fail(lastMessage(messages, say("разбиение не построено")));
  const int nodes = model.Nodes.Count() - 1;
  const int edges = model.MeshEdges.Count() - 1;
  const int elements = model.Elements.Count() - 1;
  progress(say("разбиение: узлов %1, рёбер %2, элементов %3",
               {std::to_string(nodes), std::to_string(edges), std::to_string(elements)}) +
           elapsed(start));
}

/// The compute command's checks before any solver is touched.
void checkReadyToSolve(const model::Object_2D& model) {
  if (model.Nodes.Count() < 1) fail(say("Область не триангулирована"));
  for (int a = 1; a < model.Areas.Count(); ++a) {
    const model::SubAreaPoint* area = model.Areas.get(a);
    if (area && !area->IsHole && materials::isBlank(area->Material))
      fail(say("Для области \"%1\" не задан материал.", {area->Name}));
  }
}

void checkFinite(const NodalValues& values, const std::string& what) {
  for (const auto* column : {&values.u, &values.v, &values.phi})
    for (double v : *column)
      if (!std::isfinite(v))
        fail(say("%1 содержат нечисловые значения: система вырождена (проверьте закрепления)",
                 {what}));
}

/// Displacements a thousand times the size of the body are no result of a
/// small-strain analysis: the solver programs report no failure when a
/// system is singular (a body held nowhere, a frequency on an
/// eigenfrequency) and write whatever the factorisation left.
void checkPlausible(const model::Object_2D& model, const NodalValues& values) {
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  bool first = true;
  for (int i = 1; i < model.Nodes.Count(); ++i) {
    const model::VertexRecord* n = model.Nodes.get(i);
    if (!n) continue;
    const double x = static_cast<double>(n->X), y = static_cast<double>(n->Y);
    xmin = first ? x : std::min(xmin, x);
    xmax = first ? x : std::max(xmax, x);
    ymin = first ? y : std::min(ymin, y);
    ymax = first ? y : std::max(ymax, y);
    first = false;
  }
  const double size = std::max(xmax - xmin, ymax - ymin);
  double largest = 0;
  for (std::size_t i = 0; i < values.u.size(); ++i)
    largest = std::max({largest, std::fabs(values.u[i]), std::fabs(values.v[i])});
  if (size > 0 && largest > 1e3 * size) {
    char ratio[32];
    std::snprintf(ratio, sizeof ratio, "%.1e", largest / size);
    fail(say("перемещения в %1 раз больше размеров тела: система вырождена (тело не закреплено "
             "или частота совпала с собственной)",
             {ratio}));
  }
}

/// Solves and judges the run from its files; a failure names the reason the
/// files give, followed by what the plug-in said, if anything.
void solve(model::Object_2D& model, const Workplace& place, const std::string& taskType,
           postproc::RunResults& results, BatchMessages& messages) {
  results.removeOldResults();
  const auto start =
      runPlugin(model, place, taskType, plugin_host::kSolverKey, plugin_host::PluginEntry::Solve2D,
                say("расчёт"), say("решатель не вызван"), messages);
  const bool multiValue =
      plugin_host::IsMultiValue(plugin_host::registryPath(place.programFolder), taskType);
  const postproc::RunStatus status = results.judgeComputation(model, multiValue);
  if (!status.ok)
    fail(status.message +
         (messages.shown().empty() ? "" : " (" + lastMessage(messages, "") + ")"));
  progress(say("расчёт завершён") + elapsed(start));
}

/// The registered post-processor as the run finds it: by its path in the
/// solvers folder when it is installed there and the run works elsewhere.
std::string installedPostprocessor(const std::string& value, const Workplace& place) {
  const std::string solvers = plugin_host::solversFolder(place.programFolder);
  if (value.empty() || value.find('/') != std::string::npos || place.work == solvers)
    return value;
  for (const std::string& candidate :
       {value, value.size() > 4 ? value.substr(0, value.size() - 4) : value})
    if (const auto found = platform::findCaseless(solvers, candidate)) return found->string();
  return value;
}

/// Runs the task type's post-processor on the solution in the model; returns
/// the names of the quantities it loaded into slots 4 and up.
std::vector<std::string> postprocess(model::Object_2D& model, const Workplace& place,
                                     const std::string& taskType, postproc::RunResults& results,
                                     BatchMessages& messages) {
  const std::string value = installedPostprocessor(
      plugin_host::TaskRegistry(plugin_host::registryPath(place.programFolder))
          .value(taskType, plugin_host::kPostprocessorKey),
      place);
  messages.clear();
  const auto run = results.runPostprocessor(value, taskType, model, {}, messages, true, nullptr);
  if (const int signal = platform::terminationSignal()) throw BatchTerminated{signal};
  if (!run.status.ok) fail(say("постпроцессор: %1", {run.status.message}));
  if (run.quantities.size() <= 3)
    fail(say("постпроцессор %1 не записал ни одной величины", {value}) +
         (messages.shown().empty() ? "" : " (" + lastMessage(messages, "") + ")"));
  return {run.quantities.begin() + 3, run.quantities.end()};
}

/// The results folder (ending in '/'); made only when results are written
/// (a test of it before the run leaves nothing behind).
std::string outputFolder(const BatchArguments& arguments) {
  const fs::path folder = arguments.outFolder.empty()
                              ? fs::path(fs::path(arguments.modelFile).stem().string() + "_results")
                              : fs::path(arguments.outFolder);
  return fs::absolute(folder).string() + "/";
}

/// Whether `name` is a mode file this driver writes for `stem`:
/// <stem>_modeNN_<frequency>Hz.vtk.
bool isModeFile(const std::string& name, const std::string& stem) {
  const std::string head = stem + "_mode";
  if (name.rfind(head, 0) != 0 || name.size() < head.size() + 8) return false;
  std::size_t i = head.size();
  const std::size_t digits = i;
  while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
  return i - digits >= 2 && name[i] == '_' && name.compare(name.size() - 6, 6, "Hz.vtk") == 0;
}

/// The files an earlier run of the same model wrote, which a new set
/// replaces even where it has no file of the same name: a static run after
/// an eigenfrequency or frequency-response run (or one with fewer modes)
/// would otherwise leave the earlier run's files beside its own.
std::function<bool(const std::string&)> earlierRunFiles(const std::string& stem) {
  return [stem](const std::string& name) {
    for (const char* suffix : {".vtk", ".csv", "_eigenfrequencies.csv", "_impedance.csv",
                               "_resonances.csv", "_capacitances.csv", "_impedance.png"})
      if (name == stem + suffix) return true;
    return isModeFile(name, stem);
  };
}

/// What a run writes besides the task: where, under which name and title,
/// and whether the post-processor's quantities go with the values.
struct Output {
  std::string folder;  ///< results folder, ending in '/'
  std::string stem;
  std::string title;
  bool postprocess = false;
};

void writeStatic(model::Object_2D& model, const Workplace& place, const std::string& taskType,
                 postproc::RunResults& results, BatchMessages& messages, const Output& output) {
  const std::string& out = output.folder;
  const std::string& stem = output.stem;
  const NodalValues plain = takeNodalValues(model);
  checkPlausible(model, plain);
  const NodalValues values =
      output.postprocess
          ? takeNodalValues(model, postprocess(model, place, taskType, results, messages))
          : plain;
  // The frequency the solver program ran at (0 for a static run) goes with
  // the results, so that files of a frequency sweep can be told apart.
  std::vector<std::pair<std::string, double>> fieldData;
  if (const auto omega = results.runAngularFrequency())
    fieldData = {{"omega", *omega}, {"frequency_Hz", *omega / (2 * M_PI)}};
  const std::string& title = output.title;
  ResultSet set(out);
  writeVtk(set.stage(stem + ".vtk"), model, values, title, fieldData);
  writeNodalCsv(set.stage(stem + ".csv"), model, {values});
  set.commit(earlierRunFiles(stem));
  progress(say("записаны %1 и %2", {out + stem + ".vtk", stem + ".csv"}));
}

void writeModes(model::Object_2D& model, const Workplace& place, const std::string& taskType,
                postproc::RunResults& results, BatchMessages& messages, const Output& output) {
  const std::string& out = output.folder;
  const std::string& stem = output.stem;
  const std::string& title = output.title;
  const auto omegas = results.angularFrequencies();
  if (!omegas || omegas->empty())
    fail(omegas ? say("программа расчёта не нашла собственных частот (файл %1 пуст)",
                      {postproc::kEigenfrequencyFile})
                : say("программа расчёта не нашла собственных частот (файл %1 не записан)",
                      {postproc::kEigenfrequencyFile}));
  // Every mode is read and checked before anything is written.
  std::vector<NodalValues> sets;
  for (std::size_t k = 1; k <= omegas->size(); ++k) {
    if (!results.loadMode(static_cast<int>(k), model))
      fail(say("нет формы колебаний %1 в файле %2",
               {std::to_string(k), postproc::kModeShapeFile}));
    checkFinite(takeNodalValues(model), say("формы колебаний"));
    sets.push_back(output.postprocess
                       ? takeNodalValues(model,
                                         postprocess(model, place, taskType, results, messages))
                       : takeNodalValues(model));
  }
  ResultSet set(out);
  writeEigenfrequencyCsv(set.stage(stem + "_eigenfrequencies.csv"), *omegas);
  for (std::size_t k = 1; k <= sets.size(); ++k) {
    const double omega = (*omegas)[k - 1];
    char number[8];
    std::snprintf(number, sizeof number, "%02zu", k);
    const std::string name = stem + "_mode" + number + "_" + frequencyLabel(omega) + "Hz.vtk";
    writeVtk(set.stage(name), model, sets[k - 1], title + say(", форма %1", {std::to_string(k)}),
             {{"omega", omega}, {"frequency_Hz", omega / (2 * M_PI)}});
  }
  writeNodalCsv(set.stage(stem + ".csv"), model, sets);
  set.commit(earlierRunFiles(stem));
  progress(say("собственных частот: %1; записаны %2, %3 и %4 файлов форм %5",
               {std::to_string(omegas->size()), out + stem + "_eigenfrequencies.csv",
                stem + ".csv", std::to_string(sets.size()), stem + "_modeNN_*Hz.vtk"}));
}

/// The impedance curve as a picture. Drawing text needs a QApplication; the
/// batch makes one on first use, off screen when there is no display.
void writeImpedancePicture(const std::string& path, const std::vector<fem::ImpedancePoint>& curve,
                           const fem::ResonanceTable& table, const std::string& title) {
#ifdef TORVIS_IMPEDANCE_PICTURE
  if (!QCoreApplication::instance()) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "torvis-batch";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives until the program ends
  }
  if (!frontend::saveImpedancePng({curve, table}, frontend::logarithmicSpacing(curve), QString::fromStdString(title),
                                  QString::fromStdString(path)))
    throw platform::IoError(path, say("не удаётся записать рисунок"));
#else
  (void)path, (void)curve, (void)table, (void)title;
#endif
}

/// The tables of a frequency response: the curve, the resonance pairs and
/// the capacitances as CSV, and the curve as a picture.
void writeSweep(const postproc::RunResults& results, const Output& output) {
  const std::string& out = output.folder;
  const std::string& stem = output.stem;
  std::vector<fem::ImpedancePoint> curve;
  fem::ResonanceTable table;
  try {
    curve = results.impedanceCurve();
    table = results.resonanceTable();
  } catch (const std::runtime_error& e) {
    fail(say("частотная характеристика не прочитана: %1", {e.what()}));
  }
  ResultSet set(out);
  writeImpedanceCsv(set.stage(stem + "_impedance.csv"), curve);
  writeResonanceCsv(set.stage(stem + "_resonances.csv"), table);
  writeCapacitanceCsv(set.stage(stem + "_capacitances.csv"), table);
  writeImpedancePicture(set.stage(stem + "_impedance.png"), curve, table, output.title);
  set.commit(earlierRunFiles(stem));
  for (const fem::ResonancePair& p : table.pairs) {
    char line[160];
    std::snprintf(line, sizeof line,
                  say("резонанс %1 Гц, антирезонанс %2 Гц, keff %3", {"%.6g", "%.6g", "%.4f"}).c_str(),
                  p.fr, p.fa, p.keff);
    progress(line);
  }
  progress(say("точек: %1; записаны %2, %3, %4 и %5",
               {std::to_string(curve.size()), out + stem + "_impedance.csv",
                stem + "_resonances.csv", stem + "_capacitances.csv", stem + "_impedance.png"}));
}

/// Runs the steps from the model file to the results in `place`.
void runIn(const Workplace& place, const BatchArguments& arguments, const std::string& out,
           BatchMessages& messages) {
  auto model = std::make_unique<model::Object_2D>();
  loadModel(*model, arguments.modelFile, messages);
  connectMaterials(*model,
                   arguments.materialsFile.empty() ? place.programFolder + "Materials.mb"
                                                   : arguments.materialsFile,
                   messages);
  buildMesh(*model, place, arguments.taskType, messages);
  checkReadyToSolve(*model);
  postproc::RunResults results(place.work);
  try {
    solve(*model, place, arguments.taskType, results, messages);
  } catch (const BatchFailure&) {
    // What the solver program said last, before the reason.
    const std::string log = lastLines(place.work + "solver_output.txt", 5);
    if (!log.empty()) progress(say("последние строки журнала программы расчёта:") + "\n" + log);
    throw;
  }

  Output output;
  output.folder = out;
  output.stem = fs::path(arguments.modelFile).stem().string();
  output.title = "TORVIS: " + output.stem + ", " + arguments.taskType;
  output.postprocess = arguments.postprocess;
  const std::string registry = plugin_host::registryPath(place.programFolder);
  try {
    if (results.frequencyResponse())
      writeSweep(results, output);
    else if (plugin_host::IsMultiValue(registry, arguments.taskType))
      writeModes(*model, place, arguments.taskType, results, messages, output);
    else
      writeStatic(*model, place, arguments.taskType, results, messages, output);
  } catch (const platform::IoError& e) {
    fail(e.what());
  }
}

/// The run in the shared solvers folder, one at a time there.
void runShared(const BatchArguments& arguments, const std::string& programFolder,
               const std::string& out, BatchMessages& messages) {
  const std::string solvers = plugin_host::solversFolder(programFolder);
  const FolderLock lock(solvers);
  if (!lock.fileUsable())
    fail(say("не удаётся создать %1 (есть ли папка solvers и право записи в неё?)",
             {solvers + kLockFileName}));
  if (!lock.held())
    fail(say("в папке %1 уже идёт другой расчёт (решатели обмениваются файлами через неё)",
             {solvers}));
  runIn({programFolder, solvers}, arguments, out, messages);
}

/// The run in a private folder with the run's copies of the parameter files.
void runPrivate(const BatchArguments& arguments, const std::string& programFolder,
                const std::string& out, BatchMessages& messages) {
  const bool chosen = !arguments.workFolder.empty();
  const std::string path = chosen ? arguments.workFolder
                                  : out + ".run-" + std::to_string(::getpid());
  std::unique_ptr<RunFolder> folder;
  try {
    folder = std::make_unique<RunFolder>(path, plugin_host::solversFolder(programFolder), chosen);
    const plugin_host::TaskRegistry tasks(plugin_host::registryPath(programFolder));
    applySettings(arguments.settings, folder->path(),
                  tasks.value(arguments.taskType, plugin_host::kTriangulatorKey),
                  tasks.value(arguments.taskType, plugin_host::kSolverKey));
  } catch (const platform::IoError& e) {
    fail(e.what());
  }
  runIn({programFolder, folder->path()}, arguments, out, messages);
}

}  // namespace

void runBatch(const BatchArguments& arguments, const std::string& programFolder) {
  BatchMessages messages;
  SinkGuard sink(messages);
  checkTaskType(plugin_host::registryPath(programFolder), arguments.taskType);
  const std::string out = outputFolder(arguments);
  try {
    checkWritableFolder(out);
  } catch (const platform::IoError& e) {
    fail(e.what());
  }
  if (arguments.sharedSolvers)
    runShared(arguments, programFolder, out, messages);
  else
    runPrivate(arguments, programFolder, out, messages);
}

}  // namespace batch
