/*
 * Builds the sales order window and prepares it for the current user and company. The constructor
 * creates the queries, gives them their statements, attaches the dataset events and builds the
 * filter controls, but opens none of the queries in its own body. FormCreate then opens the
 * company, permission, parameter and employee queries in turn and uses their values to show or
 * enable parts of the window. The order list's SQL keeps its placeholders until a filter is
 * applied, so FormCreate stores the untouched text first. EqpVenda and RegVenda translate the
 * search box into the list's team and region values.
 */
#include "U_DigitacaoPedido.h"

#include "PedidoBusca.h"
#include "PedidoSQL.h"
#include "PedidoValidacaoSQL.h"
#include "RegistroSefaz.h"

#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "TUpdateSQL.h"

TF_DigitacaoPedido *F_DigitacaoPedido = nullptr;

// The smart pointers own the queries and sources, and the plain pointers beside them are aliases.
// Members are initialised in the order the class declares them, not the order written here, so
// each owner must be declared before its alias and each query before its data source.
TF_DigitacaoPedido::TF_DigitacaoPedido(TComponent *owner)
    : TF_EntryGrid5(owner), Q_Empresa_(ModuleQuery(pedido::SqlEmpresasPermitidas())),
      DS_Empresa_(std::make_unique<TDataSource>(Q_Empresa_.get())),
      Q_Parametros_(ModuleQuery(pedido::SqlParametrosVenda())),
      Q_VerificaPermissao_(ModuleQuery(pedido::SqlPermissaoUsuario())),
      Q_Funcionario_(ModuleQuery(pedido::SqlFuncionario())),
      Q_ItemPedido_(ModuleQuery(pedido::SqlItensPedido())),
      Q_Observacoes_(ModuleQuery(pedido::SqlObservacoes())), UPD_Observacoes_(std::make_unique<TUpdateSQL>()),
      DS_Observacoes_(std::make_unique<TDataSource>(Q_Observacoes_.get())),
      DS_ItemPedido_(std::make_unique<TDataSource>(Q_ItemPedido_.get())), Q_Empresa(Q_Empresa_.get()),
      DS_Empresa(DS_Empresa_.get()), Q_Parametros(Q_Parametros_.get()),
      Q_VerificaPermissao(Q_VerificaPermissao_.get()), Q_Funcionario(Q_Funcionario_.get()),
      Q_ItemPedido(Q_ItemPedido_.get()), Q_Observacoes(Q_Observacoes_.get()),
      UPD_Observacoes(UPD_Observacoes_.get()), DS_Observacoes(DS_Observacoes_.get()),
      DS_ItemPedido(DS_ItemPedido_.get())
{
    SetName(QStringLiteral("F_DigitacaoPedido"));
    SetCaption(QStringLiteral("Digitação Pedido Venda"));
    resize(1180, 640);
    Q_Empresa->Name = QStringLiteral("Q_Empresa");
    DS_Empresa->Name = QStringLiteral("DS_Empresa");
    Q_Parametros->Name = QStringLiteral("Q_Parametros");
    Q_VerificaPermissao->Name = QStringLiteral("Q_VerificaPermissao");
    Q_Funcionario->Name = QStringLiteral("Q_Funcionario");
    Q_ItemPedido->Name = QStringLiteral("Q_ItemPedido");
    Q_Observacoes->Name = QStringLiteral("Q_Observacoes");
    // Only a modify statement is given, so this dataset can change an order's observations but has
    // no statement to insert or delete a row. A new order's blank row therefore has nothing in the
    // table to update until the order itself exists.
    UPD_Observacoes->ModifySQL->SetText(pedido::SqlAlteraObservacoes());
    Q_Observacoes->CachedUpdates = true;
    Q_Observacoes->SetUpdateObject(UPD_Observacoes);
    Q_Observacoes->AfterPost = [this](TDataSet *d) { Q_ObservacoesAfterPost(d); };

    // FormCreate copies this text to MainTableOriginal, so it has to be in place before that runs.
    MainTable->SQL->SetText(pedido::SqlListaPedidos());
    UPD_MainTable->InsertSQL->SetText(pedido::SqlInserePedido());
    UPD_MainTable->ModifySQL->SetText(pedido::SqlAlteraPedido());
    // Two users may have one order open: a save over the other's change is refused.
    UPD_MainTable->WhereChanged = true;
    UPD_MainTable->DeleteSQL->SetText(pedido::SqlExcluiPedido());
    MainTable->AfterInsert = [this](TDataSet *d) { MainTableAfterInsert(d); };
    MainTable->BeforeEdit = [this](TDataSet *d) { MainTableBeforeEdit(d); };
    MainTable->BeforeDelete = [this](TDataSet *d) { MainTableBeforeDelete(d); };
    MainTable->AfterCancel = [this](TDataSet *d) { MainTableAfterCancel(d); };

    B_Novo->OnClick = [this](TObject *s) { B_NovoClick(s); };
    // The base's delete does nothing here: orders are cancelled, not deleted.
    B_Exclui->SetVisible(false);
    B_Cancela = new TSpeedButton(this, ToolBar1);
    B_Cancela->SetName(QStringLiteral("B_Cancela"));
    B_Cancela->SetCaption(QStringLiteral("&Cancelar"));
    B_Cancela->SetVisible(false);
    B_Carregamento = new TSpeedButton(this, ToolBar1);
    B_Carregamento->SetName(QStringLiteral("B_Carregamento"));
    B_Carregamento->SetCaption(QStringLiteral("&Gerar Romaneio"));
    B_Carregamento->SetVisible(false);
    // CriaFiltros comes first because CriaSituacoes places its groups on pnFiltros, which is
    // created there.
    CriaFiltros();
    CriaSituacoes();
    CriaJanela();
    LigaCancelamento();
    Q_AcordoComercial_ = ModuleQuery(pedido::SqlAcordoComercial());
    Q_AcordoComercial_->Name = QStringLiteral("Q_AcordoComercial");
    // The lookup is created with the window, so a factory registered later has no effect on the
    // one obtained here.
    F_SEFAZ = pedido::CriaRegistroSefaz();
    MainTable->BeforePost = [this](TDataSet *d) { MainTableBeforePost(d); };
}

