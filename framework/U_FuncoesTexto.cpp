#include "U_FuncoesTexto.h"

#include "sql/Query.h"
#include "textfile/TextFile.h"
#include "textfile/Windows1252.h"

#include <QFileDevice>
#include <stdexcept>

namespace {

const QString kFim = QStringLiteral("#FIM#");

QString nomeArquivo(const QIODevice& d) {
    if (const auto* f = qobject_cast<const QFileDevice*>(&d)) return f->fileName();
    return {};
}

}  // namespace

QString TrimControle(QStringView Texto) {
    qsizetype b = 0, e = Texto.size();
    while (b < e && Texto[b].unicode() <= 32) ++b;
    while (e > b && Texto[e - 1].unicode() <= 32) --e;
    return Texto.mid(b, e - b).toString();
}

QByteArray ParaWindows1252(QStringView Texto) { return textfile::EncodeWindows1252Replacing(Texto); }

namespace {

// A value as its field of the record: the separator and every control character (C0, DEL, C1)
// become blanks, so that nothing inside a value can end the field or the line.
QString ValorDoCampo(const QString& valor, const QString& separador, bool apara) {
    QString v = valor;
    for (QChar& c : v) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F)) c = u' ';
    }
    if (!separador.isEmpty() && v.contains(separador)) v.replace(separador, QString(separador.size(), u' '));
    return apara ? TrimControle(v) : v;
}

// The line of the current record, its fields named after the query's columns.
textfile::Line MontaLinha(sql::Query& Query, int NumCampos, const QString& Separador, int Tipo) {
    if (!Query.Active()) throw std::runtime_error("GravaLinhaRegistro: a consulta não está aberta.");
    const bool apara = !TrimControle(Separador).isEmpty() && (Tipo == 1 || Tipo == 9);
    textfile::Line linha;
    if (Tipo == 1) linha.Append(Separador);

    if (NumCampos > 0) {
        if (NumCampos > Query.FieldCount())
            throw std::runtime_error(QStringLiteral("GravaLinhaRegistro: a consulta tem %1 campos, %2 pedidos.")
                                         .arg(Query.FieldCount())
                                         .arg(NumCampos)
                                         .toStdString());
        for (int i = 0; i < NumCampos; ++i) {
            const sql::Field& campo = Query.Fields(i);
            linha.AppendField(ValorDoCampo(campo.AsString(), Separador, apara), campo.FieldName());
            if (!(i == NumCampos - 1 && Tipo == 0)) linha.Append(Separador);
        }
    } else {
        bool achou = false;
        for (int i = 0; i < Query.FieldCount(); ++i) {
            const sql::Field& campo = Query.Fields(i);
            const QString valor = campo.AsString();
            if (valor == kFim) {
                achou = true;
                break;
            }
            linha.AppendField(ValorDoCampo(valor, Separador, apara), campo.FieldName());
            linha.Append(Separador);
        }
        // Without the marker the line has no defined end: nothing of it is written.
        if (!achou) throw std::runtime_error("GravaLinhaRegistro: registro sem a coluna \"#FIM#\".");
    }
    return linha;
}

}  // namespace

void GravaLinhaRegistro(sql::Query& Query, int NumCampos, const QString& Separador, textfile::Writer& Arquivo,
                        int Tipo) {
    Arquivo.Write(MontaLinha(Query, NumCampos, Separador, Tipo), textfile::Unmappable::Replace);
}

void GravaLinhaRegistro(sql::Query& Query, int NumCampos, const QString& Separador, QIODevice& Arquivo, int Tipo) {
    const QByteArray bytes = textfile::EncodeLine(MontaLinha(Query, NumCampos, Separador, Tipo),
                                                  textfile::Unmappable::Replace, 0);
    if (Arquivo.write(bytes) != bytes.size())
        throw std::runtime_error(QStringLiteral("Erro ao gravar o arquivo %1: %2")
                                     .arg(nomeArquivo(Arquivo), Arquivo.errorString())
                                     .toStdString());
}

QString TiraEspacosEsquerda(const QString& Texto) {
    qsizetype b = 0;
    while (b < Texto.size() && Texto[b] == u' ') ++b;
    return Texto.mid(b);
}

QString TiraEspacosDireita(const QString& Texto) {
    qsizetype e = Texto.size();
    while (e > 0 && Texto[e - 1] == u' ') --e;
    return Texto.left(e);
}

QString TiraEspacos(const QString& Texto) { return TiraEspacosEsquerda(TiraEspacosDireita(Texto)); }

QString RepeteCaractere(QChar Caractere, int Quantidade) {
    return Quantidade > 0 ? QString(Quantidade, Caractere) : QString();
}

QString Espacos(int Quantidade) { return RepeteCaractere(u' ', Quantidade); }

QString CompletaComEspacos(const QString& Texto, int Tamanho) {
    return TiraEspacos(Texto) + Espacos(Tamanho - int(Texto.size()));
}

void DecompoeDataHora(PartesDataHora& Partes, const QDateTime& Data) {
    const QDate d = Data.date();
    const QTime t = Data.time();
    Partes.Ano = quint16(d.year());
    Partes.Mes = quint16(d.month());
    Partes.Dia = quint16(d.day());
    Partes.Hora = quint16(t.hour());
    Partes.Minuto = quint16(t.minute());
    Partes.Segundo = quint16(t.second());
    Partes.Milissegundo = quint16(t.msec());
}

QDate PrimeiroDiaMes(const QDate& Data) { return QDate(Data.year(), Data.month(), 1); }

QDate UltimoDiaMes(const QDate& Data) { return PrimeiroDiaMes(Data).addMonths(1).addDays(-1); }

QVariant Nvl(const QVariant& Valor, const QVariant& Substituto) {
    return (!Valor.isValid() || Valor.isNull()) ? Substituto : Valor;
}
