// The record window's warehouse storage shipment: a warehouse report
// ("Remessa Armazenagem") picks its warehouse, and one button turns the
// sales order's unreturned tags into items, receives them, makes a released
// shipment and puts the tags on its order, or undoes all of it, each run one
// unit of work (BoletimArmazem).

#include "U_BoletimOcorrenciaDetalhe.h"

#include "BoletimArmazem.h"
#include "BoletimArmazemSQL.h"
#include "ComandoBoletim.h"
#include "PesquisaNoCampo.h"

#include "CriaControle.h"
#include "U_RotinasBanco.h"
#include "U_RotinasInterface.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

namespace {

// One column of the shipment grid, created in the order of the table below.
struct ColunaVisaoRemessa
{
    const char *campo, *titulo;
    int largura;
};

// Wide enough for what they show: "Liberado Expedição", a warehouse's
// name, a release's date and time.
const ColunaVisaoRemessa ColunasVisaoRemessa[] = {
    {"DESCRICAO_SITUACAO", "Situação", 130},
    {"ID_REMESSA_ARMAZENAGEM", "Remessa", 70},
    {"DATA_EXPEDICAO", "Data", 80},
    {"DESCRICAO_ARMAZEM", "Armazem", 170},
    {"DATA_LIBERACAO_EXPEDICAO", "Expedição", 150},
    {"SEQUENCIAL_ROMANEIO", "Romaneio", 70},
    {"SEQUENCIAL_PEDIDO", "Pedido", 60},
    {"NOTA_SAIDA", "Nota Saída", 80},
    {"PESO", "Peso Líquido", 90},
    {"QTDE_CAIXAS", "Caixas", 60},
    {"VALOR_TOTAL", "Valor Total", 90},
};

// The caption doubles as the button's state: the click handler compares it with this text to
// choose between making and undoing. Anything that sets the caption must use one of these two
// constants.
const QString TextoGerarRemessa = QStringLiteral("Gerar Remessa Armazenagem");
const QString TextoDesfazerRemessa = QStringLiteral("Desfazer Remessa Armazenagem");

} // namespace

// Completes the warehouse panel and adds the shipment grid. The panel, its edit and name text, the
// generate button and the shipment query must exist beforehand, since they are only wired here.
void TF_BoletimOcorrenciaDetalhe::CriaArmazem()
{
    btnArmazem = CriaControle<TSpeedButton>(this, pnlArmazem, "btnArmazem", 152, 7, 24, 22);
    btnArmazem->SetCaption(QStringLiteral("..."));
    // The new button ends at 152 + 24 = 176, so the name is moved to 182 to leave a gap of 6
    // pixels.
    txtArmazem->SetLeft(182);
    edtArmazem->OnExit = [this](TObject *s) { edtArmazemExit(s); };
    edtArmazem->OnKeyDown = [this](TObject *s, int &key, TShiftState shift) {
        edtArmazemKeyDown(s, key, shift);
    };
    btnArmazem->OnClick = [this](TObject *s) { btnArmazemClick(s); };
    btnGerarRemessaArmazenagem->OnClick = [this](TObject *s) { btnGerarRemessaArmazenagemClick(s); };
    // Hooked to the opening itself, so the number formats and the locks are set anew each time the
    // query is reopened.
    Q_RemessaArmazem->AfterOpen = [this](TDataSet *d) { Q_RemessaArmazemAfterOpen(d); };

    cxGridRemessa = CriaControle<TcxGrid>(this, gbRefaturamento, "cxGridRemessa", 0, 34, 890, 140);
    cxGridRemessa->SetAlign(alClient);
    cxGridRemessaDBTableView1 = new TcxGridDBTableView(cxGridRemessa, this);
    cxGridRemessaDBTableView1->SetName(QStringLiteral("cxGridRemessaDBTableView1"));
    cxGridRemessaDBTableView1->SetDataSource(DS_RemessaArmazem);
    cxGridRemessaDBTableView1->BeginUpdate();
    for (const ColunaVisaoRemessa &coluna : ColunasVisaoRemessa) {
        TcxGridDBColumn *c = cxGridRemessaDBTableView1->CreateColumn();
        c->SetFieldName(QString::fromLatin1(coluna.campo));
        c->SetCaption(QString::fromUtf8(coluna.titulo));
        c->SetWidth(coluna.largura);
    }
    // The shipment is only shown here; a double click does the same as SpeedButton5.
    cxGridRemessaDBTableView1->SetEditing(false);
    cxGridRemessaDBTableView1->OnDblClick = [this](TObject *s) { SpeedButton5Click(s); };
    cxGridRemessaDBTableView1->EndUpdate();
    // Starts hidden, and MostraVisaoRemessa later decides which of the two grids is seen.
    cxGridRemessa->SetVisible(false);
}

