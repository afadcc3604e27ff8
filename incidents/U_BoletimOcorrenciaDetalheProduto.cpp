#include "U_BoletimOcorrenciaDetalheProduto.h"

#include "BoletimItensSQL.h"
#include "CriaControle.h"
#include "ModuleQuery.h"
#include "U_BoletimOcorrenciaDetalhe.h"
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

#include <algorithm>

TF_BoletimOcorrenciaDetalheProduto *F_BoletimOcorrenciaDetalheProduto = nullptr;

namespace {

double NumeroProduto(const Variant &v)
{
    return v.IsNull() ? 0.0 : v.ToDouble();
}

void RotuloDoDialogo(TComponent *owner, TWinControl *parent, const char *texto, int l, int t, int w = 110)
{
    auto *r = new TLabel(owner, parent);
    r->SetCaption(QString::fromUtf8(texto));
    r->SetBounds(l, t, w, 16);
}

void ComCor(TControl *c, bool habilita)
{
    c->SetEnabled(habilita);
    c->SetColor(habilita ? clWindow : clMenu);
}

// A refusal of a lookup: the error, the focus back in its box, the handler stopped.
[[noreturn]] void RecusaNoDialogo(const QString &mensagem, TWinControl *foco, TMsgDlgType tipo = mtError)
{
    MessageDlg(mensagem, tipo, mbOKOnly);
    if (foco->CanFocus())
        foco->SetFocus();
    Abort();
}

} // namespace

TF_BoletimOcorrenciaDetalheProduto::TF_BoletimOcorrenciaDetalheProduto(TF_BoletimOcorrenciaDetalhe *detalhe)
    : TF_DetailGrid5(nullptr), Detalhe_(detalhe)
{
    SetName(QStringLiteral("F_BoletimOcorrenciaDetalheProduto"));
    SetCaption(QStringLiteral("Boletim Ocorrência Detalhe Produto"));
    resize(760, 430);
    CriaControles();
}

TF_BoletimOcorrenciaDetalheProduto::~TF_BoletimOcorrenciaDetalheProduto()
{
    if (F_BoletimOcorrenciaDetalheProduto == this)
        F_BoletimOcorrenciaDetalheProduto = nullptr;
}

