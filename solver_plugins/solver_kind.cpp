#include "solver_plugins/solver_kind.h"

namespace solver_plugins {

const SolverTraits& traitsOf(SolverKind kind) {
  static const SolverTraits traits[] = {
      {"planemodes", "modes_plane", "Нахождение собственных частот для плоских динамических задач",
       "Собственные частоты плоских задач", true},
      {"axismodes", "modes_axis",
       "Нахождение собственных частот для осесимметричных динамических задач",
       "Собственные частоты осесимметричных задач", true},
      {"axisstatic", "static_axis", "Решатель для осесимметричных статических задач",
       "Осесимметричная статическая задача", false},
      {"planeharm", "planeharm", "Решатель для плоских задач о вынужденных колебаниях",
       "Плоская гармоническая задача", false},
      {"axisharm", "axisharm", "Решатель для осесимметричных задач о вынужденных колебаниях",
       "Осесимметричная гармоническая задача", false},
      {"planefreq", "freq_plane",
       "Частотная характеристика импеданса плоских пьезоэлектрических тел с потерями",
       "Плоская задача о частотной характеристике", false, true},
      {"axisfreq", "freq_axis",
       "Частотная характеристика импеданса осесимметричных пьезоэлектрических тел с потерями",
       "Осесимметричная задача о частотной характеристике", false, true},
  };
  return traits[static_cast<int>(kind)];
}

}  // namespace solver_plugins
