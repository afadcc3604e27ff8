#pragma once

// What the order record window's benches share: a statement opened with its
// parameters and read to its end, and the hidden order list narrowed to one
// order, as the list leaves it for the record window.

#include "U_DigitacaoPedido.h"

#include "TField.h"
#include "TQuery.h"

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <utility>

inline void LeAteOFim(const QString &sql, std::initializer_list<std::pair<const char *, Variant>> params)
{
    TQuery q;
    q.DatabaseName = QStringLiteral("Data_Base");
    q.SQL->SetText(sql);
    for (const auto &[nome, valor] : params)
        q.ParamByName(QString::fromLatin1(nome))->SetValue(valor);
    q.Open();
    for (; !q.Eof(); q.Next())
        benchmark::DoNotOptimize(q.Fields(0)->Value());
}

// The list of `origem` on order 1 alone.
struct ListaNoPedido
{
    FormPtr<TF_DigitacaoPedido> lista{CreateForm<TF_DigitacaoPedido>()};
    explicit ListaNoPedido(const QString &origem)
    {
        F_DigitacaoPedido = lista.get();
        lista->origem = origem;
        TQuery &cab = *lista->MainTable;
        cab.Close();
        cab.SQL->SetText(cab.SQL->Text().replace(QStringLiteral("/*FILTRO_PEDIDO*/"),
                                                 QStringLiteral(" AND PEDIDO.SEQUENCIAL_PEDIDO = 1 ")));
        for (const char *zero :
             {"SOMENTE_AGUARDANDO_LIBERACAO", "REGIAO_VENDA", "CODIGO_EQUIPE_VENDA", "CONSULTA"})
            cab.ParamByName(QString::fromLatin1(zero))->SetValue(Variant(0));
        cab.ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Variant(1));
        cab.Open();
    }
};
