// The manifest list shown: the show step, the refresh with its five
// bound conditions, the company's columns, the rows' colours and buttons,
// the legend, the number search and the printed listing.

#include "U_Romaneio.h"

#include "RomaneioRegras.h"
#include "RomaneioSQL.h"
#include "U_RomaneioArquivoExpedicao.h"
#include "U_Romaneio_Legenda.h"

#include "NumEdit.h"
#include "U_PesquisaGlobal5.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "Dialogs.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

namespace {

QString TextoDoCampo(const TDataSet &d, const char *nome)
{
    return d.FieldByName(QString::fromLatin1(nome))->AsString();
}

int InteiroDoCampo(const TDataSet &d, const char *nome)
{
    return d.FieldByName(QString::fromLatin1(nome))->AsInteger();
}

} // namespace

// Sets company, dates and number before the inherited show, because that step binds them and opens
// the list. Changing the order would open it with the previous filters.
void TF_Romaneio::FormShow(TObject *sender)
{
    Q_Empresa->Close();
    Q_Empresa->Open();
    // With OrigemAcesso 1 the caller has named one manifest: its company, day and number replace
    // the current company and the server's date.
    const bool umRomaneio = OrigemAcesso == 1;
    SelecionaEmpresa(umRomaneio ? Variant(vCodEmpresa) : EmpresaAtual());
    // The same day goes to both ends, so the list opens on a single day; the server's clock is
    // used, not the workstation's.
    const TDateTime dia = umRomaneio ? vDataRomaneio.DatePart() : DataHoraServidor().DatePart();
    edtDataInicial->SetDate(dia);
    edtDataFinal->SetDate(dia);
    if (umRomaneio) {
        edtRomaneio->SetValue(vSequencialRomaneio);
        rbAtivos->SetChecked(true);
    }
    // Binds the filters above and opens the list once.
    TF_EntryGrid2::FormShow(sender);
    // Set after the inherited show, so that these states are the ones that stand whatever that
    // step did to them.
    B_Print->SetEnabled(true);
    Imprime1->SetEnabled(true);
    PageControl1->SetActivePage(tabRomaneios);
}

void TF_Romaneio::FormDestroy(TObject *sender)
{
    // The grid goes with the window: it hears the dataset no more.
    cxGrid1DBTableView1->SetDataSource(nullptr);
    TF_EntryGrid2::FormDestroy(sender);
}

// Binds the five conditions from the controls as they are now. Nothing is reopened here, so a
// changed filter shows only when the query is next opened.
void TF_Romaneio::AtribuiParametrosLista()
{
    auto param = [this](const char *nome) { return Q_Romaneio->ParamByName(QString::fromLatin1(nome)); };
    param("CODIGO_EMPRESA")->SetValue(combo_empresas->KeyValue());
    param("DATA_INICIAL")->SetAsDateTime(edtDataInicial->Date());
    param("DATA_FINAL")->SetAsDateTime(edtDataFinal->Date());
    param("SEQUENCIAL_ROMANEIO")->SetAsFloat(edtRomaneio->Value());
    // The situation has just two values here: anything other than rbCancelados checked asks for
    // "A".
    param("SITUACAO")->SetAsString(rbCancelados->Checked() ? QStringLiteral("C") : QStringLiteral("A"));
}

// Refreshes the list and, when the planning tab is in front, its three lists too. Sectors are
// loaded before the available orders because the orders are filtered by the current sector row.
void TF_Romaneio::B_LocalizaClick(TObject *)
{
    AbreConsulta(*Q_Romaneio);
    if (PageControl1->ActivePage() == tbsPlanejamento) {
        CarregaSetores();
        CarregaRomaneiosPlanejados();
        CarregaPedidosDisponiveis();
    }
}

// While the list is closed a click only changes the filter. This covers FormShow, which checks
// rbAtivos before the list has been opened for the first time.
void TF_Romaneio::rbSituacaoClick(TObject *)
{
    if (Q_Romaneio->Active())
        B_LocalizaClick(B_Localiza);
}

// ---- the company

