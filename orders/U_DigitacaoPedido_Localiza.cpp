// The order list's search: the query rebuilt from its original text with the
// period, search field, state and production filters, and the item level
// over the listed orders.

#include "U_DigitacaoPedido.h"

#include "PedidoBusca.h"

#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"

QStringList TF_DigitacaoPedido::SituacoesMarcadas() const
{
    const QStringList rotulos = pedido::RotulosSituacao();
    // The boxes pair with RotulosSituacao() by position, so both orders must change together:
    // cbPendentes is index 1 and yields rotulos[1].
    const TCheckBox *caixas[] = {cbIncompletos, cbPendentes,  cbExpedidos, cbEmExpedicao,
                                 cbAprovados,   cbCancelados, cbFaturados, cbReprovados};
    QStringList marcados;
    for (int i = 0; i < 8; ++i)
        if (caixas[i]->Checked())
            marcados << rotulos[i];
    return marcados;
}

QStringList TF_DigitacaoPedido::ProducoesMarcadas() const
{
    // Boxes left checked in a hidden group, or with the option off, must not filter, so the list
    // is then empty.
    if (!ckbProducaoSobEncomenda->Checked() || !gbProducaoEncomenda->Visible())
        return {};
    const QStringList rotulos = pedido::RotulosProducao();
    const TCheckBox *caixas[] = {cbPlanejamento, cbProduzindo, cbFinalizado, cbEstoque};
    QStringList marcados;
    for (int i = 0; i < 4; ++i)
        if (caixas[i]->Checked())
            marcados << rotulos[i];
    return marcados;
}

void TF_DigitacaoPedido::B_LocalizaClick(TObject *sender)
{
    TF_EntryGrid5::B_LocalizaClick(sender);
    MainTable->Close();
    // Going back to the original text restores the markers and drops the conditions of the
    // previous search.
    MainTable->SQL->SetText(MainTableOriginal);

    const int campo = ComboCampo->ItemIndex();
    const QString texto = Word_Search->Text();
    const auto busca = pedido::CondicaoDaBusca(campo, ComboOperador->ItemIndex(), texto);
    if (busca)
        SubstituiNoSQL(*MainTable, busca->marcador, busca->condicao);
    // A search that ignores the period also ignores the state filter, since both are placed under
    // this flag; the production filter is placed either way.
    const bool comPeriodo = !pedido::BuscaIgnoraPeriodo(campo, texto);
    if (comPeriodo) {
        SubstituiNoSQL(
            *MainTable, QStringLiteral("/*FILTRO_DATA*/"),
            QStringLiteral(" AND  DECODE(:TIPO_DATA, 0, TRUNC(PEDIDO.DATA_EMISSAO), "
                           "TRUNC(PEDIDO.DATA_FATURAMENTO)) BETWEEN TRUNC(:DATA) AND TRUNC(:DATA_FINAL)"));
        SubstituiNoSQL(*MainTable, QStringLiteral("/*FILTRO_SITUACAO*/"),
                       pedido::FiltroSituacao(SituacoesMarcadas()));
    }
    SubstituiNoSQL(*MainTable, QStringLiteral("/*FILTRO_PRODUCAO_ENCOMENDA*/"),
                   pedido::FiltroProducao(ProducoesMarcadas()));

    if (busca) {
        Variant valor(busca->valor);
        // Only a value compared as a number is converted: "150" becomes 150.0, while a text
        // comparison keeps the string as typed.
        if (!busca->comoTexto) {
            bool numero = false;
            const double n = busca->valor.toDouble(&numero);
            // A text that is no number matches no order.
            valor = numero ? Variant(n) : Variant();
        }
        MainTable->ParamByName(QStringLiteral("BUSCA"))->SetValue(valor);
    }
    const TDateTime hoje = DataHoraServidor().DatePart();
    const pedido::Intervalo periodo =
        pedido::IntervaloDoPeriodo(ComboPeriodo->ItemIndex(), hoje, Data->DateTime(), DataFinal->DateTime());
    // TIPO_DATA is named by the date condition, so it is set only when that condition was placed.
    // Index 0 compares DATA_EMISSAO, another index DATA_FATURAMENTO.
    if (comPeriodo)
        MainTable->ParamByName(QStringLiteral("TIPO_DATA"))->SetValue(Variant(ComboTipoData->ItemIndex()));
    MainTable->ParamByName(QStringLiteral("DATA"))->SetValue(Variant(periodo.inicio));
    MainTable->ParamByName(QStringLiteral("DATA_FINAL"))->SetValue(Variant(periodo.fim));
    MainTable->ParamByName(QStringLiteral("SOMENTE_AGUARDANDO_LIBERACAO"))
        ->SetValue(Variant(
            cb_somente_aguardando_liberacao->isEnabled() && cb_somente_aguardando_liberacao->Checked() ? 1
                                                                                                       : 0));
    BuscaPermissaoUsuario();
    MainTable->ParamByName(QStringLiteral("CONSULTA"))
        ->SetValue(Variant(origem == QStringLiteral("CO") ? 1 : 0));
    MainTable->ParamByName(QStringLiteral("REGIAO_VENDA"))->SetValue(Variant(0));
    MainTable->ParamByName(QStringLiteral("CODIGO_EQUIPE_VENDA"))->SetValue(Variant(0));
    MainTable->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(ComboEmpresa->KeyValue());
    MainTable->Open();
    MainTable->First();
    AtualizaBotaoCancela();
}

