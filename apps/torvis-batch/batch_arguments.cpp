#include "batch_arguments.h"

#include "batch_language.h"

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
      error = say("--jobs ждёт число процессов от 1 до 1024, а не \"%1\"", {value});
      return false;
    }
  } else if (option == "--row") {
    if (!positiveCount(value, 99999999, a.row)) {
      error = say("--row ждёт номер строки исследования (с 1), а не \"%1\"", {value});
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
      error = say("с --study модели, типы задач и настройки задаются столбцами файла исследования");
      return false;
    }
    if (a.row != 0 && a.gather) {
      error = say("--row и --gather не сочетаются");
      return false;
    }
    return true;
  }
  if (a.row != 0 || a.gather || a.jobs != 0) {
    error = say("--jobs, --row и --gather относятся к --study");
    return false;
  }
  if (a.modelFile.empty()) {
    error = say("не указан файл модели (см. --help)");
    return false;
  }
  if (a.taskType.empty()) {
    error = say("не указан тип задачи: --task ИМЯ (имена — разделы torvis_tasks.ini)");
    return false;
  }
  if (a.sharedSolvers && (a.settings.any() || !a.workFolder.empty())) {
    error = say("с --shared-solvers расчёт идёт в общей папке solvers: ключи настроек и "
                "--workdir не сочетаются с ним");
    return false;
  }
  return true;
}

}  // namespace

std::optional<BatchArguments> parseArguments(const std::vector<std::string>& args,
                                             std::string& error) {
  BatchArguments a;
  if (args.empty()) {
    error = say("не указан файл модели (см. --help)");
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
      error = say("--summary ждёт ровно один файл модели");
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
        error = say("после %1 нужно значение", {arg});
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
      error = say("неизвестный ключ %1 (см. --help)", {arg});
      return std::nullopt;
    } else if (a.modelFile.empty()) {
      a.modelFile = arg;
    } else {
      error = say("лишний аргумент %1 (файл модели уже указан: %2)", {arg, a.modelFile});
      return std::nullopt;
    }
  }
  if (!a.studyFile.empty()) a.mode = BatchArguments::Mode::Study;
  if (!consistent(a, error)) return std::nullopt;
  return a;
}

namespace {

std::string englishHelp() {
  return R"(torvis-batch: computes a model without windows.

  torvis-batch MODEL.sdo --task TYPE [--out FOLDER] [--materials FILE] [--postprocess]
               [settings] [--workdir FOLDER | --shared-solvers]
  torvis-batch --study STUDY.csv [--out FOLDER] [--materials FILE]
               [--jobs N] [--row K | --gather]
  torvis-batch --summary MODEL.sdo
  torvis-batch --help

A run:
  1. reads the shape file MODEL.sdo;
  2. connects the areas' materials with the materials base (Materials.mb in
     the program folder, or --materials FILE); a material the base lacks is
     not added: the area is computed with the copy in the model file;
  3. finds TYPE (a section name) in torvis_tasks.ini beside the program and
     calls its mesh generator (BuildMesh2D) and solver (Solve2D) from the
     solvers folder, as the window program does;
  4. for tasks with MultiValue=1 reads the eigenfrequencies and mode shapes;
     with --postprocess runs the task type's post-processor (key
     Postprocessor) on the result (on every mode shape) and adds its
     quantities (strains, stresses, fields, energies: the UZ_*.txt files) to
     the VTK point data and the CSV columns;
  5. writes into FOLDER (default: NAME_results in the current folder):
       NAME.vtk                      the mesh with nodal U, V, Phi (ParaView, VTK legacy);
                                     the run's frequency (line 3 of DATA1.TXT)
                                     as FIELD data omega, frequency_Hz;
       NAME_mode01_<f>Hz.vtk, ...    one file a mode shape (the frequency in the
                                     name and as FIELD data omega, frequency_Hz);
       NAME.csv                      nodes: number, x, y, U, V, Phi (for modes:
                                     three columns a mode);
       NAME_eigenfrequencies.csv     number, omega (rad/s), frequency (Hz);
     for frequency-response tasks instead:
       NAME_impedance.csv            f_Hz, ReY_S, ImY_S, absZ_Ohm, phaseZ_deg;
       NAME_resonances.csv           fr_Hz, fa_Hz, keff per resonance-antiresonance pair;
       NAME_capacitances.csv         the body's capacitance at the first frequency and
                                     the mechanically clamped capacitance, F;
       NAME_impedance.png            |Z| and the phase of Z against frequency, fr and fa marked.
     The files are written under temporary names and take their places only
     when the whole set is written: on a full disk the earlier results stay
     whole. The new set replaces every file listed above that an earlier run
     of this model left in FOLDER (a static run removes earlier mode files,
     say); other files stay.

