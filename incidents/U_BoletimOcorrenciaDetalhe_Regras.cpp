// The record window's field exits, searches, opening and closing, and the
// rules that enable and show its controls by the report's state.

#include "BoletimDetalheRegras.h"
#include "BoletimSQL.h"
#include "ComandoBoletim.h"
#include "ControlesBoletim.h"
#include "ListaDoDetalhe.h"
#include "ModuleQuery.h"
#include "PesquisaNoCampo.h"
#include "Rotinas.h"
#include "U_BoletimOcorrenciaDetalhe.h"
#include "U_BoletimOcorrenciaDetalheAnexos.h"

#include "U_PesquisaGlobal5.h"
#include "U_RotinasBanco.h"
#include "U_RotinasInterface.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "UiTypes.h"
#include "cxGrid.h"

#include <memory>

// --- Helpers ----------------------------------------------------------------

bool TF_BoletimOcorrenciaDetalhe::pedido_sem_leitor(const Variant &sequencial_pedido)
{
    // The statement returns a count, and one counted row is enough for a yes. DBEdit2Exit keeps
    // the answer in xPedidoSemLeitor, which DBEdit3Exit later reads before it sets the physical
    // reception by itself.
    auto q = ModuleQuery(boletim::SqlPedidoSemLeitor());
    q->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(boletim::NumeroOuZero(sequencial_pedido));
    q->Open();
    return q->FieldByName(QStringLiteral("QTDE"))->AsFloat() > 0;
}

bool TF_BoletimOcorrenciaDetalhe::existe_pedido(const Variant &id_boletim_ocorrencia_dev)
{
    auto q = ModuleQuery(boletim::SqlPedidoRefaturamentoVivo());
    q->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))
        ->SetAsFloat(boletim::NumeroOuZero(id_boletim_ocorrencia_dev));
    q->Open();
    return q->FieldByName(QStringLiteral("QTDE"))->AsFloat() > 0;
}

// Gathers in one read what the order checks need, so that pesquisa_pedido and DBEdit2Exit judge
// the same facts. The rules themselves lie in the boletim functions that receive the result.
boletim::FatosPedido TF_BoletimOcorrenciaDetalhe::LeFatosPedido(const Variant &sequencial_pedido)
{
    auto q = ModuleQuery(boletim::SqlFatosPedido());
    q->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(boletim::NumeroOuZero(sequencial_pedido));
    q->Open();
    boletim::FatosPedido p;
    // Without a row the facts go back as constructed; Existe is set only below, once a row is
    // known to be there.
    if (q->IsEmpty())
        return p;
    auto campo = [&](const char *n) { return q->FieldByName(QString::fromLatin1(n)); };
    p.Existe = true;
    p.Empresa = campo("CODIGO_EMPRESA")->AsFloat();
    p.Cliente = campo("CODIGO_CLIENTE")->AsFloat();
    p.Emissao = TDateTime(campo("EMISSAO")->AsFloat());
    p.Situacao = campo("SITUACAO")->AsString();
    p.SituacaoNfe = campo("SITUACAO_NFE")->AsString();
    // PERMITE and SEM_VALIDADE are flags that hold only at exactly 1, while ENTREGAS_PENDENTES is
    // an amount: 1 or 5 pending deliveries both give true, 0 gives false.
    p.PermiteNaoAutorizada = campo("PERMITE")->AsFloat() == 1;
    p.CategoriaSemValidadeFiscal = campo("SEM_VALIDADE")->AsFloat() == 1;
    p.EntregaPendente = campo("ENTREGAS_PENDENTES")->AsFloat() > 0;
    return p;
}

bool TF_BoletimOcorrenciaDetalhe::pesquisa_pedido(const Variant &codigo_empresa,
                                                  const Variant &codigo_cliente,
                                                  const Variant &sequencial_pedido)
{
    // Company and customer come from the caller, but the date comes from the current row of
    // MainTable, so the report must be open and positioned. The operation stays empty here,
    // whereas DBEdit2Exit fills it in for the fuller check.
    const boletim::BoletimDoPedido b{boletim::NumeroOuZero(codigo_empresa),
                                     boletim::NumeroOuZero(codigo_cliente),
                                     MainTable->FieldByName(QStringLiteral("DATA"))->Value().ToDateTime(),
                                     {}};
    return boletim::PedidoPertenceAoBoletim(LeFatosPedido(sequencial_pedido), b);
}

