// The price release sheet's window and header: company, client (its
// representative and table follow), representative, table, condition,
// network and the two dates, with their searches and exits.

#include "U_LiberacaoPrecoProduto.h"

#include "LiberacaoPrecoRegras.h"
#include "PlanilhaLiberacaoSQL.h"
#include "U_LiberacaoPrecoProdutoPadrao.h"

#include "CriaControle.h"
#include "ModuleQuery.h"
#include "NumEdit.h"
#include "Rotinas.h"
#include "U_PesquisaGlobal5.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

// Turns the codes typed in the header into the database keys the v_ members hold, and reruns the
// sheet when they change. Leaving a field clears its key, looks the code up and stores what it
// finds. The exits chain: the client fills the representative and then the table, the table may
// fill the condition, and an accepted condition runs b_executeClick. The order matters because
// each lookup takes keys set by the earlier ones as parameters. A refusal through PlanilhaRecusa
// aborts the rest of the chain, while a refused condition only warns.
TF_LiberacaoPrecoProduto *F_LiberacaoPrecoProduto = nullptr;

namespace {

// Does not return: Abort raises the silent exception, which also unwinds the exits that called
// this one. Callers must therefore reset keys and set captions before the call.
void PlanilhaRecusa(TWinControl *campo, const QString &texto, TMsgDlgType tipo)
{
    MessageDlg(texto, tipo, mbOKOnly);
    // A hidden or disabled control cannot take the focus, so it is asked first.
    if (campo->CanFocus())
        campo->SetFocus();
    Abort();
}

// A header field: label, edit, search button with its hint, and the label
// of the chosen name.
template <class Edit>
Edit *PlanilhaCampo(TComponent *dono, TPanel *painel, int x, int y, const char *titulo, const char *nome,
                    TSpeedButton *&botao, const char *nomeBotao, const char *dica, TLabel *&descricao,
                    const char *nomeDescricao)
{
    // The parts lie at fixed offsets from x and span 478 pixels. With x = 8 the edit starts at
    // 116, the button at 198 and the name at 226, ending at 486, clear of the second column at
    // 520.
    auto *rotulo = CriaControle<TLabel>(dono, painel, "", x, y + 3, 104, 18);
    rotulo->SetCaption(QString::fromUtf8(titulo));
    auto *campo = CriaControle<Edit>(dono, painel, nome, x + 108, y, 80, 22);
    // The button and the name label go back through the reference parameters, because the return
    // value carries the edit.
    botao = CriaControle<TSpeedButton>(dono, painel, nomeBotao, x + 190, y, 24, 22);
    botao->SetCaption(QStringLiteral("..."));
    botao->SetHint(QString::fromUtf8(dica));
    botao->SetShowHint(true);
    descricao = CriaControle<TLabel>(dono, painel, nomeDescricao, x + 218, y + 3, 260, 18);
    descricao->SetCaption({});
    return campo;
}

} // namespace

