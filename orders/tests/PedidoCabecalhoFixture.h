#pragma once

// The order record window on an open order 10 of customer 100 (entity 100,
// region 1) by agent 20 (entity 20), with the search window answered by the
// test and a way out that drops what the case changed.

#include "PedidoDetalheFixture.h"

#include "U_PesquisaGlobal5.h"
#include "U_RotinasInterface.h"

#include "TQuery.h"

#include <optional>

class CabecalhoPedido : public PedidoDetalheFixture
{
protected:
    CabecalhoPedido()
    {
        if (!F_PesquisaGlobal5)
            F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
        Pedido(10, {.situacao = "A", .fechado = 0});
    }

    // Answers the next search with row `linha`, keeping the first column of
    // every row and the statement text.
    void Escolhe(int linha)
    {
        pesquisa.emplace().Then([this, linha](TForm &) {
            TQuery &q = F_PesquisaGlobal5->Query;
            sqlPesquisa = q.SQL->Text();
            listados.clear();
            for (q.First(); !q.Eof(); q.Next())
                listados.push_back(q.Fields(0)->AsString());
            q.First();
            for (int i = 0; i < linha; ++i)
                q.Next();
            F_PesquisaGlobal5->B_OK->Click();
        });
    }

    // Agent `codigo` of entity `entidade`, entity code `codigo`.
    void Representante(double codigo, double entidade, const char *fantasia)
    {
        using testdb::num;
        using testdb::text;
        db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(entidade)},
                                         {"CODIGO_ENTIDADE", num(codigo)},
                                         {"NOME", text(fantasia)},
                                         {"FANTASIA", text(fantasia)}});
        db.insert("TELVO_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", num(codigo)},
                                              {"ID_ENTIDADE", num(entidade)},
                                              {"VENDA_PADRAO", text("V")}});
    }

    // Leaves the window, not saving what the case changed.
    void Sai(TF_DigitacaoPedidoDetalhe &j)
    {
        if (RegistroAlterado(lista->MainTable))
            dialogs.Answer(mrNo);
        j.B_Sair->Click();
    }

    std::optional<ModalScript> pesquisa;
    QString sqlPesquisa;
    QStringList listados;
};
