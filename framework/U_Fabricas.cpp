#include "U_Fabricas.h"

std::function<void()> CriaPesquisasGlobais;
std::function<void()> LiberaPesquisasGlobais;
std::function<ui::Form*(QWidget* owner)> FabricaApuracaoIcmsIPI;
