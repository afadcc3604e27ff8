/*
 * Builds the price-release record window and binds its data controls to a record. Small helpers
 * create captions, search buttons and check boxes; the constructor uses them to fill three stacked
 * panels and then sets the tab order. Binding is a separate step, LigaAoRegistro, which the
 * constructor does not call, so a derived class has to call it once it has the data source. The
 * controls of the commercial agreement box are not part of that binding.
 */
#include "C_LiberacaoPrecoDetalhe.h"

#include "CriaControle.h"

#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"

namespace {

// Captions carry accents, so the text is decoded as UTF-8. The label is returned because some
// callers keep it to change its caption later; the others ignore it and leave it to its owner.
TLabel *Rotulo(TComponent *owner, TWinControl *parent, const char *texto, int l, int t, int w = 130)
{
    auto *r = new TLabel(owner, parent);
    r->SetCaption(QString::fromUtf8(texto));
    r->SetBounds(l, t, w, 16);
    return r;
}

// The caption is the same for each search button, so the hint is what tells the user what is
// searched.
TSpeedButton *BotaoPesquisa(TComponent *owner, TWinControl *parent, const char *nome, const char *dica, int l,
                            int t)
{
    auto *b = CriaControle<TSpeedButton>(owner, parent, nome, l, t, 24, 22);
    b->SetCaption(QStringLiteral("..."));
    b->SetHint(QString::fromUtf8(dica));
    return b;
}

// The box stands for "1" and "0" in its field, so a column bound to it has to hold those values.
TDBCheckBox *Caixa(TComponent *owner, TWinControl *parent, const char *nome, const char *titulo, int l, int t,
                   int w)
{
    auto *c = CriaControle<TDBCheckBox>(owner, parent, nome, l, t, w, 20);
    c->SetCaption(QString::fromUtf8(titulo));
    c->SetValueChecked(QStringLiteral("1"));
    c->SetValueUnchecked(QStringLiteral("0"));
    return c;
}

} // namespace

