// The manifest record window's "G&eral" tab: its fields, the searches of
// its code fields (the button, or F3 while the button is enabled) and the
// exit rule each code field runs when it is left or a search has chosen.

#include "U_Romaneio_Detalhe.h"

#include "RomaneioDetalheSQL.h"
#include "RomaneioMestre.h"
#include "RomaneioRegras.h"
#include "RomaneioRegrasSQL.h"
#include "U_Romaneio.h"
#include "CamposGeral.h"

#include "ConsultaModulo.h"
#include "CriaControle.h"
#include "U_PesquisaGlobal.h"
#include "U_PesquisaGlobal5.h"
#include "U_RotinasBanco.h"
#include "U_RotinasInterface.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"

using namespace romaneio::geral;

// Builds the tab from top to bottom: both columns first, then the two notes, then the expedition
// block. The columns come first because they fill AbaixoDoSelo_ with their own lower rows before
// the notes are added. Rows 0 to 9 belong to the columns, so the notes start 22 pixels below the
// top of row 10.
void TF_Romaneio_Detalhe::CriaGeral()
{
    TabSheet1 = new TTabSheet(this, PageControl1);
    TabSheet1->SetName(QStringLiteral("TabSheet1"));
    TabSheet1->SetCaption(QStringLiteral("G&eral"));
    CriaColunaEsquerda(TabSheet1);
    CriaColunaDireita(TabSheet1);
    // The notes and the expedition start below both columns; the seal rule
    // lifts them by 22 pixels, which the left column's end leaves room for.
    const int fim = TopoDaLinha(10) + 22;
    auto *obs = new TLabel(this, TabSheet1);
    obs->SetCaption(QStringLiteral("Observações"));
    obs->SetBounds(ColunaEsquerda, fim, 200, 16);
    DBMemo1 = CriaControle<TDBMemo>(this, TabSheet1, "DBMemo1", ColunaEsquerda, fim + 16, 480, 62);
    DBMemo1->SetDataField(QStringLiteral("OBSERVACOES"));
    auto *obsNota = new TLabel(this, TabSheet1);
    obsNota->SetCaption(QStringLiteral("Observações Nota"));
    obsNota->SetBounds(ColunaDireita, fim, 200, 16);
    DBMemo2 = CriaControle<TDBMemo>(this, TabSheet1, "DBMemo2", ColunaDireita, fim + 16, 480, 62);
    DBMemo2->SetDataField(QStringLiteral("OBSERVACAO_NOTA_GERAL"));
    DBMemo2->SetHint(QStringLiteral(
        "A mensagem contida neste campo será impressa em todas \r\nas notas fiscais do romaneio."));
    for (TDBMemo *m : {DBMemo1, DBMemo2})
        m->SetMaxLength(512);
    // AbaixoDoSelo_ lists what the seal rule moves, captions included. A control added below the
    // seal row has to be listed too, or it stays in place while its neighbours move.
    for (TControl *c : std::initializer_list<TControl *>{obs, DBMemo1, obsNota, DBMemo2})
        AbaixoDoSelo_.emplace_back(c, 0);
    // The memos begin at fim + 16 and are 62 high, so they end at fim + 78 and the expedition
    // block starts 6 pixels under them.
    CriaExpedicao(TabSheet1, fim + 84);
}

