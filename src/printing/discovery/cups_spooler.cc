#include "printing/discovery/cups_spooler.h"

#include <cups/cups.h>

#include <memory>

namespace sorvanta::discovery {
namespace {

struct HttpCloser {
  void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpCloser>;

std::string lastError() {
  const char* text = cupsLastErrorString();
  return text ? std::string(text) : std::string("unknown error");
}

bool isError(ipp_status_t status) { return status > IPP_STATUS_OK_CONFLICTING; }

}  // namespace

CupsSpooler::CupsSpooler(QString server, Timeouts timeouts)
    : server_(std::move(server)), timeouts_(timeouts) {}

namespace {

// A connection to the server with both time-outs set, or none.
Connection openConnection(const QString& server, const CupsSpooler::Timeouts& t) {
  const QByteArray name = server.toUtf8();
  const char* host = server.isEmpty() ? cupsServer() : name.constData();
  http_t* http = httpConnect2(host, ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                              /*blocking=*/1, static_cast<int>(t.connect.count()), nullptr);
  if (!http) return nullptr;
  // Without a callback, a request that waits longer than this fails.
  httpSetTimeout(http, static_cast<double>(t.io.count()) / 1000.0, nullptr, nullptr);
  return Connection(http);
}

}  // namespace

std::vector<QString> CupsSpooler::queueNames() {
  Connection http = openConnection(server_, timeouts_);
  if (!http) throw SpoolerError(kListingFailedError);
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(http.get(), &dests);
  const ipp_status_t status = cupsLastError();
  std::vector<QString> names;
  for (int i = 0; i < count; ++i) {
    if (dests[i].instance == nullptr) names.push_back(QString::fromUtf8(dests[i].name));
  }
  cupsFreeDests(count, dests);
  if (names.empty()) {
    if (isError(status) && status != IPP_STATUS_ERROR_NOT_FOUND) {
      throw SpoolerError(kListingFailedError);
    }
    throw SpoolerError(kNoQueuesError);
  }
  return names;
}

void CupsSpooler::printRawJob(const QString& queue, const QByteArray& bytes) {
  const std::string name = queue.toStdString();
  Connection http = openConnection(server_, timeouts_);
  if (!http) throw SpoolerError("Cannot reach the print server for " + name);
  const int job = cupsCreateJob(http.get(), name.c_str(), kRawJobName, 0, nullptr);
  if (job == 0) throw SpoolerError("Cannot create a job on " + name + ": " + lastError());
  auto fail = [&](const std::string& what) {
    const std::string error = what + " on " + name + ": " + lastError();
    // The job's own connection may be mid-request: cancel on a fresh one.
    http.reset();
    if (Connection other = openConnection(server_, timeouts_)) {
      cupsCancelJob2(other.get(), name.c_str(), job, 0);
    }
    throw SpoolerError(error);
  };
  if (cupsStartDocument(http.get(), name.c_str(), job, kRawJobName, CUPS_FORMAT_RAW,
                        /*last_document=*/1) != HTTP_STATUS_CONTINUE) {
    fail("Cannot start the document");
  }
  if (!bytes.isEmpty() && cupsWriteRequestData(http.get(), bytes.constData(),
                                               static_cast<size_t>(bytes.size())) !=
                              HTTP_STATUS_CONTINUE) {
    fail("Short write");
  }
  if (isError(cupsFinishDocument(http.get(), name.c_str()))) fail("Cannot finish the job");
}

}  // namespace sorvanta::discovery
