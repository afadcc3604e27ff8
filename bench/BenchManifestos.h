#pragma once

// The benches of bench_manifests: each file's ratio rows, printed by the
// executable's main (bench_manifests.cpp) after the run.

class RatioReporter;

// The manifest list (bench_romaneio.cpp).
void RazoesDaListaDeRomaneios(const RatioReporter &r);
// The manifest record window (bench_romaneio_detalhe.cpp).
void RazoesDoRegistroDeRomaneio(const RatioReporter &r);
// The warehouse file of a load (bench_romaneio_arquivos.cpp).
void RazoesDosArquivosDoRomaneio(const RatioReporter &r);
// The customers' shipping files of a load (bench_romaneio_arquivos.cpp).
void RazoesDosArquivosDeExpedicao(const RatioReporter &r);
// The load assembly (bench_romaneio_montagem.cpp).
void RazoesDaMontagem(const RatioReporter &r);
// The files of a warehouse storage shipment (bench_remessa_exportacao.cpp).
void RazoesDosArquivosDaRemessa(const RatioReporter &r);
// The add-orders window of the order list (bench_adiciona_pedido_romaneio.cpp).
void RazoesDaAtribuicao(const RatioReporter &r);
// The loading-sequence add-orders window (bench_adiciona_pedido_carregamento.cpp).
void RazoesDaAtribuicaoCarregamento(const RatioReporter &r);
// The transshipment assembly's invoices (bench_romaneio_transbordo.cpp).
void RazoesDoTransbordo(const RatioReporter &r);
// The manifest list's day planning (bench_romaneio_planejamento.cpp).
void RazoesDoPlanejamento(const RatioReporter &r);
void RazoesDaRastreabilidade(const RatioReporter &r);
