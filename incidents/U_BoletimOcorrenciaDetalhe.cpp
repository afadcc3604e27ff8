/*
 * Builds the incident report's record window in code and binds it to its data. The constructor
 * creates the window's own queries first, then lays out the controls area by area, and connects
 * the events once they exist. The header, warehouse and notification fields stay unbound until
 * SetLista hands over a list, whose data source LigaControles gives to each of them; a null list
 * unbinds them again. The grids for items and re-invoicing orders instead read data sources the
 * window owns, so changing the list does not rebind them. The destructor unbinds the fields before
 * the window's members go away.
 */
#include "U_BoletimOcorrenciaDetalhe.h"

#include "BoletimPedidosSQL.h"
#include "BoletimRegras.h"
#include "ControlesBoletim.h"
#include "CriaControle.h"
#include "ListaDoDetalhe.h"
#include "ModuleQuery.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TQuery.h"
#include "TUpdateSQL.h"
#include "cxGrid.h"

// The constructor does not set this pointer; whoever creates the window must assign it. The
// destructor clears it only when it points to the window being destroyed.
TF_BoletimOcorrenciaDetalhe *F_BoletimOcorrenciaDetalhe = nullptr;

namespace {

using boletim::Rotulo;

// A grey hint lying over a field while both fields of its pair are empty.
TEdit *Marca(TComponent *owner, TWinControl *parent, const char *name, const QString &texto,
             TWinControl *campo)
{
    // The hint copies the field's bounds once, so the field must already exist at its final place
    // and share the same parent. Over DBEdit1, for example, it is created at 226, 24 with size 80
    // by 22. Moving the field later leaves the hint behind.
    auto *m = CriaControle<TEdit>(owner, parent, name, campo->Left(), campo->Top(), campo->Width(),
                                  campo->Height());
    m->SetText(texto);
    m->Font()->SetColor(clGrayText);
    // Without this, the Tab key would stop at the hint as well as at the real field beneath it.
    m->SetTabStop(false);
    return m;
}

// Returns a named query owned by the caller, not opened here. The text may be empty, as for the
// item query, which then needs its SQL before it can be opened.
std::unique_ptr<TQuery> Consulta(const char *name, const QString &sql)
{
    auto q = ModuleQuery(sql);
    q->Name = QString::fromLatin1(name);
    return q;
}

} // namespace

// Members are initialised in the order the class declares them, not the order written here. The
// owning pointers are declared before the raw ones, so each get() below reads a finished object.
// Each data source is also declared after its query and is therefore destroyed before it. Keep
// that order when adding a dataset.
TF_BoletimOcorrenciaDetalhe::TF_BoletimOcorrenciaDetalhe(TComponent *owner)
    : TF_DetailGrid5(owner), ItensOwned_(Consulta("Q_boletim_ocorrencia_dev_item", {})),
      UpdItensOwned_(std::make_unique<TUpdateSQL>()),
      DSItensOwned_(std::make_unique<TDataSource>(ItensOwned_.get())),
      PedidoOwned_(Consulta("Q_Pedido", boletim::SqlPedidosRefaturamento())),
      DSPedidoOwned_(std::make_unique<TDataSource>(PedidoOwned_.get())),
      RomaneioOwned_(Consulta("Q_Romaneio", boletim::SqlRomaneioDoPedido())),
      DocumentosOwned_(CriaQryDocumentos()), UpsDocumentosOwned_(CriaUpsDocumentos()),
      DSDocumentosOwned_(std::make_unique<TDataSource>(DocumentosOwned_.get())),
      ContagemNotas_(std::make_unique<boletim::ContagemNotasSaida>()),
      Q_boletim_ocorrencia_dev_item(ItensOwned_.get()), Upd_boletim_ocorrencia_dev_item(UpdItensOwned_.get()),
      DS_boletim_ocorrencia_dev_item(DSItensOwned_.get()), Q_Pedido(PedidoOwned_.get()),
      DS_Pedido(DSPedidoOwned_.get()), Q_Romaneio(RomaneioOwned_.get()),
      qryDocumentos(DocumentosOwned_.get()), upsDocumentos(UpsDocumentosOwned_.get()),
      dsDocumentos(DSDocumentosOwned_.get())
{
    SetName(QStringLiteral("F_BoletimOcorrenciaDetalhe"));
    SetCaption(QStringLiteral("Detalhes Boletim Ocorrência"));
    resize(900, 748);
    // The areas are created from top to bottom, each starting where the previous one ends: 190 for
    // the header, 36 for the warehouse, 110 for the notification and 220 for the pages add up to
    // 556, the top of the re-invoicing box that fills the rest.
    CriaCabecalho();
    CriaArmazemENotificacao();
    LigaItens();
    LigaRefaturamento();
    CriaPaginas();
    CriaRefaturamento();
    CriaArmazem();
    // Runs after the areas are built because the control pointers are null until then; a control
    // created below this call could not be connected by it.
    LigaEventos();
    OnDestroy = [this](TObject *s) { FormDestroy(s); };
    SetActiveControl(cxDBDateEdit1);
}

