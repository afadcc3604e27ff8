// The record window's returned items of a traceable re-invoicing: the work
// list of the order's shipped boxes, the tag dialog it opens for new and
// changed items, and the items the database makes for an order shipped
// without the tag reader.

#include "U_BoletimOcorrenciaDetalhe.h"

#include "BoletimRefaturamentoSQL.h"
#include "ListaDoDetalhe.h"
#include "U_BoletimOcorrenciaDetalheProduto.h"
#include "U_BoletimOcorrenciaDetalheProdutoRefaturamento.h"

#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "Dialogs.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "TUpdateSQL.h"

namespace {

// Returns a Variant so that a null stays null when passed on as a parameter; AsFloat would turn it
// into 0.
Variant ValorDe(TDataSet *d, const char *campo)
{
    return d->FieldByName(QString::fromLatin1(campo))->Value();
}

// The error of a pick with no box to offer, naming the order as `pedido`.
void SemEtiquetas(const QString &pedido)
{
    MessageDlg(QStringLiteral("Não encontrado nenhuma etiqueta expedida no pedido: ") + pedido +
                   QStringLiteral(" Ou etiquetas já devolvidas neste ou em outro Boletim de Ocorrência !"),
               mtError, mbOKOnly);
}

} // namespace

// The Owned_ members hold the objects, and the plain pointers are aliases used by the rest of the
// window. This must run before PreencheEtiquetas, which uses the list through its alias.
void TF_BoletimOcorrenciaDetalhe::LigaRefaturamento()
{
    TempRefaturamentoOwned_ = ModuleQuery(boletim::SqlTempBoletimRefaturamento());
    TempRefaturamentoOwned_->Name = QStringLiteral("Q_Temp_Boletim_Refaturamento");
    UpdTempRefaturamentoOwned_ = std::make_unique<TUpdateSQL>();
    DSTempRefaturamentoOwned_ = std::make_unique<TDataSource>(TempRefaturamentoOwned_.get());
    Q_Temp_Boletim_Refaturamento = TempRefaturamentoOwned_.get();
    Upd_Temp_Boletim_Refaturamento = UpdTempRefaturamentoOwned_.get();
    DS_Temp_Boletim_Refaturamento = DSTempRefaturamentoOwned_.get();
    Upd_Temp_Boletim_Refaturamento->ModifySQL->SetText(boletim::SqlAlteraSelecionado());
    // With cached updates, ticking a box changes only memory until the updates are applied; they
    // are then written with the ModifySQL set above.
    Q_Temp_Boletim_Refaturamento->CachedUpdates = true;
    Q_Temp_Boletim_Refaturamento->SetUpdateObject(Upd_Temp_Boletim_Refaturamento);
    Q_Temp_Boletim_Refaturamento->AfterOpen = [this](TDataSet *d) {
        Q_Temp_Boletim_RefaturamentoAfterOpen(d);
    };
}

// The window owns the dialog, and the global only points to it. A second call replaces the dialog
// and repoints the global.
void TF_BoletimOcorrenciaDetalhe::CriaDialogoEtiquetas()
{
    DialogoEtiquetas_.reset(CreateForm<TF_BoletimOcorrenciaDetalheProdutoRefaturamento>(this));
    F_BoletimOcorrenciaDetalheProdutoRefaturamento = DialogoEtiquetas();
}

TF_BoletimOcorrenciaDetalheProdutoRefaturamento *TF_BoletimOcorrenciaDetalhe::DialogoEtiquetas() const
{
    // The unchecked cast relies on DialogoEtiquetas_ holding the type CriaDialogoEtiquetas puts
    // there. Before that call the result is null.
    return static_cast<TF_BoletimOcorrenciaDetalheProdutoRefaturamento *>(DialogoEtiquetas_.get());
}

void TF_BoletimOcorrenciaDetalhe::Q_Temp_Boletim_RefaturamentoAfterOpen(TDataSet *dataSet)
{
    dataSet->FieldByName(QStringLiteral("PESO"))->DisplayFormat = QStringLiteral(",0.000");
}