void TF_BoletimOcorrenciaDetalhe::MostraVisaoRemessa(bool remessa)
{
    // The two grids are set from the same flag in opposite ways, so exactly one of them is
    // switched on.
    cxGrid2->SetVisible(!remessa);
    cxGridRemessa->SetVisible(remessa);
}

void TF_BoletimOcorrenciaDetalhe::ReabreRemessaArmazem()
{
    Q_RemessaArmazem->Close();
    // The parameter comes from the current record, so that record must hold the right shipment
    // number before this is called. A report without a shipment passes 0.
    Q_RemessaArmazem->ParamByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))
        ->SetAsFloat(MainTable->FieldByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->AsFloat());
    Q_RemessaArmazem->Open();
}

void TF_BoletimOcorrenciaDetalhe::Q_RemessaArmazemAfterOpen(TDataSet *dataSet)
{
    // The formats are set ahead of the early return because they apply whatever the report's kind.
    // With them 1234.5 shows a thousands separator and three decimals as a weight, two as a value.
    dataSet->FieldByName(QStringLiteral("PESO"))->DisplayFormat = QStringLiteral(",0.000");
    dataSet->FieldByName(QStringLiteral("VALOR_TOTAL"))->DisplayFormat = QStringLiteral(",0.00");
    // The locks below are touched only for a re-invoicing report of kind "A"; for others this
    // handler leaves the controls as they are.
    if (!MainTable || !DBChkRefaturamento->isChecked() ||
        Campo(QStringLiteral("TIPO_REFATURAMENTO")) != QLatin1String("A"))
        return;
    // The kind and the warehouse belong to a report without a shipment; the
    // shipment, once made, is what "Altera Item" opens.
    const bool temRemessa = !dataSet->IsEmpty();
    HabilitaPar(edtArmazem, btnArmazem, !temRemessa);
    SpeedButton5->SetEnabled(temRemessa);
    AtualizaTravas();
}

void TF_BoletimOcorrenciaDetalhe::edtArmazemExit(TObject *)
{
    // The description is a field of the record, so it can be written only while the record is
    // being edited.
    if (!Editando())
        return;
    TField *descricao = MainTable->FieldByName(QStringLiteral("DESCRICAO_ARMAZEM"));
    // Emptying the box also empties the stored name, so no name remains without its code.
    if (edtArmazem->Text().trimmed().isEmpty()) {
        descricao->Clear();
        return;
    }
    // The lookup takes the code from the record's field, while the test for an empty box above
    // reads the edit's text.
    auto nome =
        boletim::AbreBoletim(nullptr, boletim::SqlNomeArmazem(),
                             {{"ID_ARMAZEM_EXPORTACAO",
                               MainTable->FieldByName(QStringLiteral("ID_ARMAZEM_EXPORTACAO"))->Value()}});
    if (nome->IsEmpty()) {
        MessageDlg(QStringLiteral("Atenção! Armazem não localizado. Por favor verifique."), mtWarning,
                   mbOKOnly);
        // The old name is dropped before the focus returns to the box, and the Abort then stops
        // whatever the caller meant to do next.
        descricao->Clear();
        if (edtArmazem->CanFocus())
            edtArmazem->SetFocus();
        Abort();
    }
    descricao->SetValue(nome->FieldByName(QStringLiteral("NOME"))->Value());
}

void TF_BoletimOcorrenciaDetalhe::edtArmazemKeyDown(TObject *, int &key, TShiftState)
{
    ClicaComF3(key, btnArmazem);
}

void TF_BoletimOcorrenciaDetalhe::btnArmazemClick(TObject *)
{
    // The test is repeated here so that a call arriving by another way than the mouse does nothing
    // while a shipment locks the pair.
    if (!btnArmazem->Enabled())
        return;
    // A speed button does not take the focus, so it is moved to the warehouse box before the
    // search opens.
    if (edtArmazem->CanFocus())
        edtArmazem->SetFocus();
    PesquisaERetorna(edtArmazem, boletim::SqlPesquisaArmazem(), {}, 2, {},
                     QStringLiteral("ID_ARMAZEM_EXPORTACAO"), [this] { edtArmazemExit(edtArmazem); });
}