void TF_BoletimOcorrenciaDetalheProduto::CriaControles()
{
    TDataSource *ds = Detalhe_->DS_boletim_ocorrencia_dev_item;
    auto liga = [ds](TDBLinked *c, const char *campo) {
        c->SetDataSource(ds);
        c->SetDataField(QString::fromLatin1(campo));
    };
    pnlCabecalho = CriaControle<TPanel>(this, this, "pnlCabecalho", 0, 0, 760, 78);
    pnlCabecalho->SetAlign(alTop);
    pnlCabecalho->SetCaption({});
    Panel8 = CriaControle<TPanel>(this, pnlCabecalho, "Panel8", 0, 0, 760, 26);
    Panel8->SetAlign(alTop);
    Panel8->SetCaption({});
    // A code with its search button and the description it finds.
    auto linhaBusca = [&](TPanel *pai, const char *rotulo, int topo, const char *edit, const char *campo,
                          const char *botao, const char *texto, const char *descricao, TDBEdit *&codigo,
                          TSpeedButton *&busca, TDBText *&mostra) {
        RotuloDoDialogo(this, pai, rotulo, 8, topo + 3, 60);
        codigo = CriaControle<TDBEdit>(this, pai, edit, 70, topo, 90, 22);
        liga(codigo, campo);
        busca = CriaControle<TSpeedButton>(this, pai, botao, 162, topo, 24, 22);
        busca->SetCaption(QStringLiteral("..."));
        mostra = CriaControle<TDBText>(this, pai, texto, 192, topo + 3, 400, 18);
        liga(mostra, descricao);
    };
    linhaBusca(Panel8, "Pedido", 2, "DBEdit7", "SEQUENCIAL_PEDIDO", "SpeedButton2", "DBText15", "DESC_NOTA",
               DBEdit7, SpeedButton2, DBText15);

    auto *dados = CriaControle<TPanel>(this, pnlCabecalho, "pnlProdutoMotivo", 0, 26, 760, 52);
    dados->SetAlign(alClient);
    dados->SetCaption({});
    linhaBusca(dados, "Produto", 2, "DBEdit1", "CODIGO_PRODUTO", "SpeedButton1", "DBText1", "DESC_PRODUTO",
               DBEdit1, SpeedButton1, DBText1);
    linhaBusca(dados, "Motivo", 26, "DBEdit5", "CODIGO_MOTIVO_DEVOLUCAO_VENDA", "SpeedButton3", "DBText4",
               "DESCRICAO_MOTIVO", DBEdit5, SpeedButton3, DBText4);

    // One group per mode, below the header whatever its height: its box, its
    // entry fields and its read-only figures.
    auto *modos = CriaControle<TPanel>(this, this, "pnlModos", 0, 78, 760, 330);
    modos->SetAlign(alClient);
    modos->SetCaption({});
    auto grupo = [&](const char *nome, const char *caixa, const char *titulo, int topo, TCheckBox *&check) {
        auto *g = CriaControle<TGroupBox>(this, modos, nome, 4, topo, 750, 104);
        g->SetCaption({});
        check = CriaControle<TCheckBox>(this, g, caixa, 8, 2, 260, 20);
        check->SetCaption(QString::fromUtf8(titulo));
        return g;
    };
    auto figura = [&](TGroupBox *g, const char *titulo, const char *campo, int l, int t) {
        RotuloDoDialogo(this, g, titulo, l, t);
        auto *f = CriaControle<TDBText>(this, g, "", l, t + 16, 110, 18);
        liga(f, campo);
        Figuras_.push_back({g, f});
    };
    const int topo = 4;
    GroupBox4 = grupo("GroupBox4", "CheckPedido", "Devolução por Pedido", topo, CheckPedido);
    RotuloDoDialogo(this, GroupBox4, "Qtde Devolvido", 8, 26);
    DBEdit6 = CriaControle<TDBEdit>(this, GroupBox4, "DBEdit6", 8, 42, 100, 22);
    liga(DBEdit6, "QUANTIDADE_BO");
    auto *un6 = CriaControle<TDBText>(this, GroupBox4, "DBTextUnidadePedido", 112, 45, 30, 18);
    liga(un6, "DESCRICAO_UNIDADE_MEDIDA");
    figura(GroupBox4, "Valor Devolvido", "VALOR_TOTAL", 150, 26);
    figura(GroupBox4, "Pedido", "SEQUENCIAL_PEDIDO", 270, 26);
    figura(GroupBox4, "Quantidade Vendida", "QUANTIDADE_VENDIDA", 390, 26);
    figura(GroupBox4, "Peso Vendido", "PESO_VENDIDO", 510, 26);
    figura(GroupBox4, "Unitário", "VALOR_UNITARIO", 150, 62);
    figura(GroupBox4, "Valor Total", "VALOR_TOTAL_VENDIDO", 270, 62);
    figura(GroupBox4, "SIF", "CODIGO_SIF", 390, 62);

    GroupBox3 = grupo("GroupBox3", "CheckEtiqueta", "Devolução por Etiqueta", topo + 108, CheckEtiqueta);
    RotuloDoDialogo(this, GroupBox3, "No. Etiqueta", 8, 26);
    DBEdit2 = CriaControle<TDBEdit>(this, GroupBox3, "DBEdit2", 8, 42, 120, 22);
    liga(DBEdit2, "NUMERO_CAIXA");
    figura(GroupBox3, "SIF", "CODIGO_SIF", 150, 26);
    figura(GroupBox3, "Data de Produção", "DATA_PRODUCAO", 270, 26);
    figura(GroupBox3, "Peso Vendido", "PESO_VENDIDO", 390, 26);
    figura(GroupBox3, "Pedido", "SEQUENCIAL_PEDIDO", 510, 26);
    figura(GroupBox3, "Quantidade Vendida", "QUANTIDADE_VENDIDA", 630, 26);
    figura(GroupBox3, "Unitário", "VALOR_UNITARIO", 150, 62);
    figura(GroupBox3, "Valor Total", "VALOR_TOTAL_VENDIDO", 270, 62);
    figura(GroupBox3, "Valor Devolvido", "VALOR_TOTAL", 390, 62);
    figura(GroupBox3, "Peso Devolvido (Kg)", "PESO", 510, 62);

    GroupBox2 = grupo("GroupBox2", "CheckDataProducao", "Devolução por Data de Produção", topo + 216,
                      CheckDataProducao);
    RotuloDoDialogo(this, GroupBox2, "SIF", 8, 26);
    DBEdit4 = CriaControle<TDBEdit>(this, GroupBox2, "DBEdit4", 8, 42, 80, 22);
    liga(DBEdit4, "CODIGO_SIF");
    RotuloDoDialogo(this, GroupBox2, "Data de Produção", 96, 26);
    cxDBDateEdit2 = CriaControle<TDBDateEdit>(this, GroupBox2, "cxDBDateEdit2", 96, 42, 110, 22);
    liga(cxDBDateEdit2, "DATA_PRODUCAO");
    RotuloDoDialogo(this, GroupBox2, "Qtde Devolvido", 214, 26);
    DBEdit3 = CriaControle<TDBEdit>(this, GroupBox2, "DBEdit3", 214, 42, 100, 22);
    liga(DBEdit3, "QUANTIDADE_BO");
    auto *un3 = CriaControle<TDBText>(this, GroupBox2, "DBTextUnidadeData", 318, 45, 30, 18);
    liga(un3, "DESCRICAO_UNIDADE_MEDIDA");
    figura(GroupBox2, "Valor Devolvido", "VALOR_TOTAL", 360, 26);
    figura(GroupBox2, "Unitário", "VALOR_UNITARIO", 480, 26);

    DBEdit1->OnExit = [this](TObject *s) { DBEdit1Exit(s); };
    DBEdit2->OnExit = [this](TObject *s) { DBEdit2Exit(s); };
    DBEdit5->OnExit = [this](TObject *s) { DBEdit5Exit(s); };
    CheckPedido->OnClick = [this](TObject *s) { CheckPedidoClick(s); };
    CheckEtiqueta->OnClick = [this](TObject *s) { CheckEtiquetaClick(s); };
    CheckDataProducao->OnClick = [this](TObject *s) { CheckDataProducaoClick(s); };
}

