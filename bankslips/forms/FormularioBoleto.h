// The slip forms as plain data: four bands of named controls (labels, memos, pictures, rules)
// that the fill routines write and the report layer draws. Positions are pixels of the forms'
// 96-pixels-per-inch design grid, band-relative; font sizes are points, as the forms size them.
#pragma once

#include "Cobranca.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace report {
class Document;
class Report;
}

namespace Cobranca {

// Which of the four slip forms a layout is.
enum class TModeloBoleto { Padrao, SemRegistro, Banco104, Banco021 };

struct TFonte {
    double Size = 9.75;  // points (13 pixels)
    bool Bold = false;
    static TFonte Pixels(double px, bool negrito = false) { return TFonte{px * 72.0 / 96.0, negrito}; }
};

enum class TTipoControle { Rotulo, Memo, Imagem, Linha, LinhaPontilhada };

class TBanda;

class TControle {
public:
    TControle(TBanda& banda, QString nome, TTipoControle tipo, const QRectF& posicao);
    TControle(const TControle&) = delete;
    TControle& operator=(const TControle&) = delete;

    const QString& Name() const { return m_nome; }
    TTipoControle Tipo() const { return m_tipo; }
    TBanda& Banda() const { return m_banda; }

    QString Caption;        // labels
    QStringList Lines;      // memos
    QImage Picture;         // pictures: what prints
    QImage PictureDesenho;  // pictures: what the form was designed with (a bank logo)
    TFonte Font;
    int Alignment = 0;      // Qt::Alignment; left and top when 0
    bool WordWrap = false;
    bool Visible = true;
    double Left = 0, Top = 0, Width = 0, Height = 0;

    // Drawing order inside the band: a higher Z is drawn over a lower one.
    int Z() const { return m_z; }
    void BringToFront();
    void SendToBack();

private:
    friend class TBanda;
    TBanda& m_banda;
    QString m_nome;
    TTipoControle m_tipo;
    int m_z = 0;
};

class TBanda {
public:
    TBanda(QString nome, double altura) : Height(altura), m_nome(std::move(nome)) {}
    TBanda(const TBanda&) = delete;
    TBanda& operator=(const TBanda&) = delete;

    const QString& Name() const { return m_nome; }
    double Height;
    bool Enabled = true;

    TControle& Add(const QString& nome, TTipoControle tipo, const QRectF& posicao);
    TControle* Find(const QString& nome) const;
    const std::vector<std::unique_ptr<TControle>>& Controles() const { return m_controles; }

private:
    friend class TControle;
    QString m_nome;
    std::vector<std::unique_ptr<TControle>> m_controles;
};

// Bank logos of the forms: for each bank with a logo, the picture's control in each band (empty
// where the band shows the bank's name instead).
struct TLogotipoBanco {
    QString Banco;
    QString Entrega, Recibo, Ficha, Compensacao;
};
const std::vector<TLogotipoBanco>& LogotiposBoleto();

// A logo picture in place of the bank's trademark: the bank's name and code as text.
QImage ImagemLogotipo(const QString& codigoBanco, const QSize& caixaPx);

// What the output operations do with a laid-out slip. The defaults are the preview window, the
// named printer (empty: the default printer) and the installed printers; tests and hosts that
// own the devices may put their own in place.
struct TSaidaBoleto {
    std::function<void(const report::Document& documento, const QString& titulo, bool padraoMotor)> Visualizar;
    std::function<void(const report::Document& documento, const QString& impressora)> Imprimir;
    std::function<QStringList()> Impressoras;
};
void DefinirSaidaBoleto(TSaidaBoleto saida);
// The output in use (each member set: the default where none was given).
TSaidaBoleto SaidaBoleto();

// Base of the four slip forms: the page, the four bands and their controls.
class TFormularioBoleto {
public:
    explicit TFormularioBoleto(TModeloBoleto modelo);
    virtual ~TFormularioBoleto();
    TFormularioBoleto(const TFormularioBoleto&) = delete;
    TFormularioBoleto& operator=(const TFormularioBoleto&) = delete;

    TModeloBoleto Modelo() const { return m_modelo; }

    QString ReportTitle;  // the preview's and the print job's title
    QString Impressora;   // the report's printer; empty: the default printer

    TBanda QRBandComprovanteEntrega;  // delivery receipt, suffix "Entrega"
    TBanda QRSubDetail1;              // payer's receipt, no suffix
    TBanda QRFichaRegistro;           // registration slip, suffix "2"
    TBanda bandDetalhe;               // compensation slip, suffix "3"

    std::vector<TBanda*> Bandas() const;
    // A control by its name (regardless of case); null when the form has none.
    TControle* Find(const QString& nome) const;
    // The control of that name; raises when the form has none.
    TControle& Controle(const QString& nome) const;
    TControle& operator[](const QString& nome) const { return Controle(nome); }

    // The report of the form as it stands now, and its pages.
    std::unique_ptr<report::Report> Relatorio() const;
    std::shared_ptr<const report::Document> Preparar() const;

    void Preview() const;
    void Print() const;

protected:
    // Runs before each printing of the compensation slip; it always prints.
    virtual void bandDetalheBeforePrint() const {}

private:
    TModeloBoleto m_modelo;
};

// Names of the band markers that the report carries at each band's top left, so that a band's
// real page and position can be found on the laid-out pages.
QString MarcaBanda(const TBanda& banda);

} // namespace Cobranca