// Fills rows 0 to 9, with the row number passed to each helper. An extra row here shifts the crew,
// which takes rows 7 to 9, and also the row 10 that CriaGeral measures the notes from.
void TF_Romaneio_Detalhe::CriaColunaEsquerda(TTabSheet *aba)
{
    // Left edge of the inputs, 2 pixels past the caption. CodigoGeral gets the column's own edge
    // instead, because it places caption, edit, button and name together.
    const int campo = ColunaEsquerda + LarguraLegenda + 2;
    const auto transportadora =
        CodigoGeral(this, aba, "Transportadora", "DBEdit2", "SEQUENCIAL_TRANSPORTADORA", "b_transportadora",
                    "RAZAO_SOCIAL_TRANSPORTADORA", ColunaEsquerda, 0);
    DBEdit2 = transportadora.codigo;
    b_transportadora = transportadora.botao;
    lblTipoOperacao = LegendaGeral(this, aba, "Tipo Operação", ColunaEsquerda, 1);
    cmbTipoOperacaoTransportadora = ListaGeral(
        this, aba, "cmbTipoOperacaoTransportadora", "ID_TIPO_OPERACAO_TRANSP", DS_TipoOperacaoTransportadora,
        "ID_TIPO_OPERACAO_TRANSP", "DESCRICAO", campo, 1, LarguraDasListas);
    LegendaGeral(this, aba, "Transporte", ColunaEsquerda, 2);
    radio_transporte =
        CriaControle<TDBRadioGroup>(this, aba, "radio_transporte", campo, TopoDaLinha(2) - 4, 220, 28);
    radio_transporte->SetItems({QStringLiteral("Próprio"), QStringLiteral("Terceiros")});
    // Values pair with the items by position: "Próprio" stores PR and "Terceiros" stores TE.
    // Reordering one list without the other would change what is saved.
    radio_transporte->SetValues({QStringLiteral("PR"), QStringLiteral("TE")});
    radio_transporte->SetColumns(2);
    radio_transporte->SetDataField(QStringLiteral("TIPO_TRANSPORTE"));
    LegendaGeral(this, aba, "Modalidade Frete", ColunaEsquerda, 3);
    dblkModalidadeFrete =
        ListaGeral(this, aba, "dblkModalidadeFrete", "CODIGO_MODALIDADE_FRETE", DS_ModalidadePadrao,
                   "CODIGO_MODALIDADE_FRETE", "DESCRICAO", campo, 3, LarguraDasListas);
    const auto veiculo = CodigoGeral(this, aba, "Veículo", "DBEdit4", "CODIGO_VEICULO", "b_veiculo",
                                     "VEICULO_DESCRICAO", ColunaEsquerda, 4);
    DBEdit4 = veiculo.codigo;
    b_veiculo = veiculo.botao;
    LegendaGeral(this, aba, "Placa Veículo / UF", ColunaEsquerda, 5);
    DBEdit1 = EdicaoGeral(this, aba, "DBEdit1", "PLACA_VEICULO", campo, 5, 90);
    // The state code is both the key and the text shown. The list starts 4 pixels after the plate,
    // which is 90 wide.
    cmbUF = ListaGeral(this, aba, "cmbUF", "UF_PLACA", DS_UF, "UF", "UF", campo + 94, 5, 60);
    LegendaGeral(this, aba, "Placa 1a Carreta", ColunaEsquerda, 6);
    edtPlacaCarreta = EdicaoGeral(this, aba, "edtPlacaCarreta", "PLACA_CARRETA", campo, 6, 90);
    // The second trailer shares row 6: the first plate ends at campo + 90, this caption starts 14
    // pixels later, and its edit follows one caption width further on.
    LegendaGeral(this, aba, "Placa 2a Carreta", campo + 104, 6);
    edtPlacaCarreta2 =
        EdicaoGeral(this, aba, "edtPlacaCarreta2", "PLACA_CARRETA2", campo + 104 + LarguraLegenda, 6, 90);
    // Plates are typed in capitals, whichever of the three fields they go into.
    for (TDBEdit *placa : {DBEdit1, edtPlacaCarreta, edtPlacaCarreta2})
        placa->SetCharCase(ecUpperCase);
    // Each line gives caption, edit name, code field, button name and name field. The order
    // matters twice: it sets the row (7 + i) and the index by which the members are assigned after
    // the loop.
    const char *const equipe[][5] = {
        {"Motorista", "DBEdit5", "CODIGO_MOTORISTA", "b_motorista", "MOTORISTA_NOME"},
        {"Entregador 1", "DBEdit6", "CODIGO_ENTREGADOR", "b_entregador", "ENTREGADOR_NOME"},
        {"Entregador 2", "DBE_Entregador2", "CODIGO_ENTREGADOR2", "b_entregador2", "ENTREGADOR_NOME2"}};
    CampoComPesquisa pessoas[3];
    for (int i = 0; i < 3; ++i)
        pessoas[i] = CodigoGeral(this, aba, equipe[i][0], equipe[i][1], equipe[i][2], equipe[i][3],
                                 equipe[i][4], ColunaEsquerda, 7 + i);
    DBEdit5 = pessoas[0].codigo;
    b_motorista = pessoas[0].botao;
    DBEdit6 = pessoas[1].codigo;
    b_entregador = pessoas[1].botao;
    DBE_Entregador2 = pessoas[2].codigo;
    b_entregador2 = pessoas[2].botao;
}

