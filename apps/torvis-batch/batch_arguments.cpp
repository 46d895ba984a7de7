#include "batch_arguments.h"

namespace batch {

std::optional<BatchArguments> parseArguments(const std::vector<std::string>& args,
                                             std::string& error) {
  BatchArguments a;
  if (args.empty()) {
    error = "не указан файл модели (см. --help)";
    return std::nullopt;
  }
  // --help anywhere wins, as a user adds it to a command that went wrong;
  // only a value of --task, --out or --materials is not taken for it.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const bool takesValue = args[i] == "--task" || args[i] == "--out" || args[i] == "--materials";
    if (takesValue) {
      ++i;
      continue;
    }
    if (args[i] == "--help" || args[i] == "-h") {
      a.mode = BatchArguments::Mode::Help;
      return a;
    }
  }
  if (args[0] == "--summary") {
    if (args.size() != 2) {
      error = "--summary ждёт ровно один файл модели";
      return std::nullopt;
    }
    a.mode = BatchArguments::Mode::Summary;
    a.modelFile = args[1];
    return a;
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto valueOf = [&](std::string& target) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "после " + arg + " нужно значение";
        return false;
      }
      target = args[++i];
      return true;
    };
    if (arg == "--task") {
      if (!valueOf(a.taskType)) return std::nullopt;
    } else if (arg == "--out") {
      if (!valueOf(a.outFolder)) return std::nullopt;
    } else if (arg == "--materials") {
      if (!valueOf(a.materialsFile)) return std::nullopt;
    } else if (arg == "--postprocess") {
      a.postprocess = true;
    } else if (arg.rfind("--", 0) == 0) {
      error = "неизвестный ключ " + arg + " (см. --help)";
      return std::nullopt;
    } else if (a.modelFile.empty()) {
      a.modelFile = arg;
    } else {
      error = "лишний аргумент " + arg + " (файл модели уже указан: " + a.modelFile + ")";
      return std::nullopt;
    }
  }
  if (a.modelFile.empty()) {
    error = "не указан файл модели (см. --help)";
    return std::nullopt;
  }
  if (a.taskType.empty()) {
    error = "не указан тип задачи: --task ИМЯ (имена — разделы torvis_tasks.ini)";
    return std::nullopt;
  }
  return a;
}

std::string helpText() {
  return R"(torvis-batch: расчёт модели без окон.

  torvis-batch МОДЕЛЬ.sdo --task ТИП [--out ПАПКА] [--materials ФАЙЛ] [--postprocess]
  torvis-batch --summary МОДЕЛЬ.sdo
  torvis-batch --help

Расчёт:
  1. читает файл формы МОДЕЛЬ.sdo;
  2. связывает материалы областей с базой материалов (по умолчанию Materials.mb
     в папке программы, иначе --materials ФАЙЛ); материала, которого нет в
     базе, программа не добавляет: область считается с копией из файла модели;
  3. находит ТИП (имя раздела) в torvis_tasks.ini рядом с программой и
     вызывает его триангулятор (BuildMesh2D) и решатель (Solve2D) из папки
     solvers, как это делает окно программы;
  4. для задач с MultiValue=1 читает список собственных частот и формы
     колебаний;
     с --postprocess запускает постпроцессор типа задачи (ключ Postprocessor)
     на результате (на каждой форме колебаний) и добавляет его величины
     (деформации, напряжения, поля, энергии: файлы UZ_*.txt) к узловым
     данным VTK и столбцам CSV;
  5. пишет в ПАПКУ (по умолчанию ИМЯ_results в текущей папке):
       ИМЯ.vtk                       сетка и узловые U, V, Phi (ParaView, VTK legacy);
                                     частота расчёта (строка 3 DATA1.TXT) в
                                     FIELD-данных omega, frequency_Hz;
       ИМЯ_mode01_<f>Hz.vtk, ...     по файлу на форму колебаний (частота в имени
                                     и в FIELD-данных omega, frequency_Hz);
       ИМЯ.csv                       узлы: номер, x, y, U, V, Phi (для форм: по
                                     тройке столбцов на форму);
       ИМЯ_eigenfrequencies.csv      номер, omega (рад/с), частота (Гц).
     Файлы форм колебаний и список частот этой модели от прежнего расчёта
     (ИМЯ_modeNN_*Hz.vtk, ИМЯ_eigenfrequencies.csv) удаляются из ПАПКИ,
     другие файлы остаются.

Ход работы печатается в стандартный поток ошибок. Код возврата 0 при успехе;
1 — расчёт не удался (последняя строка называет причину); 2 — ошибка в
командной строке.

Одновременно в одной папке программы идёт только один расчёт (решатели
обмениваются файлами через папку solvers): второй отказывается с кодом 1.
)";
}

}  // namespace batch