TF_BoletimOcorrenciaDetalhe::~TF_BoletimOcorrenciaDetalhe()
{
    // The header controls belong to the window as components and are still alive when this body
    // runs, while their data source belongs to the list. Detaching them here keeps them from
    // reacting to the list's data during the rest of the destruction.
    LigaControles(nullptr);
    // Another instance may have taken the global pointer, and closing this one must not clear it.
    if (F_BoletimOcorrenciaDetalhe == this)
        F_BoletimOcorrenciaDetalhe = nullptr;
}

// The list is borrowed, not owned: it must outlive this window or be replaced by null first.
// Lista_ is stored before the binding, so code that runs while the controls are bound already
// finds the new list.
void TF_BoletimOcorrenciaDetalhe::SetLista(boletim::ListaDoDetalhe *lista)
{
    Lista_ = lista;
    LigaControles(lista ? lista->DS_MainTable() : nullptr);
}

// Sets only positions, captions and stored values; the field names come from the table in
// LigaControles. A new bound control needs an entry there too, or it stays empty.
void TF_BoletimOcorrenciaDetalhe::CriaCabecalho()
{
    pnlCabecalho = CriaControle<TPanel>(this, this, "pnlCabecalho", 0, 0, 900, 190);
    pnlCabecalho->SetAlign(alTop);
    pnlCabecalho->SetCaption({});
    TWinControl *p = pnlCabecalho;

    Rotulo(this, p, QStringLiteral("Número"), 8, 6);
    DBText1 = CriaControle<TDBText>(this, p, "DBText1", 8, 24, 90, 22);
    Rotulo(this, p, QStringLiteral("Data"), 106, 6);
    cxDBDateEdit1 = CriaControle<TDBDateEdit>(this, p, "cxDBDateEdit1", 106, 24, 110, 22);

    Rotulo(this, p, QStringLiteral("Cliente"), 226, 6);
    DBEdit1 = CriaControle<TDBEdit>(this, p, "DBEdit1", 226, 24, 80, 22);
    SpeedButton1 = CriaControle<TSpeedButton>(this, p, "SpeedButton1", 308, 24, 24, 22);
    SpeedButton1->SetCaption(QStringLiteral("..."));
    // A plain edit with no field behind it: moving to another report does not refresh it, so its
    // text has to be filled and read by code.
    edt_cpfcnpj = CriaControle<TEdit>(this, p, "edt_cpfcnpj", 336, 24, 130, 22);
    DBText2 = CriaControle<TDBText>(this, p, "DBText2", 472, 24, 410, 22);
    edtCodTransparente = Marca(this, p, "edtCodTransparente", QStringLiteral("Código"), DBEdit1);
    edtCPFCNPJTransparente =
        Marca(this, p, "edtCPFCNPJTransparente", QStringLiteral("CPF/CNPJ"), edt_cpfcnpj);

    cxDBRadioGroup2 = CriaControle<TDBRadioGroup>(this, p, "cxDBRadioGroup2", 8, 52, 478, 44);
    cxDBRadioGroup2->SetCaption(QStringLiteral("Opção Devolução"));
    cxDBRadioGroup2->SetItems({QStringLiteral("Pedido de Venda"), QStringLiteral("Cupom de Venda"),
                               QStringLiteral("Nota Devolução de Compra")});
    // Values pair with the captions above by position: choosing the second, "Cupom de Venda",
    // stores C. Reordering one list alone would save the wrong option.
    cxDBRadioGroup2->SetValues({QStringLiteral("P"), QStringLiteral("C"), QStringLiteral("N")});
    cxDBRadioGroup2->SetColumns(3);

    cxDBRadioGroup1 = CriaControle<TDBRadioGroup>(this, p, "cxDBRadioGroup1", 490, 52, 392, 44);
    cxDBRadioGroup1->SetCaption(QStringLiteral("Operação"));
    cxDBRadioGroup1->SetItems({QStringLiteral("Devolução Integral"), QStringLiteral("Devolução Parcial"),
                               QStringLiteral("Reentrega")});
    // P means a partial return here, but a sales order in cxDBRadioGroup2; the two letters go to
    // different fields and must not be compared with each other.
    cxDBRadioGroup1->SetValues({QStringLiteral("I"), QStringLiteral("P"), QStringLiteral("R")});
    cxDBRadioGroup1->SetColumns(3);

    Rotulo(this, p, QStringLiteral("Pedido"), 8, 100);
    DBEdit2 = CriaControle<TDBEdit>(this, p, "DBEdit2", 8, 118, 80, 22);
    SpeedButton2 = CriaControle<TSpeedButton>(this, p, "SpeedButton2", 90, 118, 24, 22);
    SpeedButton2->SetCaption(QStringLiteral("..."));
    // Unbound, unlike DBENotaSaida further right, which edits NOTA_SAIDA itself.
    edt_notasaida = CriaControle<TEdit>(this, p, "edt_notasaida", 118, 118, 90, 22);
    edtPedidoTransparente = Marca(this, p, "edtPedidoTransparente", QStringLiteral("Pedido"), DBEdit2);
    edtNotaTransparente = Marca(this, p, "edtNotaTransparente", QStringLiteral("Nota Saída"), edt_notasaida);
    DBText3 = CriaControle<TDBText>(this, p, "DBText3", 214, 118, 200, 22);
    Rotulo(this, p, QStringLiteral("Nota / Cupom"), 420, 100);
    DBENotaSaida = CriaControle<TDBEdit>(this, p, "DBENotaSaida", 420, 118, 90, 22);
    bNotaSaida = CriaControle<TSpeedButton>(this, p, "bNotaSaida", 512, 118, 24, 22);
    bNotaSaida->SetCaption(QStringLiteral("..."));

    Rotulo(this, p, QStringLiteral("Motivo"), 8, 146);
    DBEdit3 = CriaControle<TDBEdit>(this, p, "DBEdit3", 8, 164, 80, 22);
    SpeedButton3 = CriaControle<TSpeedButton>(this, p, "SpeedButton3", 90, 164, 24, 22);
    SpeedButton3->SetCaption(QStringLiteral("..."));
    DBText4 = CriaControle<TDBText>(this, p, "DBText4", 118, 164, 230, 22);
    Rotulo(this, p, QStringLiteral("Setor"), 352, 146);
    dbtSetorOcorrencia = CriaControle<TDBText>(this, p, "dbtSetorOcorrencia", 352, 164, 150, 22);

    DBChkRefaturamento = CriaControle<TDBCheckBox>(this, p, "DBChkRefaturamento", 546, 118, 120, 22);
    DBChkRefaturamento->SetCaption(QStringLiteral("Refaturamento"));
    // The field holds 1 or 0, so code testing REFATURAMENTO has to compare with these values.
    DBChkRefaturamento->SetValueChecked(QStringLiteral("1"));
    DBChkRefaturamento->SetValueUnchecked(QStringLiteral("0"));
    DBRG_TipoRefaturamento =
        CriaControle<TDBRadioGroup>(this, p, "DBRG_TipoRefaturamento", 506, 142, 376, 44);
    DBRG_TipoRefaturamento->SetItems(
        {QStringLiteral("Venda"), QStringLiteral("Transferência"), QStringLiteral("Remessa Armazenagem")});
    DBRG_TipoRefaturamento->SetValues({QStringLiteral("V"), QStringLiteral("T"), QStringLiteral("A")});
    DBRG_TipoRefaturamento->SetColumns(3);
}