// Fills rows 0 to 7. Rows 6 and 7 lie below the fiscal seal on row 5, so their controls are also
// registered for the seal rule, while the rows above it stay fixed.
void TF_Romaneio_Detalhe::CriaColunaDireita(TTabSheet *aba)
{
    const int campo = ColunaDireita + LarguraLegenda + 2;
    const auto setor = CodigoGeral(this, aba, "Setor Entrega", "edt_SetorEntrega", "CODIGO_SETOR_ENTREGA",
                                   "b_setor_entrega", "DESCRICAO_SETOR_ENTREGA", ColunaDireita, 0);
    edt_SetorEntrega = setor.codigo;
    b_setor_entrega = setor.botao;
    const auto mestre = CodigoGeral(this, aba, "Romaneio Mestre", "DBEdit8", "SEQUENCIAL_ROMANEIO_MESTRE",
                                    "b_romaneio_mestre", "DESCRICAO_ROMANEIO_MESTRE", ColunaDireita, 1);
    DBEdit8 = mestre.codigo;
    b_romaneio_mestre = mestre.botao;

    LegendaGeral(this, aba, "Pesagem", ColunaDireita, 2);
    DBEdit13 = EdicaoGeral(this, aba, "DBEdit13", "ID_PESAGEM", campo, 2, 60);
    // Placed by hand because this row has no description text; the panel with the two weights
    // takes that space.
    btn_pesagem = CriaControle<TSpeedButton>(this, aba, "btn_pesagem", campo + 62, TopoDaLinha(2), 24, 22);
    btn_pesagem->SetCaption(QStringLiteral("..."));
    btn_pesagem->SetHint(QStringLiteral("Pesquisa a pesagem (F3)"));
    Panel5 = CriaControle<TPanel>(this, aba, "Panel5", campo + 90, TopoDaLinha(2) - 2, 304, 26);
    Panel5->SetBevelOuter(bvLowered);
    // This table, nomes and campos are read by the same index. Entry 0 shows PESO_BRUTO from
    // DS_Peso, and entry 1 shows PESO_LIQUIDO from DS_Pesagem under the caption "Peso Balanção".
    const std::pair<const char *, TDataSource *> pesos[] = {{"Peso Bruto", DS_Peso},
                                                            {"Peso Balanção", DS_Pesagem}};
    const char *const nomes[] = {"txtPesoBruto", "txtPesoBalancao"};
    const char *const campos[] = {"PESO_BRUTO", "PESO_LIQUIDO"};
    TDBText *valores[2];
    // Running left edge inside the panel. With captions 60 wide, the first value lands at 70, the
    // second caption at 150 and the second value at 214, ending at 286 of the panel's 304. Longer
    // captions use up that margin.
    int x = 6;
    for (int i = 0; i < 2; ++i) {
        auto *r = new TLabel(this, Panel5);
        r->SetCaption(QString::fromUtf8(pesos[i].first));
        // The width comes from the caption's own size, so the caption has to be set before this
        // line.
        r->SetBounds(x, 5, r->sizeHint().width(), 16);
        x += r->Width() + 4;
        valores[i] = CriaControle<TDBText>(this, Panel5, nomes[i], x, 5, 72, 16);
        valores[i]->SetDataSource(pesos[i].second);
        valores[i]->SetDataField(QString::fromLatin1(campos[i]));
        x += 72 + 8;
    }
    txtPesoBruto = valores[0];
    txtPesoBalancao = valores[1];
    Panel5->SetVisible(false);

    lblPedidoCTe = LegendaGeral(this, aba, "Pedido CT-e", ColunaDireita, 3);
    lblPedidoCTe->SetName(QStringLiteral("lblPedidoCTe"));
    edtPedidoCTe = EdicaoGeral(this, aba, "edtPedidoCTe", "ID_CTE_PEDIDO", campo, 3, 80);
    btnPesquisaPedidoCTe =
        CriaControle<TSpeedButton>(this, aba, "btnPesquisaPedidoCTe", campo + 82, TopoDaLinha(3), 24, 22);
    btnPesquisaPedidoCTe->SetCaption(QStringLiteral("..."));
    btnPesquisaPedidoCTe->SetHint(QStringLiteral("Pesquisa o pedido CT-e (F3)"));
    // Needs the caption, edit and button above to exist already. The row stays hidden until
    // AplicaTransportadora finds a carrier whose GERAR_CONHECIMENTO_TRANSPORTE is 1.
    MostraPedidoCTe(false);

    lblLacre = LegendaGeral(this, aba, "Lacre", ColunaDireita, 4);
    DBEdit9 = EdicaoGeral(this, aba, "DBEdit9", "NUMERO_LACRE", campo, 4, 140);
    lblSeloFiscal = LegendaGeral(this, aba, "Selo Fiscal", ColunaDireita, 5);
    DBEdit14 = EdicaoGeral(this, aba, "DBEdit14", "SELO_FISCAL_NUMERO", campo, 5, 100);
    DBEdit16 = EdicaoGeral(this, aba, "DBEdit16", "SELO_FISCAL_DIGITO", campo + 102, 5, 28);
    lblSerie = LegendaGeral(this, aba, "Série", campo + 140, 5);
    // Narrowed to end at campo + 174, just short of the series edit at campo + 176; at the usual
    // caption width it could run under the edit.
    lblSerie->SetWidth(34);
    DBEdit15 = EdicaoGeral(this, aba, "DBEdit15", "SELO_FISCAL_SERIE", campo + 176, 5, 56);
    for (TDBEdit *selo : {DBEdit14, DBEdit16, DBEdit15})
        selo->SetCharCase(ecUpperCase);

    auto *embarcacao = LegendaGeral(this, aba, "Embarcação", ColunaDireita, 6);
    DBEdit3 = EdicaoGeral(this, aba, "DBEdit3", "EMBARCACAO", campo, 6, 250);
    const auto regiao = CodigoGeral(this, aba, "Região Venda", "DBEdit7", "SEQUENCIAL_REGIAO_VENDA",
                                    "b_regiao_venda", "NOME_REGIAO", ColunaDireita, 7);
    DBEdit7 = regiao.codigo;
    b_regiao_venda = regiao.botao;
    // The caption and the region's name text are listed along with the edits, so that each row
    // moves as a whole.
    for (TControl *c : std::initializer_list<TControl *>{embarcacao, DBEdit3, regiao.legenda, DBEdit7,
                                                         b_regiao_venda, regiao.nome})
        AbaixoDoSelo_.emplace_back(c, 0);
}

