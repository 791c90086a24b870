/*
 * Edits one additional-information row of an ICMS adjustment entry through controls bound directly
 * to the entry window's DS_Adicional, so the window holds no copy of the data. The constructor
 * builds and binds the controls. Saving checks them, stores the owning entry if it is still being
 * edited, and then leaves the row itself to the base class. That order matters because the row
 * belongs to the entry.
 */
#include "U_ApuracaoICMSInserirInfoAdicional.h"

#include "U_ApuracaoICMSInserirCadHistorico.h"

#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QGridLayout>

TF_ApuracaoICMSInserirInfoAdicional::TF_ApuracaoICMSInserirInfoAdicional(TF_ApuracaoICMSInserirCadHistorico& Entrada_)
    : TF_DetailGrid5(&Entrada_), Entrada(Entrada_)
{
    setObjectName(QStringLiteral("F_ApuracaoICMSInserirInfoAdicional"));
    SetCaption(QStringLiteral("Detalhes Informações Adicionais"));
    SetClientSize(520, 260);
    sql::DataSource* ds = &Entrada.DS_Adicional;
    auto* grade = new QGridLayout(ClientArea);
    const auto rotulo = [this](const char* t) { return new ui::Label(ClientArea, QString(), QString::fromUtf8(t)); };

    DBEDocumentoArrecadacao = new ui::DBEdit(ClientArea, QStringLiteral("DBEDocumentoArrecadacao"));
    DBEDocumentoArrecadacao->SetDataSource(ds);
    DBEDocumentoArrecadacao->SetDataField(QStringLiteral("DOCUMENTO_ARRECADACAO"));
    DBENumeroProcesso = new ui::DBEdit(ClientArea, QStringLiteral("DBENumeroProcesso"));
    DBENumeroProcesso->SetDataSource(ds);
    DBENumeroProcesso->SetDataField(QStringLiteral("NUMERO_PROCESSO"));
    DBCBOrigemProcesso = new ui::DBComboBox(ClientArea, QStringLiteral("DBCBOrigemProcesso"));
    DBCBOrigemProcesso->SetDataSource(ds);
    DBCBOrigemProcesso->SetDataField(QStringLiteral("ORIGEM_PROCESSO"));
    // The two lists are matched by position, so an item added to one needs its value at the same
    // place in the other. The fourth text, "9 - Outros", goes with the value "9", not with its
    // position.
    DBCBOrigemProcesso->SetItems({QStringLiteral("0 - Sefaz"), QStringLiteral("1 - Justiça Federal"),
                                  QStringLiteral("2 - Justiça Estadual"), QStringLiteral("9 - Outros")},
                                 {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("9")});
    DBMDescricao = new ui::DBMemo(ClientArea, QStringLiteral("DBMDescricao"));
    DBMDescricao->SetDataSource(ds);
    DBMDescricao->SetDataField(QStringLiteral("DESCRICAO"));
    DBMDescricao->setToolTip(QStringLiteral("Descrição resumida do processo que embasou o lançamento"));
    DBMDescricaoComplementar = new ui::DBMemo(ClientArea, QStringLiteral("DBMDescricaoComplementar"));
    DBMDescricaoComplementar->SetDataSource(ds);
    DBMDescricaoComplementar->SetDataField(QStringLiteral("DESCRICAO_COMPLEMENTAR"));

    grade->addWidget(rotulo("Documento Arrecadação"), 0, 0);
    grade->addWidget(DBEDocumentoArrecadacao, 0, 1);
    grade->addWidget(rotulo("Número Processo"), 1, 0);
    grade->addWidget(DBENumeroProcesso, 1, 1);
    grade->addWidget(rotulo("Origem Processo"), 2, 0);
    grade->addWidget(DBCBOrigemProcesso, 2, 1);
    grade->addWidget(rotulo("Descrição"), 3, 0, Qt::AlignTop);
    grade->addWidget(DBMDescricao, 3, 1);
    grade->addWidget(rotulo("Descrição Complementar"), 4, 0, Qt::AlignTop);
    grade->addWidget(DBMDescricaoComplementar, 4, 1);

    setTabOrder(DBEDocumentoArrecadacao, DBCBOrigemProcesso);
    setTabOrder(DBCBOrigemProcesso, DBMDescricao);
    setTabOrder(DBMDescricao, DBENumeroProcesso);
    setTabOrder(DBENumeroProcesso, DBMDescricaoComplementar);
    FirstTabField = DBEDocumentoArrecadacao;
}

void TF_ApuracaoICMSInserirInfoAdicional::B_GravaClick()
{
    // Texts are trimmed, so a field holding only spaces counts as empty. Either field is enough: a
    // document with no process number passes this check and skips the description check below.
    if (DBEDocumentoArrecadacao->Text().trimmed().isEmpty() && DBENumeroProcesso->Text().trimmed().isEmpty()) {
        ui::ShowWarning(QStringLiteral(
            "É obrigatório preencher o Documento Arrecadação ou o Número do Processo. Por Favor, Verifique!"));
        ui::Abort();
    }
    if (!DBENumeroProcesso->Text().trimmed().isEmpty() && DBMDescricao->Text().trimmed().isEmpty()) {
        ui::ShowWarning(QStringLiteral("É obrigatório informar uma descrição!"));
        // Focus moves only to a control that can take it; the save is abandoned either way,
        // because Abort must leave the method before anything is stored.
        if (DBMDescricao->isEnabled() && DBMDescricao->isVisible())
            DBMDescricao->setFocus();
        ui::Abort();
    }
    // The entry is stored before its detail rows.
    sql::Query* entrada = Entrada.MainTable;
    // An entry that is not in Edit or Insert has nothing pending and is left alone. Otherwise
    // Edit() follows Grava() so that the user can go on changing the entry after this row is
    // saved.
    if (entrada && (entrada->State() == sql::DataSetState::Edit || entrada->State() == sql::DataSetState::Insert)) {
        Entrada.Grava();
        entrada->Edit();
    }
    TF_DetailGrid5::B_GravaClick();
}