// The event lambdas capture this window, so they are dropped before its members are destroyed; a
// dataset that closed or scrolled later in the teardown would otherwise call into a half-destroyed
// object.
TF_DigitacaoPedido::~TF_DigitacaoPedido()
{
    MainTable->AfterInsert = nullptr;
    MainTable->BeforeEdit = nullptr;
    MainTable->BeforeDelete = nullptr;
    MainTable->AfterCancel = nullptr;
    MainTable->BeforePost = nullptr;
    Q_Observacoes->AfterPost = nullptr;
    MainTable->AfterScroll = nullptr;
    Q_Empresa->AfterOpen = nullptr;
    Q_Empresa->AfterScroll = nullptr;
    Q_ItemPedido->BeforeOpen = nullptr;
    // DS_Empresa_ is destroyed with the members, before the base class is torn down, so the combo
    // must let go of it here.
    ComboEmpresa->SetListSource(nullptr);
    // Another window may have taken over the global pointer, so it is cleared only while it still
    // points to this one.
    if (F_DigitacaoPedido == this)
        F_DigitacaoPedido = nullptr;
}

void TF_DigitacaoPedido::CriaFiltros()
{
    pnFiltros = new TPanel(this, this);
    pnFiltros->SetName(QStringLiteral("pnFiltros"));
    pnFiltros->SetAlign(alTop);
    pnFiltros->SetHeight(120);
    pnFiltros->SetCaption({});

    ComboEmpresa = new TDBLookupComboBox(this, pnFiltros);
    ComboEmpresa->SetName(QStringLiteral("ComboEmpresa"));
    ComboEmpresa->SetBounds(8, 8, 300, 24);
    ComboEmpresa->SetListSource(DS_Empresa);
    ComboEmpresa->SetKeyField(QStringLiteral("CODIGO_EMPRESA"));
    ComboEmpresa->SetListField(QStringLiteral("RAZAO_SOCIAL"));

    ComboPeriodo = new TComboBox(this, pnFiltros);
    ComboPeriodo->SetName(QStringLiteral("ComboPeriodo"));
    // The position of each entry is its meaning: the selection is set through the pedido
    // constants, so they and this list must keep the same order.
    ComboPeriodo->SetItems({QStringLiteral("Hoje"), QStringLiteral("Ontem"), QStringLiteral("Esta Semana"),
                            QStringLiteral("Semana Passada"), QStringLiteral("Este Mês"),
                            QStringLiteral("Mês Passado"), QStringLiteral("Periodo Personalizado")});
    ComboPeriodo->SetItemIndex(pedido::Hoje);
    ComboPeriodo->SetBounds(316, 8, 150, 24);
    ComboTipoData = new TComboBox(this, pnFiltros);
    ComboTipoData->SetName(QStringLiteral("ComboTipoData"));
    ComboTipoData->SetItems({QStringLiteral("Emitidos"), QStringLiteral("Faturados")});
    ComboTipoData->SetItemIndex(0);
    ComboTipoData->SetBounds(472, 8, 100, 24);
    pnData = new TPanel(this, pnFiltros);
    pnData->SetName(QStringLiteral("pnData"));
    pnData->SetBounds(578, 4, 240, 32);
    pnData->SetCaption({});
    pnData->SetVisible(false);
    Data = new TDateTimePicker(this, pnData);
    Data->SetName(QStringLiteral("Data"));
    Data->SetBounds(4, 4, 110, 24);
    DataFinal = new TDateTimePicker(this, pnData);
    DataFinal->SetName(QStringLiteral("DataFinal"));
    DataFinal->SetBounds(120, 4, 110, 24);

    ComboCampo = new TComboBox(this, pnFiltros);
    ComboCampo->SetName(QStringLiteral("ComboCampo"));
    // EqpVenda and RegVenda compare the selected index with pedido constants. Counting from 0, the
    // sales team is entry 5 and the region entry 6; inserting an entry before them without
    // changing the constants would send the search text to the wrong parameter.
    ComboCampo->SetItems({QStringLiteral("Número Pedido"), QStringLiteral("Categoria"),
                          QStringLiteral("Romaneio"), QStringLiteral("Cliente"),
                          QStringLiteral("CNPJ/CPF Cliente"), QStringLiteral("Equipe de Venda"),
                          QStringLiteral("Região de Venda")});
    ComboCampo->SetItemIndex(pedido::NumeroPedido);
    ComboCampo->SetBounds(8, 40, 150, 24);
    ComboOperador = new TComboBox(this, pnFiltros);
    ComboOperador->SetName(QStringLiteral("ComboOperador"));
    ComboOperador->SetItems(pedido::Operadores());
    // Selects the fourth entry of Operadores(), so reordering that list changes the default
    // operator.
    ComboOperador->SetItemIndex(3);
    ComboOperador->SetBounds(164, 40, 90, 24);
    Word_Search = new TEdit(this, pnFiltros);
    Word_Search->SetName(QStringLiteral("Word_Search"));
    Word_Search->SetCharCase(ecUpperCase);
    Word_Search->SetBounds(260, 40, 200, 24);

    pnLiberacao = new TPanel(this, pnFiltros);
    pnLiberacao->SetName(QStringLiteral("pnLiberacao"));
    pnLiberacao->SetBounds(8, 72, 360, 28);
    pnLiberacao->SetCaption({});
    // Stays hidden until FormCreate finds that the user may release prices.
    pnLiberacao->SetVisible(false);
    cb_somente_aguardando_liberacao = new TCheckBox(this, pnLiberacao);
    cb_somente_aguardando_liberacao->SetName(QStringLiteral("cb_somente_aguardando_liberacao"));
    cb_somente_aguardando_liberacao->SetCaption(
        QStringLiteral("Somente Pedidos aguardando li&beração de preço"));
    cb_somente_aguardando_liberacao->SetBounds(4, 4, 350, 20);
}