// Tests MainTable and Lista_ before reading them, so it can be asked at any moment. The add and
// change routines below use MainTable without such a test and need it set.
bool TF_BoletimOcorrenciaDetalhe::RefaturamentoRastreado()
{
    return MainTable && MainTable->FieldByName(QStringLiteral("REFATURAMENTO"))->AsFloat() == 1 && Lista_ &&
           Lista_->xRastreabilidade_Refaturamento() == 1;
}

// Works in two steps: one statement fills the work list with the order's boxes, then the query
// reads it back for the dialog. A null item stands for a new one.
void TF_BoletimOcorrenciaDetalhe::PreencheEtiquetas(const Variant &item, const Variant &motivo,
                                                    const Variant &cliente)
{
    const Variant boletim = ValorDe(MainTable, "ID_BOLETIM_OCORRENCIA_DEV");
    auto preenche = ModuleQuery(boletim::SqlInsereTemp());
    auto param = [&preenche](const char *n) { return preenche->ParamByName(QString::fromLatin1(n)); };
    // Only the boxes already in the item come ticked.
    param("SELECIONADO")->SetAsFloat(0);
    param("ID_BOLETIM_OCORRENCIA_DEV")->SetValue(boletim);
    param("ID_BOLETIM_OCORRENCIA_DEV_ITEM")->SetValue(item);
    param("SEQUENCIAL_PEDIDO")->SetValue(ValorDe(MainTable, "SEQUENCIAL_PEDIDO"));
    param("CODIGO_MOTIVO_DEVOLUCAO")->SetValue(motivo);
    param("CODIGO_CLIENTE_DESTINO")->SetValue(cliente);
    preenche->ExecSQL();

    TQuery *lista = Q_Temp_Boletim_Refaturamento;
    // Closed first so that Open reads the rows just inserted. The same report, item, reason and
    // customer are bound as in the insert; different values would select other rows.
    lista->Close();
    lista->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetValue(boletim);
    lista->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV_ITEM"))->SetValue(item);
    lista->ParamByName(QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO"))->SetValue(motivo);
    lista->ParamByName(QStringLiteral("CODIGO_CLIENTE_DESTINO"))->SetValue(cliente);
    lista->Open();
}

// Leaves the item grid as it was: the callers reopen the items afterwards.
void TF_BoletimOcorrenciaDetalhe::InsereItensSemLeitor()
{
    auto gera = ModuleQuery(boletim::SqlInsereItemSemLeitor());
    for (const char *n : {"ID_BOLETIM_OCORRENCIA_DEV", "SEQUENCIAL_PEDIDO", "CODIGO_MOTIVO_DEVOLUCAO_VENDA",
                          "OPCAO_DEVOLUCAO"})
        gera->ParamByName(QString::fromLatin1(n))->SetValue(ValorDe(MainTable, n));
    gera->ExecSQL();
}

// Chooses between three routes: an order without reader, an order whose earlier returns lack tags,
// and the normal pick of tags. False is returned only when the normal route finds no box to offer.
bool TF_BoletimOcorrenciaDetalhe::AdicionaRastreado()
{
    const Variant pedido = ValorDe(MainTable, "SEQUENCIAL_PEDIDO");
    auto anterior = ModuleQuery(boletim::SqlDevolucaoAnterior());
    anterior->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(IdBoletim());
    anterior->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(pedido);
    anterior->Open();

    if (pedido_sem_leitor(pedido)) {
        // An order without reader has no tags to pick. An integral return ("I") gets its items
        // from the database in one statement; other operations open the plain item dialog.
        if (Campo(QStringLiteral("OPERACAO")) != QLatin1String("I")) {
            if (DialogoItem())
                DialogoItem()->NovoRegistro(Q_boletim_ocorrencia_dev_item);
        } else {
            InsereItensSemLeitor();
            ReabreItens();
        }
        return true;
    }
    // Another report exists for the order, but the earlier-return query finds nothing, so the tag
    // list cannot be relied on and the item is entered by hand.
    if (Lista_->xExisteOutroBO() && anterior->IsEmpty()) {
        MessageDlg(
            QStringLiteral("Atenção! A Rastreabilidade de etiquetas devolvidas foi desativada para este "
                           "pedido, pois já existem devoluções parciais anteriores das quais não foram "
                           "selecionadas/recepcionadas as etiquetas!"),
            mtInformation, mbOKOnly);
        if (DialogoItem())
            DialogoItem()->NovoRegistro(Q_boletim_ocorrencia_dev_item);
        return true;
    }
    const Variant motivo = ValorDe(MainTable, "CODIGO_MOTIVO_DEVOLUCAO_VENDA");
    // Item and customer are null because neither exists yet; the reason comes from the report.
    PreencheEtiquetas(Variant(), motivo, Variant());
    ReabreItens();
    if (Q_Temp_Boletim_Refaturamento->IsEmpty()) {
        SemEtiquetas(pedido.ToString());
        return false;
    }
    DialogoEtiquetas()->PreparaFiltro(motivo.ToString(), Campo(QStringLiteral("DESCRICAO_MOTIVO")), {}, {},
                                      true);
    DialogoEtiquetas()->AlteraRegistro(Q_Temp_Boletim_Refaturamento);
    // The order grid has a row per destination customer waiting for an order, so new items can add
    // rows to it.
    ReabrePedidos();
    return true;
}

// The same pick for an existing item, with reason and customer taken from the item and not from
// the report.
void TF_BoletimOcorrenciaDetalhe::ModificaRastreado()
{
    TQuery *itens = Q_boletim_ocorrencia_dev_item;
    const bool temItem = itens->Active() && !itens->IsEmpty();
    // With no current item each value is null, so PreencheEtiquetas receives the same empty key as
    // for a new item.
    auto doItem = [&](const char *campo) { return temItem ? ValorDe(itens, campo) : Variant(); };
    const Variant pedido = ValorDe(MainTable, "SEQUENCIAL_PEDIDO");
    PreencheEtiquetas(doItem("ID_BOLETIM_OCORRENCIA_DEV_ITEM"), doItem("CODIGO_MOTIVO_DEVOLUCAO_VENDA"),
                      doItem("CLIENTE_DESTINO_REFATURAMENTO"));
    // The tag dialog is skipped only when both hold: no reader and operation "I". An order with a
    // reader and "I", or one without a reader and another operation, still goes through the
    // dialog.
    if (!pedido_sem_leitor(pedido) || Campo(QStringLiteral("OPERACAO")) != QLatin1String("I")) {
        if (Q_Temp_Boletim_Refaturamento->IsEmpty()) {
            // The message shows NUMERO_PEDIDO, looked up from the order key, whereas
            // AdicionaRastreado shows the key itself.
            SemEtiquetas(BuscaValor(QStringLiteral("TELVO_VEN.PEDIDO"), QStringLiteral("NUMERO_PEDIDO"),
                                    QStringLiteral("SEQUENCIAL_PEDIDO"), {}, pedido)
                             .ToString());
            return;
        }
        // The last argument is false here and true when adding, and the item's customer is passed
        // where adding passes empty texts.
        DialogoEtiquetas()->PreparaFiltro(doItem("CODIGO_MOTIVO_DEVOLUCAO_VENDA").ToString(),
                                          doItem("DESCRICAO_MOTIVO").ToString(),
                                          doItem("CLIENTE_DESTINO_REFATURAMENTO").ToString(),
                                          doItem("RAZAO_SOCIAL_CLIENTE").ToString(), false);
        DialogoEtiquetas()->AlteraRegistro(Q_Temp_Boletim_Refaturamento);
    } else {
        InsereItensSemLeitor();
    }
    // Both routes may have changed items and their destination customers, so items and orders are
    // both reopened.
    ReabreItens();
    ReabrePedidos();
}