double TF_BoletimOcorrenciaDetalhe::buscaNotaSaidaPedido(const Variant &sequencial_pedido)
{
    auto q = ModuleQuery(boletim::SqlNotaSaidaDoPedido());
    q->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(boletim::NumeroOuZero(sequencial_pedido));
    q->Open();
    // Zero stands for an order without an outgoing invoice. DBEdit2Exit writes the number as it
    // comes, so the invoice box then shows 0.
    return q->IsEmpty() ? 0.0 : q->Fields(0)->AsFloat();
}

bool TF_BoletimOcorrenciaDetalhe::motivoQuebraPeso(const Variant &codigo_motivo)
{
    const Variant v =
        BuscaValor(QStringLiteral("TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA"), QStringLiteral("QUEBRA_PESO"),
                   QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"), {}, codigo_motivo);
    // Only a flag of exactly 1 makes this a weight-loss reason; other values count as no.
    return boletim::NumeroOuZero(v) == 1;
}

// --- State read by the rules -------------------------------------------------

bool TF_BoletimOcorrenciaDetalhe::Editando() const
{
    // The test for MainTable comes first, so the question may be asked before the table is there.
    // Browsing and closed states both answer false.
    return MainTable && (MainTable->State() == dsEdit || MainTable->State() == dsInsert);
}

QString TF_BoletimOcorrenciaDetalhe::Campo(const QString &nome) const
{
    return MainTable->FieldByName(nome)->AsString();
}

bool TF_BoletimOcorrenciaDetalhe::TemItens()
{
    // A closed item query counts as a report without items. The answer is only as fresh as the
    // last opening, so call ReabreItens first when the items may have changed in the database.
    return Q_boletim_ocorrencia_dev_item->Active() && !Q_boletim_ocorrencia_dev_item->IsEmpty();
}

bool TF_BoletimOcorrenciaDetalhe::TemPedidoVivo()
{
    // Read from the database: the grid lists an order only under its
    // company's way of listing orders.
    return existe_pedido(MainTable->FieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->Value());
}

boletim::SituacaoBoletim TF_BoletimOcorrenciaDetalhe::Situacao()
{
    // Takes a snapshot of the report for the rules to judge. Nothing is cached: the living order
    // and the date lock are queried on each call, so take one snapshot and reuse it rather than
    // call this repeatedly.
    boletim::SituacaoBoletim s;
    s.Novo = MainTable->State() == dsInsert;
    s.Operacao = Campo(QStringLiteral("OPERACAO"));
    s.OpcaoDevolucao = Campo(QStringLiteral("OPCAO_DEVOLUCAO"));
    s.TemItens = TemItens();
    // Without a list behind the window the report is treated as coming from the pending list.
    s.ListaPendentes = !Lista_ || Lista_->Pendentes();
    s.PedidoRefaturamentoVivo = TemPedidoVivo();
    s.TemPedido = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat() > 0;
    s.DataBloqueada = DataBoletimBloqueada();
    return s;
}

bool TF_BoletimOcorrenciaDetalhe::DataBoletimBloqueada()
{
    // The lock is a parameter of the report's own company, so the answer can change with
    // CODIGO_EMPRESA. Any number other than zero locks the date.
    const Variant bloqueio =
        BuscaValor(QStringLiteral("TELVO_VEN.PARAMETROS"), QStringLiteral("DATA_BOLETIM_OCORRENCIA_ATUAL"),
                   QStringLiteral("CODIGO_EMPRESA"), {},
                   MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value());
    return boletim::NumeroOuZero(bloqueio) != 0;
}

void TF_BoletimOcorrenciaDetalhe::ReabreItens()
{
    // An open query keeps the rows of the key it was opened with; closing it, setting the key and
    // opening it again brings the rows of the current report.
    Q_boletim_ocorrencia_dev_item->Close();
    Q_boletim_ocorrencia_dev_item->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))
        ->SetAsFloat(MainTable->FieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->AsFloat());
    Q_boletim_ocorrencia_dev_item->Open();
}

