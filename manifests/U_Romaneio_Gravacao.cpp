// The manifest list's writes: "&Novo" and "&Altera" hand Q_Romaneio to the
// record window; a new row's defaults, the checks before each post and the
// guard before a delete run on the dataset's events.

#include "U_Romaneio.h"

#include "RomaneioRegras.h"
#include "RomaneioSQL.h"
#include "U_Romaneio_Detalhe.h"

#include "ConsultaModulo.h"
#include "U_RotinasBanco.h"

#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

namespace {

// Values are read by column name from whichever row is current, so callers have to place the
// dataset first.
Variant CampoDoRomaneio(const TDataSet &d, const char *nome)
{
    return d.FieldByName(QString::fromLatin1(nome))->Value();
}

} // namespace

// The record window is one object reused for new and existing manifests, so what PreparaAlteracao
// switched off for an earlier one would still be off here. The defaults themselves come from
// Q_RomaneioNewRecord once the row is inserted.
void TF_Romaneio::B_NovoClick(TObject *)
{
    // 1 marks a new manifest; B_AlteraClick sets 2 for a change.
    flag = 1;
    Detalhe_->novo = true;
    for (TControl *c :
         std::initializer_list<TControl *>{Detalhe_->Panel1, Detalhe_->chk_Transbordo, Detalhe_->TabSheet1})
        c->SetEnabled(true);
    Detalhe_->NovoRegistro(Q_Romaneio);
}

void TF_Romaneio::B_AlteraClick(TObject *sender)
{
    // A false return ends the change before the inherited click and before flag or the record
    // window are touched.
    if (!LocalizaRomaneioPlanejado())
        return;
    TF_EntryGrid2::B_AlteraClick(sender);
    // Without a current manifest there is nothing to open: editing an empty
    // dataset would insert a blank manifest instead.
    if (!Q_Romaneio->Active() || Q_Romaneio->IsEmpty())
        return;
    flag = 2;
    // Must come after the empty check, because it reads the current row, and before
    // AlteraRegistro, so that the window opens with its controls already set.
    PreparaAlteracao();
    Detalhe_->novo = false;
    Detalhe_->AlteraRegistro(Q_Romaneio);
}

// Two switches drive two groups: aberta governs the order buttons and the tick column, transbordo
// the assembly, transshipment and header controls. For example, in mode "R" with no unbilled
// order, SEQUENCIAL_NOTA_SAIDA 1 and ALTERA_TRANSBORDO 1, aberta is false and transbordo true, so
// the order buttons go off while the second group stays on. With ALTERA_TRANSBORDO 0 both groups
// go off.
void TF_Romaneio::PreparaAlteracao()
{
    TF_Romaneio_Detalhe &d = *Detalhe_;
    const std::initializer_list<TControl *> pedidos = {
        d.B_RemoverPedido, d.B_DetalhesCarga, d.B_AdiantarOrdemCarregamento, d.B_RetardarOrdemCarregamento};
    const std::initializer_list<TControl *> carga = {d.B_MontagemCarga,    d.b_incluitransbordo,
                                                     d.b_excluitransbordo, d.Panel1,
                                                     d.TabSheet1,          d.chk_Transbordo};
    // An invoiced load keeps only its transshipment open, while one can
    // change. Other billing modes open everything, whatever an earlier
    // manifest (a cancelled one) left.
    bool aberta = true;
    bool transbordo = true;
    if (ValorConfiguracao(QStringLiteral("FORMA_FATURAMENTO")).ToString() == QLatin1String("R")) {
        // One order still to be invoiced is enough to keep the load open, even when
        // SEQUENCIAL_NOTA_SAIDA is 1.
        aberta = CampoDoRomaneio(*Q_Romaneio, "POSSUI_PEDIDO_SEM_FATURAR").ToDouble() != 0 ||
                 CampoDoRomaneio(*Q_Romaneio, "SEQUENCIAL_NOTA_SAIDA").ToInt() != 1;
        // Including aberta means an open load has its transshipment controls on whatever
        // ALTERA_TRANSBORDO holds.
        transbordo = aberta || CampoDoRomaneio(*Q_Romaneio, "ALTERA_TRANSBORDO").ToDouble() > 0;
    }
    for (TControl *c : carga)
        c->SetEnabled(transbordo);
    for (TControl *c : pedidos)
        c->SetEnabled(aberta);
    d.grdCargaDBTableViewMarcarPedido->SetVisible(aberta);
    // Runs last so that a cancelled manifest overrides what the two switches just enabled, in any
    // billing mode.
    if (CampoDoRomaneio(*Q_Romaneio, "SITUACAO").ToString() == QLatin1String("C")) {
        d.B_MontagemCarga->SetEnabled(false);
        for (TControl *c : pedidos)
            c->SetEnabled(false);
        d.grdCargaDBTableViewMarcarPedido->SetVisible(false);
    }
}

