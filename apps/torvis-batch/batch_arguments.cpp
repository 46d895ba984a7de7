#include "batch_arguments.h"

namespace batch {

namespace {

bool takesValue(const std::string& option) {
  return option == "--task" || option == "--out" || option == "--materials" ||
         option == "--workdir" || option == "--study" || option == "--jobs" ||
         option == "--row" || isSettingWithValue(option);
}

/// A whole positive number of at most `most`.
bool positiveCount(const std::string& text, int most, int& value) {
  if (text.empty() || text.size() > 9 ||
      text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  value = std::stoi(text);
  return value >= 1 && value <= most;
}

/// One option with its value; false with `error` set when it is wrong.
bool takeValue(BatchArguments& a, const std::string& option, const std::string& value,
               std::string& error) {
  if (option == "--task") {
    a.taskType = value;
  } else if (option == "--out") {
    a.outFolder = value;
  } else if (option == "--materials") {
    a.materialsFile = value;
  } else if (option == "--workdir") {
    a.workFolder = value;
  } else if (option == "--study") {
    a.studyFile = value;
  } else if (option == "--jobs") {
    if (!positiveCount(value, 1024, a.jobs)) {
      error = "--jobs ждёт число процессов от 1 до 1024, а не \"" + value + "\"";
      return false;
    }
  } else if (option == "--row") {
    if (!positiveCount(value, 99999999, a.row)) {
      error = "--row ждёт номер строки исследования (с 1), а не \"" + value + "\"";
      return false;
    }
  } else {
    return takeSettingValue(option, value, a.settings, error);
  }
  return true;
}

/// The combinations of options that make no sense together.
bool consistent(const BatchArguments& a, std::string& error) {
  if (a.mode == BatchArguments::Mode::Study) {
    if (!a.modelFile.empty() || !a.taskType.empty() || a.settings.any() ||
        !a.workFolder.empty() || a.sharedSolvers) {
      error = "с --study модели, типы задач и настройки задаются столбцами файла исследования";
      return false;
    }
    if (a.row != 0 && a.gather) {
      error = "--row и --gather не сочетаются";
      return false;
    }
    return true;
  }
  if (a.row != 0 || a.gather || a.jobs != 0) {
    error = "--jobs, --row и --gather относятся к --study";
    return false;
  }
  if (a.modelFile.empty()) {
    error = "не указан файл модели (см. --help)";
    return false;
  }
  if (a.taskType.empty()) {
    error = "не указан тип задачи: --task ИМЯ (имена — разделы torvis_tasks.ini)";
    return false;
  }
  if (a.sharedSolvers && (a.settings.any() || !a.workFolder.empty())) {
    error = "с --shared-solvers расчёт идёт в общей папке solvers: ключи настроек и --workdir "
            "не сочетаются с ним";
    return false;
  }
  return true;
}

}  // namespace

std::optional<BatchArguments> parseArguments(const std::vector<std::string>& args,
                                             std::string& error) {
  BatchArguments a;
  if (args.empty()) {
    error = "не указан файл модели (см. --help)";
    return std::nullopt;
  }
  // --help anywhere wins, as a user adds it to a command that went wrong;
  // only a value of an option is not taken for it.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (takesValue(args[i])) {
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
    if (takesValue(arg)) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "после " + arg + " нужно значение";
        return std::nullopt;
      }
      if (!takeValue(a, arg, args[++i], error)) return std::nullopt;
    } else if (arg == "--plane-stress" || arg == "--plane-strain") {
      a.settings.planeStress = arg == "--plane-stress";
    } else if (arg == "--postprocess") {
      a.postprocess = true;
    } else if (arg == "--shared-solvers") {
      a.sharedSolvers = true;
    } else if (arg == "--gather") {
      a.gather = true;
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
  if (!a.studyFile.empty()) a.mode = BatchArguments::Mode::Study;
  if (!consistent(a, error)) return std::nullopt;
  return a;
}

std::string helpText() {
  return R"(torvis-batch: расчёт модели без окон.

  torvis-batch МОДЕЛЬ.sdo --task ТИП [--out ПАПКА] [--materials ФАЙЛ] [--postprocess]
               [настройки] [--workdir ПАПКА | --shared-solvers]
  torvis-batch --study ИССЛЕДОВАНИЕ.csv [--out ПАПКА] [--materials ФАЙЛ]
               [--jobs N] [--row K | --gather]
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
     Файлы пишутся под временными именами и занимают свои места, только когда
     записан весь набор: при нехватке места прежние результаты остаются
     целыми. Файлы форм колебаний и список частот этой модели от прежнего
     расчёта (ИМЯ_modeNN_*Hz.vtk, ИМЯ_eigenfrequencies.csv) удаляются из
     ПАПКИ, другие файлы остаются.

Настройки (только для этого расчёта; файлы папки программы не меняются):
  --element-area A     площадь элемента по умолчанию (для областей без своей)
  --min-angle ГРАД     наименьший угол элемента, от 1 до 33 градусов
  --frequency F        частота, Гц (статические и гармонические задачи)
  --modes N            число собственных частот
  --shift F            сдвиг поиска собственных частот, Гц
  --range F1:F2        собственные частоты в интервале F1..F2, Гц
  --plane-stress       плоское напряжённое состояние (плоская гармоническая задача)
  --plane-strain       плоская деформация (плоская гармоническая задача)

Папка расчёта: каждый расчёт идёт в своей папке с копиями файлов параметров
из solvers (*.ini, DATA19.TXT) и файлами обмена с программами расчёта; там же
журнал программ (solver_output.txt, solver_errors.txt). По умолчанию это
временная папка внутри ПАПКИ результатов, она удаляется после расчёта;
--workdir ПАПКА задаёт её явно, и тогда она остаётся. Поэтому расчёты одной
установки могут идти одновременно. С --shared-solvers расчёт идёт в общей
папке solvers, как в окне программы; там одновременно идёт только один расчёт.

Исследование (--study): первая строка файла CSV называет столбцы model и task
и любые настройки без дефисов (element-area, frequency, modes, shift, range,
plane-stress, plane-strain); каждая следующая строка — один расчёт (пути
моделей — относительно файла исследования). Строки считаются на N процессах
(--jobs, по умолчанию по числу ядер); строка K пишет ПАПКА/row_K/ (по
умолчанию ПАПКА — ИМЯ_results рядом с файлом исследования), итог всех строк —
ПАПКА/study_results.csv (row, model, status, folder, наибольшие |U|, |V|,
|Phi| или собственные частоты f1_Hz, ...). --row K считает одну строку (задача
массива заданий на кластере), --gather только собирает study_results.csv из
готовых строк; примеры для Slurm и GNU parallel — в examples/cluster.

Ход работы печатается в стандартный поток ошибок. Код возврата 0 при успехе;
1 — расчёт не удался (последняя строка называет причину; для исследования —
не удалась хотя бы одна строка); 2 — ошибка в командной строке. Сигналы
SIGTERM, SIGINT и SIGHUP завершают идущую программу расчёта, затем и сам
расчёт.
)";
}

}  // namespace batch
