#include "batch_language.h"

#include <cstdlib>
#include <string_view>
#include <unordered_map>

namespace batch {
namespace {

/// The English texts of the batch's messages, by their Russian texts.
const std::unordered_map<std::string_view, std::string_view>& englishTexts() {
  static const std::unordered_map<std::string_view, std::string_view> table = {
      // command line
      {"--jobs ждёт число процессов от 1 до 1024, а не \"%1\"",
       "--jobs takes a number of processes from 1 to 1024, not \"%1\""},
      {"--row ждёт номер строки исследования (с 1), а не \"%1\"",
       "--row takes a row number of the study (from 1), not \"%1\""},
      {"с --study модели, типы задач и настройки задаются столбцами файла исследования",
       "with --study, models, task types and settings are columns of the study file"},
      {"--row и --gather не сочетаются", "--row and --gather do not go together"},
      {"--jobs, --row и --gather относятся к --study", "--jobs, --row and --gather belong to --study"},
      {"не указан файл модели (см. --help)", "no model file given (see --help)"},
      {"не указан тип задачи: --task ИМЯ (имена — разделы torvis_tasks.ini)",
       "no task type given: --task NAME (the names are the sections of torvis_tasks.ini)"},
      {"с --shared-solvers расчёт идёт в общей папке solvers: ключи настроек и --workdir не "
       "сочетаются с ним",
       "with --shared-solvers the run works in the shared solvers folder: settings options and "
       "--workdir do not go with it"},
      {"--summary ждёт ровно один файл модели", "--summary takes exactly one model file"},
      {"после %1 нужно значение", "%1 needs a value"},
      {"неизвестный ключ %1 (см. --help)", "unknown option %1 (see --help)"},
      {"лишний аргумент %1 (файл модели уже указан: %2)",
       "extra argument %1 (the model file is already given: %2)"},
      {"--range ждёт F1:F2 в герцах, 0 <= F1 < F2, а не \"%1\"",
       "--range takes F1:F2 in hertz, 0 <= F1 < F2, not \"%1\""},
      {"--modes ждёт целое число от 1 до 99999, а не \"%1\"",
       "--modes takes a whole number from 1 to 99999, not \"%1\""},
      {"--element-area ждёт положительное число, а не \"%1\"",
       "--element-area takes a positive number, not \"%1\""},
      {"--min-angle ждёт угол в градусах от 1 до 33, а не \"%1\"",
       "--min-angle takes an angle in degrees from 1 to 33, not \"%1\""},
      {"--frequency ждёт частоту в герцах, не меньше 0, а не \"%1\"",
       "--frequency takes a frequency in hertz, 0 or more, not \"%1\""},
      {"--shift ждёт частоту в герцах, не меньше 0, а не \"%1\"",
       "--shift takes a frequency in hertz, 0 or more, not \"%1\""},
      {"ключ %1 %2 (решатель задачи: %3)", "option %1 %2 (the task's solver: %3)"},
      {"относится только к триангулятору meshgen.slv",
       "applies to the meshgen.slv mesh generator only"},
      {"относится к статическим и гармоническим задачам", "applies to static and harmonic tasks"},
      {"относится к задачам на собственные частоты", "applies to eigenfrequency tasks"},
      {"относится к задачам о частотной характеристике", "applies to frequency-response tasks"},
      {"относится к статическим и гармоническим задачам, задачам на собственные частоты и "
       "частотным характеристикам",
       "applies to static, harmonic, eigenfrequency and frequency-response tasks"},
      {"--solver ждёт auto, envelope или sparse, а не \"%1\"",
       "--solver takes auto, envelope or sparse, not \"%1\""},
      {"относится к плоской задаче", "applies to plane tasks"},
      {"относится к плоским гармонической задаче и задаче о частотной характеристике",
       "applies to the plane harmonic and plane frequency-response tasks"},
      {"--sweep ждёт НАЧАЛО:КОНЕЦ:ТОЧЕК или НАЧАЛО:КОНЕЦ:ТОЧЕК:log (частоты в герцах, 0 < НАЧАЛО < "
       "КОНЕЦ, от 2 до 100000 точек), а не \"%1\"",
       "--sweep takes START:END:POINTS or START:END:POINTS:log (frequencies in hertz, 0 < START < "
       "END, 2 to 100000 points), not \"%1\""},
      {"--qm ждёт добротность не меньше 0 (0 — без потерь), а не \"%1\"",
       "--qm takes a quality factor of 0 or more (0: no losses), not \"%1\""},
      {"--tan-delta ждёт тангенс угла потерь от 0 до 1, а не \"%1\"",
       "--tan-delta takes a loss tangent from 0 to 1, not \"%1\""},
      {"--depth ждёт толщину тела в метрах, больше 0, а не \"%1\"",
       "--depth takes the body's depth in metres, above 0, not \"%1\""},
      // the run
      {"ошибка: ", "error: "},
      {"прервано сигналом %1", "ended by signal %1"},
      {"готово", "done"},
      {"нет (пакетный режим)", "no (batch run)"},
      {" (%1 с)", " (%1 s)"},
      {"нет реестра типов задач %1", "no task type registry %1"},
      {"тип задачи \"%1\" не найден в %2", "task type \"%1\" not found in %2"},
      {"; есть: %1", "; there are: %1"},
      {"нет файла модели %1", "no model file %1"},
      {"не удалось прочитать файл модели %1", "the model file %1 cannot be read"},
      {"модель %1: вершин %2, рёбер %3, областей и отверстий %4",
       "model %1: %2 vertices, %3 edges, %4 areas and holes"},
      {"нет базы материалов %1", "no materials base %1"},
      {"не удаётся открыть базу материалов %1", "the materials base %1 cannot be opened"},
      {"область \"%1\": материала \"%2\" нет в базе %3",
       "area \"%1\": the material \"%2\" is not in the base %3"},
      {"; считается с копией из файла модели", "; computed with the copy in the model file"},
      {"построение разбиения", "meshing"},
      {"триангулятор не вызван", "the mesh generator was not called"},
      {"разбиение не построено", "no mesh was built"},
      {"разбиение: узлов %1, рёбер %2, элементов %3", "mesh: %1 nodes, %2 edges, %3 elements"},
      {"Область не триангулирована", "The region has no mesh"},
      {"Для области \"%1\" не задан материал.", "No material is given for the area \"%1\"."},
      {"%1 содержат нечисловые значения: система вырождена (проверьте закрепления)",
       "%1 hold values that are not numbers: the system is singular (check the supports)"},
      {"формы колебаний", "the mode shapes"},
      {"перемещения в %1 раз больше размеров тела: система вырождена (тело не закреплено или "
       "частота совпала с собственной)",
       "displacements %1 times the size of the body: the system is singular (the body is not "
       "held or the frequency is an eigenfrequency)"},
      {"расчёт", "solving"},
      {"решатель не вызван", "the solver was not called"},
      {"расчёт завершён", "solved"},
      {"постпроцессор: %1", "post-processor: %1"},
      {"постпроцессор %1 не записал ни одной величины", "the post-processor %1 wrote no quantity"},
      {"записаны %1 и %2", "written %1 and %2"},
      {"программа расчёта не нашла собственных частот (файл %1 пуст)",
       "the solver program found no eigenfrequencies (the file %1 is empty)"},
      {"программа расчёта не нашла собственных частот (файл %1 не записан)",
       "the solver program found no eigenfrequencies (the file %1 was not written)"},
      {"нет формы колебаний %1 в файле %2", "no mode shape %1 in the file %2"},
      {", форма %1", ", mode %1"},
      {"собственных частот: %1; записаны %2, %3 и %4 файлов форм %5",
       "eigenfrequencies: %1; written %2, %3 and %4 mode shape files %5"},
      {"последние строки журнала программы расчёта:", "the last lines of the solver program's log:"},
      {"не удаётся создать %1 (есть ли папка solvers и право записи в неё?)",
       "%1 cannot be created (is there a solvers folder, and may it be written?)"},
      {"в папке %1 уже идёт другой расчёт (решатели обмениваются файлами через неё)",
       "another run is working in %1 (the solvers exchange files through it)"},
      {"не удаётся записать рисунок", "the picture cannot be written"},
      {"частотная характеристика не прочитана: %1", "the frequency response cannot be read: %1"},
      {"резонанс %1 Гц, антирезонанс %2 Гц, keff %3",
       "resonance %1 Hz, antiresonance %2 Hz, keff %3"},
      {"точек: %1; записаны %2, %3, %4 и %5", "points: %1; written %2, %3, %4 and %5"},
      // files
      {"на диске не осталось места", "no space left on the disk"},
      {"не удаётся записать файл", "the file cannot be written"},
      {"не удаётся создать файл", "the file cannot be created"},
      {"ошибка записи", "write error"},
      {"в папку результатов нельзя записывать", "the results folder cannot be written"},
      {"не удаётся удалить прежний результат: %1", "an earlier result cannot be removed: %1"},
      {"не удаётся создать папку", "the folder cannot be created"},
      {"не удаётся скопировать: %1", "cannot be copied: %1"},
      // --summary
      {"Файл: %1", "File: %1"},
      {"Вершин: %1", "Vertices: %1"},
      {"Рёбер: %1", "Edges: %1"},
      {"Отверстий: %1", "Holes: %1"},
      {"Областей: %1", "Areas: %1"},
      {"%1. \"%2\", материал \"%3\"", "%1. \"%2\", material \"%3\""},
      // studies
      {"в заголовке %1 нет столбцов model и task", "the header of %1 has no columns model and task"},
      {"неизвестный столбец \"%1\" в %2", "unknown column \"%1\" in %2"},
      {"не считалась", "not computed"},
      {"расчёт не удался", "the run failed"},
      {"строка %1 (%2): %3 [%4 из %5]", "row %1 (%2): %3 [%4 of %5]"},
      {"записан %1", "written %1"},
      {"нет файла исследования %1", "no study file %1"},
      {"файл исследования %1 пуст", "the study file %1 is empty"},
      {"в файле исследования %1 нет строк", "the study file %1 has no rows"},
      {"в исследовании %1 строк, строки %2 нет", "the study has %1 rows, there is no row %2"},
  };
  return table;
}

/// The locale's language from the first of LC_ALL, LC_MESSAGES and LANG
/// that is set and not empty.
std::string localeName() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) return value;
  return {};
}

}  // namespace

bool speaksEnglish() {
  const std::string name = localeName();
  if (name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0) return false;
  return name.rfind("ru", 0) != 0;
}

std::string say(const std::string& russian, const std::vector<std::string>& args) {
  std::string text = russian;
  if (speaksEnglish()) {
    const auto& table = englishTexts();
    if (const auto found = table.find(russian); found != table.end()) text = found->second;
  }
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (text[i] == '%' && next >= '1' && next <= '9' &&
        static_cast<std::size_t>(next - '1') < args.size()) {
      out += args[static_cast<std::size_t>(next - '1')];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace batch