void TF_DigitacaoPedido::CriaSituacoes()
{
    gbSituacoes = new TGroupBox(this, pnFiltros);
    gbSituacoes->SetName(QStringLiteral("gbSituacoes"));
    gbSituacoes->SetBounds(830, 2, 340, 110);
    const QStringList rotulos = pedido::RotulosSituacao();
    // Addresses of the member pointers, so that the loop can fill them. The three lists run in
    // parallel: entry i of the labels, members and names must describe the same state, and
    // RotulosSituacao must supply at least eight labels.
    TCheckBox **caixas[] = {&cbIncompletos, &cbPendentes,  &cbExpedidos, &cbEmExpedicao,
                            &cbAprovados,   &cbCancelados, &cbFaturados, &cbReprovados};
    const char *nomes[] = {"cbIncompletos", "cbPendentes",  "cbExpedidos", "cbEmExpedicao",
                           "cbAprovados",   "cbCancelados", "cbFaturados", "cbReprovados"};
    for (int i = 0; i < 8; ++i) {
        auto *caixa = new TCheckBox(this, gbSituacoes);
        caixa->SetName(QString::fromLatin1(nomes[i]));
        caixa->SetCaption(rotulos[i]);
        caixa->SetChecked(true);
        // Two columns, filled row by row: for i = 5, 5 % 2 = 1 gives left 168 and 5 / 2 = 2 gives
        // top 58.
        caixa->SetBounds(8 + (i % 2) * 160, 18 + (i / 2) * 20, 150, 18);
        *caixas[i] = caixa;
    }
    cbSituacoes = new TCheckBox(this, gbSituacoes);
    cbSituacoes->SetName(QStringLiteral("cbSituacoes"));
    cbSituacoes->SetCaption(QStringLiteral(" &Todas Situações "));
    cbSituacoes->SetChecked(true);
    cbSituacoes->SetBounds(8, 98, 150, 18);

    gbProducaoEncomenda = new TGroupBox(this, pnFiltros);
    gbProducaoEncomenda->SetName(QStringLiteral("gbProducaoEncomenda"));
    gbProducaoEncomenda->SetBounds(470, 40, 350, 70);
    // FormCreate shows this group only for a company that uses production to order.
    gbProducaoEncomenda->SetVisible(false);
    ckbProducaoSobEncomenda = new TCheckBox(this, gbProducaoEncomenda);
    ckbProducaoSobEncomenda->SetName(QStringLiteral("ckbProducaoSobEncomenda"));
    ckbProducaoSobEncomenda->SetCaption(QStringLiteral("&Produção sob Encomenda"));
    ckbProducaoSobEncomenda->SetBounds(8, 16, 200, 18);
    const QStringList producao = {QStringLiteral("Planejamento"), QStringLiteral("Produzindo"),
                                  QStringLiteral(" Finalizado"), QStringLiteral(" Estoque")};
    TCheckBox **caixasProducao[] = {&cbPlanejamento, &cbProduzindo, &cbFinalizado, &cbEstoque};
    const char *nomesProducao[] = {"cbPlanejamento", "cbProduzindo", "cbFinalizado", "cbEstoque"};
    for (int i = 0; i < 4; ++i) {
        auto *caixa = new TCheckBox(this, gbProducaoEncomenda);
        caixa->SetName(QString::fromLatin1(nomesProducao[i]));
        caixa->SetCaption(producao[i]);
        caixa->SetChecked(true);
        // One row in steps of 85: the last box, i = 3, starts at 263 and ends at 347, just inside
        // the group's width of 350.
        caixa->SetBounds(8 + i * 85, 40, 84, 18);
        *caixasProducao[i] = caixa;
    }
}

