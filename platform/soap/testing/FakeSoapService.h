#pragma once

// A fake SOAP service for tests, on the loopback fixture: it takes POSTs on
// one path, checks that each names a SOAPAction in double quotes that a test
// scripted, answers with the scripted envelope, Fault, delay or cut, and
// records every request. An unscripted or unquoted SOAPAction is answered
// with a client Fault (HTTP 500).
//
//   soaptest::FakeSoapService service;
//   service.Answer("urn:x/Op", loopback::Reply(200, soaptest::Envelope(
//       soaptest::Wrapper("OpResponse", "urn:x", "<OpResult>1</OpResult>")), soaptest::XmlType));
//   ... a proxy bound to service.Address() calls Op ...
//   EXPECT_EQ(service.Requests().at(0).Header("SOAPAction"), "\"urn:x/Op\"");

#include "LoopbackServer.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace soaptest {

inline constexpr char XmlType[] = "text/xml; charset=utf-8";

// A SOAP 1.1 envelope around `bodyContent`.
std::string Envelope(const std::string &bodyContent);
// `content` inside the element `name` declaring `nameSpace` as its default.
std::string Wrapper(const std::string &name, const std::string &nameSpace, const std::string &content);
// A Fault's body content.
std::string Fault(const std::string &code, const std::string &text, const std::string &detail = {});
// A whole answer: status `status` with the envelope of a Fault.
loopback::Reply FaultReply(int status, const std::string &code, const std::string &text,
                           const std::string &detail = {});

class FakeSoapService
{
public:
    explicit FakeSoapService(std::string path = "/servico/Service.asmx");
    FakeSoapService(const loopback::TlsSetup &tls, std::string path = "/servico/Service.asmx");
    ~FakeSoapService();

    // The service's whole address.
    QString Address() const;

    // The answer to each request whose SOAPAction is `action` (unquoted).
    void Answer(const std::string &action, loopback::Reply reply);
    void Answer(const std::string &action, loopback::Handler handler);

    std::vector<loopback::RecordedRequest> Requests() const;

private:
    struct State;
    std::unique_ptr<State> State_;
};

} // namespace soaptest