void TF_BoletimOcorrenciaDetalhe::btnGerarRemessaArmazenagemClick(TObject *)
{
    // Runs before the question is asked, so its effect stands even when the user answers no.
    GravaAutomatico();
    if (btnGerarRemessaArmazenagem->Caption() == TextoGerarRemessa) {
        if (MessageDlg(QStringLiteral("Confirma a Geração da Remessa Armazenagem?"), mtConfirmation,
                       mbYesNo) == mrYes)
            gerarRemessaArmazenagem();
    } else if (MessageDlg(QStringLiteral("Desfazer a Remessa Armazenagem?"), mtConfirmation, mbYesNo) ==
               mrYes) {
        desfazerRemessaArmazenagem();
    }
}

void TF_BoletimOcorrenciaDetalhe::gerarRemessaArmazenagem()
{
    // All that the run needs is gathered from the record and the window first, so the unit of work
    // itself does not read from the screen.
    boletim::RemessaParaGerar r;
    r.IdBoletim = IdBoletim();
    auto cabecalho = [this](const char *n) {
        return MainTable->FieldByName(QString::fromLatin1(n))->Value();
    };
    r.Armazem = cabecalho("ID_ARMAZEM_EXPORTACAO");
    r.SequencialPedido = cabecalho("SEQUENCIAL_PEDIDO");
    r.Motivo = cabecalho("CODIGO_MOTIVO_DEVOLUCAO_VENDA");
    r.CodigoCliente = cabecalho("CODIGO_CLIENTE");
    r.CodigoEmpresa = cabecalho("CODIGO_EMPRESA");
    // True only when the record's OPERACAO is "I" and RefaturamentoRastreado() also holds; either
    // one failing makes it false.
    r.TodasAsEtiquetas = Campo(QStringLiteral("OPERACAO")) == QLatin1String("I") && RefaturamentoRastreado();
    r.DataExpedicao = DataHoraServidor();
    r.NomeTerminal = NomeEstacao();
    r.LiberaPedido = LiberaPedidoRefaturamento;
    // The capture by reference relies on ExecutaRemessa calling the function before it returns,
    // while r still exists.
    ExecutaRemessa([&r] { boletim::GeraRemessaArmazenagem(r); });
}

void TF_BoletimOcorrenciaDetalhe::desfazerRemessaArmazenagem()
{
    // Both numbers are read before the run, because ExecutaRemessa refreshes the shipment number
    // in the record afterwards.
    const double remessa = MainTable->FieldByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->AsFloat();
    const double id = IdBoletim();
    ExecutaRemessa([&] { boletim::DesfazRemessaArmazenagem(id, remessa, DesfazLiberacaoRefaturamento); });
}

// A warehouse run is one unit: it commits whole or leaves every table as it
// was; the window then shows what the database holds, the error first.
void TF_BoletimOcorrenciaDetalhe::ExecutaRemessa(const std::function<void()> &unidade)
{
    QString erro;
    try {
        unidade();
    } catch (const EAbort &) {
        // Caught ahead of std::exception, since the first matching handler wins. An abort is a
        // silent stop, so it goes on to the caller with no message and no reload.
        throw;
    } catch (const std::exception &e) {
        // The text is only kept here, so a failed run goes through the same reload as a successful
        // one.
        erro = boletim::TextoDoErro(e);
    }
    // Brings the stored shipment number back into the record. This has to come before
    // ReabreRemessaArmazem, which takes its parameter from that field.
    MostraGravado(*boletim::AbreBoletim(nullptr, boletim::SqlRemessaDoBoletim(),
                                        {{"ID_BOLETIM_OCORRENCIA_DEV", Variant(IdBoletim())}}),
                  {"ID_REMESSA_ARMAZENAGEM"});
    ReabreItens();
    ReabreRemessaArmazem();
    // The caption follows the number now in the record, not the action just tried: above zero
    // offers undoing, zero or empty offers making. A failed making that stored no number therefore
    // still offers making.
    const bool temRemessa = MainTable->FieldByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->AsFloat() > 0;
    btnGerarRemessaArmazenagem->SetCaption(temRemessa ? TextoDesfazerRemessa : TextoGerarRemessa);
    atualizaPendenteRefaturamento();
    // Shown last, when the lists and the button already match the database behind the message.
    if (!erro.isEmpty())
        MessageDlg(erro, mtError, mbOKOnly);
}