void TF_BoletimOcorrenciaDetalhe::CriaArmazemENotificacao()
{
    pnlArmazem = CriaControle<TPanel>(this, this, "pnlArmazem", 0, 190, 900, 36);
    pnlArmazem->SetAlign(alTop);
    pnlArmazem->SetCaption({});
    Rotulo(this, pnlArmazem, QStringLiteral("Armazém"), 8, 10);
    edtArmazem = CriaControle<TDBEdit>(this, pnlArmazem, "edtArmazem", 70, 7, 80, 22);
    txtArmazem = CriaControle<TDBText>(this, pnlArmazem, "txtArmazem", 156, 7, 300, 22);
    btnGerarRemessaArmazenagem =
        CriaControle<TButton>(this, pnlArmazem, "btnGerarRemessaArmazenagem", 660, 5, 220, 26);
    btnGerarRemessaArmazenagem->SetCaption(QStringLiteral("Gerar Remessa Armazenagem"));
    // Starts hidden: the warehouse row appears only after other code shows it.
    pnlArmazem->SetVisible(false);

    pnlNotificacao = CriaControle<TPanel>(this, this, "pnlNotificacao", 0, 226, 900, 110);
    pnlNotificacao->SetAlign(alTop);
    pnlNotificacao->SetCaption({});
    TWinControl *p = pnlNotificacao;
    Rotulo(this, p, QStringLiteral("Notificação"), 8, 6);
    cxDBDateEdit2 = CriaControle<TDBDateEdit>(this, p, "cxDBDateEdit2", 8, 24, 150, 22);
    // The notification is a moment, not a day.
    cxDBDateEdit2->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    Rotulo(this, p, QStringLiteral("Contato"), 166, 6);
    DBEdit4 = CriaControle<TDBEdit>(this, p, "DBEdit4", 166, 24, 250, 22);
    chk_devolucao_fisica = CriaControle<TDBCheckBox>(this, p, "chk_devolucao_fisica", 430, 24, 200, 22);
    chk_devolucao_fisica->SetCaption(QStringLiteral("Efetuar Devolução Física"));
    chk_devolucao_fisica->SetValueChecked(QStringLiteral("1"));
    chk_devolucao_fisica->SetValueUnchecked(QStringLiteral("0"));
    Rotulo(this, p, QStringLiteral("Observação"), 8, 50);
    DBMemo2 = CriaControle<TDBMemo>(this, p, "DBMemo2", 8, 68, 874, 38);
}

