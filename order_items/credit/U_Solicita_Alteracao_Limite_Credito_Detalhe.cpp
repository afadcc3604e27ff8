/*
 * Edits one credit-limit request directly on the list's MainTable, beside the customer's credit
 * figures read by a query of its own. The constructor builds the controls, SetLista then ties the
 * request's fields to the list's data source, and FormShow sets locks, labels and figures by the
 * state of the row. DBE_CodigoExit is the common step that copies a customer's names into the row,
 * whether the code was typed, searched or passed in. DadosCliente is a second way in, starting a
 * request for a given customer, and FormClose undoes the locks that either way leaves.
 */
#include "U_Solicita_Alteracao_Limite_Credito_Detalhe.h"

#include "LimiteCreditoSQL.h"
#include "U_Solicita_Alteracao_Limite_Credito.h"

#include "CriaControle.h"
#include "ModuleQuery.h"

#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"

TF_Solicita_Alteracao_Limite_Credito_Detalhe *F_Solicita_Alteracao_Limite_Credito_Detalhe = nullptr;

namespace {

TLabel *RotuloSolicitacao(TComponent *owner, TWinControl *parent, const QString &texto, int l, int t, int w)
{
    auto *r = new TLabel(owner, parent);
    r->SetCaption(texto);
    r->SetBounds(l, t, w, 16);
    return r;
}

// A null source is accepted here for texts of the request, which get theirs later from SetLista;
// the credit figures pass their source at once. Amounts ask for right alignment so that their
// digits line up.
TDBText *TextoDe(TComponent *owner, TWinControl *parent, const char *nome, TDataSource *fonte,
                 const char *campo, int l, int t, int w, bool direita = false)
{
    auto *texto = CriaControle<TDBText>(owner, parent, nome, l, t, w, 16);
    texto->SetDataSource(fonte);
    texto->SetDataField(QString::fromLatin1(campo));
    if (direita)
        texto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return texto;
}

// The columns that Q_Situacao_ClienteAfterOpen formats as money. A new amount in the credit box
// needs its field added here as well, or it shows unformatted.
const char *const ColunasDinheiro[] = {"VALOR_LIMITE_PEDIDO",      "VALOR_LIMITE_PEDIDO_REDE",
                                       "VALOR_CREDITO_TOTAL",      "VALOR_TOLERANCIA_CTG",
                                       "VALOR_DEBITO_FINANCEIRO",  "VALOR_DEBITO_PED_EXIBICAO",
                                       "VALOR_DISPONIVEL_EXIBICAO"};

} // namespace

// The query must exist before the data source built on it, and both before CriaSituacao, which
// binds the figures to DS_Situacao_Cliente. The raw pointers are taken last from the owning
// members.
TF_Solicita_Alteracao_Limite_Credito_Detalhe::TF_Solicita_Alteracao_Limite_Credito_Detalhe(TComponent *owner)
    : TF_DetailGrid5(owner), Q_Situacao_Cliente_(ModuleQuery(limitecredito::SqlSituacaoCliente())),
      DS_Situacao_Cliente_(std::make_unique<TDataSource>(Q_Situacao_Cliente_.get())),
      Q_Cliente_(ModuleQuery(limitecredito::SqlCliente())), Q_Situacao_Cliente(Q_Situacao_Cliente_.get()),
      DS_Situacao_Cliente(DS_Situacao_Cliente_.get()), Q_Cliente(Q_Cliente_.get())
{
    SetName(QStringLiteral("F_Solicita_Alteracao_Limite_Credito_Detalhe"));
    SetCaption(QStringLiteral("Detalhes Solicitação de Limite de Crédito"));
    SetBounds(0, 0, 720, 420);
    Q_Situacao_Cliente->Name = QStringLiteral("Q_Situacao_Cliente");
    Q_Situacao_Cliente->AfterOpen = [this](TDataSet *d) { Q_Situacao_ClienteAfterOpen(d); };
    DS_Situacao_Cliente->Name = QStringLiteral("DS_Situacao_Cliente");
    Q_Cliente->Name = QStringLiteral("Q_Cliente");
    CriaCliente();
    CriaSituacao();
    CriaSolicitacao();
    // Set after CriaCliente, which creates DBE_Codigo; earlier it would store a null pointer.
    FirstTabField = DBE_Codigo;
}

TF_Solicita_Alteracao_Limite_Credito_Detalhe::~TF_Solicita_Alteracao_Limite_Credito_Detalhe()
{
    // The owned query is destroyed after this body, so its hook, which captures this, is removed
    // first.
    Q_Situacao_Cliente->AfterOpen = nullptr;
    if (F_Solicita_Alteracao_Limite_Credito_Detalhe == this)
        F_Solicita_Alteracao_Limite_Credito_Detalhe = nullptr;
}