// The three panels are aligned to the top and stack in order: 40 for the space above, then 230, 40
// and 150, ending at 460 within the window's 470.
TCF_LiberacaoPrecoDetalhe::TCF_LiberacaoPrecoDetalhe(TComponent *owner) : TF_DetailGrid5(owner)
{
    SetName(QStringLiteral("F_LiberacaoPrecoDetalhe"));
    SetCaption(QStringLiteral("Detalhes da Liberação de Preço"));
    resize(720, 470);

    Panel1 = CriaControle<TPanel>(this, this, "Panel1", 0, 40, 720, 230);
    Panel1->SetCaption({});
    Panel1->SetAlign(alTop);
    TWinControl *p = Panel1;
    // Lays out one row of label, code field, search button and description. The control pointers
    // come in by reference, so each call assigns the class's own members. The field spans 120 to
    // 210, the button 212 to 236 and the description 242 to 542; rows are 28 apart, from 8 to 120.
    auto codigo = [&](const char *rotulo, TDBEdit *&edit, const char *nomeEdit, TSpeedButton *&botao,
                      const char *nomeBotao, const char *dica, TDBText *&texto, const char *nomeTexto,
                      int t) {
        Rotulo(this, p, rotulo, 8, t + 3, 110);
        edit = CriaControle<TDBEdit>(this, p, nomeEdit, 120, t, 90, 22);
        botao = BotaoPesquisa(this, p, nomeBotao, dica, 212, t);
        texto = CriaControle<TDBText>(this, p, nomeTexto, 242, t + 3, 300, 18);
    };
    codigo("Representante", DBEdit3, "DBEdit3", SpeedButton2, "SpeedButton2", "Pesquisa Representantes",
           DBText3, "DBText3", 8);
    codigo("Cliente", DBEdit1, "DBEdit1", SpeedButton8, "SpeedButton8", "Pesquisa Clientes", DBText1,
           "DBText1", 36);
    // Shares the customer's row, starting at 560 to stay clear of the description, which ends at
    // 542.
    ckhLiberarRede = Caixa(this, p, "ckhLiberarRede", "Liberar Rede", 560, 38, 140);
    codigo("Tabela de Preço", DBEdit5, "DBEdit5", SpeedButton3, "SpeedButton3", "Pesquisa Tabela de Preços",
           DBText5, "DBText5", 64);
    codigo("Condição", DBEdit6, "DBEdit6", SpeedButton4, "SpeedButton4", "Pesquisa Condições de Pagamento",
           DBText6, "DBText6", 92);
    codigo("Produto", DBEdit2, "DBEdit2", SpeedButton1, "SpeedButton1", "Pesquisa Produtos", DBText2,
           "DBText2", 120);
    // The date continues the 28 step at 148 but has no search button or description, so it is
    // built without the row helper.
    Rotulo(this, p, "Data", 8, 151, 110);
    AdrockDBDateTimeEdit1 = CriaControle<TDBDateEdit>(this, p, "AdrockDBDateTimeEdit1", 120, 148, 110, 22);

    gbAcordoComercial = CriaControle<TGroupBox>(this, p, "gbAcordoComercial", 8, 176, 700, 48);
    gbAcordoComercial->SetCaption(QStringLiteral("Acordo Comercial"));
    gbAcordoComercial->Font()->SetStyle(fsBold);
    // The box starts hidden and the constructor never shows it, so its 48 high space at the bottom
    // of Panel1 is blank until other code turns it on.
    gbAcordoComercial->SetVisible(false);
    Rotulo(this, gbAcordoComercial, "Desconto Fixo", 8, 22, 110);
    // Starts blank and is a plain label, so its value has to be set by code; the same goes for
    // lblVlrValorTabela.
    dblblDescontoFixo = Rotulo(this, gbAcordoComercial, "", 120, 22, 50);
    Rotulo(this, gbAcordoComercial, "%", 172, 22, 16);
    Rotulo(this, gbAcordoComercial, "Valor Tabela", 210, 22, 100);
    lblVlrValorTabela = Rotulo(this, gbAcordoComercial, "", 312, 22, 120);
    chkDescontoAcrescido =
        Caixa(this, gbAcordoComercial, "chkDescontoAcrescido", "Desconto Acrescido", 440, 20, 180);
    // Disabled, so the user can see the state but not change it.
    chkDescontoAcrescido->SetEnabled(false);

    Panel2 = CriaControle<TPanel>(this, this, "Panel2", 0, 270, 720, 40);
    Panel2->SetCaption({});
    Panel2->SetAlign(alTop);
    Rotulo(this, Panel2, "Quantidade Prevista", 8, 11, 130);
    DBEdit9 = CriaControle<TDBEdit>(this, Panel2, "DBEdit9", 140, 8, 110, 22);

    Panel3 = CriaControle<TPanel>(this, this, "Panel3", 0, 310, 720, 150);
    Panel3->SetCaption({});
    Panel3->SetAlign(alTop);
    TWinControl *q = Panel3;
    Rotulo(this, q, "Preço Anterior", 8, 8);
    DBText4 = CriaControle<TDBText>(this, q, "DBText4", 8, 26, 110, 18);
    Rotulo(this, q, "Preço Liberado", 140, 8);
    DBEdit4 = CriaControle<TDBEdit>(this, q, "DBEdit4", 140, 24, 110, 22);
    DBChk_VendaLiberada = Caixa(this, q, "DBChk_VendaLiberada", "Forçar Venda Liberada", 280, 26, 200);
    DBChk_VendaLiberada->SetHint(QStringLiteral(
        "A venda para o produto ficará liberada, independentemente de estar bloqueada na tabela de preços"));
    Rotulo(this, q, "Preço Custo Anterior", 8, 54);
    DBText8 = CriaControle<TDBText>(this, q, "DBText8", 8, 72, 110, 18);
    Rotulo(this, q, "Preço Custo Liberado", 140, 54);
    DBEdit8 = CriaControle<TDBEdit>(this, q, "DBEdit8", 140, 70, 110, 22);
    cxDBCheckBox1 = Caixa(this, q, "cxDBCheckBox1", "Altera Preço Custo", 280, 72, 200);
    Rotulo(this, q, "Comissão", 8, 100);
    DBEdit7 = CriaControle<TDBEdit>(this, q, "DBEdit7", 8, 116, 110, 22);
    AdrockDBCheckBox1 = Caixa(this, q, "AdrockDBCheckBox1", "Altera Comissão", 140, 118, 160);
    Rotulo(this, q, "Usuário Liberação", 480, 100);
    DBText7 = CriaControle<TDBText>(this, q, "DBText7", 480, 118, 200, 18);

    // Tab order of the identity and of the prices.
    int ordem = 0;
    // The list, not the position on screen, decides the tab order. Its type is spelled out because
    // the pointers have different types and a plain braced list would not deduce a common one.
    for (TWinControl *c : std::initializer_list<TWinControl *>{DBEdit3, DBEdit1, ckhLiberarRede, DBEdit5,
                                                               DBEdit6, DBEdit2, AdrockDBDateTimeEdit1})
        c->SetTabOrder(ordem++);
    // Tab positions count per parent, so the controls on Panel3 start again at 0.
    ordem = 0;
    for (TWinControl *c : std::initializer_list<TWinControl *>{DBEdit4, DBChk_VendaLiberada, DBEdit8,
                                                               cxDBCheckBox1, DBEdit7, AdrockDBCheckBox1})
        c->SetTabOrder(ordem++);
    // Gives the base class the control that comes first in the tab order.
    FirstTabField = DBEdit3;
}