void TF_BoletimOcorrenciaDetalhe::CriaPaginas()
{
    pgcBoletimOcorrencia = CriaControle<TPageControl>(this, this, "pgcBoletimOcorrencia", 0, 336, 900, 220);
    pgcBoletimOcorrencia->SetAlign(alTop);
    // The sheets are created in tab order, items before documents.
    tbsItem = new TTabSheet(this, pgcBoletimOcorrencia);
    tbsItem->SetName(QStringLiteral("tbsItem"));
    tbsItem->SetCaption(QStringLiteral("Itens Devolvidos"));
    tbsDocumentos = new TTabSheet(this, pgcBoletimOcorrencia);
    tbsDocumentos->SetName(QStringLiteral("tbsDocumentos"));
    tbsDocumentos->SetCaption(QStringLiteral("Documentos"));

    Panel2 = CriaControle<TPanel>(this, tbsItem, "Panel2", 0, 0, 890, 34);
    Panel2->SetAlign(alTop);
    Panel2->SetCaption({});
    b_adiciona = CriaControle<TButton>(this, Panel2, "b_adiciona", 4, 4, 100, 26);
    b_adiciona->SetCaption(QStringLiteral("Inclui Item"));
    b_modifica = CriaControle<TButton>(this, Panel2, "b_modifica", 108, 4, 100, 26);
    b_modifica->SetCaption(QStringLiteral("Altera Item"));
    b_exclui = CriaControle<TButton>(this, Panel2, "b_exclui", 212, 4, 100, 26);
    b_exclui->SetCaption(QStringLiteral("Exclui Item"));
    b_RecepcaoFisica = CriaControle<TButton>(this, Panel2, "b_RecepcaoFisica", 330, 4, 160, 26);
    b_RecepcaoFisica->SetCaption(QStringLiteral("Gera Recepção Física"));
    // Hidden until the reception rules show it.
    b_RecepcaoFisica->SetVisible(false);
    b_RecepcaoFisica->OnClick = [this](TObject *s) { b_RecepcaoFisicaClick(s); };
    cxGrid1 = CriaControle<TcxGrid>(this, tbsItem, "cxGrid1", 0, 34, 890, 150);
    cxGrid1->SetAlign(alClient);
    cxGrid1DBTableView1 = new TcxGridDBTableView(cxGrid1, this);
    cxGrid1DBTableView1->SetName(QStringLiteral("cxGrid1DBTableView1"));
    // This source is the window's own, so the grid does not depend on SetLista.
    cxGrid1DBTableView1->SetDataSource(DS_boletim_ocorrencia_dev_item);
    // Needs the view created just above.
    CriaGradeItens();

    CriaDocumentos();
}