void TF_BoletimOcorrenciaDetalhe::ReabreRomaneio()
{
    Q_Romaneio->Close();
    Q_Romaneio->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))
        ->SetAsFloat(MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat());
    Q_Romaneio->Open();
}

void TF_BoletimOcorrenciaDetalhe::ReabrePedidos()
{
    Q_Pedido->Close();
    Q_Pedido->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))
        ->SetAsFloat(MainTable->FieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->AsFloat());
    Q_Pedido->Open();
}

bool TF_BoletimOcorrenciaDetalhe::GravaAutomatico()
{
    // The window opens read-only without the update right; a save it starts
    // by itself must not write what the user could not save.
    if (NO_Update || !Editando())
        return false;
    // Altera follows the save so that the user can go on editing. True tells the caller that the
    // save ran, and that the items and the manifest should be read again.
    Grava();
    Altera();
    return true;
}

void TF_BoletimOcorrenciaDetalhe::HabilitaPar(TWinControl *campo, TControl *botao, bool habilita)
{
    boletim::HabilitaComCor(campo, habilita);
    botao->SetEnabled(habilita);
}

// --- Placeholders -------------------------------------------------------------

void TF_BoletimOcorrenciaDetalhe::alternaPar(TWinControl *campo1, TWinControl *campo2, TWinControl *marca1,
                                             TWinControl *marca2)
{
    // Both fields must descend from TCustomEdit, since their text is read through these casts. The
    // marks may be any windowed control.
    auto *e1 = dynamic_cast<TCustomEdit *>(campo1);
    auto *e2 = dynamic_cast<TCustomEdit *>(campo2);
    // The pair counts as one: the marks show only while both fields are blank and neither has the
    // focus. With customer 15 typed and the document blank, both marks disappear. Blanks alone
    // count as empty.
    const bool vazios = e1->Text().trimmed().isEmpty() && e2->Text().trimmed().isEmpty();
    const bool marcas = vazios && !campo1->Focused() && !campo2->Focused();
    // Marks and fields lie on top of each other, so the stacking order is switched along with the
    // visibility; otherwise a field could cover its mark, or a mark take the click meant for the
    // field.
    for (TWinControl *m : {marca1, marca2})
        marcas ? m->Widget()->raise() : m->Widget()->lower();
    for (TWinControl *c : {campo1, campo2})
        marcas ? c->Widget()->lower() : c->Widget()->raise();
    marca1->SetVisible(marcas);
    marca2->SetVisible(marcas);
}

void TF_BoletimOcorrenciaDetalhe::alternaCamposCliente()
{
    alternaPar(DBEdit1, edt_cpfcnpj, edtCodTransparente, edtCPFCNPJTransparente);
}

void TF_BoletimOcorrenciaDetalhe::alternaCamposPedido()
{
    alternaPar(DBEdit2, edt_notasaida, edtPedidoTransparente, edtNotaTransparente);
}

void TF_BoletimOcorrenciaDetalhe::entraMarca(TWinControl *marca, TWinControl *campo)
{
    // A mark only passes the focus on. It is hidden and the real field raised before the focus
    // moves, so the user types into the field and not into the text that lay over it.
    marca->SetVisible(false);
    campo->Widget()->raise();
    if (campo->CanFocus())
        campo->SetFocus();
}

// --- Events -----------------------------------------------------------------

