// SPDX-License-Identifier: MIT
#pragma once

#include <QNetworkReply>

namespace brivel {

/// Qt folds transport failures and HTTP error statuses into one enumeration; only its
/// network-layer (1-99) and proxy (101-199) ranges say the exchange itself failed (an HTTP 400 is
/// reported as a protocol error, with its status).
inline bool isTransportFailure(QNetworkReply::NetworkError error)
{
    return int(error) >= 1 && int(error) <= 199;
}

/// The transfer time-out aborts the transfer; Qt 6.4 reports that as a cancelled operation (our
/// clients cancel nothing otherwise), newer versions as a time-out.
inline bool isTransferTimeout(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::TimeoutError || error == QNetworkReply::OperationCanceledError;
}

} // namespace brivel
