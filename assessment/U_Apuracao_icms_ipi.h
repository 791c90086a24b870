#pragma once
// The printed fiscal books of one assessment: the ICMS book, the IPI book, the ICMS ST book (one
// section per state) and the DIFAL book (one section per state). The user gives the book number,
// the first sheet and the print date and ticks the books; the sheets are numbered across the
// books of one request.

#include "C_Print_Form5.h"
#include "U_Preview.h"

#include "report/Report.h"
#include "report/RowSource.h"
#include "sql/Query.h"
#include "ui/Controls.h"

#include <QDate>
#include <memory>

// Book and sheet of each numbered page. A request starts at the user's book and sheet; each book
// counts its sheets from its own page numbers; the next book of the request goes on at the next
// sheet of the same book. With a sheet limit N per book (0: none) and the first sheet P of a new
// book, a page past N starts book + 1 at sheet P when P is 2, or jumps to sheet P when P is above
// the sheet reached.
class TNumeracaoLivro {
public:
    double numero_pagina_livro_entrada = 0;   // N
    double pagina_inicial_livro_entrada = 0;  // P
    double livro = 0, folha = 0;              // of the page being printed
    double livro_rel = 0, folha_inicio_rel = 0;  // with which the current book starts

    // The user's book and sheet, at the start of a request.
    void IniciaPedido(double Livro, double Folha);
    // Before each layout of a book: the configuration, book and sheet cleared; a second layout of
    // the same book (the preview, then the printer) starts where the first one did.
    void IniciaLivro(double N, double P);
    // The step run before each numbered header with the book's page number (1-based).
    void Passo(int Pagina);
    // After a book: the next one starts on the next sheet of the same book.
    void ProximoLivro();

    // Book and sheet as the labels print them: at least three digits, thousands grouped.
    static QString Texto(double Valor);

private:
    bool inicioGuardado_ = false;
    double livroInicio_ = 0, folhaInicio_ = 0;
};

class TF_Apuracao_icms_ipi : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_Apuracao_icms_ipi(QWidget* parent = nullptr);
    ~TF_Apuracao_icms_ipi() override;

    // Set by the opener.
    double CodigoEmpresa() const { return FCodigoEmpresa; }
    void SetCodigoEmpresa(double v) { FCodigoEmpresa = v; }
    double CodigoApuracao() const { return FCodigoApuracao; }
    void SetCodigoApuracao(double v) { FCodigoApuracao = v; }
    QDate DataInicial() const { return FDataInicial; }
    void SetDataInicial(const QDate& d) { FDataInicial = d; }
    QDate DataFinal() const { return FDataFinal; }
    void SetDataFinal(const QDate& d) { FDataFinal = d; }

    ui::Label* Label1;
    ui::DateEdit* dtedtImpressao;
    ui::Label* Label2;
    TNumEdit* NumLivro;
    ui::Label* Label3;
    TNumEdit* NumFolha;
    ui::GroupBox* GroupBox1;
    ui::CheckBox* chkICMS;
    ui::CheckBox* chkIPI;
    ui::CheckBox* chkST;
    ui::CheckBox* chkDifal;

    sql::Query Q_Relatorio;
    sql::Query Q_OutrosDebitosICMS, Q_EstornosCreditoICMS, Q_OutrosCreditosICMS, Q_EstornosDebitosICMS, Q_DeducoesICMS;
    sql::Query Q_OutrosDebitosIPI, Q_EstornosCreditoIPI, Q_OutrosCreditosIPI, Q_EstornosDebitosIPI, Q_DeducoesIPI;
    sql::Query Q_ResumoCFOP, Q_ResumoCFOPSaidas, Q_ResumoCFOPIPI, Q_ResumoCFOPIPISaida;
    sql::Query Q_RelatorioIcmsST;
    sql::Query Q_OutrosDebitosST, Q_EstornosCreditoST, Q_OutrosCreditosST, Q_EstornosDebitosST, Q_DeducoesST;
    sql::Query Q_RelatorioDifal;
    sql::Query Q_OutrosDebitosDifal, Q_EstornosCreditoDifal, Q_OutrosCreditos, Q_EstornosDebitosDifal, Q_DeducoesDifal;

    report::Report ppReportIcms;
    report::Report ppReportIPI;
    report::Report ppReportST;
    report::Report ppReportDifal;

    // The numbering state of the request.
    TNumeracaoLivro Numeracao;
    double ImprimiuResumoEntrada = 0;
    double ImprimiuResumoSaida = 0;

    virtual void FormCreate();
    void FormShow() override;
    void B_SairClick() override;
    void B_VisualizaClick() override;
    void B_ImprimeClick() override;
    virtual void dtedtImpressaoExit();
    // Both print buttons: the checks, the figures, then each ticked book to the preview (sender
    // B_Visualiza) or the printer (B_Imprime).
    virtual void Imprimir_Relatorio(QObject* Sender);
    virtual void Q_RelatorioAfterOpen();
    virtual void Q_ResumoCFOPAfterOpen(sql::Query& DataSet);
    virtual void Q_ResumoCFOPSaidasAfterOpen(sql::Query& DataSet);
    virtual void Q_OutrosDebitosDifalBeforeOpen(sql::Query& DataSet);
    // Opens the ten ICMS and IPI list queries.
    void CarregaParamentros();

    // The book's first-page text of the last request (tests and look-ups).
    QString TextoPeriodo() const;

private:
    class Livros;
    void AbreFiguras();
    void AbreResumos(bool ipi);
    void ImprimeLivro(report::Report& livro, QObject* sender);

    double FCodigoEmpresa = 0;
    double FCodigoApuracao = 0;
    QDate FDataInicial, FDataFinal;
    std::unique_ptr<Livros> livros_;
};