void TF_BoletimOcorrenciaDetalhe::LigaEventos()
{
    SpeedButton1->OnClick = [this](TObject *s) { SpeedButton1Click(s); };
    DBEdit1->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) { DBEdit1KeyDown(s, k, sh); };
    DBEdit1->OnExit = [this](TObject *s) { DBEdit1Exit(s); };
    DBEdit1->OnEnter = [this](TObject *s) { DBEdit1Enter(s); };
    edt_cpfcnpj->OnExit = [this](TObject *s) { edt_cpfcnpjExit(s); };
    edt_cpfcnpj->OnKeyPress = [this](TObject *s, QChar &k) { edt_cpfcnpjKeyPress(s, k); };
    // The invoice box borrows the document box's key filter, because both accept digits only. A
    // change to that filter affects both boxes.
    edt_notasaida->OnKeyPress = [this](TObject *s, QChar &k) { edt_cpfcnpjKeyPress(s, k); };
    edt_notasaida->OnEnter = [this](TObject *) { alternaCamposPedido(); };
    edt_notasaida->OnExit = [this](TObject *s) { edt_notasaidaExit(s); };
    SpeedButton2->OnClick = [this](TObject *s) { SpeedButton2Click(s); };
    DBEdit2->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) { DBEdit2KeyDown(s, k, sh); };
    DBEdit2->OnExit = [this](TObject *s) { DBEdit2Exit(s); };
    DBEdit2->OnEnter = [this](TObject *s) { DBEdit2Enter(s); };
    SpeedButton3->OnClick = [this](TObject *s) { SpeedButton3Click(s); };
    DBEdit3->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) { DBEdit3KeyDown(s, k, sh); };
    DBEdit3->OnExit = [this](TObject *s) { DBEdit3Exit(s); };
    DBEdit3->OnEnter = [this](TObject *s) { DBEdit3Enter(s); };
    cxDBRadioGroup1->OnClick = [this](TObject *s) { cxDBRadioGroup1Click(s); };
    cxDBDateEdit2->OnExit = [this](TObject *s) { cxDBDateEdit2Exit(s); };
    chk_devolucao_fisica->OnExit = [this](TObject *s) { chk_devolucao_fisicaExit(s); };
    DBRG_TipoRefaturamento->OnClick = [this](TObject *s) { DBRG_TipoRefaturamentoClick(s); };
    DBChkRefaturamento->OnClick = [this](TObject *s) { DBChkRefaturamentoClick(s); };
    edtCodTransparente->OnEnter = [this](TObject *) { entraMarca(edtCodTransparente, DBEdit1); };
    edtCodTransparente->OnExit = [this](TObject *) { alternaCamposCliente(); };
    edtCPFCNPJTransparente->OnEnter = [this](TObject *) { entraMarca(edtCPFCNPJTransparente, edt_cpfcnpj); };
    edtCPFCNPJTransparente->OnExit = [this](TObject *) { alternaCamposCliente(); };
    edtPedidoTransparente->OnEnter = [this](TObject *) { entraMarca(edtPedidoTransparente, DBEdit2); };
    edtPedidoTransparente->OnExit = [this](TObject *) { alternaCamposPedido(); };
    edtNotaTransparente->OnEnter = [this](TObject *) { entraMarca(edtNotaTransparente, edt_notasaida); };
    LigaNotaSaida();
}

void TF_BoletimOcorrenciaDetalhe::FormCreate(TObject *sender)
{
    // The inherited creation runs first, so the dialogs are made on a window whose base is already
    // set up.
    TF_DetailGrid5::FormCreate(sender);
    CriaDialogoItem();
    CriaDialogoEtiquetas();
    Anexos_ = CreateForm<TF_BoletimOcorrenciaDetalheAnexos>(this);
    // The global variable and Anexos_ name the same object. Anexos_ is the one FormDestroy frees.
    F_BoletimOcorrenciaDetalheAnexos = Anexos_;
}

// The dialogs FormCreate made go first, while the record window is whole.
void TF_BoletimOcorrenciaDetalhe::FormDestroy(TObject *)
{
    if (Anexos_) {
        Anexos_->Free();
        // Clearing the pointer makes a second pass through here harmless.
        Anexos_ = nullptr;
    }
    DialogoItem_.reset();
    DialogoEtiquetas_.reset();
}

// --- Customer -----------------------------------------------------------------

void TF_BoletimOcorrenciaDetalhe::PesquisaERetorna(TWinControl *campo, const QString &sql,
                                                   const ParametrosPesquisa &parametros, int defaultField,
                                                   const QString &order, const QString &coluna,
                                                   const std::function<void()> &saida)
{
    // Shared by the customer, order and reason searches. A null result means nothing was chosen,
    // and the record is then left as it was, not even put into edit.
    const Variant v = F_PesquisaGlobal5->Open(sql, parametros, 1, defaultField, 3, pgWordSearch, order);
    if (v.IsNull())
        return;
    if (!Editando())
        MainTable->Edit();
    // The value goes into the table before saida runs, because the exit handlers read the code
    // from MainTable and not from the control.
    MainTable->FieldByName(coluna)->SetValue(v);
    if (campo->CanFocus())
        campo->SetFocus();
    // Writing the field by code fires no exit event, so the caller's handler is run by hand to
    // check the code and fill in the dependent fields. It runs again when the user really leaves
    // the field, so these handlers must bear being repeated.
    saida();
}

