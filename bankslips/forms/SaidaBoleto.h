// Output of a title's slip: the form that suits its bank, the preview, printing, the PDF file in
// the temporary folder and the slip images (TTitulo::Visualizar, Imprimir, GerarPDF, ImagemBoleto
// and ImagemFichaCompensacao are defined here).
#pragma once

#include "FormularioBoleto.h"

#include <QDateTime>

namespace Cobranca {

// A new, empty form of the title's bank: bank 399 without registration, 104, 021, else the
// standard form.
std::unique_ptr<TFormularioBoleto> CriarFormularioBoleto(const TTitulo& ATitulo);
// Fills a form of any model with its own routine.
void PreencherFormulario(TTitulo& ATitulo, TFormularioBoleto& AFormulario);

// "Tit" + the slip and document numbers + the digits of the moment + ".pdf". Only digits, ASCII
// letters, "-" and "_" of the numbers are kept, so the name never leaves its folder.
QString NomeArquivoPDF(const TTitulo& ATitulo, const QDateTime& momento);
// Writes the filled form as a PDF under the path or, when a file of that name exists, under the
// first free name with "_2", "_3" ... before ".pdf"; the file is created anew, never replaced.
// Returns the path written. OrigemGeracao other than "A" first sets the form's printer to the
// PDF printer (SelecionarImpressoraPDF).
QString GerarArquivoPDF(TFormularioBoleto& AFormulario, const QString& caminho, const QString& OrigemGeracao);
// The first installed printer whose name holds "PDF" becomes the form's printer.
void SelecionarImpressoraPDF(TFormularioBoleto& AFormulario);

// Where the compensation slip lies on the laid-out pages: the page (0-based) and its top, in
// pixels of a 96-per-inch page image.
struct TPosicaoBanda {
    int pagina = -1;
    double topo = 0;
};
TPosicaoBanda PosicaoBanda(const report::Document& documento, const TBanda& banda);

} // namespace Cobranca