void TF_DigitacaoPedido::FormCreate(TObject *sender)
{
    TF_EntryGrid5::FormCreate(sender);
    // Both texts are saved while they still hold their placeholders. Once a filter has replaced
    // one, it cannot be found again, so a new filter has to start from these copies.
    SqlItemPedido = Q_ItemPedido->SQL->Text();
    MainTableOriginal = MainTable->SQL->Text();
    Q_Empresa->Open();
    ComboEmpresa->SetKeyValue(EmpresaAtual());
    // When the current company is not among those the user may work for, the simplified dispatch
    // setting is left as it was and the production group stays hidden.
    if (Q_Empresa->Locate(QStringLiteral("CODIGO_EMPRESA"), EmpresaAtual())) {
        ProcessoSimplificadoExpedicaoManual =
            Q_Empresa->FieldByName(QStringLiteral("EXPEDICAO_MANUAL_SIMPLIFICADA"))->AsInteger();
        gbProducaoEncomenda->SetVisible(
            Q_Empresa->FieldByName(QStringLiteral("UTILIZA_PRODUCAO_ENCOMENDA"))->AsInteger() == 1);
    }
    validarGravacaoPedido = true;
    BuscaPermissaoUsuario();
    // Depends on BuscaPermissaoUsuario having run: with the permission query closed, PodeCancelar
    // answers false and the button would be disabled for everyone.
    B_Cancela->SetEnabled(PodeCancelar());
    Q_Parametros->Close();
    // The key comes from the combo, so it must have been set above before the parameters are read.
    Q_Parametros->ParamByName(QStringLiteral("codigo_empresa"))->SetValue(ComboEmpresa->KeyValue());
    Q_Parametros->Open();
    setFiltroDigitacaoPedido(
        Q_Parametros->FieldByName(QStringLiteral("FILTRO_DIGITACAO_PEDIDO"))->AsString());
    vGerarRomaneioPedido = ValorConfiguracao(QStringLiteral("GERAR_ROMANEIO_PEDIDO")).ToInt();
    B_Carregamento->SetVisible(vGerarRomaneioPedido != 0);
    Q_Funcionario->Open();
    pnLiberacao->SetVisible(
        Q_Funcionario->FieldByName(QStringLiteral("PERMITE_LIBERAR_PRECO_VENDA"))->AsInteger() == 1);
}

