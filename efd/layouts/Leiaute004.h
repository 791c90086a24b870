#pragma once
// Layouts "004" (guide 2.0.3, 2011), "003" (2010) and "002" (2009) of the EFD ICMS/IPI file, a
// family of their own on the engine's frame: the companies of the file come from the window's
// list (scope 'L'), the inputs are checked before the file is opened, block 0 is written from
// their own statements (efd/sql/004, 003, 002), and a failure shows only its own error. 003 is
// 004 with what differs, 002 is 003 with what differs.

#include "engine/Perfil.h"

namespace efd {

// The refusals of the run's inputs.
inline const QString kPeriodo003 =
    QStringLiteral("Período não permitido nesta versão. Para datas a partir de 01/01/2011 utilizar a nova versão");
inline const QString kPeriodo004Anterior =
    QStringLiteral("Período não permitido nesta versão. Para datas até 31/12/2010 utilizar a versão anterior");
inline const QString kPeriodo004Posterior = QStringLiteral(
    "Período não permitido nesta versão. Para datas maiores de 31/12/2011 utilizar a versão anterior (2.0.3)");
inline const QString kSemEmpresa = QStringLiteral("É necessário informar a empresa!");
inline const QString kSemArquivo = QStringLiteral("Por favor especifique o arquivo antes de continuar.");
// The question of 003 when its inconsistency report has rows (004 asks the engine's).
inline const QString kPerguntaInconsistencias003 = QStringLiteral(
    "O arquivo foi gerado com algumas inscrições de entidades erradas e/ou Códigos de NCM nulos! deseja visualizá-las ?");

namespace passo {
// The inputs' checks and the company list, right after the run starts.
inline const QString VerificaEntradas = QStringLiteral("VerificaEntradas");
}  // namespace passo

// ---- blocks E, G, H and 1 of the family (Leiaute004BlocosEGH1.cpp): the assessment, CIAP with
// block 0's assets, the inventory and the other information, as each profile writes them.
void BlocosEGH1EFD004(Perfil& p);
void BlocosEGH1EFD003(Perfil& p);
void BlocosEGH1EFD002(Perfil& p);

// The profiles (a new copy each call).
Perfil PerfilEFD004();
Perfil PerfilEFD003();
Perfil PerfilEFD002();

}  // namespace efd
