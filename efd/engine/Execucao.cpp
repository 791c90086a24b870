#include "engine/Execucao.h"

#include "engine/Interacao.h"
#include "engine/ParametrosArray.h"

#include "U_Funcoes.h"
#include "U_FuncoesTexto.h"

#include "sql/Database.h"
#include "sql/Query.h"
#include "ui/Handler.h"

#include <QBuffer>
#include <QFileInfo>
#include <QRegularExpression>

namespace efd {

namespace {

sql::Database& linkDaExecucao(const Entradas& e)
{
    if (e.Banco)
        return *e.Banco;
    sql::Database* d = sql::Database::Find(QStringLiteral("Data_Base"));
    if (!d)
        throw ui::Error(QStringLiteral("A conexão Data_Base não existe."));
    return *d;
}

}  // namespace

LeituraDaExecucao LeituraDoTexto(const QString& texto)
{
    LeituraDaExecucao l;
    static const QRegularExpression palavra(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    for (auto it = palavra.globalMatch(texto); it.hasNext();)
        l.palavras.insert(it.next().captured().toLower());
    // A key read as "chave = N" in the same query level as the table, before any other reading.
    static const QRegularExpression lista(QStringLiteral("\\bclausula_in\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression chave(
        QStringLiteral("\\Gclausula_in\\b(?:(?!\\bselect\\b|\\bclausula_in\\b)[^();])*?\\bchave\\s*=\\s*([0-9]+)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = lista.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = chave.match(texto, it.next().capturedStart());
        if (m.hasMatch())
            l.chaves.insert(m.captured(1).toInt());
        else
            l.todasAsChaves = true;
    }
    // The group's scope 'L' is the run's own company list.
    if (l.palavras.contains(QStringLiteral("grupo_empresas")))
        l.chaves.insert(1);
    return l;
}

std::optional<QSet<QString>> TabelasEscritas(const QString& texto)
{
    static const QRegularExpression alvo(
        QStringLiteral("\\b(?:insert\\s+into|delete\\s+from|update|truncate(?:\\s+table)?)\\s+(?:only\\s+)?"
                       "(?:[A-Za-z0-9_]+\\.)?([A-Za-z0-9_]+)"),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> tabelas;
    QString resto = texto;
    for (auto it = alvo.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        tabelas.insert(m.captured(1).toLower());
        resto.replace(m.capturedStart(), m.capturedLength(), QString(m.capturedLength(), QLatin1Char(' ')));
    }
    // A routine or a statement of another kind may write any table.
    static const QRegularExpression outra(
        QStringLiteral("\\b(?:call|do|execute|perform|create|drop|alter|copy|merge)\\b|[A-Za-z0-9_\"]\\.[A-Za-z0-9_\"]+\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    if (tabelas.isEmpty() || outra.match(resto).hasMatch())
        return std::nullopt;
    return tabelas;
}

// A row read ahead: its line (and, once its children are read, theirs after it) and the values
// of the columns its children are bound from.
// The values sit in the places the register's Disposicao gives their columns: found once per
// register, not looked up by name on every row.
struct Execucao::Captura {
    QByteArray bytes;
    std::vector<std::optional<QString>> colunas;
    qint64 linhasFilhos = 0;
};

// Where a register's rows keep the columns its children and its AposFilhos read: one place per
// column name (lower case), in the order the values are taken on each row (bound columns, the
// profile's computed ones, the kept ones), a later value of a name replacing an earlier one.
struct Execucao::Disposicao {
    QStringList chaves;
    // The place of each computed value, in the order of the children and their bindings.
    std::vector<int> calculos;
    int vaga(const QString& chave) const { return int(chaves.indexOf(chave)); }
};

Execucao::Execucao(const Perfil& p, Entradas& e, Interacao& i)
    : perfil(p), entradas(e), interacao(i), banco(linkDaExecucao(e)), ListaIn(banco)
{
    DefineValor(QStringLiteral("codigo_empresa"), e.CodigoEmpresa);
    DefineValor(QStringLiteral("id_apuracao_icms"), e.IdApuracao);
    DefineValor(QStringLiteral("data_inicial"), e.DataInicial);
    DefineValor(QStringLiteral("data_final"), e.DataFinal);
    DefineValor(QStringLiteral("codigo_finalidade"), e.Finalidade);
    DefineValor(QStringLiteral("escopo_grupo"), p.EscopoGrupo);
    if (p.CodVer)
        DefineValor(QStringLiteral("cod_ver"), p.CodVer(e));
}

Execucao::~Execucao()
{
    DesfazTransacao();
}

qint64 Execucao::ContadorDe(const QString& codigo) const
{
    auto it = contadores_.find(codigo);
    return it == contadores_.end() ? 0 : it->second;
}

void Execucao::ZeraContadores()
{
    contadores_.clear();
    LinhasBloco = 0;
    LinhasArquivo = 0;
    TotalInventario = QStringLiteral("0");
}

void Execucao::DefineValor(const QString& parametro, const QVariant& valor)
{
    valores_.insert(parametro.toLower(), valor);
}

QVariant Execucao::Valor(const QString& parametro) const
{
    return valores_.value(parametro.toLower());
}

sql::Query& Execucao::criaConsulta(const QString& nome, const QString& texto)
{
    auto q = std::make_shared<sql::Query>(banco);
    q->SetSQL(texto);
    consultas_.insert(nome, q);
    return *q;
}

sql::Query& Execucao::Consulta(const QString& nome)
{
    if (auto it = consultas_.constFind(nome); it != consultas_.constEnd())
        return **it;
    return criaConsulta(nome, perfil.TextoConsulta(nome));
}

sql::Query& Execucao::ConsultaDerivada(const QString& nome, const QString& base, const QString& envoltorio)
{
    if (auto it = consultas_.constFind(nome); it != consultas_.constEnd())
        return **it;
    bases_.insert(nome, base);
    // The text's own last line may be a comment: the wrapper's rest starts on a line of its own.
    return criaConsulta(nome, envoltorio.arg(perfil.TextoConsulta(base) + QLatin1Char('\n')));
}

void Execucao::vincula(sql::Query& q, const QString& nome, const QVariantMap& extras)
{
    for (const QString& p : q.ParamNames()) {
        const QString chave = p.toLower();
        if (auto it = extras.constFind(chave); it != extras.constEnd())
            q.ParamByName(p).SetValue(*it);
        else if (auto v = valores_.constFind(chave); v != valores_.constEnd())
            q.ParamByName(p).SetValue(*v);
        else
            throw ui::Error(QStringLiteral("O parâmetro %1 de %2 não tem valor.").arg(p, nome));
    }
}

sql::Query& Execucao::prepara(const QString& nome, const QVariantMap& extras)
{
    sql::Query& q = Consulta(nome);
    q.Close();
    // What the statement may read of the IN-list is in the table before it runs.
    gravaListaLida(nome, q);
    QVariantMap minusculas;
    for (auto it = extras.constBegin(); it != extras.constEnd(); ++it)
        minusculas.insert(it.key().toLower(), it.value());
    // A derived statement is switched as the statement it is made of.
    const QString base = bases_.value(nome, nome);
    if (auto h = perfil.AntesDeAbrir.constFind(base); h != perfil.AntesDeAbrir.constEnd() && *h)
        (*h)(*this, q);
    vincula(q, nome, minusculas);
    if (entradas.AoAbrir)
        entradas.AoAbrir(nome, q);
    return q;
}

// The values the statement would be bound with, as text with their types; none when a parameter
// has no value (vincula raises then).
std::optional<QString> Execucao::valoresVinculados(sql::Query& q, const QVariantMap& extras) const
{
    QString texto = q.SQL();
    for (const QString& p : q.ParamNames()) {
        const QString chave = p.toLower();
        QVariant v;
        if (auto it = extras.constFind(chave); it != extras.constEnd())
            v = *it;
        else if (auto w = valores_.constFind(chave); w != valores_.constEnd())
            v = *w;
        else
            return std::nullopt;
        texto += QLatin1Char('\n') + chave + QLatin1Char('=') + QString::fromLatin1(v.typeName())
                 + QLatin1Char(':') + (v.isNull() ? QStringLiteral("<null>") : v.toString());
    }
    return texto;
}

sql::Query& Execucao::Abre(const QString& nome, const QVariantMap& extras, bool forwardOnly)
{
    // A statement read twice keeps its plan between the reads; its callers read it forward.
    const bool cursor = forwardOnly && !perfil.LidasDuasVezes.contains(nome);
    if (auto it = abertasParaContagem_.find(nome); it != abertasParaContagem_.end()) {
        const AbertaParaContagem aberta = *it;
        abertasParaContagem_.erase(it);
        sql::Query& q = Consulta(nome);
        // What the statement may read of the IN-list is in the table before it runs.
        gravaListaLida(nome, q);
        // A cursor is read again only where it stands, on its first row; a buffered statement
        // from its first row.
        const bool doInicio = !q.ForwardOnly() || q.RecNo() <= 0;
        if (forwardOnly && q.Active() && doInicio && aberta.escritas == escritas(nome, q)) {
            QVariantMap minusculas;
            for (auto e = extras.constBegin(); e != extras.constEnd(); ++e)
                minusculas.insert(e.key().toLower(), e.value());
            if (valoresVinculados(q, minusculas) == aberta.valores) {
                if (!q.ForwardOnly())
                    q.First();
                return q;
            }
        }
    }
    sql::Query& q = prepara(nome, extras);
    q.SetSingleResult(false);
    q.SetForwardOnly(cursor);
    q.Open();
    // A read-twice statement is kept for its next read while its caller leaves it open.
    if (forwardOnly && !cursor)
        guardaParaReler(nome, q, extras);
    return q;
}

const LeituraDaExecucao& Execucao::leitura(const QString& nome, const sql::Query& q)
{
    auto l = leituras_.constFind(nome);
    if (l == leituras_.constEnd())
        l = leituras_.insert(nome, LeituraDoTexto(q.SQL()));
    return *l;
}

void Execucao::gravaListaLida(const QString& nome, const sql::Query& q)
{
    const LeituraDaExecucao& l = leitura(nome, q);
    // A procedure may read any key; the company list (key 1) is read through the functions a
    // statement calls (the group's scope 'L'), which its text does not show.
    static const QRegularExpression rotina(QStringLiteral("^\\s*(?:--[^\\n]*\\n\\s*)*(?:call|do)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    std::set<int> chaves = l.chaves;
    chaves.insert(1);
    ListaIn.GravaSeLida(l.todasAsChaves || rotina.match(q.SQL()).hasMatch(), chaves);
}

quint64 Execucao::escritas(const QString& nome, const sql::Query& q)
{
    const LeituraDaExecucao* l = &leitura(nome, q);
    quint64 n = comandosDesconhecidos_;
    if (l->todasAsChaves)
        n += ListaIn.EscritasDeTodas();
    else
        for (int chave : l->chaves)
            n += ListaIn.EscritasDe(chave);
    for (auto t = escritasTabela_.constBegin(); t != escritasTabela_.constEnd(); ++t)
        if (l->palavras.contains(t.key()))
            n += *t;
    return n;
}

void Execucao::guardaParaReler(const QString& nome, sql::Query& q, const QVariantMap& extras)
{
    QVariantMap minusculas;
    for (auto e = extras.constBegin(); e != extras.constEnd(); ++e)
        minusculas.insert(e.key().toLower(), e.value());
    if (const std::optional<QString> valores = valoresVinculados(q, minusculas))
        abertasParaContagem_.insert(nome, {*valores, escritas(nome, q)});
}

sql::Query& Execucao::abreLote(const QString& nome, const QVariantMap& extras)
{
    // A read-twice child keeps its few rows whole: the batch a pass leaves open is read again by
    // its register from there when its values are the same and nothing it reads was written.
    if (perfil.LidasDuasVezes.contains(nome))
        return Abre(nome, extras, true);
    abertasParaContagem_.remove(nome);
    sql::Query& q = prepara(nome, extras);
    q.SetForwardOnly(true);
    q.SetSingleResult(true);
    q.Open();
    return q;
}

qint64 Execucao::ExecutaComando(const QString& nome, const QVariantMap& extras)
{
    sql::Query& q = prepara(nome, extras);
    auto t = tabelasComando_.constFind(nome);
    if (t == tabelasComando_.constEnd())
        t = tabelasComando_.insert(nome, TabelasEscritas(q.SQL()));
    if (*t)
        for (const QString& tabela : **t)
            ++escritasTabela_[tabela];
    else
        ++comandosDesconhecidos_;
    return q.ExecSQL();
}

bool Execucao::TemLinhas(const QString& nome)
{
    sql::Query& q = Abre(nome, {}, true);
    const bool tem = !q.Eof();
    guardaParaReler(nome, q, {});
    return tem;
}

QVariant Execucao::Coluna(const QString& consulta, const QString& coluna)
{
    // A statement TemLinhas left open is, for its callers, closed.
    if (abertasParaContagem_.contains(consulta))
        return {};
    auto it = consultas_.constFind(consulta);
    if (it == consultas_.constEnd() || !(*it)->Active() || (*it)->IsEmpty() || (*it)->Eof())
        return {};
    return (*it)->FieldByName(coluna).Value();
}

void Execucao::Fecha(const QString& nome)
{
    abertasParaContagem_.remove(nome);
    if (auto it = consultas_.constFind(nome); it != consultas_.constEnd())
        (*it)->Close();
}

void Execucao::FechaTodas()
{
    abertasParaContagem_.clear();
    for (auto& q : consultas_)
        q->Close();
}

QStringList Execucao::ConsultasCriadas() const
{
    QStringList l = consultas_.keys();
    l.sort();
    return l;
}

// ---- lines

void Execucao::escreve(const QByteArray& bytes)
{
    exigeArquivo();
    pendente_ += bytes;
    descarregaSeCheio();
}

void Execucao::exigeArquivo() const
{
    if (!arquivo_)
        throw ui::Error(QStringLiteral("O arquivo não está aberto."));
}

void Execucao::descarregaSeCheio()
{
    if (pendente_.size() >= 256 * 1024)
        descarrega();
}

void Execucao::descarrega()
{
    if (pendente_.isEmpty())
        return;
    arquivo_->Write(pendente_);
    pendente_.clear();
}

namespace {
const QString kSeparador = QStringLiteral("|");
}

void Execucao::linha(sql::Query& q, int campos, QByteArray& destino)
{
    AcrescentaLinhaRegistro(q, campos, kSeparador, destino, 1);
}

void Execucao::contaLinha(const QString& codigo)
{
    ++LinhasBloco;
    ++LinhasArquivo;
    ++contadores_[codigo];
}

void Execucao::EscreveLinha(sql::Query& q, int campos, const QString& codigo)
{
    exigeArquivo();
    // Straight into the pending lines: no line of its own.
    linha(q, campos, pendente_);
    descarregaSeCheio();
    contaLinha(codigo);
}

void Execucao::EscreveLinhaManual(const QString& codigo, qint64 numero, bool contaNoBloco)
{
    escreve(QStringLiteral("|%1|%2|\r\n").arg(codigo).arg(numero).toLatin1());
    ++LinhasArquivo;
    if (contaNoBloco)
        ++LinhasBloco;
}

// ---- registers

void Execucao::incluiContagens(const Registro& r, bool)
{
    if (r.Condicao && !r.Condicao(*this))
        return;
    const qint64 n = ContadorDe(r.Codigo);
    if (r.RegraContagem == Contagem::Sempre || (r.RegraContagem == Contagem::ComLinha && n > 0))
        IncluirClausulaIN(2, r.Codigo, n);
    for (const Registro& f : r.Filhos)
        incluiContagens(f, false);
}

namespace {

// The columns of a register's rows that its children are bound from.
QStringList colunasLigadas(const Registro& r)
{
    QStringList l;
    for (const Registro& f : r.Filhos)
        for (const Ligacao& g : f.Ligacoes)
            if (!g.Calculo && !l.contains(g.ColunaPai, Qt::CaseInsensitive))
                l << g.ColunaPai;
    return l;
}

std::optional<QString> textoDoServidor(const sql::Field& f)
{
    if (f.IsNull())
        return std::nullopt;
    const std::string_view v = f.AsUtf8();
    return QString::fromUtf8(v.data(), qsizetype(v.size()));
}

std::optional<QString> textoDoServidor(sql::Query& q, const QString& coluna)
{
    return textoDoServidor(q.FieldByName(coluna));
}

}  // namespace

Execucao::Disposicao Execucao::disposicao(const Registro& r)
{
    Disposicao d;
    auto vaga = [&d](const QString& coluna) {
        const QString chave = coluna.toLower();
        int i = d.vaga(chave);
        if (i < 0) {
            i = int(d.chaves.size());
            d.chaves << chave;
        }
        return i;
    };
    for (const QString& col : colunasLigadas(r))
        vaga(col);
    for (const Registro& f : r.Filhos)
        for (const Ligacao& g : f.Ligacoes)
            if (g.Calculo)
                d.calculos.push_back(vaga(g.ColunaPai));
    for (const QString& col : r.Guardadas)
        vaga(col);
    return d;
}

std::vector<Execucao::ColunaGuardada> Execucao::colunasGuardadas(sql::Query& q, const QStringList& colunas,
                                                                 const Disposicao& d)
{
    std::vector<ColunaGuardada> v;
    v.reserve(std::size_t(colunas.size()));
    for (const QString& col : colunas)
        v.push_back({d.vaga(col.toLower()), &q.FieldByName(col)});
    return v;
}

// The current row read ahead: its line written and counted, the columns its children need kept.
Execucao::Captura Execucao::capturaLinha(sql::Query& q, const Registro& r, const Disposicao& d,
                                         const std::vector<ColunaGuardada>& ligadas,
                                         const std::vector<ColunaGuardada>& guardadas)
{
    Captura c;
    // Room for the line and a few of its children's before the first growth.
    c.bytes.reserve(512);
    linha(q, r.Campos, c.bytes);
    contaLinha(r.Codigo);
    c.colunas.resize(std::size_t(d.chaves.size()));
    for (const ColunaGuardada& col : ligadas)
        c.colunas[std::size_t(col.vaga)] = textoDoServidor(*col.campo);
    std::size_t calculo = 0;
    for (const Registro& f : r.Filhos)
        for (const Ligacao& g : f.Ligacoes)
            if (g.Calculo)
                c.colunas[std::size_t(d.calculos[calculo++])] = g.Calculo(*this, q);
    for (const ColunaGuardada& col : guardadas)
        c.colunas[std::size_t(col.vaga)] = textoDoServidor(*col.campo);
    if (r.PorLinha)
        r.PorLinha(*this, q);
    return c;
}

void Execucao::capturaFilhos(const Registro& pai, const Disposicao& dpai, std::vector<Captura>& linhas)
{
    const std::size_t lote = std::size_t(std::max(1, entradas.TamanhoLote));
    for (const Registro& filho : pai.Filhos) {
        if (filho.Condicao && !filho.Condicao(*this))
            continue;
        // A child without children of its own keeps nothing of its rows: its lines go straight
        // after its parent's.
        const bool folha = filho.Filhos.empty();
        const Disposicao dfilho = folha ? Disposicao{} : disposicao(filho);
        const QStringList ligadas = folha ? QStringList() : colunasLigadas(filho);
        std::vector<int> vagas;
        for (const Ligacao& g : filho.Ligacoes)
            vagas.push_back(dpai.vaga(g.ColunaPai.toLower()));
        for (std::size_t inicio = 0; inicio < linhas.size(); inicio += lote) {
            const std::size_t fim = std::min(linhas.size(), inicio + lote);
            QVariantMap arrays;
            bool semLinhas = false;
            for (std::size_t k = 0; k < filho.Ligacoes.size(); ++k) {
                const int vaga = vagas[k];
                std::vector<std::optional<QString>> valores;
                valores.reserve(fim - inicio);
                bool algum = false;
                for (std::size_t i = inicio; i < fim; ++i) {
                    valores.push_back(vaga < 0 ? std::nullopt : linhas[i].colunas[std::size_t(vaga)]);
                    algum = algum || valores.back().has_value();
                }
                semLinhas = semLinhas || (filho.Ligacoes[k].NuloSemLinha && !algum);
                arrays.insert(filho.Ligacoes[k].Parametro, LiteralArray(valores));
            }
            // No parent of the batch has the child: its statement would return nothing, and is
            // neither planned nor run for it.
            if (semLinhas)
                continue;
            sql::Query& q = abreLote(filho.NomeConsulta(), arrays);
            std::vector<Captura> deles;
            std::vector<std::size_t> dono;
            std::size_t ultimo = 0;
            // The fields are found on the first row, as the rows are read.
            const sql::Field* ordemPai = nullptr;
            std::vector<ColunaGuardada> ligadasDoFilho, guardadasDoFilho;
            for (; !q.Eof(); q.Next()) {
                if (!ordemPai) {
                    ordemPai = &q.FieldByName(QStringLiteral("ORDEM_PAI"));
                    if (!folha) {
                        ligadasDoFilho = colunasGuardadas(q, ligadas, dfilho);
                        guardadasDoFilho = colunasGuardadas(q, filho.Guardadas, dfilho);
                    }
                }
                const qint64 ordem = ordemPai->AsInteger();
                if (ordem < 1 || std::size_t(ordem) > fim - inicio || std::size_t(ordem) < ultimo)
                    throw ui::Error(QStringLiteral("%1: ORDEM_PAI %2 fora da ordem dos registros pai.")
                                        .arg(filho.NomeConsulta())
                                        .arg(ordem));
                if (filho.PrimeiraLinha && std::size_t(ordem) == ultimo)
                    continue;
                ultimo = std::size_t(ordem);
                const std::size_t seu = inicio + std::size_t(ordem) - 1;
                if (folha) {
                    Captura& p = linhas[seu];
                    linha(q, filho.Campos, p.bytes);
                    contaLinha(filho.Codigo);
                    ++p.linhasFilhos;
                    if (filho.PorLinha)
                        filho.PorLinha(*this, q);
                    continue;
                }
                deles.push_back(capturaLinha(q, filho, dfilho, ligadasDoFilho, guardadasDoFilho));
                dono.push_back(seu);
            }
            q.Close();
            if (folha)
                continue;
            capturaFilhos(filho, dfilho, deles);
            for (std::size_t i = 0; i < deles.size(); ++i) {
                linhas[dono[i]].bytes += deles[i].bytes;
                ++linhas[dono[i]].linhasFilhos;
            }
        }
    }
    if (pai.AposFilhos) {
        QHash<QString, std::optional<QString>> colunas;
        for (const Captura& c : linhas) {
            colunas.clear();
            for (qsizetype j = 0; j < dpai.chaves.size(); ++j)
                colunas.insert(dpai.chaves[j], c.colunas[std::size_t(j)]);
            pai.AposFilhos(*this, colunas, c.linhasFilhos);
        }
    }
}

void Execucao::EscreveRegistro(const Registro& r)
{
    if (r.Condicao && !r.Condicao(*this))
        return;
    sql::Query& q = Abre(r.NomeConsulta(), {}, !r.ManterAberta);
    if (r.Filhos.empty()) {
        for (; !q.Eof(); q.Next()) {
            EscreveLinha(q, r.Campos, r.Codigo);
            if (r.PorLinha)
                r.PorLinha(*this, q);
            if (r.PrimeiraLinha)
                break;
        }
    } else {
        const std::size_t lote = std::size_t(std::max(1, entradas.TamanhoLote));
        const QStringList ligadas = colunasLigadas(r);
        const Disposicao d = disposicao(r);
        std::vector<Captura> linhas;
        auto descarrega = [&] {
            capturaFilhos(r, d, linhas);
            for (const Captura& c : linhas)
                escreve(c.bytes);
            linhas.clear();
        };
        std::vector<ColunaGuardada> ligadasDoRegistro, guardadasDoRegistro;
        bool camposAchados = false;
        for (; !q.Eof(); q.Next()) {
            if (!camposAchados) {
                ligadasDoRegistro = colunasGuardadas(q, ligadas, d);
                guardadasDoRegistro = colunasGuardadas(q, r.Guardadas, d);
                camposAchados = true;
            }
            linhas.push_back(capturaLinha(q, r, d, ligadasDoRegistro, guardadasDoRegistro));
            if (r.PrimeiraLinha)
                break;
            if (linhas.size() >= lote)
                descarrega();
        }
        if (!linhas.empty())
            descarrega();
    }
    // A statement kept open is read by later steps on its first row (0000's flags).
    if (r.ManterAberta)
        q.First();
    else
        q.Close();
    incluiContagens(r, true);
}

void Execucao::EscreveRegistros(const std::vector<Registro>& rs)
{
    for (const Registro& r : rs)
        EscreveRegistro(r);
}

void Execucao::Coleta(const QString& consulta, int chave, const QString& colunaCaracter, const QString& colunaNumero,
                      const QVariantMap& extras)
{
    sql::Query& q = Abre(consulta, extras, true);
    for (; !q.Eof(); q.Next()) {
        std::optional<QString> c = colunaCaracter.isEmpty() ? std::nullopt : std::optional<QString>(q.FieldByName(colunaCaracter).AsString());
        std::optional<QString> n = colunaNumero.isEmpty() ? std::nullopt : textoDoServidor(q, colunaNumero);
        if (c && n)
            ListaIn.Inclui(chave, *c, *n);
        else if (c)
            ListaIn.IncluiTexto(chave, *c);
        else if (n)
            ListaIn.IncluiNumero(chave, *n);
    }
    q.Close();
}

// ---- blocks

void Execucao::EscreveAbertura(const QString& codigo, const QVariantMap& extras)
{
    sql::Query& q = Abre(QStringLiteral("Q_Registro") + codigo, extras);
    LinhasBloco = 0;
    if (!q.Eof())
        EscreveLinha(q, 2, codigo);
    q.Close();
    IncluirClausulaIN(2, codigo, ContadorDe(codigo));
}

void Execucao::EscreveEncerramento(const QString& codigo)
{
    EscreveLinhaManual(codigo, LinhasBloco + 1, false);
    IncluirClausulaIN(2, codigo, 1);
}

void Execucao::EscreveBloco(const Bloco& b)
{
    if (b.Presente && !b.Presente(*this))
        return;
    if (b.Antes)
        b.Antes(*this);
    QVariantMap extras;
    if (b.TemMovimento)
        extras.insert(QStringLiteral("tem_movimento"), b.TemMovimento(*this) ? 1 : 0);
    EscreveAbertura(b.Abertura(), extras);
    EscreveRegistros(b.Registros);
    if (b.ConsultaEncerramento.isEmpty()) {
        EscreveEncerramento(b.Encerramento());
        return;
    }
    // The closing line counts itself.
    const qint64 total = LinhasBloco + 1;
    sql::Query& q = Abre(b.ConsultaEncerramento, {{QStringLiteral("QTD_LIN_") + b.Letra, total}});
    if (!q.Eof())
        EscreveLinha(q, 2, b.Encerramento());
    q.Close();
    IncluirClausulaIN(2, b.Encerramento(), ContadorDe(b.Encerramento()));
}

void Execucao::EscreveBloco9()
{
    EscreveAbertura(QStringLiteral("9001"), {{QStringLiteral("tem_movimento"), 1}});
    sql::Query& q = Abre(QStringLiteral("Q_Registro9900"));
    for (; !q.Eof(); q.Next())
        EscreveLinha(q, 3, QStringLiteral("9900"));
    q.Close();
    const qint64 linhas9900 = ContadorDe(QStringLiteral("9900"));
    escreve(QStringLiteral("|9900|9900|%1|\r\n").arg(linhas9900 + 3).toLatin1());
    escreve(QByteArrayLiteral("|9900|9990|1|\r\n"));
    escreve(QByteArrayLiteral("|9900|9999|1|\r\n"));
    LinhasBloco += 3;
    LinhasArquivo += 3;
    // 9990 counts itself and 9999.
    EscreveLinhaManual(QStringLiteral("9990"), LinhasBloco + 2, false);
    EscreveLinhaManual(QStringLiteral("9999"), LinhasArquivo + 1, false);
}

// ---- file and transaction

void Execucao::AbreArquivo()
{
    const QString& caminho = entradas.CaminhoArquivo;
    if (caminho.trimmed().isEmpty())
        throw ui::Error(QStringLiteral("Informe o caminho do arquivo."));
    arquivo_ = std::make_unique<textfile::TargetFile>(caminho);
    pendente_.clear();
    gravado_ = false;
    interacao.ArquivoAberto();
}

void Execucao::ConcluiArquivo()
{
    if (!arquivo_)
        throw ui::Error(QStringLiteral("O arquivo não está aberto."));
    ListaIn.Grava();
    descarrega();
    arquivo_->Commit();
    arquivo_.reset();
    gravado_ = true;
    if (transacao_) {
        // A savepoint's release keeps what was set under it: the caller gets its settings back.
        if (!transacao_->Owns())
            restauraSessao();
        transacao_->Commit();
        transacao_.reset();
    }
}

// One REPEATABLE READ transaction per run: every statement of the run sees the same data, and
// what the run writes to the work tables goes away with a failed run. Inside a caller's
// transaction the run keeps to a savepoint of its own.
void Execucao::IniciaTransacao()
{
    // A caller's transaction keeps its own isolation; the run then works under a savepoint of it.
    transacao_ = std::make_unique<sql::Transaction>(
        banco, banco.TransactionOpen() ? sql::IsolationLevel::Default : sql::IsolationLevel::RepeatableRead);
    ajustaSessao();
}

namespace {

// Settings for reading a whole month: no JIT (compiling costs more than it saves on statements
// of well under a second each), cursor plans made for reading to the end rather than for the
// first rows, and one plan per prepared statement for the whole run: the child statements read
// each parent of a batch through the index, so the batch's ids change nothing of their plan, and
// planning them over the views cost more than running them for the first batches. An index
// read costs little more than a sequential one (the month's pages are those just read): priced
// at the default, the plan of the month's views joins whole item and invoice tables by hash,
// whose cost grows with every month of history, instead of reading the month's documents' rows
// through their indexes.
const std::pair<const char*, const char*> AjustesDaExecucao[] = {
    {"jit", "off"},
    {"cursor_tuple_fraction", "1"},
    {"plan_cache_mode", "force_generic_plan"},
    {"random_page_cost", "1.1"},
};

}  // namespace

// Set for the run's transaction only (the end of an own transaction, or the rollback to the
// run's savepoint, undoes them by itself).
void Execucao::ajustaSessao()
{
    ajustesAnteriores_.clear();
    sql::Query le(banco);
    le.SetSQL(QStringLiteral("SELECT current_setting(:nome)"));
    sql::Query define(banco);
    define.SetSQL(QStringLiteral("SELECT set_config(:nome, :valor, true)"));
    for (const auto& [nome, valor] : AjustesDaExecucao) {
        le.Close();
        le.ParamByName(QStringLiteral("nome")).SetString(QString::fromLatin1(nome));
        le.Open();
        ajustesAnteriores_.emplace_back(QString::fromLatin1(nome), le.Fields(0).AsString());
        define.Close();
        define.ParamByName(QStringLiteral("nome")).SetString(QString::fromLatin1(nome));
        define.ParamByName(QStringLiteral("valor")).SetString(QString::fromLatin1(valor));
        define.Open();
    }
}

void Execucao::restauraSessao()
{
    sql::Query define(banco);
    define.SetSQL(QStringLiteral("SELECT set_config(:nome, :valor, true)"));
    for (const auto& [nome, valor] : ajustesAnteriores_) {
        define.Close();
        define.ParamByName(QStringLiteral("nome")).SetString(nome);
        define.ParamByName(QStringLiteral("valor")).SetString(valor);
        define.Open();
    }
    ajustesAnteriores_.clear();
}

void Execucao::DesfazTransacao() noexcept
{
    try {
        FechaTodas();
    } catch (...) {
    }
    ListaIn.Descarta();
    pendente_.clear();
    if (arquivo_) {
        arquivo_->Cancel();
        arquivo_.reset();
    }
    try {
        if (transacao_)
            transacao_->Rollback();
    } catch (...) {
    }
    transacao_.reset();
}

void Execucao::PreencheListaEmpresas()
{
    ListaIn.Limpa(1);
    const QString consulta = QStringLiteral("Q_Empresa");
    for (const QString& linha : entradas.Empresas) {
        if (linha.trimmed().isEmpty())
            continue;
        bool numero = false;
        const qint64 codigo = linha.trimmed().toLongLong(&numero);
        const bool cadastrada = numero && !Abre(consulta, {{QStringLiteral("codigo_empresa"), codigo}}).IsEmpty();
        if (!cadastrada) {
            Fecha(consulta);
            Recusa(QStringLiteral("Empresa (") + linha + QStringLiteral(") não cadastrada!"));
        }
        ListaIn.IncluiNumero(1, Consulta(consulta).FieldByName(QStringLiteral("codigo_empresa")).AsString());
        Fecha(consulta);
    }
}

void Execucao::Recusa(const QString& mensagem, ui::MsgType tipo)
{
    interacao.Mensagem(mensagem, tipo, ui::mbOK);
    ui::Abort();
}

// ---- the run

Resultado Executa(const Perfil& perfil, Entradas& entradas, Interacao& interacao)
{
    interacao.AplicaEdicoesPendentes();
    Execucao e(perfil, entradas, interacao);
    try {
        e.IniciaTransacao();
        // A closed assessment whose documents changed after closing would give a file whose
        // block E contradicts its documents: nothing is written.
        ConfereApuracaoFechada(e.banco, entradas.IdApuracao);
        for (const Passo& p : perfil.Passos) {
            if (p.Executa)
                p.Executa(e);
            for (const Passo& parte : p.Partes)
                if (parte.Executa)
                    parte.Executa(e);
        }
        if (!e.ArquivoGravado())
            throw ui::Error(QStringLiteral("O leiaute %1 não concluiu o arquivo.").arg(perfil.Codigo));
    } catch (const sql::SilentAbort&) {
        e.DesfazTransacao();
        if (!perfil.MensagemFalha.isEmpty())
            interacao.Mensagem(perfil.MensagemFalha, ui::MsgType::Information, ui::mbOK);
        throw;
    } catch (const std::exception& falha) {
        // One box: the run's text, then what went wrong; a layout without a text of its own lets
        // the error window show the cause alone.
        e.DesfazTransacao();
        if (perfil.MensagemFalha.isEmpty())
            throw;
        interacao.Mensagem(QStringLiteral("%1\r\n\r\n%2").arg(perfil.MensagemFalha, ui::ExceptionText(falha)),
                           ui::MsgType::Error, ui::mbOK);
        ui::Abort();
    } catch (...) {
        e.DesfazTransacao();
        if (perfil.MensagemFalha.isEmpty())
            throw;
        interacao.Mensagem(perfil.MensagemFalha, ui::MsgType::Error, ui::mbOK);
        ui::Abort();
    }
    e.FechaTodas();
    Resultado r;
    r.ArquivoGravado = true;
    r.Contadores = e.Contadores();
    r.LinhasArquivo = e.LinhasArquivo;
    return r;
}

}  // namespace efd