Settings (for this run only; the program folder's files do not change):
  --element-area A     default element area (for areas without their own)
  --min-angle DEG      smallest element angle, 1 to 33 degrees
  --frequency F        frequency, Hz (static and harmonic tasks)
  --modes N            number of eigenfrequencies
  --shift F            shift of the eigenfrequency search, Hz
  --range F1:F2        the eigenfrequencies between F1 and F2, Hz
  --plane-stress       plane stress (plane harmonic and frequency-response tasks)
  --plane-strain       plane strain (plane harmonic and frequency-response tasks)
  --sweep F1:F2:N[:log] frequency response: N points from F1 to F2, Hz,
                       evenly or (log) on a logarithmic scale
  --qm QM              mechanical quality factor (0: no mechanical losses)
  --tan-delta TD       dielectric loss tangent
  --depth D            depth of a plane body, m (results are for that depth)
  --solver PATH        factorisation of the solver programs: auto (by the model's
                       size), envelope or sparse (static, harmonic, eigen tasks)

Run folder: every run works in a folder of its own with copies of the
parameter files of solvers (*.ini, DATA19.TXT) and the files exchanged with
the solver programs; the programs' log is there too (solver_output.txt,
solver_errors.txt). By default it is a temporary folder inside the results
FOLDER, removed after the run; --workdir FOLDER names it, and then it stays.
So runs of one installation may go side by side. With --shared-solvers the
run works in the shared solvers folder, as the window program does; only one
run at a time works there.

Study (--study): the first line of the CSV file names the columns model and
task and any settings without their dashes (element-area, min-angle,
frequency, modes, shift, range, plane-stress, plane-strain, sweep, qm,
tan-delta, depth, solver); every further line is one run (model paths
relative to the study file). The rows run on N processes (--jobs, default:
one per core); row K writes FOLDER/row_K/ (FOLDER defaults to NAME_results beside
the study file), the rows together FOLDER/study_results.csv (row, model,
status, folder, the largest |U|, |V|, |Phi|, or the eigenfrequencies f1_Hz,
..., or for a frequency response the capacitances C_free_F, C_clamped_F and
the pairs fr1_Hz, fa1_Hz, keff1, ...). --row K runs one row (a task of a
cluster job array), --gather only gathers study_results.csv from the rows
computed; examples for Slurm and GNU parallel are in examples/cluster.

Progress goes to standard error. Exit status 0 on success; 1 when the run
failed (the last line names the reason; for a study: at least one row
failed); 2 for a wrong command line. SIGTERM, SIGINT and SIGHUP end the
running solver program, then the run.

Messages are in Russian unless the locale (LC_ALL, LC_MESSAGES, LANG) names
another language.
)";
}

}  // namespace

