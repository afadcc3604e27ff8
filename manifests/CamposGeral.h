#pragma once

// The pieces the manifest windows' general tabs are made of: rows with a
// caption at the left of each field, code fields with their search button
// (F3) and the name they refer to, the two search windows, and the refusal
// of a field's exit.

#include "CriaControle.h"
#include "RomaneioDetalheSQL.h"
#include "RomaneioRegras.h"
#include "ConsultaModulo.h"
#include "U_RotinasBanco.h"
#include "U_PesquisaGlobal.h"
#include "U_PesquisaGlobal5.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "StdCtrls.h"
#include "TDataSet.h"
#include "TField.h"
#include "TQuery.h"

#include <functional>

namespace romaneio::geral {

// Rows of the tab, a caption at the left of each field.
constexpr int PassoDaLinha = 27;
constexpr int ColunaEsquerda = 8;
constexpr int ColunaDireita = 500;
constexpr int LarguraLegenda = 112;
// The left column's lists reach the right column: the longest freight
// modality ("1 - ... Destinatário (FOB)") is read whole.
constexpr int LarguraDasListas = ColunaDireita - (ColunaEsquerda + LarguraLegenda + 2) - 6;

inline int TopoDaLinha(int linha)
{
    return 8 + linha * PassoDaLinha;
}

inline TLabel *LegendaGeral(TComponent *owner, TWinControl *parent, const char *texto, int left, int linha)
{
    auto *r = new TLabel(owner, parent);
    r->SetCaption(QString::fromUtf8(texto));
    r->SetBounds(left, TopoDaLinha(linha) + 3, LarguraLegenda, 16);
    return r;
}

inline TDBEdit *EdicaoGeral(TComponent *owner, TWinControl *parent, const char *nome, const char *campo,
                            int left, int linha, int width)
{
    auto *e = CriaControle<TDBEdit>(owner, parent, nome, left, TopoDaLinha(linha), width, 22);
    e->SetDataField(QString::fromLatin1(campo));
    return e;
}

inline TDBText *TextoGeral(TComponent *owner, TWinControl *parent, const char *campo, int left, int linha,
                           int width)
{
    auto *t = new TDBText(owner, parent);
    t->SetName(QStringLiteral("txt") + QString::fromLatin1(campo));
    t->SetDataField(QString::fromLatin1(campo));
    t->SetBounds(left, TopoDaLinha(linha) + 3, width, 16);
    return t;
}

inline TDBLookupComboBox *ListaGeral(TComponent *owner, TWinControl *parent, const char *nome,
                                     const char *campo, TDataSource *lista, const char *chave,
                                     const char *texto, int left, int linha, int width)
{
    auto *c = CriaControle<TDBLookupComboBox>(owner, parent, nome, left, TopoDaLinha(linha), width, 22);
    c->SetListSource(lista);
    c->SetKeyField(QString::fromLatin1(chave));
    c->SetListField(QString::fromLatin1(texto));
    c->SetDataField(QString::fromLatin1(campo));
    return c;
}

// A code field with its search button and the name it refers to.
struct CampoComPesquisa
{
    TLabel *legenda;
    TDBEdit *codigo;
    TSpeedButton *botao;
    TDBText *nome;
};

inline CampoComPesquisa CodigoGeral(TComponent *owner, TWinControl *parent, const char *legenda,
                                    const char *edicao, const char *campo, const char *botao,
                                    const char *campoNome, int left, int linha)
{
    const int campoLeft = left + LarguraLegenda + 2;
    CampoComPesquisa c;
    c.legenda = LegendaGeral(owner, parent, legenda, left, linha);
    c.codigo = EdicaoGeral(owner, parent, edicao, campo, campoLeft, linha, 60);
    c.botao = CriaControle<TSpeedButton>(owner, parent, botao, campoLeft + 62, TopoDaLinha(linha), 24, 22);
    c.botao->SetCaption(QStringLiteral("..."));
    c.botao->SetHint(QStringLiteral("Pesquisa (F3)"));
    c.nome = TextoGeral(owner, parent, campoNome, campoLeft + 90, linha, 270);
    return c;
}

// F3 in a code field clicks its search button while it is enabled; with
// `sempre`, while the field itself is not read-only.
inline void LigaF3(TDBEdit *campo, TSpeedButton *botao, bool sempre = false)
{
    campo->OnKeyDown = [campo, botao, sempre](TObject *, int &key, TShiftState) {
        if (key != Qt::Key_F3 || !(sempre ? !campo->TCustomEdit::ReadOnly() : botao->Enabled()))
            return;
        key = 0;
        botao->Click();
    };
}

// F3 in a code field always clicks its search button.
inline void LigaF3Sempre(TDBEdit *campo, TSpeedButton *botao)
{
    campo->OnKeyDown = [botao](TObject *, int &key, TShiftState) {
        if (key != Qt::Key_F3)
            return;
        key = 0;
        botao->Click();
    };
}

// The older search window over `sql` with its word search; column
// `coluna` of the chosen row, Null when the user cancels.
inline Variant PesquisaAntiga(const QString &sql, int coluna)
{
    F_PesquisaGlobal->Query.Close();
    F_PesquisaGlobal->Query.SQL->SetText(sql);
    F_PesquisaGlobal->ResultField = coluna;
    F_PesquisaGlobal->WordSearch = true;
    return F_PesquisaGlobal->Open();
}

inline Variant Pesquisa5(const QString &sql, const ParametrosPesquisa &parametros, int coluna, int inicial)
{
    return F_PesquisaGlobal5->Open(sql, parametros, coluna, inicial, 3, pgWordSearch, QString());
}

inline bool SemValorGeral(const Variant &v)
{
    return v.IsNull() || v.ToString().trimmed().isEmpty();
}

[[noreturn]] inline void RecusaSaida(const QString &texto, TMsgDlgType tipo)
{
    MessageDlg(texto, tipo, mbOKOnly);
    Abort();
}

// Writes the field while `registro` is edited, when the value differs.
inline void AtribuiEditando(TDataSet &registro, const char *campo, const Variant &valor)
{
    TField *f = registro.FieldByName(QString::fromLatin1(campo));
    const bool editando = registro.State() == dsEdit || registro.State() == dsInsert;
    if (editando && !(f->Value() == valor))
        f->SetValue(valor);
}

// A staff code's exit: its name, and an inactive one refused ("Esse
// Motorista", "Esse Entregador").
inline void SaidaFuncionario(TDataSet &registro, const char *codigo, const char *nome, const char *quem)
{
    const Variant chave = registro.FieldByName(QString::fromLatin1(codigo))->Value();
    const auto busca = [&](const char *coluna) {
        return BuscaValor(QStringLiteral("TELVO_RH.FUNCIONARIO"), QString::fromLatin1(coluna),
                          QStringLiteral("CODIGO_FUNCIONARIO"), QString(), chave);
    };
    const Variant nomeFuncionario = busca("NOME");
    AtribuiEditando(registro, nome, nomeFuncionario);
    if (SemValorGeral(nomeFuncionario))
        return;
    if (EntidadeAtiva(busca("ID_ENTIDADE").ToDouble()) != 1)
        RecusaSaida(romaneio::TextoInativado(quem), mtError);
}

// The vehicle's standing crew into a row without driver and deliverer: none
// clears both, else the driver and the deliverer (or none) with their exits.
inline void PreencheTripulacao(TDataSet &registro, const std::function<void()> &saidaMotorista,
                               const std::function<void()> &saidaEntregador)
{
    const auto tripulacao = consulta::ConsultaAberta(
        romaneio::SqlTripulacaoDoVeiculo(),
        {{"CODIGO_VEICULO", registro.FieldByName(QStringLiteral("CODIGO_VEICULO"))->Value()}});
    const double motorista = tripulacao->IsEmpty() ? 0 : tripulacao->Fields(0)->AsFloat();
    const double entregador = tripulacao->IsEmpty() ? 0 : tripulacao->Fields(1)->AsFloat();
    if (motorista == 0 && entregador == 0) {
        for (const char *campo :
             {"CODIGO_MOTORISTA", "CODIGO_ENTREGADOR", "MOTORISTA_NOME", "ENTREGADOR_NOME"})
            AtribuiEditando(registro, campo, Variant());
        return;
    }
    AtribuiEditando(registro, "CODIGO_MOTORISTA", Variant(motorista));
    saidaMotorista();
    AtribuiEditando(registro, "CODIGO_ENTREGADOR", entregador == 0 ? Variant() : Variant(entregador));
    saidaEntregador();
    if (entregador == 0)
        AtribuiEditando(registro, "ENTREGADOR_NOME", Variant());
}

} // namespace romaneio::geral