TField *TF_BoletimOcorrenciaDetalheProduto::Item(const char *campo) const
{
    return MainTable->FieldByName(QString::fromLatin1(campo));
}

TField *TF_BoletimOcorrenciaDetalheProduto::Boletim(const char *campo) const
{
    return Detalhe_->MainTable->FieldByName(QString::fromLatin1(campo));
}

void TF_BoletimOcorrenciaDetalheProduto::EditaItem()
{
    if (MainTable->State() != dsEdit && MainTable->State() != dsInsert)
        MainTable->Edit();
}

boletim::ModoDevolucao TF_BoletimOcorrenciaDetalheProduto::Modo() const
{
    using boletim::ModoDevolucao;
    if (CheckPedido->Checked())
        return ModoDevolucao::Pedido;
    if (CheckEtiqueta->Checked())
        return ModoDevolucao::Etiqueta;
    return CheckDataProducao->Checked() ? ModoDevolucao::DataProducao : ModoDevolucao::Nenhum;
}

void TF_BoletimOcorrenciaDetalheProduto::MostraFiguras(TGroupBox *grupo)
{
    for (const auto &[g, f] : Figuras_)
        f->SetVisible(g == grupo);
}

void TF_BoletimOcorrenciaDetalheProduto::FormShow(TObject *sender)
{
    TF_DetailGrid5::FormShow(sender);
    ProdutoLido_ = Item("SEQUENCIAL_PRODUTO")->Value();
    MotivoLido_ = Item("CODIGO_MOTIVO_DEVOLUCAO_VENDA")->Value();
    if (MainTable->State() == dsInsert) {
        CheckDataProducao->SetChecked(false);
        CheckEtiqueta->SetChecked(false);
    }
    const bool semPedido = NumeroProduto(Boletim("SEQUENCIAL_PEDIDO")->Value()) == 0;
    if (Boletim("OPERACAO")->AsString() != QLatin1String("I")) {
        HabilitaControles(this, true);
        GroupBox4->SetEnabled(false);
        CheckPedido->SetChecked(false);
        CheckPedido->SetEnabled(false);
        for (TControl *c :
             std::initializer_list<TControl *>{DBEdit6, DBEdit2, DBEdit4, DBEdit3, cxDBDateEdit2})
            ComCor(c, false);
        DBEdit1Exit(DBEdit1);
    } else {
        HabilitaControles(this, false);
        B_Sair->SetEnabled(true);
        CheckPedido->SetChecked(true);
    }
    Panel8->SetVisible(semPedido);
    pnlCabecalho->SetHeight(semPedido ? 78 : 53);
    if (DBEdit7->CanFocus() && DBEdit7->Enabled())
        DBEdit7->SetFocus();
    else if (DBEdit1->CanFocus())
        DBEdit1->SetFocus();
    const bool soPedido = CheckPedido->Checked() && !CheckPedido->Enabled() && !CheckEtiqueta->Checked() &&
                          !CheckEtiqueta->Enabled() && !CheckDataProducao->Checked() &&
                          !CheckDataProducao->Enabled();
    if (soPedido)
        for (TControl *c : std::initializer_list<TControl *>{DBEdit5, DBEdit6, DBEdit2, DBEdit4, DBEdit3})
            ComCor(c, false);
    else
        ComCor(DBEdit5, true);
    if (Boletim("OPCAO_DEVOLUCAO")->AsString() == QLatin1String("C")) {
        ComCor(DBEdit7, false);
        CheckPedido->SetChecked(true);
        GroupBox4->SetEnabled(true);
        GroupBox3->SetEnabled(false);
        GroupBox2->SetEnabled(false);
    } else if (Boletim("OPERACAO")->AsString() != QLatin1String("I")) {
        ComCor(DBEdit7, true);
        for (TGroupBox *g : {GroupBox4, GroupBox3, GroupBox2})
            g->SetEnabled(true);
    }
    // Only the ticked mode's figures; none before a mode is chosen.
    MostraFiguras(CheckPedido->Checked()         ? GroupBox4
                  : CheckEtiqueta->Checked()     ? GroupBox3
                  : CheckDataProducao->Checked() ? GroupBox2
                                                 : nullptr);
}