// Lays out the expedition row from the top it is given, so its place depends only on CriaGeral.
// The warehouse edit, its button and the file buttons are aligned to the radio group by fixed
// offsets.
void TF_Romaneio_Detalhe::CriaExpedicao(TTabSheet *aba, int topo)
{
    cxDBRGLocalExpedicao =
        CriaControle<TDBRadioGroup>(this, aba, "cxDBRGLocalExpedicao", ColunaEsquerda, topo, 270, 46);
    cxDBRGLocalExpedicao->SetCaption(QStringLiteral("Expedição"));
    cxDBRGLocalExpedicao->SetItems(
        {QStringLiteral("Local"), QStringLiteral("Armazém"), QStringLiteral("Ambos")});
    // Paired with the items by position: "Local" stores L, "Armazém" stores A and "Ambos" stores
    // M.
    cxDBRGLocalExpedicao->SetValues({QStringLiteral("L"), QStringLiteral("A"), QStringLiteral("M")});
    cxDBRGLocalExpedicao->SetColumns(3);
    cxDBRGLocalExpedicao->SetDataField(QStringLiteral("LOCAL_EXPEDICAO"));
    // Sets the 22-pixel edit at 18 to 40 within the 46-pixel height of the group, level with its
    // choices rather than its caption.
    const int linha = topo + 18;
    DBELocalExpedicao = CriaControle<TDBEdit>(this, aba, "DBELocalExpedicao", 290, linha, 60, 22);
    DBELocalExpedicao->SetDataField(QStringLiteral("ID_ARMAZEM_EXPORTACAO"));
    B_Armazem = CriaControle<TSpeedButton>(this, aba, "B_Armazem", 352, linha, 24, 22);
    B_Armazem->SetCaption(QStringLiteral("..."));
    B_Armazem->SetHint(QStringLiteral("Pesquisa o armazém (F3)"));
    // Bound to the field that DBELocalExpedicaoExit writes, so the name changes through the record
    // and no member pointer is kept for it.
    auto *armazem = new TDBText(this, aba);
    armazem->SetName(QStringLiteral("txtNOME_ARMAZEM"));
    armazem->SetDataField(QStringLiteral("NOME_ARMAZEM"));
    armazem->SetBounds(380, linha + 3, 300, 16);
    btnSalvarArquivo = CriaControle<TSpeedButton>(this, aba, "btnSalvarArquivo", 700, linha - 2, 130, 26);
    btnSalvarArquivo->SetCaption(QStringLiteral("&Salvar Arquivo"));
    btnEnviarArquivo = CriaControle<TSpeedButton>(this, aba, "btnEnviarArquivo", 836, linha - 2, 130, 26);
    btnEnviarArquivo->SetCaption(QStringLiteral("&Enviar Arquivo"));
    for (TControl *c : std::initializer_list<TControl *>{cxDBRGLocalExpedicao, DBELocalExpedicao, B_Armazem,
                                                         armazem, btnSalvarArquivo, btnEnviarArquivo})
        AbaixoDoSelo_.emplace_back(c, 0);
}