void TF_DigitacaoPedido::BuscaPermissaoUsuario()
{
    // Opening a dataset that is already open does not run it again, so it is closed first to make
    // the new parameter take effect.
    Q_VerificaPermissao->Close();
    Q_VerificaPermissao->ParamByName(QStringLiteral("USUARIO"))->SetValue(Variant(UsuarioBanco()));
    Q_VerificaPermissao->Open();
}

bool TF_DigitacaoPedido::PodeCancelar() const
{
    // The query must be open before its field is read; a closed one counts as no permission. A
    // user without a permission row reads as 0 and is refused too.
    return Q_VerificaPermissao->Active() &&
           Q_VerificaPermissao->FieldByName(QStringLiteral("CANCELAR_PEDIDO"))->AsInteger() == 1;
}

void TF_DigitacaoPedido::setFiltroDigitacaoPedido(const QString &tipo)
{
    vFiltro_digitacao_pedido = tipo;
}

// Only one search field can be selected, so at most one of EqpVenda and RegVenda carries the typed
// text while the other gives "0". With the sales team selected and " 12 " typed, this returns "12"
// and RegVenda "0".
QString TF_DigitacaoPedido::EqpVenda() const
{
    return ComboCampo->ItemIndex() == pedido::EquipeVenda ? Word_Search->Text().trimmed()
                                                          : QStringLiteral("0");
}

QString TF_DigitacaoPedido::RegVenda() const
{
    // An empty search box counts as no region and gives "0", even with the region field selected.
    return ComboCampo->ItemIndex() == pedido::RegiaoVenda && !Word_Search->Text().isEmpty()
               ? Word_Search->Text().trimmed()
               : QStringLiteral("0");
}