// Builds the customer's code, names, requested limit and reason. These controls have a field name
// but no data source yet; they stay blank until SetLista supplies one.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::CriaCliente()
{
    auto *p = CriaControle<TPanel>(this, this, "pnlCliente", 0, 40, 720, 150);
    p->SetAlign(alTop);
    p->SetCaption({});
    RotuloSolicitacao(this, p, QStringLiteral("Cliente"), 8, 8, 100);
    DBE_Codigo = CriaControle<TDBEdit>(this, p, "DBE_Codigo", 8, 26, 90, 24);
    DBE_Codigo->SetDataField(QStringLiteral("CODIGO_CLIENTE"));
    DBE_Codigo->OnExit = [this](TObject *s) { DBE_CodigoExit(s); };
    B_ProcuraCliente = CriaControle<TSpeedButton>(this, p, "B_ProcuraCliente", 100, 26, 24, 24);
    B_ProcuraCliente->SetCaption(QStringLiteral("..."));
    B_ProcuraCliente->OnClick = [this](TObject *s) { B_ProcuraClienteClick(s); };
    lblCGC = RotuloSolicitacao(this, p, QStringLiteral("CNPJ "), 140, 8, 150);
    lblRazaoSocial = RotuloSolicitacao(this, p, QStringLiteral("Razão Social "), 8, 56, 200);
    RotuloSolicitacao(this, p, QStringLiteral("Nome Fantasia"), 360, 56, 200);
    DBT_CGC = TextoDe(this, p, "DBT_CGC", nullptr, "CGC", 140, 30, 200);
    DBT_RazaoSocial = TextoDe(this, p, "DBT_RazaoSocial", nullptr, "RAZAO_SOCIAL", 8, 74, 340);
    DBT_NomeFantasia = TextoDe(this, p, "DBT_NomeFantasia", nullptr, "NOME_FANTAZIA", 360, 74, 340);
    for (TDBText *t : {DBT_CGC, DBT_RazaoSocial, DBT_NomeFantasia}) {
        t->Font()->SetColor(clNavy);
        t->Font()->SetStyle(fsBold);
    }
    RotuloSolicitacao(this, p, QStringLiteral("Limite Solicitado"), 8, 98, 120);
    DBE_LimiteSolicitado = CriaControle<TDBEdit>(this, p, "DBE_LimiteSolicitado", 8, 116, 120, 24);
    DBE_LimiteSolicitado->SetDataField(QStringLiteral("VALOR_SOLICITADO"));
    RotuloSolicitacao(this, p, QStringLiteral("Motivo"), 140, 98, 120);
    DBM_Motivo = CriaControle<TDBMemo>(this, p, "DBM_Motivo", 140, 116, 570, 30);
    DBM_Motivo->SetDataField(QStringLiteral("MOTIVO"));
    // Caps the typed reason at 128 characters in the control, before the text reaches the MOTIVO
    // column.
    DBM_Motivo->SetMaxLength(128);
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::CriaSituacao()
{
    gbSituacaoCliente = CriaControle<TGroupBox>(this, this, "gbSituacaoCliente", 8, 196, 340, 180);
    gbSituacaoCliente->SetCaption(QStringLiteral("Situação do Cliente"));
    RotuloSolicitacao(this, gbSituacaoCliente, QStringLiteral("Cliente"), 150, 18, 86)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The network figures and their heading sit on a panel of their own, so FormShow can hide the
    // whole column with one call when the customer has no network.
    pnlRede = CriaControle<TPanel>(this, gbSituacaoCliente, "pnlRede", 240, 18, 90, 114);
    pnlRede->SetCaption({});
    RotuloSolicitacao(this, pnlRede, QStringLiteral("Rede"), 0, 0, 86)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // One line of the credit box. The TDBText ** entries hold the addresses of the window's
    // members, so the loop below creates each control and stores it in its member in the same
    // step.
    struct Linha
    {
        const char *rotulo;
        TDBText **cliente;
        const char *nomeCliente;
        const char *campoCliente;
        TDBText **rede;
        const char *nomeRede;
        const char *campoRede;
        bool vermelho;
    };
    // Only the first line reads a different field for the network; the other five show the same
    // field in both columns. The flag marks the debts, drawn in red.
    const Linha linhas[] = {
        {"Limite p/ Pedido", &DBT_LimitePedidoC, "DBT_LimitePedidoC", "VALOR_LIMITE_PEDIDO",
         &DBT_LimitePedidoR, "DBT_LimitePedidoR", "VALOR_LIMITE_PEDIDO_REDE", false},
        {"Limite Crédito", &DBT_LimiteCreditoC, "DBT_LimiteCreditoC", "VALOR_CREDITO_TOTAL",
         &DBT_LimiteCreditoR, "DBT_LimiteCreditoR", "VALOR_CREDITO_TOTAL", false},
        {"Tolerância Categ.", &DBT_ToleranciaC, "DBT_ToleranciaC", "VALOR_TOLERANCIA_CTG", &DBT_ToleranciaR,
         "DBT_ToleranciaR", "VALOR_TOLERANCIA_CTG", false},
        {"Débito", &DBT_DebitoC, "DBT_DebitoC", "VALOR_DEBITO_FINANCEIRO", &DBT_DebitoR, "DBT_DebitoR",
         "VALOR_DEBITO_FINANCEIRO", true},
        {"Pedidos Pendentes", &DBT_PendentesC, "DBT_PendentesC", "VALOR_DEBITO_PED_EXIBICAO", &DBT_PendentesR,
         "DBT_PendentesR", "VALOR_DEBITO_PED_EXIBICAO", true},
        {"Saldo", &DBT_SaldoC, "DBT_SaldoC", "VALOR_DISPONIVEL_EXIBICAO", &DBT_SaldoR, "DBT_SaldoR",
         "VALOR_DISPONIVEL_EXIBICAO", false},
    };
    // Lines are 16 apart: 36, 52, and so on to 116. Network texts use y - 18 because their panel
    // starts at 18 inside the box, which puts both columns at the same height. After six lines y
    // is 132, so the description lands at 140. A seventh line would also need a taller pnlRede,
    // whose 114 are filled by the last line ending at 98 + 16.
    int y = 36;
    for (const Linha &l : linhas) {
        RotuloSolicitacao(this, gbSituacaoCliente, QString::fromUtf8(l.rotulo), 8, y, 140);
        *l.cliente = TextoDe(this, gbSituacaoCliente, l.nomeCliente, DS_Situacao_Cliente, l.campoCliente, 150,
                             y, 86, true);
        *l.rede = TextoDe(this, pnlRede, l.nomeRede, DS_Situacao_Cliente, l.campoRede, 0, y - 18, 86, true);
        if (l.vermelho) {
            (*l.cliente)->Font()->SetColor(clRed);
            (*l.rede)->Font()->SetColor(clRed);
        }
        y += 16;
    }
    DBT_DescricaoSituacao = TextoDe(this, gbSituacaoCliente, "DBT_DescricaoSituacao", DS_Situacao_Cliente,
                                    "DESCRICAO_SITUACAO", 8, y + 8, 320);
}

// Builds the texts that show the request's progress. They are display only: status, user, approver
// and origin are not typed in this window.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::CriaSolicitacao()
{
    gbEstaSolicitacao = CriaControle<TGroupBox>(this, this, "gbEstaSolicitacao", 356, 196, 356, 180);
    gbEstaSolicitacao->SetCaption(QStringLiteral("Esta Solicitação"));
    RotuloSolicitacao(this, gbEstaSolicitacao, QStringLiteral("Situação"), 8, 24, 100);
    RotuloSolicitacao(this, gbEstaSolicitacao, QStringLiteral("Solicitado Por"), 8, 48, 100);
    RotuloSolicitacao(this, gbEstaSolicitacao, QStringLiteral("Aprovado Por"), 8, 72, 100);
    RotuloSolicitacao(this, gbEstaSolicitacao, QStringLiteral("Origem"), 8, 96, 100);
    TGroupBox *g = gbEstaSolicitacao;
    DBT_InfoSituacao = TextoDe(this, g, "DBT_InfoSituacao", nullptr, "INFO_SITUACAO", 110, 24, 200);
    DBT_InfoSituacao->Font()->SetStyle(fsBold);
    DBT_Usuario = TextoDe(this, g, "DBT_Usuario", nullptr, "USUARIO", 110, 48, 110);
    DBT_DataSituacao = TextoDe(this, g, "DBT_DataSituacao", nullptr, "DATA_SITUACAO", 224, 48, 126);
    DBT_UsuarioAprovacao =
        TextoDe(this, g, "DBT_UsuarioAprovacao", nullptr, "USUARIO_APROVACAO", 110, 72, 240);
    DBT_Origem = TextoDe(this, g, "DBT_Origem", nullptr, "ORIGEM_SOLICITACAO", 110, 96, 240);
}

// Points the request's controls at the list's data source, so what is typed goes straight into the
// list's current row. A null list detaches them all. The credit figures are left out because they
// read from DS_Situacao_Cliente.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::SetLista(TF_Solicita_Alteracao_Limite_Credito *lista)
{
    Lista_ = lista;
    TDataSource *fonte = lista ? lista->DS_MainTable : nullptr;
    for (TDBLinked *c : std::initializer_list<TDBLinked *>{
             DBE_Codigo, DBE_LimiteSolicitado, DBM_Motivo, DBT_CGC, DBT_RazaoSocial, DBT_NomeFantasia,
             DBT_InfoSituacao, DBT_Usuario, DBT_DataSituacao, DBT_UsuarioAprovacao, DBT_Origem})
        c->SetDataSource(fonte);
}

// FieldByName raises an exception for an unknown column, so callers use the result without a null
// test; MainTable must already be set.
TField *TF_Solicita_Alteracao_Limite_Credito_Detalhe::Campo(const char *nome) const
{
    return MainTable->FieldByName(QString::fromLatin1(nome));
}

bool TF_Solicita_Alteracao_Limite_Credito_Detalhe::EmEdicaoOuInsercao() const
{
    return MainTable->State() == dsEdit || MainTable->State() == dsInsert;
}

// Starts a request for one customer and shows it modally. The customer cannot be changed here,
// since the code, its search button and both ways of starting another record are disabled before
// the window shows.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::DadosCliente(double ACodigoCliente, const QString &AOrigem)
{
    // The list was never shown in this use: its filter is unbound and it
    // reads no rows.
    if (Lista_)
        MainTable = Lista_->MainTable;
    MainTable->Close();
    MainTable->Open();
    // The new row must exist before its fields are set. The origin in particular has to follow the
    // insert, because the list's MainTableAfterInsert writes "MA" into ORIGEM and would overwrite
    // AOrigem.
    Novo();
    Campo("CODIGO_CLIENTE")->SetAsFloat(ACodigoCliente);
    Campo("ORIGEM")->SetAsString(AOrigem);
    // Setting the field raises no exit event, so the handler is called directly to fill the tax
    // number and names.
    DBE_CodigoExit(DBE_Codigo);
    for (TControl *c : std::initializer_list<TControl *>{B_Novo, DBE_Codigo, B_ProcuraCliente})
        c->SetEnabled(false);
    Novo1->SetEnabled(false);
    ShowModal();
    // A row still in edit or insert after the window closes was not saved; cancelling it keeps a
    // half-made request from staying pending in the shared table.
    if (EmEdicaoOuInsercao())
        MainTable->Cancel();
}

// Prepares the window for the row's state. Locks are set before the focus, because the focus goes
// to DBE_Codigo only while it is enabled.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::FormShow(TObject *sender)
{
    TF_DetailGrid5::FormShow(sender);
    // A row without a person type leaves labels and mask as they are, so what DBE_CodigoExit set
    // for a new request is not undone here.
    MostraTipoPessoa(Campo("TIPO_PESSOA")->AsString());
    // An existing request keeps its customer: code, search and new-record controls are locked.
    // With SITUACAO "A" the amount, the reason and the save button are locked too, so the request
    // can only be read.
    if (MainTable->State() == dsEdit) {
        gbSituacaoCliente->setFocus();
        for (TControl *c : std::initializer_list<TControl *>{DBE_Codigo, B_ProcuraCliente, B_Novo})
            c->SetEnabled(false);
        Novo1->SetEnabled(false);
        if (Campo("SITUACAO")->AsString() == QLatin1String("A"))
            for (TControl *c : std::initializer_list<TControl *>{DBE_LimiteSolicitado, DBM_Motivo, B_Grava})
                c->SetEnabled(false);
    }
    Q_Situacao_Cliente->Close();
    Q_Situacao_Cliente->ParamByName(QStringLiteral("CODIGO_CLIENTE"))
        ->SetValue(Campo("CODIGO_CLIENTE")->Value());
    // This window works without an order, so the category parameter goes as Null.
    Q_Situacao_Cliente->ParamByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"))->SetValue(Variant());
    Q_Situacao_Cliente->Open();
    // The network column appears only if the customer has a row and that row has a CGC_MATRIZ. The
    // emptiness test comes first so that the field is read from an existing row.
    pnlRede->SetVisible(!Q_Situacao_Cliente->IsEmpty() &&
                        !Q_Situacao_Cliente->FieldByName(QStringLiteral("CGC_MATRIZ"))->IsNull());
    DBT_InfoSituacao->Font()->SetColor(
        Campo("INFO_SITUACAO")->AsString() == QLatin1String("Pendente") ? clRed : clNavy);
    if (DBE_Codigo->Enabled())
        DBE_Codigo->SetFocus();
    // A row being inserted or edited is left alone. For one only being browsed, the customer's
    // data is read afresh, and that call puts the row in edit.
    if (!EmEdicaoOuInsercao())
        DBE_CodigoExit(DBE_Codigo);
    ConfiguraMascaraValorSolicitado();
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::FormClose(TObject *sender, TCloseAction &action)
{
    TF_DetailGrid5::FormClose(sender, action);
    // With caNone the close was refused and the window stays on the same request, so its locks
    // must stay too.
    if (action == caNone)
        return;
    // The next use starts with every control as a new request has it.
    for (TControl *c : std::initializer_list<TControl *>{DBE_Codigo, B_ProcuraCliente, B_Novo,
                                                         DBE_LimiteSolicitado, DBM_Motivo, B_Grava})
        c->SetEnabled(true);
    B_ProcuraCliente->SetVisible(true);
    Novo1->SetEnabled(true);
}

// Copies the tax number and names of the row's customer from Q_Cliente into the row. It closes the
// query first so that the new code is used on reopening.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::DBE_CodigoExit(TObject *)
{
    Q_Cliente->Close();
    Q_Cliente->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(Campo("CODIGO_CLIENTE")->Value());
    Q_Cliente->Open();
    // Fields can be written only in edit or insert, so a browsed row is switched to edit first.
    if (!EmEdicaoOuInsercao())
        MainTable->Edit();
    const bool achou = !Q_Cliente->IsEmpty();
    // For an unknown code the three columns are set to Null, so the previous customer's names do
    // not remain beside the new code.
    for (const char *campo : {"CGC", "RAZAO_SOCIAL", "NOME_FANTAZIA"})
        Campo(campo)->SetValue(achou ? Q_Cliente->FieldByName(QString::fromLatin1(campo))->Value()
                                     : Variant());
    if (achou)
        MostraTipoPessoa(Q_Cliente->FieldByName(QStringLiteral("TIPO_PESSOA"))->AsString());
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::B_ProcuraClienteClick(TObject *)
{
    if (DBE_Codigo->Enabled())
        DBE_Codigo->SetFocus();
    const Variant escolhido = limitecredito::PesquisaCliente();
    // A search left without a choice keeps the row's current customer.
    if (escolhido.IsNull())
        return;
    Campo("CODIGO_CLIENTE")->SetValue(escolhido);
    DBE_CodigoExit(DBE_Codigo);
}

// Fits the labels and the tax number's mask to a person ("F") or a company ("J"); another value
// changes neither. The "0" in the mask's second part means the stored value has no punctuation:
// 12345678901 shows as 123.456.789-01, and 12345678000195 as 12.345.678/0001-95.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::MostraTipoPessoa(const QString &tipo)
{
    if (tipo == QLatin1String("F")) {
        lblCGC->SetCaption(QStringLiteral("CPF "));
        lblRazaoSocial->SetCaption(QStringLiteral("Nome "));
        Campo("CGC")->EditMask = QStringLiteral("999.999.999-99;0;_");
    } else if (tipo == QLatin1String("J")) {
        lblCGC->SetCaption(QStringLiteral("CNPJ "));
        lblRazaoSocial->SetCaption(QStringLiteral("Razão Social "));
        Campo("CGC")->EditMask = QStringLiteral("99.999.999/9999-99;0;_");
    }
    // The mask was changed on the field, not on the text control, so the control is told to take
    // it up and redraw.
    DBT_CGC->FieldSettingsChanged();
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::ConfiguraMascaraValorSolicitado()
{
    DBE_LimiteSolicitado->SetDisplayFormat(QStringLiteral("###,###,##0.00"));
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::Q_Situacao_ClienteAfterOpen(TDataSet *)
{
    // Runs on each opening made by FormShow. A column missing from the result is skipped. Zero
    // shows as 0.00 and 1234567.8 as 1,234,567.80, with the separators of the locale.
    for (const char *campo : ColunasDinheiro)
        if (TField *f = Q_Situacao_Cliente->FindField(QString::fromLatin1(campo)))
            f->DisplayFormat = QStringLiteral("#,###,###,##0.00");
    // The figures show the row again with the formats.
    Q_Situacao_Cliente->First();
}