void TCF_LiberacaoPrecoDetalhe::LigaAoRegistro(TDataSource *registro)
{
    // The controls share the base TDBLinked, which lets one table bind edits, texts, check boxes
    // and the date alike. Names are the dataset's column names, including those with accents and
    // spaces such as "Número Tabela"; renaming a column in the query means changing it here too.
    const std::pair<TDBLinked *, const char *> campos[] = {
        {DBEdit3, "CODIGO_ENTIDADE_REPRESENTANTE"},
        {DBText3, "Representante"},
        {DBEdit1, "CODIGO_ENTIDADE_CLIENTE"},
        {DBText1, "Cliente"},
        {ckhLiberarRede, "REDE"},
        {DBEdit5, "Número Tabela"},
        {DBText5, "Tabela Preço"},
        {DBEdit6, "CODIGO_CONDICAO_PAGAMENTO"},
        {DBText6, "Condição Pagamento"},
        {DBEdit2, "CODIGO_PRODUTO"},
        {DBText2, "Produto"},
        {AdrockDBDateTimeEdit1, "Data"},
        {DBEdit9, "PESO_MINIMO_LIBERACAO"},
        {DBText4, "PRECO_ANTERIOR"},
        {DBEdit4, "PRECO_LIBERADO"},
        {DBChk_VendaLiberada, "VENDA_LIBERADA"},
        {DBText8, "PRECO_CUSTO_ANTERIOR"},
        {DBEdit8, "PRECO_CUSTO_LIBERADO"},
        {cxDBCheckBox1, "ALTERA_PRECO_CUSTO"},
        {DBEdit7, "COMISSAO"},
        {AdrockDBCheckBox1, "ALTERA_COMISSAO"},
        {DBText7, "Usuário Liberação"},
    };
    // The data source is set before the field name, and the name is decoded as UTF-8 so that
    // accented columns match.
    for (const auto &[controle, campo] : campos) {
        controle->SetDataSource(registro);
        controle->SetDataField(QString::fromUtf8(campo));
    }
}