// The unique_ptr members own the queries and data sources, and the plain pointers are views of
// them. Members initialise in the order the class declares them, not in the order of this list, so
// the owners must be declared ahead of whatever reads them.
TF_LiberacaoPrecoProduto::TF_LiberacaoPrecoProduto(TComponent *owner)
    : TF_Single_Form5(owner), QEmpresa_(ModuleQuery(planilha::SqlEmpresas())),
      Q_Produtos_(ModuleQuery(planilha::SqlProdutos())), Q_Entidade_(ModuleQuery(planilha::SqlEntidade())),
      Q_Parametros_(ModuleQuery(planilha::SqlParametros())),
      Q_PermissaoUsuario_(ModuleQuery(liberacaopreco::SqlPermissaoUsuario())),
      Q_Atualiza_(ModuleQuery(planilha::SqlAtualiza())),
      DS_Empresa_(std::make_unique<TDataSource>(QEmpresa_.get())),
      DS_Produtos_(std::make_unique<TDataSource>(Q_Produtos_.get())), QEmpresa(QEmpresa_.get()),
      Q_Produtos(Q_Produtos_.get()), Q_Entidade(Q_Entidade_.get()), Q_Parametros(Q_Parametros_.get()),
      Q_PermissaoUsuario(Q_PermissaoUsuario_.get()), Q_Atualiza(Q_Atualiza_.get()),
      DS_Empresa(DS_Empresa_.get()), DS_Produtos(DS_Produtos_.get())
{
    SetName(QStringLiteral("F_LiberacaoPrecoProduto"));
    SetCaption(QStringLiteral("Planilha de Liberação"));
    resize(1040, 620);
    QEmpresa->Name = QStringLiteral("QEmpresa");
    Q_Produtos->Name = QStringLiteral("Q_Produtos");
    Q_Entidade->Name = QStringLiteral("Q_Entidade");
    Q_Parametros->Name = QStringLiteral("Q_Parametros");
    Q_PermissaoUsuario->Name = QStringLiteral("Q_PermissaoUsuario");
    Q_Atualiza->Name = QStringLiteral("Q_Atualiza");
    // Key preview lets the form's OnKeyUp see keys pressed while a control in it has the focus.
    SetKeyPreview(true);
    OnKeyUp = [this](TObject *s, int &key, TShiftState shift) { FormKeyUp(s, key, shift); };
    CriaCabecalho();
    CriaGrade();
}

// The query and data source members die before the base class part of the form. The grid view and
// the combo are detached first so they do not keep pointers to freed data sources, and BeforePost
// is cleared so no post can call back during the teardown.
TF_LiberacaoPrecoProduto::~TF_LiberacaoPrecoProduto()
{
    DTVProduto->SetDataSource(nullptr);
    dblEmpresa->SetListSource(nullptr);
    Q_Produtos->BeforePost = nullptr;
    // The global is cleared only when it still names this window, so destroying one instance does
    // not drop the pointer to another.
    if (F_LiberacaoPrecoProduto == this)
        F_LiberacaoPrecoProduto = nullptr;
}