void TF_BoletimOcorrenciaDetalhe::SpeedButton1Click(TObject *)
{
    if (!SpeedButton1->Enabled())
        return;
    PesquisaERetorna(DBEdit1, boletim::SqlPesquisaCliente(), {}, 2, {}, QStringLiteral("CODIGO_CLIENTE"),
                     [this] { DBEdit1Exit(DBEdit1); });
}

void TF_BoletimOcorrenciaDetalhe::DBEdit1KeyDown(TObject *, int &key, TShiftState)
{
    ClicaComF3(key, SpeedButton1);
}

void TF_BoletimOcorrenciaDetalhe::DBEdit1Enter(TObject *)
{
    alternaCamposCliente();
}

void TF_BoletimOcorrenciaDetalhe::DBEdit1Exit(TObject *)
{
    TField *codigo = MainTable->FieldByName(QStringLiteral("CODIGO_CLIENTE"));
    auto q = ModuleQuery(boletim::SqlNomeCliente());
    // An empty code is looked up as 0. When no customer is found, the name becomes blank and
    // replaces the one left by an earlier code.
    q->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetAsFloat(codigo->AsFloat());
    q->Open();
    const QString nome = q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("NOME"))->AsString();
    // The exit also runs while the record is only being viewed, when writing to the table is not
    // allowed.
    if (Editando())
        MainTable->FieldByName(QStringLiteral("NOME_FANTASIA_CLIENTE"))->SetAsString(nome);
    if (!nome.isEmpty()) {
        if (EntidadeAtiva(q->FieldByName(QStringLiteral("ID_ENTIDADE"))->AsFloat()) != 1) {
            MessageDlg(QStringLiteral("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o "
                                      "Cadastro de Entidades! "),
                       mtError, mbOKOnly);
            // Abort raises a silent exception, so the document box and the marks below stay as
            // they were, and a caller such as edt_cpfcnpjExit stops as well.
            Abort();
        }
        MostraDocumentoCliente(codigo->Value());
    }
    if (codigo->IsNull())
        edt_cpfcnpj->Clear();
    alternaCamposCliente();
}

void TF_BoletimOcorrenciaDetalhe::MostraDocumentoCliente(const Variant &cliente)
{
    if (Lista_)
        edt_cpfcnpj->SetText(DocumentoFormatado(Lista_->retornaCGCCliente(cliente)));
}

void TF_BoletimOcorrenciaDetalhe::edt_cpfcnpjExit(TObject *)
{
    // Only a document the user typed names the customer: passing through
    // the empty box of a customer typed by code must not clear it.
    if (Lista_ && Editando() && edt_cpfcnpj->Modified()) {
        double cliente = 0;
        try {
            // The lookup may end in an abort for a document it refuses. The focus is returned here
            // and the exception thrown on, so nothing after this step runs with an unusable
            // document.
            cliente = Lista_->validaCGCRetornaCodigoCliente(edt_cpfcnpj->Text());
        } catch (const EAbort &) {
            // The user corrects the document here, not in the list behind.
            if (edt_cpfcnpj->CanFocus())
                edt_cpfcnpj->SetFocus();
            throw;
        }
        if (cliente != 0) {
            // Runs the same path as a typed code: the exit handler fills in the name, refuses an
            // inactive customer and writes the document back formatted.
            MainTable->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->SetAsFloat(cliente);
            DBEdit1Exit(DBEdit1);
        } else {
            // Zero means that no customer has this document, so code and name are cleared together
            // and the old customer does not stay beside the new document.
            MainTable->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->Clear();
            MainTable->FieldByName(QStringLiteral("NOME_FANTASIA_CLIENTE"))->Clear();
        }
    }
    alternaCamposCliente();
}