void TF_BoletimOcorrenciaDetalheProduto::DBEdit1Exit(TObject *)
{
    TField *codigo = Item("CODIGO_PRODUTO");
    if (codigo->AsString().trimmed().isEmpty()) {
        if (!Item("SEQUENCIAL_PRODUTO")->IsNull() || !Item("DESC_PRODUTO")->IsNull()) {
            EditaItem();
            Item("DESC_PRODUTO")->Clear();
            Item("SEQUENCIAL_PRODUTO")->Clear();
        }
    } else {
        auto q = ModuleQuery(QStringLiteral("SELECT /*PRG# 8323*/ SEQUENCIAL_PRODUTO, DESCRICAO FROM "
                                            "TELVO_VEN.PRODUTO WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO"));
        q->ParamByName(QStringLiteral("CODIGO_PRODUTO"))->SetAsString(codigo->AsString().trimmed());
        q->Open();
        EditaItem();
        if (q->IsEmpty()) {
            // A code no product carries leaves no product key to take.
            Item("DESC_PRODUTO")->Clear();
            Item("SEQUENCIAL_PRODUTO")->Clear();
            RecusaNoDialogo(QStringLiteral("Produto não cadastrado!"), DBEdit1, mtWarning);
        }
        Item("SEQUENCIAL_PRODUTO")->SetValue(q->FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO"))->Value());
        Item("DESC_PRODUTO")->SetValue(q->FieldByName(QStringLiteral("DESCRICAO"))->Value());
    }
    const bool semPedido = NumeroProduto(Item("SEQUENCIAL_PEDIDO")->Value()) == 0 &&
                           NumeroProduto(Boletim("SEQUENCIAL_PEDIDO")->Value()) == 0;
    if (semPedido || Item("CODIGO_PRODUTO")->AsString().trimmed().isEmpty()) {
        CheckPedido->SetChecked(false);
        CheckPedido->SetEnabled(false);
        GroupBox4->SetEnabled(false);
    } else if (!(CheckPedido->Checked() && !CheckPedido->Enabled() && !CheckEtiqueta->Checked() &&
                 !CheckEtiqueta->Enabled() && !CheckDataProducao->Checked() &&
                 !CheckDataProducao->Enabled())) {
        CheckPedido->SetEnabled(true);
        GroupBox4->SetEnabled(true);
    }
    if (CheckPedido->CanFocus() && NumeroProduto(Item("CODIGO_MOTIVO_DEVOLUCAO_VENDA")->Value()) > 0 &&
        NumeroProduto(Item("SEQUENCIAL_PRODUTO")->Value()) > 0) {
        if (CheckPedido->Checked())
            CheckPedidoClick(CheckPedido);
        else
            CheckPedido->SetChecked(true);
        if (DBEdit6->CanFocus())
            DBEdit6->SetFocus();
    }
}

void TF_BoletimOcorrenciaDetalheProduto::DBEdit5Exit(TObject *)
{
    TField *codigo = Item("CODIGO_MOTIVO_DEVOLUCAO_VENDA");
    const bool mudou = codigo->Value() != MotivoLido_;
    const Variant descricao =
        BuscaValor(QStringLiteral("TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA"), QStringLiteral("DESCRICAO"),
                   QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"),
                   mudou ? QStringLiteral("NVL(ATIVO,1) = 1 ") : QString(), codigo->Value());
    EditaItem();
    Item("DESCRICAO_MOTIVO")->SetValue(descricao);
    if (descricao.IsNull() || descricao.ToString().isEmpty()) {
        codigo->Clear();
        RecusaNoDialogo(QStringLiteral("Motivo de devolução não cadastrado ou inativo!"), DBEdit5, mtWarning);
    }
    if (Modo() == boletim::ModoDevolucao::Nenhum && CheckPedido->CanFocus())
        CheckPedido->SetChecked(true);
}

// One mode at a time: the other boxes cleared, only this mode's entry
// fields open, and its figures shown.
void TF_BoletimOcorrenciaDetalheProduto::AtivaModo(TCheckBox *escolhido,
                                                   std::initializer_list<TControl *> entradas,
                                                   TGroupBox *figuras)
{
    for (TCheckBox *box : {CheckPedido, CheckEtiqueta, CheckDataProducao})
        if (box != escolhido)
            box->SetChecked(false);
    for (TControl *c : std::initializer_list<TControl *>{DBEdit6, DBEdit2, DBEdit4, DBEdit3, cxDBDateEdit2})
        ComCor(c, std::find(entradas.begin(), entradas.end(), c) != entradas.end());
    MostraFiguras(figuras);
}

void TF_BoletimOcorrenciaDetalheProduto::CheckPedidoClick(TObject *)
{
    if (!CheckPedido->Checked())
        return;
    AtivaModo(CheckPedido, {DBEdit6}, GroupBox4);
    const bool outroProduto = Item("SEQUENCIAL_PRODUTO")->Value() != ProdutoLido_;
    const bool semCaixa =
        Item("NUMERO_CAIXA")->IsNull() && Item("CODIGO_SIF")->IsNull() && Item("DATA_PRODUCAO")->IsNull();
    if (!outroProduto && !semCaixa)
        return;
    double pedido = NumeroProduto(Boletim("SEQUENCIAL_PEDIDO")->Value());
    if (pedido == 0)
        pedido = NumeroProduto(Item("SEQUENCIAL_PEDIDO")->Value());
    if (pedido == 0)
        return;
    auto q = ModuleQuery(boletim::SqlPedidoProduto());
    q->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(pedido);
    q->ParamByName(QStringLiteral("SEQUENCIAL_PRODUTO"))
        ->SetAsFloat(NumeroProduto(Item("SEQUENCIAL_PRODUTO")->Value()));
    q->Open();
    if (q->IsEmpty())
        return;
    auto de = [&q](const char *n) { return q->FieldByName(QString::fromLatin1(n))->Value(); };
    EditaItem();
    Item("TIPO_UNIDADE_MEDIDA")->SetValue(de("TIPO_UNIDADE_MEDIDA"));
    Item("VALOR_UNITARIO")->SetValue(de("VALOR_UNITARIO"));
    Item("SEQUENCIAL_ITEM_PEDIDO")->SetValue(de("SEQUENCIAL_ITEM_PEDIDO"));
    Item("VALOR_TOTAL")->SetAsFloat(0);
    Item("QUANTIDADE")->SetValue(de("QUANTIDADE_VENDIDA"));
    Item("QUANTIDADE_VENDIDA")->SetValue(de("QUANTIDADE_VENDIDA"));
    Item("VALOR_TOTAL_VENDIDO")
        ->SetAsFloat(NumeroProduto(de("QUANTIDADE_PROPOSTA")) * NumeroProduto(de("VALOR_UNITARIO")));
    Item("PESO_VENDIDO")->SetValue(de("PESO_VENDIDO"));
    Item("SEQUENCIAL_PEDIDO")->SetValue(de("SEQUENCIAL_PEDIDO"));
    Item("DESCRICAO_UNIDADE_MEDIDA")->SetValue(de("UNIDADE_FATURAMENTO"));
    Item("CODIGO_UNIDADE_MEDIDA")->SetValue(de("UNIDADE_FATURAMENTO"));
    if (!de("CODIGO_SIF").IsNull())
        Item("CODIGO_SIF")->SetValue(de("CODIGO_SIF"));
}

void TF_BoletimOcorrenciaDetalheProduto::CheckEtiquetaClick(TObject *)
{
    if (!CheckEtiqueta->Checked())
        return;
    AtivaModo(CheckEtiqueta, {DBEdit2}, GroupBox3);
}

void TF_BoletimOcorrenciaDetalheProduto::CheckDataProducaoClick(TObject *)
{
    if (!CheckDataProducao->Checked()) {
        if (MainTable && MainTable->Active()) {
            EditaItem();
            Item("DATA_PRODUCAO")->Clear();
            Item("QUANTIDADE_BO")->Clear();
        }
        return;
    }
    AtivaModo(CheckDataProducao, {DBEdit4, DBEdit3, cxDBDateEdit2}, GroupBox2);
    if (DBEdit4->CanFocus())
        DBEdit4->SetFocus();
}

void TF_BoletimOcorrenciaDetalheProduto::DBEdit2Exit(TObject *)
{
    TField *caixa = Item("NUMERO_CAIXA");
    if (caixa->AsString().trimmed().isEmpty()) {
        if (!caixa->IsNull()) {
            EditaItem();
            caixa->Clear();
        }
        return;
    }
    const double pedidoBoletim = NumeroProduto(Boletim("SEQUENCIAL_PEDIDO")->Value());
    auto lote = ModuleQuery(boletim::SqlLoteEntrada());
    lote->ParamByName(QStringLiteral("NUMERO_CAIXA"))->SetAsFloat(caixa->AsFloat());
    lote->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(Boletim("CODIGO_CLIENTE")->Value());
    lote->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(pedidoBoletim);
    lote->Open();
    if (!lote->IsEmpty()) {
        auto de = [&lote](const char *n) { return lote->FieldByName(QString::fromLatin1(n))->Value(); };
        EditaItem();
        for (const char *n : {"CODIGO_SIF", "DATA_PRODUCAO", "PESO", "VALOR_UNITARIO", "SEQUENCIAL_PEDIDO",
                              "SEQUENCIAL_ITEM_PEDIDO", "QUANTIDADE_BO", "QUANTIDADE", "VALOR_TOTAL_VENDIDO",
                              "PESO_VENDIDO", "QUANTIDADE_VENDIDA", "TIPO_UNIDADE_MEDIDA"})
            Item(n)->SetValue(de(n));
        Item("PESO_ORIGINAL")->SetValue(de("PESO"));
        Item("DESCRICAO_UNIDADE_MEDIDA")->SetValue(de("UNIDADE_FATURAMENTO"));
        Item("CODIGO_UNIDADE_MEDIDA")->SetValue(de("UNIDADE_FATURAMENTO"));
        Item("VALOR_TOTAL")
            ->SetAsFloat(NumeroProduto(de("QUANTIDADE_BO")) * NumeroProduto(de("VALOR_UNITARIO")));
    }
    auto vendas = ModuleQuery(boletim::SqlNumeroCaixa());
    vendas->ParamByName(QStringLiteral("NUMERO_CAIXA"))->SetAsFloat(caixa->AsFloat());
    vendas->ParamByName(QStringLiteral("SEQUENCIAL_PRODUTO"))
        ->SetAsFloat(NumeroProduto(Item("SEQUENCIAL_PRODUTO")->Value()));
    vendas->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(Boletim("CODIGO_CLIENTE")->Value());
    vendas->Open();
    if (vendas->IsEmpty())
        RecusaNoDialogo(QStringLiteral("Este número de Etiqueta não existe! "), DBEdit2);
    const double pedidoDaCaixa = vendas->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat();
    if (pedidoBoletim > 0 && pedidoDaCaixa != NumeroProduto(Item("SEQUENCIAL_PEDIDO")->Value()))
        RecusaNoDialogo(QStringLiteral("Esta Etiqueta não foi expedida no Pedido informado no Bometim de "
                                       "Ocorrência! Pertence ao Pedido ") +
                            vendas->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsString(),
                        DBEdit2);
    EditaItem();
    Item("VALOR_UNITARIO")->SetValue(vendas->FieldByName(QStringLiteral("VALOR_UNITARIO"))->Value());
    Item("SEQUENCIAL_ITEM_PEDIDO")
        ->SetValue(vendas->FieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))->Value());
    Item("VALOR_TOTAL")
        ->SetAsFloat(NumeroProduto(Item("QUANTIDADE_BO")->Value()) *
                     NumeroProduto(Item("VALOR_UNITARIO")->Value()));
    for (TControl *c : std::initializer_list<TControl *>{DBEdit4, DBEdit3, cxDBDateEdit2})
        ComCor(c, false);
}