// ---- the searches

void TF_Romaneio_Detalhe::LigaPesquisas()
{
    // One searchable code field: the edit, its button, the record field that receives the choice,
    // the search to open and the exit to run. The same exit serves leaving the edit and a finished
    // search, so both paths apply the same rule.
    struct Pesquisa
    {
        TDBEdit *campo;
        TSpeedButton *botao;
        const char *campoRegistro;
        // Opens the search and returns the chosen key; a null result means nothing was chosen, and
        // PesquisaNoCampo then stops.
        std::function<Variant()> abre;
        void (TF_Romaneio_Detalhe::*saida)(TObject *);
    };
    // The driver and both deliverers share this one employee search; what differs is the field
    // filled and the exit run.
    const auto funcionario = [] { return PesquisaAntiga(romaneio::SqlPesquisaFuncionario(), 2); };
    // The table copies the control pointers as they are now, so the tab has to be built before
    // this runs. A new code field with the usual search and exit needs just one more entry.
    const Pesquisa pesquisas[] = {
        {DBEdit2, b_transportadora, "SEQUENCIAL_TRANSPORTADORA",
         [] { return PesquisaAntiga(romaneio::SqlPesquisaTransportadora(), 3); },
         &TF_Romaneio_Detalhe::DBEdit2Exit},
        {DBEdit4, b_veiculo, "CODIGO_VEICULO",
         [] { return Pesquisa5(romaneio::SqlPesquisaVeiculo(), {}, 2, 1); },
         &TF_Romaneio_Detalhe::DBEdit4Exit},
        {DBEdit5, b_motorista, "CODIGO_MOTORISTA", funcionario, &TF_Romaneio_Detalhe::DBEdit5Exit},
        {DBEdit6, b_entregador, "CODIGO_ENTREGADOR", funcionario, &TF_Romaneio_Detalhe::DBEdit6Exit},
        {DBE_Entregador2, b_entregador2, "CODIGO_ENTREGADOR2", funcionario,
         &TF_Romaneio_Detalhe::DBE_Entregador2Exit},
        {DBEdit7, b_regiao_venda, "SEQUENCIAL_REGIAO_VENDA",
         [] { return PesquisaAntiga(romaneio::SqlPesquisaRegiao(), 1); }, &TF_Romaneio_Detalhe::DBEdit7Exit},
        {edt_SetorEntrega, b_setor_entrega, "CODIGO_SETOR_ENTREGA",
         [] { return PesquisaAntiga(romaneio::SqlPesquisaSetor(), 2); },
         &TF_Romaneio_Detalhe::edt_SetorEntregaExit},
        {DBEdit8, b_romaneio_mestre, "SEQUENCIAL_ROMANEIO_MESTRE",
         [this] {
             // The parameters are read when the button is clicked, not when it is wired, so the
             // search uses the date and company of that moment. The manifest's own key is passed
             // as the excluded one. DBEdit8Exit checks the choice with the same day and company.
             return Pesquisa5(
                 romaneio::SqlCandidatosMestre(),
                 {{QStringLiteral("DIA"), Variant(romaneio::DiaDoMestre(Valor("DATA")))},
                  {QStringLiteral("CODIGO_EMPRESA"), Variant(Empresa())},
                  {QStringLiteral("SEQUENCIAL_ROMANEIO_MESTRE"), Variant(0)},
                  {QStringLiteral("SEQUENCIAL_ROMANEIO_EXCLUIDO"), Valor("SEQUENCIAL_ROMANEIO")}},
                 1, 2);
         },
         &TF_Romaneio_Detalhe::DBEdit8Exit},
        {DBELocalExpedicao, B_Armazem, "ID_ARMAZEM_EXPORTACAO",
         [] { return Pesquisa5(romaneio::SqlPesquisaArmazem(), {}, 2, 1); },
         &TF_Romaneio_Detalhe::DBELocalExpedicaoExit},
    };
    for (const Pesquisa &p : pesquisas) {
        // The entry is captured by copy, because the table is gone by the time a click arrives.
        // The search runs to its end while the arguments are evaluated, before PesquisaNoCampo
        // begins.
        p.botao->OnClick = [this, p](TObject *) { PesquisaNoCampo(p.campoRegistro, p.abre(), p.saida); };
        p.campo->OnExit = [this, saida = p.saida](TObject *s) { (this->*saida)(s); };
        LigaF3(p.campo, p.botao, p.campo == DBE_Entregador2);
    }
    // The weighing and the CT-e order have click handlers of their own instead of the plain
    // search, choose and exit sequence, so they are wired outside the table.
    btn_pesagem->OnClick = [this](TObject *s) { btn_pesagemClick(s); };
    DBEdit13->OnExit = [this](TObject *s) { DBEdit13Exit(s); };
    LigaF3(DBEdit13, btn_pesagem);
    btnPesquisaPedidoCTe->OnClick = [this](TObject *s) { btnPesquisaPedidoCTeClick(s); };
    edtPedidoCTe->OnExit = [this](TObject *s) { edtPedidoCTeExit(s); };
    LigaF3(edtPedidoCTe, btnPesquisaPedidoCTe);
}