void TF_BoletimOcorrenciaDetalhe::edt_cpfcnpjKeyPress(TObject *, QChar &key)
{
    const ushort c = key.unicode();
    // Besides digits, backspace and the control codes 3, 22 and 26 pass, which are Ctrl+C, Ctrl+V
    // and Ctrl+Z in a key press. Pasted text is not filtered here, as only the key itself is seen.
    if (key.isDigit() || c == '\b' || c == 3 || c == 22 || c == 26)
        return;
    // A null character swallows the key press.
    key = QChar(0);
}

// --- Order --------------------------------------------------------------------

void TF_BoletimOcorrenciaDetalhe::SpeedButton2Click(TObject *)
{
    if (!SpeedButton2->Enabled())
        return;
    // Moving the focus first makes the field being left run its exit, so a customer code just
    // typed has reached the table before it is tested below.
    if (DBEdit2->CanFocus())
        DBEdit2->SetFocus();
    if (MainTable->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->IsNull()) {
        MessageDlg(QStringLiteral("É necessário informar o cliente antes de selecionar o pedido!"), mtError,
                   mbOKOnly);
        MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->Clear();
        if (DBEdit1->CanFocus())
            DBEdit1->SetFocus();
        Abort();
    }
    // The search is limited by the report's own company, customer, date and operation, read after
    // the customer test so that none of the rows offered belongs to an unset customer.
    const ParametrosPesquisa parametros{
        {QStringLiteral("CODIGO_EMPRESA"), MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value()},
        {QStringLiteral("CODIGO_CLIENTE"), MainTable->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->Value()},
        {QStringLiteral("DATA"), MainTable->FieldByName(QStringLiteral("DATA"))->Value()},
        {QStringLiteral("OPERACAO"), MainTable->FieldByName(QStringLiteral("OPERACAO"))->Value()}};
    // The statement sorts its rows itself: the search's sort column takes a
    // name only.
    PesquisaERetorna(DBEdit2, boletim::SqlPedidosElegiveis(), parametros, 1, {},
                     QStringLiteral("SEQUENCIAL_PEDIDO"), [this] { DBEdit2Exit(DBEdit2); });
}

void TF_BoletimOcorrenciaDetalhe::DBEdit2KeyDown(TObject *, int &key, TShiftState)
{
    ClicaComF3(key, SpeedButton2);
}

void TF_BoletimOcorrenciaDetalhe::DBEdit2Enter(TObject *)
{
    alternaCamposPedido();
}

void TF_BoletimOcorrenciaDetalhe::TravaPedidoComItens()
{
    // Items belong to the order they were taken from, so order, invoice and their marks are locked
    // as long as one item exists. Removing the last item frees them the next time this runs.
    const bool livre = !TemItens();
    HabilitaPar(DBEdit2, SpeedButton2, livre);
    boletim::HabilitaComCor(cxDBRadioGroup2, livre);
    boletim::HabilitaComCor(edt_notasaida, livre);
    edtPedidoTransparente->SetEnabled(livre);
    edtNotaTransparente->SetEnabled(livre);
}

void TF_BoletimOcorrenciaDetalhe::AtualizaFinanceiro()
{
    auto q = ModuleQuery(boletim::SqlCategoriaDoPedido());
    q->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))
        ->SetAsFloat(MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat());
    q->Open();
    // The report is marked financial only when the category is found and its value is a real 0. A
    // 0 gives FINANCEIRO 1; a 2, a null or no row at all gives 0. The null test is needed because
    // a null read as a number is also 0.
    const bool semTitulo = !q->IsEmpty() && !q->Fields(0)->IsNull() && q->Fields(0)->AsFloat() == 0;
    if (Editando())
        MainTable->FieldByName(QStringLiteral("FINANCEIRO"))->SetAsFloat(semTitulo ? 1 : 0);
}