// Reads the current row and needs all three columns to agree, so callers must first know that the
// list has a row.
bool TF_DigitacaoPedido::PedidoCancelado() const
{
    return MainTable->FieldByName(QStringLiteral("SITUACAO"))->AsString() == QStringLiteral("C") &&
           MainTable->FieldByName(QStringLiteral("SITUACAO_PEDIDO"))->AsString() == QStringLiteral("CA") &&
           MainTable->FieldByName(QStringLiteral("CONDICAO_PEDIDO"))->AsString() ==
               QStringLiteral("CANCELADO");
}

void TF_DigitacaoPedido::AtualizaBotaoCancela()
{
    // IsEmpty is tested first so that the short circuit keeps PedidoCancelado from reading a row
    // that does not exist.
    B_Cancela->SetEnabled(!MainTable->IsEmpty() && !PedidoCancelado() && PodeCancelar());
}

void TF_DigitacaoPedido::MainTableAfterOpen(TDataSet *dataSet)
{
    TF_EntryGrid5::MainTableAfterOpen(dataSet);
    // Formats are matched by column name, and a column that FindField does not return is passed
    // over.
    const struct
    {
        const char *campo;
        const char *formato;
    } formatos[] = {{"DESCONTO_PROMOCIONAL", ",0.000000"},
                    {"DESCONTO_ESPECIAL", ",0.00"},
                    {"DESCONTO_DUPLICATA", ",0.00"},
                    {"VALOR_FRETE", ",0.00"},
                    {"CRIACAO", "dd/mm/yyyy hh:nn:ss"}};
    for (const auto &f : formatos)
        if (TField *campo = MainTable->FindField(QString::fromLatin1(f.campo)))
            campo->DisplayFormat = QString::fromLatin1(f.formato);
    carregaItensPedidos();
}

void TF_DigitacaoPedido::carregaItensPedidos()
{
    // Closing before the empty test leaves no items of an earlier list on view when the search
    // finds nothing.
    Q_ItemPedido->Close();
    if (MainTable->IsEmpty())
        return;
    LimpaClausulaIn(2);
    // The walk below moves the table's cursor, so the current order is bookmarked and the linked
    // controls are held still until it is restored.
    const TBookmark atual = MainTable->GetBookmark();
    MainTable->DisableControls();
    QList<Variant> chaves;
    for (MainTable->First(); !MainTable->Eof(); MainTable->Next())
        chaves << MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsVariant();
    MainTable->GotoBookmark(atual);
    MainTable->EnableControls();
    // The keys must be stored before the item query opens, because its filter reads them back from
    // the same key set.
    InsereClausulaIn(2, chaves);
    Q_ItemPedido->SQL->SetText(SqlItemPedido);
    SubstituiNoSQL(
        *Q_ItemPedido, QStringLiteral("/*FILTRO*/"),
        QStringLiteral(
            " AND IT.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM TELVO.CLAUSULA_IN WHERE CHAVE = 2) "));
    Q_ItemPedido->Open();
}