void TF_Romaneio_Detalhe::PesquisaNoCampo(const char *campo, const Variant &escolhido,
                                          void (TF_Romaneio_Detalhe::*saida)(TObject *))
{
    // A search closed without a choice leaves the record alone and does not run the exit.
    if (escolhido.IsNull())
        return;
    // The value goes into the record before the exit runs, since the exits read the code back from
    // there. They ignore their sender, so null is passed.
    Campo(campo)->SetValue(escolhido);
    (this->*saida)(nullptr);
}

// ---- the exits

void TF_Romaneio_Detalhe::Atribui(const char *campo, const Variant &valor)
{
    // Without a dataset the assignment is silently dropped, so the exits can call this without
    // checking first.
    if (MainTable)
        AtribuiEditando(*MainTable, campo, valor);
}

void TF_Romaneio_Detalhe::DBEdit2Exit(TObject *)
{
    AplicaTransportadora();
    RecalculaPeso();
    AplicaMonitoramento();
}

// The carrier's name, transport document and monitoring, and its plate where
// the manifest has none; an inactive carrier is refused.
void TF_Romaneio_Detalhe::AplicaTransportadora()
{
    // An empty code still opens the query; the first branch below then takes it together with a
    // code that matches no carrier.
    const Variant codigo = Valor("SEQUENCIAL_TRANSPORTADORA");
    const auto transportadora = consulta::ConsultaAberta(romaneio::SqlTransportadoraDoRomaneio(),
                                                         {{"SEQUENCIAL_TRANSPORTADORA", codigo}});
    if (codigo.IsNull() || transportadora->IsEmpty()) {
        Atribui("RAZAO_SOCIAL_TRANSPORTADORA", Variant());
        Atribui("ID_CTE_PEDIDO", Variant());
        // The monitoring flag is reset only for a code that was typed but not found. With an empty
        // code it keeps its value.
        if (!codigo.IsNull())
            Atribui("UTILIZA_SISTEMA_MONITORAMENTO", Variant(0));
        MostraPedidoCTe(false);
    } else {
        auto coluna = [&](const char *nome) {
            return transportadora->FieldByName(QString::fromLatin1(nome));
        };
        Atribui("RAZAO_SOCIAL_TRANSPORTADORA", coluna("RAZAO_SOCIAL")->Value());
        MostraPedidoCTe(coluna("GERAR_CONHECIMENTO_TRANSPORTE")->AsInteger() == 1);
        Atribui("UTILIZA_SISTEMA_MONITORAMENTO", coluna("UTILIZA_SISTEMA_MONITORAMENTO")->Value());
        if (EntidadeAtiva(coluna("ID_ENTIDADE")->AsFloat()) != 1)
            RecusaSaida(romaneio::TextoInativado("Essa Transportadora", "inativada"), mtError);
        // The plate and its state are copied as a pair and only into an empty plate, so one typed
        // by hand or brought by the vehicle is kept.
        if (SemValorGeral(Valor("PLACA_VEICULO"))) {
            Atribui("PLACA_VEICULO", coluna("PLACA_VEICULO")->Value());
            Atribui("UF_PLACA", coluna("UF_PLACA")->Value());
        }
    }
}

