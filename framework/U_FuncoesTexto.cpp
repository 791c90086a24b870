#include "U_FuncoesTexto.h"

#include "sql/Query.h"

#include <QFileDevice>
#include <stdexcept>

namespace {

const QString kFim = QStringLiteral("#FIM#");

// Windows-1252 bytes 0x80-0x9F, by the Unicode character each stands for (0 = undefined).
constexpr char16_t kCp1252Alto[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char paraCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252Alto[i] != 0 && kCp1252Alto[i] == c) return char(0x80 + i);
    return '?';
}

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

QByteArray ParaWindows1252(QStringView Texto) {
    QByteArray out;
    out.reserve(Texto.size());
    for (qsizetype i = 0; i < Texto.size(); ++i) {
        const QChar ch = Texto[i];
        if (ch.isHighSurrogate() && i + 1 < Texto.size() && Texto[i + 1].isLowSurrogate()) {
            // A character outside the basic plane has no Windows-1252 form: one "?" for it.
            ++i;
            out.append('?');
            continue;
        }
        out.append(paraCp1252(ch.unicode()));
    }
    return out;
}

void GravaLinhaRegistro(sql::Query& Query, int NumCampos, const QString& Separador, QIODevice& Arquivo, int Tipo) {
    if (!Query.Active()) throw std::runtime_error("GravaLinhaRegistro: a consulta não está aberta.");
    const bool apara = !TrimControle(Separador).isEmpty() && (Tipo == 1 || Tipo == 9);
    QString linha;
    if (Tipo == 1) linha += Separador;

    if (NumCampos > 0) {
        if (NumCampos > Query.FieldCount())
            throw std::runtime_error(QStringLiteral("GravaLinhaRegistro: a consulta tem %1 campos, %2 pedidos.")
                                         .arg(Query.FieldCount())
                                         .arg(NumCampos)
                                         .toStdString());
        for (int i = 0; i < NumCampos; ++i) {
            const QString valor = Query.Fields(i).AsString();
            linha += apara ? TrimControle(valor) : valor;
            if (!(i == NumCampos - 1 && Tipo == 0)) linha += Separador;
        }
    } else {
        bool achou = false;
        for (int i = 0; i < Query.FieldCount(); ++i) {
            const QString valor = Query.Fields(i).AsString();
            if (valor == kFim) {
                achou = true;
                break;
            }
            linha += apara ? TrimControle(valor) : valor;
            linha += Separador;
        }
        // Without the marker the line has no defined end: nothing of it is written.
        if (!achou) throw std::runtime_error("GravaLinhaRegistro: registro sem a coluna \"#FIM#\".");
    }
    linha += QStringLiteral("\r\n");

    const QByteArray bytes = ParaWindows1252(linha);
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
