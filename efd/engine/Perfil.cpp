/*
 * Finds, removes and lists the pieces of a layout profile, and builds its statement texts. Steps
 * and blocks are looked up by name in flat lists and raise when absent; registers are searched
 * recursively through block 0's lists and then the other blocks, and give null or false instead.
 * Consultas walks the same tree to gather statement names, while TextoConsulta applies the
 * profile's block switches to one text.
 */
#include "engine/Perfil.h"

#include "U_Funcoes.h"
#include "U_TextoSQL.h"

#include "ui/Handler.h"

namespace efd {

// Looks at direct parts only, not at parts of parts. The pointer goes stale once Partes grows or
// shrinks.
Passo* Passo::Parte(const QString& nome)
{
    for (Passo& p : Partes)
        if (p.Nome == nome)
            return &p;
    return nullptr;
}

bool Passo::RetiraParte(const QString& nome)
{
    return std::erase_if(Partes, [&](const Passo& p) { return p.Nome == nome; }) > 0;
}

Passo& Perfil::PassoNomeado(const QString& nome)
{
    for (Passo& p : Passos)
        if (p.Nome == nome)
            return p;
    throw ui::Error(QStringLiteral("O leiaute %1 não tem o passo %2.").arg(Codigo, nome));
}

const Passo& Perfil::PassoNomeado(const QString& nome) const
{
    return const_cast<Perfil*>(this)->PassoNomeado(nome);
}

Bloco& Perfil::BlocoNomeado(const QString& letra)
{
    for (Bloco& b : Blocos)
        if (b.Letra == letra)
            return b;
    throw ui::Error(QStringLiteral("O leiaute %1 não tem o bloco %2.").arg(Codigo, letra));
}

namespace {

// Depth first: a register is tested before its children, and its whole subtree before its next
// sibling. The first match wins when a code occurs twice.
Registro* registroEm(std::vector<Registro>& lista, const QString& codigo)
{
    for (Registro& r : lista) {
        if (r.Codigo == codigo)
            return &r;
        if (Registro* f = registroEm(r.Filhos, codigo))
            return f;
    }
    return nullptr;
}

bool retiraDe(std::vector<Registro>& lista, const QString& codigo)
{
    for (auto it = lista.begin(); it != lista.end(); ++it) {
        if (it->Codigo == codigo) {
            // The erase invalidates the iterator, so the search stops here; another register with
            // the same code stays in the tree.
            lista.erase(it);
            return true;
        }
        if (retiraDe(it->Filhos, codigo))
            return true;
    }
    return false;
}

}  // namespace

Registro* Perfil::RegistroNomeado(const QString& codigo)
{
    for (auto& lista : RegistrosBloco0)
        if (Registro* r = registroEm(lista, codigo))
            return r;
    for (Bloco& b : Blocos)
        if (Registro* r = registroEm(b.Registros, codigo))
            return r;
    return nullptr;
}

const Registro* Perfil::RegistroNomeado(const QString& codigo) const
{
    // The cast only shares the search, which changes no register; the result is const again for
    // the caller.
    return const_cast<Perfil*>(this)->RegistroNomeado(codigo);
}

bool Perfil::RetiraRegistro(const QString& codigo)
{
    for (auto& lista : RegistrosBloco0)
        if (retiraDe(lista, codigo))
            return true;
    for (Bloco& b : Blocos)
        if (retiraDe(b.Registros, codigo))
            return true;
    return false;
}

void Perfil::RetiraBloco(const QString& letra)
{
    if (std::erase_if(Blocos, [&](const Bloco& b) { return b.Letra == letra; }) == 0)
        throw ui::Error(QStringLiteral("O leiaute %1 não tem o bloco %2.").arg(Codigo, letra));
}

namespace {

// The children are visited even when the parent's name is already listed, since registers sharing
// a statement may have different children.
void nomesDe(const Registro& r, QStringList& l)
{
    if (!l.contains(r.NomeConsulta()))
        l << r.NomeConsulta();
    for (const Registro& f : r.Filhos)
        nomesDe(f, l);
}

}  // namespace

QStringList Perfil::Consultas() const
{
    QStringList l;
    for (const auto& lista : RegistrosBloco0)
        for (const Registro& r : lista)
            nomesDe(r, l);
    for (const Bloco& b : Blocos) {
        // Block "C" gives "Q_RegistroC001".
        const QString abertura = QStringLiteral("Q_Registro") + b.Abertura();
        if (!l.contains(abertura))
            l << abertura;
        for (const Registro& r : b.Registros)
            nomesDe(r, l);
        if (!b.ConsultaEncerramento.isEmpty() && !l.contains(b.ConsultaEncerramento))
            l << b.ConsultaEncerramento;
    }
    for (const QString& n : OutrasConsultas)
        if (!l.contains(n))
            l << n;
    return l;
}

QString Perfil::TextoConsulta(const QString& nome) const
{
    QString texto = TextoSQL(nome, Pastas);
    // A statement without an entry keeps its text as read from the folders. For Q_Registro0005,
    // the calls in PerfilEFD003 put NOME-004 and ENDERECO-004 in desligar, and NOME-003 and
    // ENDERECO-003 in ligar.
    if (auto it = BlocosSQL.constFind(nome); it != BlocosSQL.constEnd()) {
        QStringList ligar, desligar;
        for (auto b = it->constBegin(); b != it->constEnd(); ++b)
            (b.value() ? ligar : desligar) << b.key();
        if (!desligar.isEmpty())
            texto = AlternaBlocosTexto(texto, desligar, false);
        if (!ligar.isEmpty())
            texto = AlternaBlocosTexto(texto, ligar, true);
    }
    return texto;
}

}  // namespace efd