void TF_LiberacaoPrecoProduto::CriaCabecalho()
{
    Panel2 = CriaControle<TPanel>(this, this, "Panel2", 0, 0, 1040, 124);
    Panel2->SetAlign(alTop);
    Panel2->SetCaption({});

    auto *rotuloEmpresa = CriaControle<TLabel>(this, Panel2, "", 8, 11, 90, 18);
    rotuloEmpresa->SetCaption(QStringLiteral("Empresa"));
    dblEmpresa = CriaControle<TDBLookupComboBox>(this, Panel2, "dblEmpresa", 116, 8, 360, 22);
    dblEmpresa->SetListSource(DS_Empresa);
    dblEmpresa->SetKeyField(QStringLiteral("CODIGO_EMPRESA"));
    dblEmpresa->SetListField(QStringLiteral("DESCRICAO"));
    // The reload waits for the list to close, when the choice is made, and then reads the new key
    // through EmpresaEscolhida.
    dblEmpresa->OnCloseUp = [this](TObject *s) { dblEmpresaClick(s); };

    NumEdit2 = PlanilhaCampo<TNumEdit>(this, Panel2, 8, 36, "Cliente", "NumEdit2", SpeedButton8,
                                       "SpeedButton8", "Pesquisa Clientes", Label5, "Label5");
    NumEdit1 = PlanilhaCampo<TNumEdit>(this, Panel2, 520, 36, "Representante", "NumEdit1", SpeedButton2,
                                       "SpeedButton2", "Pesquisa Representantes", Label2, "Label2");
    // Table and condition use text edits despite their names, because their codes are looked up as
    // strings, while client and representative codes are read as numbers. Pesquisa picks how to
    // store a result by this type.
    NumEdit3 = PlanilhaCampo<TEdit>(this, Panel2, 8, 64, "Tabela de Preço", "NumEdit3", SpeedButton3,
                                    "SpeedButton3", "Pesquisa Tabela de Preços", Label6, "Label6");
    NumEdit4 = PlanilhaCampo<TEdit>(this, Panel2, 520, 64, "Condição", "NumEdit4", SpeedButton4,
                                    "SpeedButton4", "Pesquisa Condições de Pagamento", Label9, "Label9");
    // These numbers are codes, not amounts, so 12345 must show without a thousands separator or
    // decimals.
    for (TNumEdit *e : {NumEdit2, NumEdit1}) {
        e->SetDecimals(0);
        e->SetShowSeparator(false);
    }
    // The exits do the lookups and checks. Setting a value in code does not run them, so code that
    // fills a field calls its exit itself.
    NumEdit2->OnExit = [this](TObject *s) { NumEdit2Exit(s); };
    NumEdit1->OnExit = [this](TObject *s) { NumEdit1Exit(s); };
    NumEdit3->OnExit = [this](TObject *s) { NumEdit3Exit(s); };
    NumEdit4->OnExit = [this](TObject *s) { NumEdit4Exit(s); };
    NumEdit2->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) { NumEdit2KeyDown(s, k, sh); };
    NumEdit1->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) { NumEdit1KeyDown(s, k, sh); };
    NumEdit3->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) { NumEdit3KeyDown(s, k, sh); };
    NumEdit4->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) { NumEdit4KeyDown(s, k, sh); };
    SpeedButton8->OnClick = [this](TObject *s) { SpeedButton8Click(s); };
    SpeedButton2->OnClick = [this](TObject *s) { SpeedButton2Click(s); };
    SpeedButton3->OnClick = [this](TObject *s) { SpeedButton3Click(s); };
    SpeedButton4->OnClick = [this](TObject *s) { SpeedButton4Click(s); };

    CheckBox1 = CriaControle<TCheckBox>(this, Panel2, "CheckBox1", 116, 94, 70, 22);
    CheckBox1->SetCaption(QStringLiteral("Rede"));
    CheckBox1->OnClick = [this](TObject *s) { CheckBox1Click(s); };
    auto *rotuloData = CriaControle<TLabel>(this, Panel2, "", 200, 97, 40, 18);
    rotuloData->SetCaption(QStringLiteral("Data"));
    AdrockDateTimeEdit1 =
        CriaControle<TDateTimePicker>(this, Panel2, "AdrockDateTimeEdit1", 240, 94, 110, 22);
    AdrockDateTimeEdit2 =
        CriaControle<TDateTimePicker>(this, Panel2, "AdrockDateTimeEdit2", 360, 94, 110, 22);
    AdrockDateTimeEdit2->OnExit = [this](TObject *s) { AdrockDateTimeEdit2Exit(s); };
    b_execute = CriaControle<TSpeedButton>(this, Panel2, "b_execute", 520, 92, 110, 26);
    b_execute->SetCaption(QStringLiteral("Executar (F9)"));
    b_execute->OnClick = [this](TObject *s) { b_executeClick(s); };
    // The menu item exists to give F9 the same handler as the button. PopupMenu3 is its parent and
    // must exist before the header is built.
    Execute1 = new TMenuItem(this, PopupMenu3);
    Execute1->SetName(QStringLiteral("Execute1"));
    Execute1->SetCaption(QStringLiteral("Execute"));
    Execute1->SetShortCut(ShortCut(Qt::Key_F9));
    Execute1->OnClick = [this](TObject *s) { b_executeClick(s); };
}

void TF_LiberacaoPrecoProduto::FormShow(TObject *sender)
{
    TF_Single_Form5::FormShow(sender);
    v_codigo_empresa = EmpresaAtual().ToDouble();
    // Both dates start at the server's today, so the workstation clock does not matter. DatePart
    // drops the time: 14:30 becomes midnight of the same day.
    const TDateTime hoje = DataHoraServidor().DatePart();
    AdrockDateTimeEdit1->SetDate(hoje);
    AdrockDateTimeEdit2->SetDate(hoje);
    QEmpresa->Close();
    QEmpresa->Open();
    // The key is set after the list is open, so there is a row to match, and before
    // b_executeClick, which works with the chosen company.
    dblEmpresa->SetKeyValue(Variant(v_codigo_empresa));
    // Opening the rows reads the company's parameters too.
    b_executeClick(sender);
    if (dblEmpresa->CanFocus())
        dblEmpresa->SetFocus();
    Panel1->SetCaption({});
}

