#pragma once

// The criteria filter of the load-assembly windows: two criteria, each a
// criterion list and a list of the values that occur among the company's
// open free orders, the "F&iltro" box that switches them, "&Filtrar", and a
// billing-preference condition the configuration switches. It rebuilds the
// candidate query around the window's base text and reopens it; every
// value is bound, never pasted into the text.

#include "TDateTime.h"
#include "Variant.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TCheckBox;
class TComboBox;
class TComponent;
class TDBLookupComboBox;
class TDataSource;
class TQuery;
class TRadioButton;
class TSpeedButton;
class TWinControl;

namespace romaneio {

// The criteria in their design order; SetorVenda only where orders are
// filtered by sales region ("R").
enum class Criterio {
    RegiaoVenda,
    AgenteVendas,
    Pedido,
    Cliente,
    NomeFantasia,
    Cidade,
    CategoriaPedido,
    DataPreferencia,
    SetorEntrega,
    SetorVenda,
    Nenhum
};

// The criteria list for the company's FILTRO_DIGITACAO_PEDIDO.
QStringList ListaDeCriterios(const QString &filtroDigitacao);
Criterio CriterioDoTitulo(const QString &titulo);
// The value list of a criterion (CHAVE, DESCRICAO; CODIGO_EMPRESA bound).
QString SqlValoresDoCriterio(Criterio c);
// The condition of a criterion on the candidate rows, the key bound as
// `parametro`.
QString CondicaoDoCriterio(Criterio c, const QString &parametro);
// Whether the criterion at `posicao` applies under `filtroDigitacao`.
bool CriterioAplica(const QString &filtroDigitacao, int posicao);
// The candidate text wrapped around one criterion's condition.
QString EmbrulhaFiltro(const QString &texto, const QString &filtro);

class FiltroCriteriosMontagem
{
public:
    // What the filter reads from its window.
    struct Janela
    {
        TQuery *candidatos = nullptr;
        std::function<QString()> textoBase;
        std::function<QString()> filtroDigitacao;
        std::function<double()> empresa;
        std::function<TDateTime()> dataSaida;
        std::function<TDateTime()> dataRomaneio;
        // The manifest key to bind (the tab of other manifests' orders), or
        // Null.
        std::function<Variant()> romaneioDaAba;
        // The re-deliveries' tab is active: "&Filtrar" re-reads them instead.
        std::function<bool()> naReentrega;
        std::function<void()> releReentregas;
        std::function<void()> focaLista;
        std::function<QString()> ordenacao;
        std::function<void()> aposAbrir;
    };

    // Builds the controls on `parent` from `left`, `top`.
    FiltroCriteriosMontagem(TComponent *owner, TWinControl *parent, int left, int top, Janela janela);
    ~FiltroCriteriosMontagem();

    TComboBox *Criterio1 = nullptr;
    TComboBox *Criterio2 = nullptr;
    TDBLookupComboBox *LookupValor1 = nullptr;
    TDBLookupComboBox *LookupValor2 = nullptr;
    TSpeedButton *b_executa = nullptr;
    TCheckBox *CheckBox1 = nullptr;       // "F&iltro"
    TCheckBox *CheckBox2 = nullptr;       // "Preferência Faturamento", hidden
    TRadioButton *RadioButton1 = nullptr; // "Vencidas", hidden
    TRadioButton *RadioButton2 = nullptr; // "A Vencer", hidden
    TQuery *Q_Valor1() const { return Valores_[0].query.get(); }
    TQuery *Q_Valor2() const { return Valores_[1].query.get(); }
    const QString &filtro1() const { return Valores_[0].filtro; }
    const QString &filtro2() const { return Valores_[1].filtro; }

    // The criteria lists rebuilt for the company's filter kind, "< Nenhum >"
    // chosen.
    void ReconstroiCriterios();
    void CriterioClick(int n);
    void LookupValorCloseUp(int n);
    void b_executaClick();
    void CheckBox1Click();
    void CheckBox2Click();
    void RadioButton1Click();
    void RadioButton2Click();
    // The hidden billing-preference box, by configuration.
    void AplicaPreferencia(bool ligada);

private:
    struct Valor
    {
        std::unique_ptr<TQuery> query;
        std::unique_ptr<TDataSource> source;
        QString filtro;
        Variant chave;
    };
    TComboBox *CriterioN(int n) const;
    TDBLookupComboBox *LookupN(int n) const;
    void Colore(TWinControl *controle, bool habilitado);
    void AbreCandidatos(const QString &texto, bool comFiltro);

    Janela Janela_;
    Valor Valores_[2];
};

} // namespace romaneio