void TF_Romaneio::SelecionaEmpresa(const Variant &codigoEmpresa)
{
    // The key is set first, then Q_Empresa is moved to the same company, and only then are the
    // columns applied, since they read that dataset's current row.
    combo_empresas->SetKeyValue(codigoEmpresa);
    Q_Empresa->Locate(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
    AplicaColunasEmpresa();
}

void TF_Romaneio::combo_empresasCloseUp(TObject *)
{
    // The list itself follows at the next refresh.
    AplicaColunasEmpresa();
}

void TF_Romaneio::AplicaColunasEmpresa()
{
    // Without a company row the parameters count as 0, which hides both integration columns and
    // leaves the monitoring caption empty.
    const bool empresa = Q_Empresa->Active() && !Q_Empresa->IsEmpty();
    auto parametro = [&](const char *nome) { return empresa ? InteiroDoCampo(*Q_Empresa, nome) : 0; };
    TcxGridDBColumn *monitoramento =
        cxGrid1DBTableView1->GetColumnByFieldName(QStringLiteral("SITUACAO_INTEGRACAO"));
    monitoramento->SetCaption(empresa ? TextoDoCampo(*Q_Empresa, "DESCRICAO_TITULO_INTEG") : QString());
    monitoramento->SetVisible(parametro("UTILIZA_MONITORAMENTO_VIAGEM") == 1);
    cxGrid1DBTableView1->GetColumnByFieldName(QStringLiteral("SITUACAO_SAFETRACE"))
        ->SetVisible(parametro("INTEGRA_SAFE_TRACE") == 1);
}

// ---- the rows

void TF_Romaneio::Q_RomaneioAfterOpen(TDataSet *dataSet)
{
    // FindField lets the format be skipped when the query brings no VALOR_FRETE.
    if (auto *frete = dataSet->FindField(QStringLiteral("VALOR_FRETE")))
        frete->DisplayFormat = QStringLiteral("##,##0.00");
    // Called directly so that the buttons match the first row, or an empty list, right after
    // opening.
    Q_RomaneioAfterScroll(dataSet);
}

// Keeps the buttons in step with the current row. A manifest that can be changed shows "&Altera",
// or "&Visualiza" when the user may not update; one that can't shows "&Detalhes" whatever the
// user's rights. Deleting needs both a changeable manifest and the right to delete.
void TF_Romaneio::Q_RomaneioAfterScroll(TDataSet *dataSet)
{
    const bool alteravel = romaneio::RomaneioAlteravel(TextoDoCampo(*dataSet, "SITUACAO"),
                                                       InteiroDoCampo(*dataSet, "SEQUENCIAL_NOTA_SAIDA"));
    const QString altera = NO_Update ? QStringLiteral("&Visualiza") : QStringLiteral("&Altera");
    B_Altera->SetCaption(alteravel ? altera : QStringLiteral("&Detalhes"));
    B_Exclui->SetEnabled(alteravel && !NO_Delete);
    // The menu entry copies the button, so the two can't disagree.
    Exclui1->SetEnabled(B_Exclui->Enabled());
}

void TF_Romaneio::cxGrid1DBTableView1CustomDrawCell(TcxGridDBTableView *sender, TcxCustomDrawCellArgs &args)
{
    // The selected row returns early: its fixed background and white text take the place of the
    // state colour.
    if (args.Selected) {
        args.Canvas.BrushColor = romaneio::CorLinhaSelecionada;
        args.Canvas.FontColor = clWhite;
        return;
    }
    // Values come from the row being painted, not from the dataset, whose current row is usually
    // another one. The columns looked up here therefore have to exist in the view.
    auto valor = [&](const char *campo) {
        return args.Value(sender->GetColumnByFieldName(QString::fromLatin1(campo)));
    };
    args.Canvas.FontColor = romaneio::CorDoEstado(romaneio::EstadoDoRomaneio(
        valor("SITUACAO").ToString(), valor("SEQUENCIAL_NOTA_SAIDA").ToInt(), valor("LIBERADO").ToInt()));
}

// ---- the toolbar and the number search

void TF_Romaneio::B_LegendaClick(TObject *)
{
    // The window lives for this call only: FormPtr releases it at the end of the scope, and its
    // destructor clears the global pointer set below.
    FormPtr<TF_Romaneio_Legenda> legenda(CreateForm<TF_Romaneio_Legenda>(this));
    F_Romaneio_Legenda = legenda.get();
    legenda->ShowModal();
}

void TF_Romaneio::B_PrintClick(TObject *sender)
{
    // Chosen before the inherited print, so that it starts with the manifest grid as the view.
    cxGridTV = cxGrid1DBTableView1;
    TF_EntryGrid2::B_PrintClick(sender);
}

// Offers the manifests of the chosen company and date range. The choice only fills the number
// field; the list is not refreshed here, and a null result leaves the field as it was.
void TF_Romaneio::btnPesquisaRomaneioClick(TObject *)
{
    const Variant escolhido =
        F_PesquisaGlobal5->Open(romaneio::SqlPesquisaRomaneio(),
                                {{QStringLiteral("CODIGO_EMPRESA"), combo_empresas->KeyValue()},
                                 {QStringLiteral("DATA_INICIAL"), Variant(edtDataInicial->Date())},
                                 {QStringLiteral("DATA_FINAL"), Variant(edtDataFinal->Date())}},
                                1, 2, 3, pgWordSearch, QString());
    if (!escolhido.IsNull())
        edtRomaneio->SetValue(escolhido.ToDouble());
}

void TF_Romaneio::B_ArquivoExpedicaoClick(TObject *)
{
    // The window is built from the current row's number, so there has to be a row.
    if (!Q_Romaneio->Active() || Q_Romaneio->IsEmpty())
        return;
    FormPtr<TF_RomaneioArquivoExpedicao> janela(new TF_RomaneioArquivoExpedicao(
        this, Q_Romaneio->FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->AsFloat()));
    F_RomaneioArquivoExpedicao = janela.get();
    janela->ShowModal();
}
