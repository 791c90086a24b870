#pragma once
// Places where the units that define module-wide windows register how to create them, so that
// start-up and the exports reach them without knowing their units.

#include <QWidget>
#include <functional>

namespace ui {
class Form;
}

// The hidden search dialogs start-up creates and LibExit frees (all four: nothing of the module
// may outlive the unloading of its code).
extern std::function<void()> CriaPesquisasGlobais;
extern std::function<void()> LiberaPesquisasGlobais;

// The assessment list window that Ex_F_ApuracaoIcmsIPI opens; its creation handler runs inside.
extern std::function<ui::Form*(QWidget* owner)> FabricaApuracaoIcmsIPI;