void TF_BoletimOcorrenciaDetalhe::DBEdit2Exit(TObject *)
{
    // Starts disabled and is enabled again only for an order that belongs to the report, so an
    // empty or foreign order never leaves the manifest button usable.
    b_detalhesRomaneio->SetEnabled(false);
    TField *pedido = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"));
    const QString operacao = Campo(QStringLiteral("OPERACAO"));
    if (pedido->IsNull()) {
        // The company's lock on the report date still holds.
        habilitaDataBoletim();
    } else {
        // The order is checked against the report's date, so the date may not change while an
        // order is set.
        boletim::HabilitaComCor(cxDBDateEdit1, false);
        const boletim::BoletimDoPedido b{MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->AsFloat(),
                                         MainTable->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->AsFloat(),
                                         MainTable->FieldByName(QStringLiteral("DATA"))->Value().ToDateTime(),
                                         operacao};
        const boletim::FalhaPedido falha = boletim::VerificaPedido(LeFatosPedido(pedido->Value()), b);
        // An order that does not belong to the report only warns and takes the focus back; the
        // number stays and the method goes on. Any other failure clears the number in edit and
        // returns before the locks and the invoice are refreshed.
        if (falha == boletim::FalhaPedido::NaoPertence) {
            MessageDlg(boletim::MensagemFalhaPedido(falha, b.Cliente), mtError, mbOKOnly);
            if (DBEdit2->CanFocus())
                DBEdit2->SetFocus();
        } else {
            b_detalhesRomaneio->SetEnabled(true);
            if (falha != boletim::FalhaPedido::Nenhuma) {
                MessageDlg(boletim::MensagemFalhaPedido(falha, b.Cliente), mtError, mbOKOnly);
                // Outside edit the field shows the stored order; there is
                // nothing to clear.
                if (Editando())
                    pedido->Clear();
                if (DBEdit2->CanFocus())
                    DBEdit2->SetFocus();
                return;
            }
        }
        if (operacao != QStringLiteral("R")) {
            // Must be known before habilitaRefaturamento runs. Reports with operation R skip both.
            xPedidoSemLeitor = pedido_sem_leitor(pedido->Value());
            habilitaRefaturamento();
        }
        // An order of another customer is shown and kept for correction,
        // never saved with the report.
        if (falha == boletim::FalhaPedido::Nenhuma && IntegralCompleto() && GravaAutomatico()) {
            ReabreRomaneio();
            ReabreItens();
            if (TemItens()) {
                // The automatic save has given the report its items, so adding and deleting are
                // closed. Changing one stays possible until a living reinvoicing order exists.
                b_adiciona->SetEnabled(false);
                b_modifica->SetEnabled(!TemPedidoVivo());
                b_exclui->SetEnabled(false);
            }
        } else {
            ReabreRomaneio();
            for (TButton *b : {b_adiciona, b_modifica, b_exclui})
                b->SetEnabled(true);
        }
    }
    TravaPedidoComItens();
    // Runs after the buttons were set above, so whatever it decides about them has the last word.
    // TravaPedidoComItens in turn needs the items already read again.
    AtualizaTravas();
    AtualizaFinanceiro();
    if (pedido->IsNull())
        edt_notasaida->Clear();
    else
        edt_notasaida->SetText(QString::number(buscaNotaSaidaPedido(pedido->Value()), 'f', 0));
    alternaCamposPedido();
}

// --- Reason -------------------------------------------------------------------

