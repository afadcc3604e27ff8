// The delivery-date limit of an order.

#include "CaseTable.h"
#include "PedidoRegras.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

// Weekends skipped, and 16 May 2024 a holiday.
TDateTime ProximoDiaUtil(TDateTime dia)
{
    QDate d = dia.ToQDate();
    // Qt numbers Saturday 6 and Sunday 7. The condition is tested again after every added day, so
    // runs of free days are crossed whole, while a date that is already a working day comes back
    // unchanged: Saturday 11 May becomes Monday 13, Thursday 16 becomes Friday 17.
    while (d.dayOfWeek() >= 6 || d == QDate(2024, 5, 16))
        d = d.addDays(1);
    return TDateTime::FromQDate(d);
}

struct EntregaCase : casetable::NamedCase
{
    int dias;
    bool uteis;
    QDate entrega;
    bool aceita;
};

class LimiteEntregaTest : public ::testing::TestWithParam<EntregaCase>
{
};

TEST_P(LimiteEntregaTest, EntregaDentroDoLimite)
{
    const EntregaCase &c = GetParam();
    // The added fractions put the delivery at 14:24 and the issue at 09:36. With a limit of 0 days
    // the same date must still pass, so a comparison that kept the time of day would fail
    // SemParametroSoNoDia.
    const auto recusa = pedido::RecusaDataEntrega(TDateTime::FromQDate(c.entrega) + 0.6,
                                                  TDateTime::FromQDate(QDate(2024, 5, 10)) + 0.4, c.dias,
                                                  c.uteis, ProximoDiaUtil);
    EXPECT_EQ(!recusa.has_value(), c.aceita);
    if (recusa) {
        // Only the start of the text is compared. A delivery before the issue date expects this
        // same wording.
        EXPECT_TRUE(recusa->startsWith(QStringLiteral("Data de Entrega ultrapassou o limite permitido de ") +
                                       QString::number(c.dias) + (c.uteis ? " dias úteis!" : " dias!")))
            << recusa->toStdString();
    }
}

// Issued on Friday 10 May 2024.
INSTANTIATE_TEST_SUITE_P(
    Limites, LimiteEntregaTest,
    ::testing::Values(EntregaCase{{"CorridosNoDia13"}, 3, false, QDate(2024, 5, 13), true},
                      EntregaCase{{"CorridosNoDia14"}, 3, false, QDate(2024, 5, 14), false},
                      EntregaCase{{"AntesDaEmissao"}, 3, false, QDate(2024, 5, 9), false},
                      // 13 (Mon), 14, 15, then 17 past the holiday.
                      EntregaCase{{"UteisPulamFimDeSemanaEFeriado"}, 4, true, QDate(2024, 5, 17), true},
                      EntregaCase{{"UteisUmDiaAlem"}, 4, true, QDate(2024, 5, 20), false},
                      EntregaCase{{"SemParametroSoNoDia"}, 0, false, QDate(2024, 5, 10), true},
                      EntregaCase{{"SemParametroNoDiaSeguinte"}, 0, false, QDate(2024, 5, 11), false}),
    casetable::CaseName);

} // namespace