std::string helpText() {
  if (speaksEnglish()) return englishHelp();
  return std::string(R"(torvis-batch: расчёт модели без окон.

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
       ИМЯ_eigenfrequencies.csv      номер, omega (рад/с), частота (Гц);
     для задач о частотной характеристике вместо них:
       ИМЯ_impedance.csv             f_Hz, ReY_S, ImY_S, absZ_Ohm, phaseZ_deg;
       ИМЯ_resonances.csv            fr_Hz, fa_Hz, keff по парам резонанс-антирезонанс;
       ИМЯ_capacitances.csv          ёмкость тела на начальной частоте и ёмкость
                                     механически заторможенного тела, Ф;
       ИМЯ_impedance.png             |Z| и фаза Z по частоте с отметками fr и fa.
     Файлы пишутся под временными именами и занимают свои места, только когда
     записан весь набор: при нехватке места прежние результаты остаются
     целыми. Новый набор заменяет все перечисленные выше файлы, которые
     оставил в ПАПКЕ прежний расчёт этой модели (статический расчёт удаляет,
     например, прежние формы колебаний); другие файлы остаются.

Настройки (только для этого расчёта; файлы папки программы не меняются):
  --element-area A     площадь элемента по умолчанию (для областей без своей)
  --min-angle ГРАД     наименьший угол элемента, от 1 до 33 градусов
  --frequency F        частота, Гц (статические и гармонические задачи)
  --modes N            число собственных частот
  --shift F            сдвиг поиска собственных частот, Гц
  --range F1:F2        собственные частоты в интервале F1..F2, Гц
  --plane-stress       плоское напряжённое состояние (плоские гармоническая задача
                       и задача о частотной характеристике)
  --plane-strain       плоская деформация (плоские гармоническая задача и задача
                       о частотной характеристике)
  --sweep F1:F2:N[:log] частотная характеристика: N точек от F1 до F2, Гц,
                       равномерно или (log) в логарифмическом масштабе
  --qm QM              механическая добротность (0 — без механических потерь)
  --tan-delta TD       тангенс угла диэлектрических потерь
  --depth D            толщина плоского тела, м (результат — на эту толщину)
  --solver СПОСОБ      разложение в программах расчёта: auto (по размеру модели),
                       envelope (профильное) или sparse (разреженное); статические,
                       гармонические задачи и задачи на собственные частоты

Папка расчёта: каждый расчёт идёт в своей папке с копиями файлов параметров
из solvers (*.ini, DATA19.TXT) и файлами обмена с программами расчёта; там же
журнал программ (solver_output.txt, solver_errors.txt). По умолчанию это
временная папка внутри ПАПКИ результатов, она удаляется после расчёта;
--workdir ПАПКА задаёт её явно, и тогда она остаётся. Поэтому расчёты одной
установки могут идти одновременно. С --shared-solvers расчёт идёт в общей
папке solvers, как в окне программы; там одновременно идёт только один расчёт.

Исследование (--study): первая строка файла CSV называет столбцы model и task
и любые настройки без дефисов (element-area, min-angle, frequency, modes,
shift, range, plane-stress, plane-strain, sweep, qm, tan-delta, depth,
solver); каждая следующая строка — один расчёт (пути моделей — относительно
файла исследования). Строки считаются на N процессах (--jobs, по умолчанию по числу
ядер); строка K пишет ПАПКА/row_K/ (по умолчанию ПАПКА — ИМЯ_results рядом с
файлом исследования), итог всех строк — ПАПКА/study_results.csv (row, model,
status, folder, наибольшие |U|, |V|, |Phi|, или собственные частоты f1_Hz,
..., или для частотной характеристики ёмкости C_free_F, C_clamped_F и пары
fr1_Hz, fa1_Hz, keff1, ...). --row K считает одну строку (задача массива
заданий на кластере), --gather только собирает study_results.csv из готовых
строк; примеры для Slurm и GNU parallel — в examples/cluster.

Ход работы печатается в стандартный поток ошибок. Код возврата 0 при успехе;
1 — расчёт не удался (последняя строка называет причину; для исследования —
не удалась хотя бы одна строка); 2 — ошибка в командной строке. Сигналы
SIGTERM, SIGINT и SIGHUP завершают идущую программу расчёта, затем и сам
расчёт.

Сообщения и эта справка — по-русски, если переменные LC_ALL, LC_MESSAGES,
LANG не называют другой язык (тогда по-английски).
)");
}

}  // namespace batch