// Fills the row as it is created, so the record window already shows these values and the checks
// before the post find them set.
void TF_Romaneio::Q_RomaneioNewRecord(TDataSet *dataSet)
{
    auto atribui = [dataSet](const char *nome, const Variant &valor) {
        dataSet->FieldByName(QString::fromLatin1(nome))->SetValue(valor);
    };
    const Variant empresa = combo_empresas->KeyValue();
    atribui("CODIGO_EMPRESA", empresa);
    atribui("EXPORTACAO", Variant(0));
    atribui("TIPO_TRANSPORTE", Variant("PR"));
    atribui("EXPEDIDO", Variant(0));
    atribui("LIBERADO", Variant(0));
    atribui("VALOR_FRETE", Variant(0));
    atribui("LOCAL_EXPEDICAO", Variant("L"));
    atribui("POSSUI_ROMANEIO_TRANSBORDO", Variant(0));
    atribui("SITUACAO", Variant("A"));
    // Both release marks restart together; otherwise Q_RomaneioBeforePost would hand the new row's
    // checks the values of the manifest handled before.
    LiberadoOld = 0;
    LiberadoNew = 0;
    // The company's default freight mode is looked up with the same company just written to the
    // row; no result row gives mode 0.
    const auto frete = consulta::ConsultaAberta(romaneio::SqlFretePadrao(), {{"CODIGO_EMPRESA", empresa}});
    atribui("CODIGO_MODALIDADE_FRETE", frete->IsEmpty() ? Variant(0) : frete->Fields(0)->Value());
    // The number is read on creation, not at the post, so the row carries its key from the start.
    atribui("SEQUENCIAL_ROMANEIO", consulta::PrimeiroValor(romaneio::SqlProximoRomaneio(), {}));
}

// Gathers what the rules need from the window into one context, so that ValidaGravacao itself
// reads no control. Its result is not used here, so a refusal has to come as an exception to stop
// the post.
void TF_Romaneio::Q_RomaneioBeforePost(TDataSet *dataSet)
{
    const bool empresa = Q_Empresa->Active() && !Q_Empresa->IsEmpty();
    // Without a company row each parameter reads as empty text, which equals neither "1" nor "A",
    // and exigeTipoOperacao is then false.
    auto parametro = [&](const char *nome) {
        return empresa ? CampoDoRomaneio(*Q_Empresa, nome).ToString() : QString();
    };
    romaneio::ContextoGravacao contexto;
    contexto.empresa = combo_empresas->KeyValue().ToDouble();
    // Either integration setting is enough on its own to require the operation type.
    contexto.exigeTipoOperacao = parametro("ATIVAR_INTEGRACAO_MULTI_CTE") == QLatin1String("1") ||
                                 parametro("LAYOUT_INTEGRACAO") == QLatin1String("A");
    contexto.liberadoOld = int(LiberadoOld);
    contexto.liberadoNew = int(LiberadoNew);
    contexto.detalhe = DetalheRegras;
    contexto.dono = this;
    romaneio::ValidaGravacao(*dataSet, contexto);
}

// Runs before the row leaves the dataset, while its fields can still be read by the rule.
void TF_Romaneio::Q_RomaneioBeforeDelete(TDataSet *dataSet)
{
    romaneio::ValidaExclusao(*dataSet);
}