void TF_BoletimOcorrenciaDetalhe::SpeedButton3Click(TObject *)
{
    if (!SpeedButton3->Enabled())
        return;
    PesquisaERetorna(DBEdit3, boletim::SqlPesquisaMotivoAtivo(), {}, 2, {},
                     QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"), [this] { DBEdit3Exit(DBEdit3); });
}

void TF_BoletimOcorrenciaDetalhe::DBEdit3KeyDown(TObject *, int &key, TShiftState)
{
    ClicaComF3(key, SpeedButton3);
}

void TF_BoletimOcorrenciaDetalhe::DBEdit3Enter(TObject *) {}

void TF_BoletimOcorrenciaDetalhe::DBEdit3Exit(TObject *)
{
    TField *codigo = MainTable->FieldByName(QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"));
    TField *descricaoMotivo = MainTable->FieldByName(QStringLiteral("DESCRICAO_MOTIVO"));
    TField *setor = MainTable->FieldByName(QStringLiteral("DESC_SETOR_OCORRENCIA"));
    // An empty reason is the save's to refuse; refusing it here would keep
    // the user from leaving the window.
    if (Editando() && codigo->IsNull()) {
        descricaoMotivo->Clear();
        setor->Clear();
    } else if (Editando()) {
        // A stored reason that was made inactive later must still be accepted when the user merely
        // passes through. If reason 7 is now inactive, an old report keeps it, but choosing 7 on a
        // new report, or changing to it, is refused. NVL counts an empty ATIVO as active.
        const bool mudou = codigo->Value() != codigo->OldValue() || MainTable->State() == dsInsert;
        const QString tabela = QStringLiteral("TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA");
        const QString chave = QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA");
        const Variant descricao =
            BuscaValor(tabela, QStringLiteral("DESCRICAO"), chave,
                       mudou ? QStringLiteral("NVL(ATIVO,1) = 1 ") : QString(), codigo->Value());
        if (descricao.IsNull() || descricao.ToString().isEmpty()) {
            MessageDlg(QStringLiteral("Motivo de devolução não cadastrado ou inativo!"), mtWarning, mbOKOnly);
            codigo->Clear();
            descricaoMotivo->Clear();
            setor->Clear();
            // Code, description and sector are cleared before the abort, so no half-valid reason
            // stays in the record and the rules below do not run.
            Abort();
        }
        descricaoMotivo->SetValue(descricao);
        // Unlike the description, the sector is always looked up among active reasons. An
        // unchanged but inactive reason therefore keeps its description and loses its sector.
        const Variant idSetor = BuscaValor(tabela, QStringLiteral("ID_SETOR_OCORRENCIA_DEVOLUCAO"), chave,
                                           QStringLiteral("NVL(ATIVO,1) = 1 "), codigo->Value());
        if (codigo->AsFloat() <= 0 || idSetor.IsNull())
            setor->Clear();
        else
            setor->SetValue(BuscaValor(QStringLiteral("TELVO_VEN.SETOR_OCORRENCIA_DEVOLUCAO"),
                                       QStringLiteral("DESCRICAO"),
                                       QStringLiteral("ID_SETOR_OCORRENCIA_DEVOLUCAO"), {}, idSetor));
    }
    if (Campo(QStringLiteral("OPERACAO")) == QStringLiteral("R"))
        return;
    // Must come before the test below, which reads the check box that these rules have just set
    // and enabled or disabled.
    aplicaRegrasMotivo();
    if (!chk_devolucao_fisica->isChecked() && chk_devolucao_fisica->Enabled() && !xPedidoSemLeitor) {
        const bool rastreio = Lista_ && Lista_->xRastreabilidade_Refaturamento() == 1;
        // Stock control version 2 asks for physical reception except for weight loss, where no
        // goods come back through this path; traceability asks for it whatever the reason. Without
        // a list neither applies.
        const bool versao2 =
            Lista_ && Lista_->VERSAO_CONTROLE_ESTOQUE() == 2 && !motivoQuebraPeso(codigo->Value());
        if ((rastreio || versao2) && Editando())
            MainTable->FieldByName(QStringLiteral("GERA_RECEPCAO_FISICA"))->SetAsFloat(1);
    }
}

void TF_BoletimOcorrenciaDetalhe::aplicaRegrasMotivo()
{
    TField *codigo = MainTable->FieldByName(QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"));
    // Applied only to a new report or a changed reason; otherwise leaving the field on a stored
    // report would overwrite the choices saved with it.
    const bool aplica = MainTable->State() == dsInsert ||
                        (MainTable->State() == dsEdit && codigo->Value() != codigo->OldValue());
    if (!aplica)
        return;
    const boletim::EstadoMotivo m =
        boletim::RegrasMotivo(motivoQuebraPeso(codigo->Value()), Campo(QStringLiteral("OPERACAO")),
                              Campo(QStringLiteral("OPCAO_DEVOLUCAO")));
    if (m.DesmarcaRefaturamento)
        MainTable->FieldByName(QStringLiteral("REFATURAMENTO"))->SetAsFloat(0);
    // Written in both directions, so a tick left by the previous reason is removed when the new
    // one does not ask for it.
    MainTable->FieldByName(QStringLiteral("GERA_RECEPCAO_FISICA"))
        ->SetAsFloat(m.MarcaDevolucaoFisica ? 1 : 0);
    chk_devolucao_fisica->SetEnabled(m.DevolucaoFisica);
    // The rules may have cleared REFATURAMENTO, so the controls that depend on it are judged
    // again.
    AtualizaTravas();
}