void TF_LiberacaoPrecoProduto::B_SairClick(TObject *sender)
{
    // This runs before the base's exit. If it raises, the exit below is not reached.
    GravaLinhaPendente();
    TF_Single_Form5::B_SairClick(sender);
}

// Reads the combo itself, so a company chosen after the show counts; v_codigo_empresa takes its
// value in FormShow. No choice gives 0 rather than null.
double TF_LiberacaoPrecoProduto::EmpresaEscolhida() const
{
    const Variant chave = dblEmpresa->KeyValue();
    return ZeroSeNulo(chave);
}

void TF_LiberacaoPrecoProduto::AbreParametros()
{
    // A new parameter value takes effect only on a fresh Open, hence the Close first.
    Q_Parametros->Close();
    Q_Parametros->ParamByName(QStringLiteral("codigo_empresa"))->SetValue(Variant(EmpresaEscolhida()));
    Q_Parametros->Open();
}

// On true, Q_Entidade stays open on the entity found, and the callers read its ID_ENTIDADE and
// FANTASIA. Client and representative share this query, so the next call replaces the row: read
// what is needed before calling another exit.
bool TF_LiberacaoPrecoProduto::AbreEntidade(double codigoEntidade)
{
    Q_Entidade->Close();
    Q_Entidade->ParamByName(QStringLiteral("CODIGO_ENTIDADE"))->SetValue(Variant(codigoEntidade));
    Q_Entidade->Open();
    return !Q_Entidade->IsEmpty();
}

void TF_LiberacaoPrecoProduto::NumEdit2Exit(TObject *)
{
    // Cleared before anything can return or abort, so a failed lookup does not leave the previous
    // client's key behind.
    v_codigo_cliente = 0;
    Label5->SetCaption({});
    // An emptied client ends here and leaves the representative, table and condition fields as
    // they are.
    if (NumEdit2->Text().trimmed().isEmpty())
        return;
    if (AbreEntidade(NumEdit2->Value())) {
        // The typed code is the entity's code, not the client's. It leads to ID_ENTIDADE, and that
        // to CODIGO_CLIENTE: typing 77 may find entity 501, which is client 1203. An entity with
        // no client record gives null, stored as 0.
        const Variant entidade = Q_Entidade->FieldByName(QStringLiteral("ID_ENTIDADE"))->AsVariant();
        const Variant cliente =
            BuscaValor(QStringLiteral("TELVO_FIN.CLIENTE"), QStringLiteral("CODIGO_CLIENTE"),
                       QStringLiteral("ID_ENTIDADE"), QString(), entidade);
        v_codigo_cliente = ZeroSeNulo(cliente);
        Label5->SetCaption(Q_Entidade->FieldByName(QStringLiteral("FANTASIA"))->AsString());
        if (EntidadeAtiva(entidade.ToDouble()) == 0) {
            // The key is reset before the refusal, which does not return. The name stays on the
            // label beside the refused code.
            v_codigo_cliente = 0;
            PlanilhaRecusa(NumEdit2, liberacaopreco::TextoClienteInativo(), mtError);
        }
    }
    // This also runs for an unknown code, with client 0. No row means refusal, and the
    // representative and table are then left untouched.
    auto representantes = ModuleQuery(planilha::SqlRepresentantesCliente());
    representantes->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(Variant(v_codigo_cliente));
    representantes->Open();
    if (representantes->IsEmpty())
        PlanilhaRecusa(NumEdit2,
                       QStringLiteral("Atenção! O cliente informado não está parametrizado em nenhum "
                                      "Representante. Por favor, verifique!"),
                       mtError);
    // The first row wins when the client has several representatives. Its first column must be an
    // entity code, because NumEdit1Exit looks it up as one.
    NumEdit1->SetValue(representantes->Fields(0)->AsFloat());
    // Must run before the table query, which needs the v_codigo_representante it sets. An inactive
    // representative aborts here, so no table is suggested.
    NumEdit1Exit(NumEdit1);

    auto tabelas = ModuleQuery(planilha::SqlTabelasRepresentante());
    tabelas->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Variant(EmpresaEscolhida()));
    tabelas->ParamByName(QStringLiteral("CODIGO_REPRESENTANTE"))->SetValue(Variant(v_codigo_representante));
    tabelas->Open();
    NumEdit3->SetText(tabelas->IsEmpty() ? QString() : tabelas->Fields(0)->AsString());
    // Called even when no table was found, since this exit can fall back to the client's own
    // table.
    NumEdit3Exit(NumEdit3);
}