void TF_BoletimOcorrenciaDetalhe::CriaRefaturamento()
{
    gbRefaturamento = CriaControle<TGroupBox>(this, this, "gbRefaturamento", 0, 556, 900, 190);
    gbRefaturamento->SetAlign(alClient);
    gbRefaturamento->SetCaption(QStringLiteral("Refaturamento"));
    // The area spans the window: its caption starts where the others do.
    gbRefaturamento->setStyleSheet(
        QStringLiteral("QGroupBox::title { subcontrol-origin: margin; left: 8px; }"));
    // No member keeps this panel; later code reaches it only through its name or its buttons.
    auto *botoes = CriaControle<TPanel>(this, gbRefaturamento, "pnlBotoesRefaturamento", 0, 0, 890, 34);
    botoes->SetAlign(alTop);
    botoes->SetCaption({});
    SpeedButton4 = CriaControle<TSpeedButton>(this, botoes, "SpeedButton4", 4, 4, 100, 26);
    SpeedButton4->SetCaption(QStringLiteral("Inclui Pedido"));
    SpeedButton5 = CriaControle<TSpeedButton>(this, botoes, "SpeedButton5", 108, 4, 100, 26);
    SpeedButton5->SetCaption(QStringLiteral("Altera Pedido"));
    SpeedButton7 = CriaControle<TSpeedButton>(this, botoes, "SpeedButton7", 212, 4, 100, 26);
    SpeedButton7->SetCaption(QStringLiteral("Exclui Pedido"));
    b_Liberar_Expedicao = CriaControle<TButton>(this, botoes, "b_Liberar_Expedicao", 330, 4, 160, 26);
    b_Liberar_Expedicao->SetCaption(QStringLiteral("Liberar Faturamento"));
    b_Liberar_Expedicao->SetVisible(false);
    b_detalhesRomaneio = CriaControle<TButton>(this, botoes, "b_detalhesRomaneio", 720, 4, 160, 26);
    b_detalhesRomaneio->SetCaption(QStringLiteral("&Detalhes Romaneio"));
    b_detalhesRomaneio->OnClick = [this](TObject *s) { b_detalhesRomaneioClick(s); };
    cxGrid2 = CriaControle<TcxGrid>(this, gbRefaturamento, "cxGrid2", 0, 34, 890, 140);
    cxGrid2->SetAlign(alClient);
    cxGridDBTableView1 = new TcxGridDBTableView(cxGrid2, this);
    cxGridDBTableView1->SetName(QStringLiteral("cxGridDBTableView1"));
    cxGridDBTableView1->SetDataSource(DS_Pedido);
    // The window owns the menu; the grid only refers to it.
    PopupPedidos = new TPopupMenu(this);
    cxGrid2->SetPopupMenu(PopupPedidos);
    CriaGradePedidos();
    // Comes last because it completes b_Liberar_Expedicao, which must already exist.
    CriaLiberacao();
}

// The one place that ties header controls to fields. It reads the control pointers at each call,
// so it must not run before the Cria methods have filled them. A null source detaches the controls
// but leaves their field names set.
void TF_BoletimOcorrenciaDetalhe::LigaControles(TDataSource *source)
{
    const std::pair<TDBLinked *, const char *> campos[] = {
        {DBText1, "ID_BOLETIM_OCORRENCIA_DEV"},
        {cxDBDateEdit1, "DATA"},
        {DBEdit1, "CODIGO_CLIENTE"},
        {DBText2, "NOME_FANTASIA_CLIENTE"},
        {cxDBRadioGroup2, "OPCAO_DEVOLUCAO"},
        {DBEdit2, "SEQUENCIAL_PEDIDO"},
        {DBText3, "DESC_NOTA"},
        {DBENotaSaida, "NOTA_SAIDA"},
        {cxDBRadioGroup1, "OPERACAO"},
        {DBEdit3, "CODIGO_MOTIVO_DEVOLUCAO_VENDA"},
        {DBText4, "DESCRICAO_MOTIVO"},
        {dbtSetorOcorrencia, "DESC_SETOR_OCORRENCIA"},
        {DBChkRefaturamento, "REFATURAMENTO"},
        {DBRG_TipoRefaturamento, "TIPO_REFATURAMENTO"},
        {edtArmazem, "ID_ARMAZEM_EXPORTACAO"},
        {txtArmazem, "DESCRICAO_ARMAZEM"},
        {cxDBDateEdit2, "NOTIFICACAO"},
        {DBEdit4, "CONTATO"},
        {DBMemo2, "OBSERVACAO"},
        {chk_devolucao_fisica, "GERA_RECEPCAO_FISICA"},
    };
    for (const auto &[controle, campo] : campos) {
        // The name goes first, so when a source is attached the control already knows which field
        // to show.
        controle->SetDataField(QString::fromLatin1(campo));
        controle->SetDataSource(source);
    }
}