// Shows or hides caption, edit and button as one, so that no part of the row is left alone on the
// screen.
void TF_Romaneio_Detalhe::MostraPedidoCTe(bool visivel)
{
    for (TControl *c : std::initializer_list<TControl *>{lblPedidoCTe, edtPedidoCTe, btnPesquisaPedidoCTe})
        c->SetVisible(visivel);
}

// Checks the vehicle, then copies its description, plate and state and clears the weighing. An
// emptied code clears only the description and skips everything else.
void TF_Romaneio_Detalhe::DBEdit4Exit(TObject *)
{
    if (DBEdit4->Text().trimmed().isEmpty()) {
        Atribui("VEICULO_DESCRICAO", Variant());
        return;
    }
    const auto veiculo =
        consulta::ConsultaAberta(romaneio::SqlVeiculo(), {{"CODIGO_VEICULO", Valor("CODIGO_VEICULO")}});
    // The lines below read columns of the found row, so they count on RecusaSaida not returning
    // here.
    if (veiculo->IsEmpty())
        RecusaSaida(romaneio::MsgVeiculoNaoLocalizado, mtWarning);
    auto coluna = [&](const char *nome) { return veiculo->FieldByName(QString::fromLatin1(nome)); };
    // Only "A" passes; any other value, an empty one included, is refused before anything is
    // copied from the vehicle.
    if (coluna("ATIVO_INATIVO")->AsString() != QLatin1String("A"))
        RecusaSaida(romaneio::MsgVeiculoInativo, mtWarning);
    Atribui("VEICULO_DESCRICAO", coluna("DESCRICAO")->Value());
    RecalculaPeso();
    // The hyphen becomes a blank: ABC-1234 is stored as ABC 1234. Unlike the carrier's plate, this
    // one replaces what the manifest had.
    Atribui("PLACA_VEICULO",
            Variant(coluna("NUMERO_PLACA")->AsString().replace(QLatin1Char('-'), QLatin1Char(' '))));
    Atribui("UF_PLACA", coluna("UF_PLACA")->Value());
    // A weighing picked for another vehicle must not stay with this one, so the weighing has to be
    // chosen after the vehicle.
    Atribui("ID_PESAGEM", Variant());
    // The crew is suggested only when driver and first deliverer are both blank; either one filled
    // in prevents it. The second deliverer is not considered.
    if (DBEdit5->Text().trimmed().isEmpty() && DBEdit6->Text().trimmed().isEmpty())
        PreencheTripulacao();
}

void TF_Romaneio_Detalhe::PreencheTripulacao()
{
    // The qualified name is needed: a plain PreencheTripulacao would find this member instead of
    // the shared function. The two exits go along as callbacks, so suggested codes can get the
    // treatment of typed ones.
    romaneio::geral::PreencheTripulacao(
        *MainTable, [this] { DBEdit5Exit(nullptr); }, [this] { DBEdit6Exit(nullptr); });
}