void TF_LiberacaoPrecoProduto::NumEdit1Exit(TObject *)
{
    v_codigo_representante = 0;
    Label2->SetCaption({});
    // An empty or unknown code ends quietly with representative 0 and a blank name, without a
    // message.
    if (NumEdit1->Text().trimmed().isEmpty() || !AbreEntidade(NumEdit1->Value()))
        return;
    const Variant entidade = Q_Entidade->FieldByName(QStringLiteral("ID_ENTIDADE"))->AsVariant();
    const Variant representante =
        BuscaValor(QStringLiteral("TELVO_FIN.REPRESENTANTE"), QStringLiteral("CODIGO_REPRESENTANTE"),
                   QStringLiteral("ID_ENTIDADE"), QString(), entidade);
    const QString fantasia = Q_Entidade->FieldByName(QStringLiteral("FANTASIA"))->AsString();
    // An entity that is not a representative still shows its name, but the key stays 0 and the
    // inactive check is skipped.
    if (!representante.IsNull()) {
        v_codigo_representante = representante.ToDouble();
        if (EntidadeAtiva(entidade.ToDouble()) == 0) {
            v_codigo_representante = 0;
            // The name is set here as well because the refusal never reaches the assignment at the
            // end.
            Label2->SetCaption(fantasia);
            PlanilhaRecusa(NumEdit1, liberacaopreco::TextoAgenteInativo(), mtError);
        }
    }
    Label2->SetCaption(fantasia);
}

// Disabling the button also switches off F3 in the field, since NumEdit4KeyDown asks whether the
// button is enabled.
void TF_LiberacaoPrecoProduto::AtivaCondicao(bool ativa)
{
    NumEdit4->SetEnabled(ativa);
    SpeedButton4->SetEnabled(ativa);
    NumEdit4->SetColor(ativa ? clWindow : clBtnFace);
}

void TF_LiberacaoPrecoProduto::NumEdit3Exit(TObject *)
{
    v_sequencial_tabela_preco = 0;
    auto tabela = ModuleQuery(planilha::SqlTabela());
    tabela->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Variant(EmpresaEscolhida()));
    // The number is searched within the chosen company, so the same number can mean another table
    // after a company change.
    tabela->ParamByName(QStringLiteral("NUMERO_TABELA"))->SetValue(Variant(NumEdit3->Text().trimmed()));
    tabela->Open();
    if (!tabela->IsEmpty()) {
        v_sequencial_tabela_preco = tabela->FieldByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO"))->AsFloat();
        Label6->SetCaption(tabela->FieldByName(QStringLiteral("DESCRICAO"))->AsString());
        v_variacao_unidade_vendida =
            tabela->FieldByName(QStringLiteral("VARIACAO_UNIDADE_VENDIDA"))->AsFloat();
        // Only a table whose TIPO_PRECO is not UN takes a payment condition.
        if (tabela->FieldByName(QStringLiteral("TIPO_PRECO"))->AsString() != QLatin1String("UN")) {
            AtivaCondicao(true);
            auto condicoes = ModuleQuery(planilha::SqlCondicoesCliente());
            condicoes->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(Variant(v_codigo_cliente));
            condicoes->Open();
            // Suggests the first of the client's conditions. The exit then checks it like a typed
            // one and reruns the sheet if it is accepted; with no suggestion it returns at once
            // and the condition stays 0.
            NumEdit4->SetText(condicoes->IsEmpty() ? QString() : condicoes->Fields(0)->AsString());
            NumEdit4Exit(NumEdit4);
        } else {
            // The table takes no condition: none is kept for its rows either.
            NumEdit4->SetText({});
            Label9->SetCaption({});
            v_sequencial_condicao_pagamento = 0;
            AtivaCondicao(false);
        }
        return;
    }
    // The number is not a table of this company, so the client's own table takes its place and
    // overwrites what was typed. With no such table either, the number and name go blank and the
    // key stays 0.
    auto propria = ModuleQuery(planilha::SqlTabelaCliente());
    propria->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(Variant(v_codigo_cliente));
    propria->Open();
    v_sequencial_tabela_preco =
        propria->IsEmpty() ? 0.0 : propria->FieldByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO"))->AsFloat();
    NumEdit3->SetText(propria->IsEmpty() ? QString()
                                         : propria->FieldByName(QStringLiteral("NUMERO_TABELA"))->AsString());
    Label6->SetCaption(propria->IsEmpty() ? QString()
                                          : propria->FieldByName(QStringLiteral("DESCRICAO"))->AsString());
}

