#pragma once
// A month of the demo database (seed 1, default scale) exported through the engine into the
// build folder, for a person to look at, and what the run said.

#include "EFDTeste.h"

#include <QProcess>

namespace efdteste {

// Fills the database with the demo months from..to ("YYYY-MM"); the generator's exit code.
inline int GeraDemo(testsupport::TestDatabase& demo, const QString& de, const QString& ate)
{
    return QProcess::execute(QStringLiteral(APURACAO_SOURCE_DIR "/db/demo/generate"),
                             {QString::fromStdString(demo.conninfo()), QStringLiteral("--seed"), QStringLiteral("1"),
                              QStringLiteral("--from"), de, QStringLiteral("--to"), ate});
}

struct ArquivoDemo {
    bool gravado = false;
    QStringList mensagens;
    QByteArray bytes;
};

// The company's month (first day `inicio`) exported with the profile into the build folder's
// `arquivo`, block H ticked as the window defaults it for the head office (base date at the
// period end). No assessment of that month: nothing written, no bytes.
inline ArquivoDemo ExportaDemo(sql::Database& banco, const efd::Perfil& perfil, int empresa, const QDate& inicio,
                               const QString& arquivo, const QStringList& outrasEmpresas = {})
{
    ArquivoDemo r;
    efd::Entradas e;
    e.Banco = &banco;
    e.CodigoEmpresa = empresa;
    // The launcher's company (and the others given) as the list of the layouts that take one (002
    // to 004).
    e.Empresas = QStringList{QString::number(empresa)} + outrasEmpresas;
    sql::Query q(banco);
    q.SetSQL(QStringLiteral("SELECT id_apuracao_icms, data_inicial, data_final FROM torva_fis.apuracao_icms\n"
                            "WHERE codigo_empresa = :empresa AND tipo = 'P' AND data_inicial = :inicio"));
    q.ParamByName(QStringLiteral("empresa")).SetInteger(empresa);
    q.ParamByName(QStringLiteral("inicio")).SetDate(inicio);
    q.Open();
    if (q.IsEmpty())
        return r;
    e.IdApuracao = q.Fields(0).AsInteger();
    e.DataInicial = q.Fields(1).AsDate();
    e.DataFinal = q.Fields(2).AsDate();
    q.Close();
    e.CaminhoArquivo = QStringLiteral(EFD_BUILD_DIR "/") + arquivo;
    e.GeraBlocoH = empresa == 1;
    e.DataBase = e.DataFinal;
    InteracaoRegistrada i;
    // A refused or failed run is a file not written, its messages kept.
    try {
        r.gravado = efd::Executa(perfil, e, i).ArquivoGravado;
    } catch (const std::exception& x) {
        i.mensagens << QStringLiteral("<falha> ") + QString::fromUtf8(x.what());
    }
    r.mensagens = i.mensagens;
    QFile f(e.CaminhoArquivo);
    if (f.open(QIODevice::ReadOnly))
        r.bytes = f.readAll();
    return r;
}

// The registers with at least one line in the file.
inline QStringList RegistrosDoArquivo(const QByteArray& arquivo)
{
    QStringList r;
    for (const QStringList& l : LinhasEFD(arquivo))
        if (!r.contains(l.value(0)))
            r << l.value(0);
    return r;
}

}  // namespace efdteste