// The three crew exits meet here. The flag only chooses the wording of the message; MainTable has
// to be set, as it is dereferenced.
void TF_Romaneio_Detalhe::SaidaFuncionario(const char *codigo, const char *nome, bool motorista)
{
    romaneio::geral::SaidaFuncionario(*MainTable, codigo, nome,
                                      motorista ? "Esse Motorista" : "Esse Entregador");
}

void TF_Romaneio_Detalhe::DBEdit5Exit(TObject *)
{
    SaidaFuncionario("CODIGO_MOTORISTA", "MOTORISTA_NOME", true);
}

void TF_Romaneio_Detalhe::DBEdit6Exit(TObject *)
{
    SaidaFuncionario("CODIGO_ENTREGADOR", "ENTREGADOR_NOME", false);
}

void TF_Romaneio_Detalhe::DBE_Entregador2Exit(TObject *)
{
    SaidaFuncionario("CODIGO_ENTREGADOR2", "ENTREGADOR_NOME2", false);
}

// Looks up the region's name by its code and stores the result as it comes; this exit refuses
// nothing.
void TF_Romaneio_Detalhe::DBEdit7Exit(TObject *)
{
    Atribui("NOME_REGIAO", BuscaValor(QStringLiteral("TELVO_FIN.REGIAO_VENDA"), QStringLiteral("NOME"),
                                      QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), QString(),
                                      Valor("SEQUENCIAL_REGIAO_VENDA")));
}

void TF_Romaneio_Detalhe::edt_SetorEntregaExit(TObject *)
{
    const Variant codigo = Valor("CODIGO_SETOR_ENTREGA");
    if (SemValorGeral(codigo))
        return;
    const auto setor =
        consulta::ConsultaAberta(romaneio::SqlSetorEntrega(), {{"CODIGO_SETOR_ENTREGA", codigo}});
    // Columns are read by position: the sector query must return the description first and the id
    // second. An unknown sector clears both.
    Atribui("DESCRICAO_SETOR_ENTREGA", setor->IsEmpty() ? Variant() : setor->Fields(0)->Value());
    Atribui("ID_SETOR_ENTREGA", setor->IsEmpty() ? Variant() : setor->Fields(1)->Value());
}

// Confirms that the master typed or chosen is a candidate for the manifest's day and company. An
// empty field is accepted without a check.
void TF_Romaneio_Detalhe::DBEdit8Exit(TObject *)
{
    const Variant mestre = Valor("SEQUENCIAL_ROMANEIO_MESTRE");
    if (mestre.IsNull())
        return;
    const auto descricao = romaneio::DescricaoMestreCandidato(romaneio::DiaDoMestre(Valor("DATA")), Empresa(),
                                                              mestre.ToDouble());
    if (!descricao) {
        MessageDlg(QStringLiteral("Atenção! Romaneio mestre incompatível."), mtInformation, mbOKOnly);
        // With the code cleared, the next exit returns at the null test above, so the user can
        // leave the field without finding another master.
        Campo("SEQUENCIAL_ROMANEIO_MESTRE")->Clear();
        FocaControle(DBEdit8);
        // Raises the silent abort exception: the message has already been shown, and the
        // description and monitoring below must not be applied.
        Abort();
    }
    Atribui("DESCRICAO_ROMANEIO_MESTRE", Variant(*descricao));
    AplicaMonitoramento();
}

void TF_Romaneio_Detalhe::DBELocalExpedicaoExit(TObject *)
{
    const auto armazem = consulta::ConsultaAberta(
        romaneio::SqlArmazem(), {{"ID_ARMAZEM_EXPORTACAO", Valor("ID_ARMAZEM_EXPORTACAO")}});
    Atribui("NOME_ARMAZEM", armazem->IsEmpty() ? Variant() : armazem->Fields(0)->Value());
    // The two file buttons disappear only for a warehouse whose second column is "W". With no
    // warehouse found they stay visible.
    const bool arquivos = armazem->IsEmpty() || armazem->Fields(1)->AsString() != QLatin1String("W");
    for (TControl *b : std::initializer_list<TControl *>{btnSalvarArquivo, btnEnviarArquivo})
        b->SetVisible(arquivos);
}