void TF_LiberacaoPrecoProduto::NumEdit4Exit(TObject *)
{
    v_sequencial_condicao_pagamento = 0;
    const QString codigo = NumEdit4->Text().trimmed();
    if (codigo.isEmpty())
        return;
    // BuscaValor takes the table, the column wanted, the column to match and, last, the value.
    // Here the typed code gives the condition's key; below, the key gives the description.
    const Variant chave = BuscaValor(QStringLiteral("TELVO_VEN.CONDICAO_PAGAMENTO"),
                                     QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"),
                                     QStringLiteral("CODIGO_CONDICAO_PAGAMENTO"), QString(), Variant(codigo));
    // Only warns and returns, without Abort, so a NumEdit3Exit that called this one still finishes
    // normally.
    if (chave.IsNull()) {
        Application.MessageBox(QStringLiteral("Condição não informada ou não cadastrada!"),
                               QStringLiteral("Atenção"), MB_ICONWARNING | MB_OK);
        if (NumEdit4->CanFocus())
            NumEdit4->SetFocus();
        return;
    }
    // Stored before the check so that it is in place when b_executeClick runs.
    v_sequencial_condicao_pagamento = chave.ToDouble();
    // Permission depends on the client and the table as well as the condition, so both keys must
    // be resolved before this exit runs.
    if (liberacaopreco::CondicaoPagamentoPermitida(Variant(v_codigo_cliente),
                                                   Variant(v_sequencial_tabela_preco), chave)) {
        Label9->SetCaption(BuscaValor(QStringLiteral("TELVO_VEN.CONDICAO_PAGAMENTO"),
                                      QStringLiteral("DESCRICAO"),
                                      QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"), QString(), chave)
                               .ToString());
        b_executeClick(NumEdit4);
        return;
    }
    MessageDlg(liberacaopreco::TextoCondicaoNaoPermitida(), mtWarning, mbOKOnly);
    Label9->SetCaption({});
    // The refused condition is forgotten; the chosen table stays chosen.
    v_sequencial_condicao_pagamento = 0;
    if (NumEdit4->CanFocus())
        NumEdit4->SetFocus();
}

void TF_LiberacaoPrecoProduto::NumEdit2KeyDown(TObject *, int &key, TShiftState)
{
    // F3 acts as a click on the search button and respects its enabled state, as in the other
    // three fields.
    if (key == VK_F3 && SpeedButton8->Enabled())
        SpeedButton8->Click();
}

void TF_LiberacaoPrecoProduto::NumEdit1KeyDown(TObject *, int &key, TShiftState)
{
    if (key == VK_F3 && SpeedButton2->Enabled())
        SpeedButton2->Click();
}

void TF_LiberacaoPrecoProduto::NumEdit3KeyDown(TObject *, int &key, TShiftState)
{
    if (key == VK_F3 && SpeedButton3->Enabled())
        SpeedButton3->Click();
}

void TF_LiberacaoPrecoProduto::NumEdit4KeyDown(TObject *, int &key, TShiftState)
{
    if (key == VK_F3 && SpeedButton4->Enabled())
        SpeedButton4->Click();
}

// Shared by the four search buttons: opens the search, puts the chosen value into the field and
// runs the field's exit, so a picked code passes the same checks as a typed one.
void TF_LiberacaoPrecoProduto::Pesquisa(TWinControl *campo, const QString &sql,
                                        const std::vector<std::pair<QString, Variant>> &parametros,
                                        int resultado, int padrao, int operador)
{
    if (!F_PesquisaGlobal5)
        return;
    const Variant escolhido =
        F_PesquisaGlobal5->Open(sql, parametros, resultado, padrao, operador, pgWordSearch, QString());
    // Null means nothing was chosen; the field keeps its value and no exit runs.
    if (escolhido.IsNull())
        return;
    if (campo->CanFocus())
        campo->SetFocus();
    // A TEdit receives the text as it is, so a code like 007 keeps its zeros; a TNumEdit would
    // hold 7.
    if (auto *numero = dynamic_cast<TNumEdit *>(campo))
        numero->SetValue(escolhido.ToDouble());
    else if (auto *texto = dynamic_cast<TEdit *>(campo))
        texto->SetText(escolhido.ToString());
    // The focus is now in the field, so the exit runs again when the user leaves it. The exits
    // must therefore bear being repeated with the same value.
    FireEvent(campo->OnExit, campo);
}

void TF_LiberacaoPrecoProduto::SpeedButton8Click(TObject *)
{
    // The result must be the client's entity code, since NumEdit2Exit looks it up through
    // AbreEntidade.
    Pesquisa(NumEdit2, planilha::SqlPesquisaClientes(), {}, 1, 2, 3);
}

void TF_LiberacaoPrecoProduto::SpeedButton2Click(TObject *)
{
    // The client's key goes in as a parameter; it is 0 while no client is resolved.
    Pesquisa(NumEdit1, planilha::SqlPesquisaRepresentantes(),
             {{QStringLiteral("CODIGO_CLIENTE"), Variant(v_codigo_cliente)}}, 1, 2, 3);
}

void TF_LiberacaoPrecoProduto::SpeedButton3Click(TObject *)
{
    // Company and representative are passed as they stand at the click, not as they were when the
    // table was last chosen.
    Pesquisa(NumEdit3, planilha::SqlPesquisaTabelas(),
             {{QStringLiteral("CODIGO_EMPRESA"), Variant(EmpresaEscolhida())},
              {QStringLiteral("CODIGO_REPRESENTANTE"), Variant(v_codigo_representante)}},
             1, 1, 3);
}

void TF_LiberacaoPrecoProduto::SpeedButton4Click(TObject *)
{
    // The result must be the condition's code and not its key, because NumEdit4Exit matches it
    // against CODIGO_CONDICAO_PAGAMENTO.
    Pesquisa(NumEdit4, planilha::SqlPesquisaCondicoes(),
             {{QStringLiteral("CODIGO_CLIENTE"), Variant(v_codigo_cliente)},
              {QStringLiteral("SEQUENCIAL_TABELA_PRECO"), Variant(v_sequencial_tabela_preco)}},
             2, 1, 3);
}

void TF_LiberacaoPrecoProduto::AdrockDateTimeEdit2Exit(TObject *sender)
{
    // Leaving the second date reruns the sheet; the header gives the first date no such handler.
    b_executeClick(sender);
}

void TF_LiberacaoPrecoProduto::dblEmpresaClick(TObject *sender)
{
    b_executeClick(sender);
}

void TF_LiberacaoPrecoProduto::b_produtosClick(TObject *sender)
{
    FormPtr<TF_LiberacaoPrecoProdutoPadrao> padrao(new TF_LiberacaoPrecoProdutoPadrao(this));
    F_LiberacaoPrecoProdutoPadrao = padrao.get();
    // ShowModal holds this method until the window closes, so the rerun below comes after the user
    // has finished there.
    padrao->ShowModal();
    // Destroys the window now rather than at the end of the scope, so it is gone before the sheet
    // runs again.
    padrao.reset();
    b_executeClick(sender);
}
