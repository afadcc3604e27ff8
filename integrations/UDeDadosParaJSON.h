#pragma once

// The column maps of a bank-slip API: each item maps one column of a
// dataset to one member of the API's JSON with the member's JSON type. Five
// module-wide lists of them are built at load and freed at unload; they are
// the tables of a converter from a dataset row to the API's JSON, which
// nothing in the module runs yet.

#include <QString>

#include <memory>
#include <utility>
#include <vector>

enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

class TDeDadosParaJSON
{
public:
    TDeDadosParaJSON(const QString &ANomeColunaDataSet, const QString &ANomeColunaAPI,
                     TJSONTipoCampo ATipoDoCampoJSon);

    // The dataset column that supplies the value; empty when the member has
    // no source column.
    const QString &NomeColunaDataSet() const { return FNomeColunaDataSet; }
    void SetNomeColunaDataSet(const QString &value) { FNomeColunaDataSet = value; }
    // The member name of the API's JSON, as the API spells it.
    const QString &NomeColunaAPI() const { return FNomeColunaAPI; }
    void SetNomeColunaAPI(const QString &value) { FNomeColunaAPI = value; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void SetTipoDoCampoJSON(TJSONTipoCampo value) { FTipoDoCampoJSON = value; }

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

// An unsorted list of keys, each with the item it owns; a key may repeat
// (the empty key does), so entries are told apart by position.
class TListaDeDadosParaJSON
{
public:
    int Count() const { return int(Entradas_.size()); }
    const QString &Strings(int index) const { return Entradas_.at(index).first; }
    TDeDadosParaJSON *Objects(int index) const { return Entradas_.at(index).second.get(); }
    // The first entry of that key (case-sensitive); -1 when none.
    int IndexOf(const QString &key) const;
    void AddObject(const QString &key, std::unique_ptr<TDeDadosParaJSON> item);

private:
    std::vector<std::pair<QString, std::unique_ptr<TDeDadosParaJSON>>> Entradas_;
};

// The title, payer and issuer-account data of a slip; its print type; the
// issuer; the issuer's bank account; the collection agreement. Null while
// the module is not loaded. In the first two a key is the item's dataset
// column; in the other three it is the API member and the item carries only
// the type.
extern TListaDeDadosParaJSON *ListaCamposTitulo;
extern TListaDeDadosParaJSON *ListaCamposImpressao;
extern TListaDeDadosParaJSON *ListaCamposCedente;
extern TListaDeDadosParaJSON *ListaCamposConta;
extern TListaDeDadosParaJSON *ListaCamposConvenio;

// Makes and fills the five lists, in order and entry by entry (lists a
// failed load left behind go first). The module's load runs it.
void CriaListasDeDadosParaJSON();
// Frees each list with its items and clears its variable. The module's
// unload runs it.
void LiberaListasDeDadosParaJSON();
