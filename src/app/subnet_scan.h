// The LAN setup page's search for servers: TCP connection attempts to one
// port on hosts 1 to 254 of the IPv4 network of each of this PC's
// addresses. Any host that accepts counts; nothing checks that it is a LAN
// server, and nothing is sent on a connection (it is closed at once).
//
// The addresses to scan are given by the caller, so that tests scan
// loopback only; localIpv4Addresses() gives the machine's own. Runs on the
// event loop; no threads.
#ifndef SORVANTA_APP_SUBNET_SCAN_H_
#define SORVANTA_APP_SUBNET_SCAN_H_

#include <QString>
#include <QStringList>

#include <QCoroTask>

namespace sorvanta {

inline constexpr int kScanAttemptTimeoutMs = 120;

// The IPv4 addresses of this PC's network interfaces in the order the
// system lists them, without loopback and link-local (169.254.x.x)
// addresses.
QStringList localIpv4Addresses();

// The address text up to, not including, its last "." ("192.168.1" for
// "192.168.1.37"); "" when it has no ".".
QString subnetPrefix(const QString& address);

// For each address in order: 254 attempts at once to prefix.1 ..
// prefix.254 on `port`, each given up after `timeoutMs`, all ended before
// the next address. Returns the hosts that accepted, in the order their
// connections succeeded. Failed, refused and timed-out attempts add
// nothing.
QCoro::Task<QStringList> scanSubnets(QStringList addresses, int port,
                                     int timeoutMs = kScanAttemptTimeoutMs);

}  // namespace sorvanta

#endif  // SORVANTA_APP_SUBNET_SCAN_H_
